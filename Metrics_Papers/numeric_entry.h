// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own number parser for typed text, the key filter and length
// limit of the worksheet's inputs, and the range checks of correlations,
// standard deviations and the sample size.  The reading and the range checks
// show their complaints at once through the platform's warning dialog; the
// key filter and the length limit return theirs for the input to show.
#pragma once

#include <cstddef>
#include <string>

// Set when the last ParseEntry or ReadNumericField rejected its text.
extern bool InvalidEntryFlag;

// Result of the shared number scan.
struct NumberScan {
  double value = 0;
  bool valid = true;
};

// The scan itself: spaces ignored anywhere, a minus only as the very first
// character, one point, digits; anything else rejects the text.
NumberScan ScanNumber(const std::string& text);

double ParseEntry(const std::string& text);
double ReadNumericField(const std::string& text, const std::string& caption);
// The warning about a field's value that breaks a rule: "INPUT ERROR", the
// caption and the value to three decimals, then the rule's sentence.
std::string FieldValueMessage(const std::string& caption, double value, const std::string& sentence);
bool CheckCorrelation(const std::string& caption, double value);
bool CheckStandardDeviation(const std::string& caption, double value);
bool CheckSampleSize(const std::string& caption, double value);
// The key filter's and the length limit's decision on what was typed or
// brought into an input: taken, or refused with the warning that the input
// shows after a beep.  Neither shows anything itself.
struct EntryDecision {
  bool accepted = true;
  std::string warning;  // empty when accepted
};
// A key typed into an input: taken when it is a digit, '-' or '.', or
// backspace, tab or return, which edit the text or leave the input.
EntryDecision FilterNumericKey(char key);
// Most characters an input holds.
inline constexpr std::size_t MaxEntryLength = 6;
// An over-long text cut to its first six characters, with the length
// limit's warning.
struct TrimmedEntry {
  std::string kept;
  std::string warning;
};
TrimmedEntry CheckEntryLength(const std::string& text);
// Text pasted or dropped into an input, which would leave `resulting_length`
// characters in it: taken only when every character is one the key filter
// lets through as text (a digit, '-' or '.') and the result keeps to six
// characters; otherwise refused with the key filter's or the length limit's
// warning.
EntryDecision CheckInsertedEntry(const std::string& inserted, std::size_t resulting_length);
