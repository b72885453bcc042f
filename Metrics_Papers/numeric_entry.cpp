// SPDX-License-Identifier: GPL-3.0-or-later
// Reading what the user types into the matrix window, and the key filter
// and length limit of the worksheet's inputs, which decide and word their
// refusal (a carriage return in a message is a line break in the dialog
// that shows it); the input beeps and warns.  Nothing here shows a dialog
// or throws.
#include "Metrics_Papers/numeric_entry.h"

#include <algorithm>


std::variant<RefusedEntry, double> ParseEntry(const std::string& text) {
  const NumberScan scan = ScanNumber(text);
  if (!scan.valid) {
    return RefusedEntry{
        "There is an invalid data entry, which will be highlighted once you click 'OK', please re-enter."};
  }
  return scan.value;
}

namespace {

const std::string Numeric_only_sentence = "Enter numeric data only.";

// The characters of a number, which the key filter lets through as text.
bool Is_number_character(char ch) { return ch == '-' || ch == '.' || (ch >= '0' && ch <= '9'); }

EntryDecision Refused_key() { return {false, "INPUT ERROR\r\r" + Numeric_only_sentence}; }

std::string Length_warning(std::size_t max_length) {
  return "Maximum length of input is " + std::to_string(max_length) + " characters.";
}

}  // namespace

EntryDecision FilterNumericKey(char key) {
  // Backspace, tab and return edit the text or leave the input.
  if (key == 8 || key == 9 || key == 13 || Is_number_character(key)) return {};
  return Refused_key();
}

TrimmedEntry CheckEntryLength(const std::string& text, std::size_t max_length) {
  return {text.substr(0, max_length), Length_warning(max_length)};
}

EntryDecision CheckInsertedEntry(const std::string& inserted, std::size_t resulting_length, std::size_t max_length) {
  // Control characters (a tab, a line break inside) are no part of what an
  // input shows.  Any other text is taken as it came, so that Compute names
  // the input and what is wrong with it ("1,5") where the user sees it.
  const auto control = [](char ch) {
    const auto code = static_cast<unsigned char>(ch);
    return code < 32 || code == 127;
  };
  if (std::any_of(inserted.begin(), inserted.end(), control)) return Refused_key();
  if (resulting_length > max_length) return {false, Length_warning(max_length)};
  return {};
}
