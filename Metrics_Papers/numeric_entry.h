// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own number parser for typed text, the key filter and length
// limit of the worksheet's inputs, and the range checks of correlations,
// standard deviations and the sample size.  Every complaint is shown at once
// through the platform's warning dialog by the function that found it.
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
// Returns the key to let through, or '\0' to swallow it (after a beep and a
// warning).
char FilterNumericKey(char key);
// Most characters an input holds.
inline constexpr std::size_t MaxEntryLength = 6;
// The first six characters of an over-long text, after a beep and a warning.
std::string CheckEntryLength(const std::string& text);
// Text pasted or dropped into an input, which would leave `resulting_length`
// characters in it: taken only when every character is one the key filter
// lets through as text (a digit, '-' or '.') and the result keeps to six
// characters.  Otherwise false after the key filter's or the length limit's
// beep and warning.
bool CheckInsertedEntry(const std::string& inserted, std::size_t resulting_length);
