// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own number parser for typed text, the matrix window's
// reading of a cell, and the key filter and length limit of the worksheet's
// inputs.  The rules an input's value must meet are analysis/input_rules.h.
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
// The key filter and the length limit show their own beep and warning.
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
