// SPDX-License-Identifier: GPL-3.0-or-later
// Reading what the user types into the matrix window, and the key filter
// and length limit of the worksheet's inputs, which beep and warn at once
// (a carriage return in a message is a line break there).  Nothing here
// throws.
#include "Metrics_Papers/numeric_entry.h"

#include <algorithm>

#include "platform/ui.h"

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

void Refuse_key() {
  platform::Current_ui().Beep();
  platform::Current_ui().Warning("INPUT ERROR\r\r" + Numeric_only_sentence);
}

void Refuse_length() {
  platform::Current_ui().Beep();
  platform::Current_ui().Warning("Maximum length of input is 6 characters.");
}

}  // namespace

char FilterNumericKey(char key) {
  // Backspace, tab and return edit the text or leave the input.
  if (key == 8 || key == 9 || key == 13 || Is_number_character(key)) return key;
  Refuse_key();
  return '\0';
}

std::string CheckEntryLength(const std::string& text) {
  std::string kept = text.substr(0, MaxEntryLength);
  Refuse_length();
  return kept;
}

bool CheckInsertedEntry(const std::string& inserted, std::size_t resulting_length) {
  // Editing keys among pasted text are refused like any other non-digit.
  if (!std::all_of(inserted.begin(), inserted.end(), Is_number_character)) {
    Refuse_key();
    return false;
  }
  if (resulting_length > MaxEntryLength) {
    Refuse_length();
    return false;
  }
  return true;
}
