// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own number parser for typed text, the matrix window's
// reading of a cell, and the key filter and length limit of the worksheet's
// inputs, which decide and word their refusal for the input to show.  The
// rules an input's value must meet are analysis/input_rules.h.
#pragma once

#include <cstddef>
#include <string>
#include <variant>

// Result of the shared number scan.
struct NumberScan {
  double value = 0;
  bool valid = true;
};

// The scan itself: spaces ignored anywhere, a minus only as the very first
// character, one point, digits; anything else rejects the text.
NumberScan ScanNumber(const std::string& text);

// A matrix cell's text as the matrix window reads it (an empty text or a
// lone '-' is 0), or the warning to show when the scan refuses it.
struct RefusedEntry {
  std::string warning;
};
std::variant<RefusedEntry, double> ParseEntry(const std::string& text);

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
// Most characters an input of the program on several predictors holds, in
// its boxes and its grid alike: a published weight or intercept with its
// sign and four decimals or more ("-123.45678").
inline constexpr std::size_t PublishedEntryLength = 12;
// An over-long text cut to its first `max_length` characters, with the
// length limit's warning.
struct TrimmedEntry {
  std::string kept;
  std::string warning;
};
TrimmedEntry CheckEntryLength(const std::string& text, std::size_t max_length = MaxEntryLength);
// Text pasted or dropped into an input, which would leave `resulting_length`
// characters in it: taken when it holds no control character and the result
// keeps to `max_length` characters, whatever else it holds (Compute then refuses
// what is no number, naming the input); otherwise refused with the key
// filter's or the length limit's warning, the input's text unchanged.
EntryDecision CheckInsertedEntry(const std::string& inserted, std::size_t resulting_length,
                                 std::size_t max_length = MaxEntryLength);
