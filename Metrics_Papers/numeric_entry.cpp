// SPDX-License-Identifier: GPL-3.0-or-later
// Reading and checking what the user types into the worksheet and the matrix
// window.  The readers and range checks report their own complaint at once in
// a warning dialog (a carriage return in a message is a line break there) and
// return a failure value; the key filter and the length limit return the
// decision and its warning, which the input shows.  Nothing here throws.
#include "Metrics_Papers/numeric_entry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "distrib/number_format.h"
#include "platform/ui.h"

bool InvalidEntryFlag = false;

namespace {

const std::string Numeric_only_sentence = "Enter numeric data only.";

// "INPUT ERROR", CR, "(  caption  shown  )", CR, sentence: the layout of every
// complaint about one field's contents.
std::string Field_message(const std::string& caption, const std::string& shown, const std::string& separator,
                          const std::string& sentence) {
  return "INPUT ERROR\r(  " + caption + "  " + shown + "  )" + separator + sentence;
}

bool Range_check(bool valid, const std::string& caption, double value, const std::string& sentence) {
  if (valid) return true;
  platform::Current_ui().Warning(FieldValueMessage(caption, value, sentence));
  return false;
}

}  // namespace

std::string FieldValueMessage(const std::string& caption, double value, const std::string& sentence) {
  return Field_message(caption, Format_pattern("%3.3f", {static_cast<long double>(value)}), "\r", sentence);
}

double ParseEntry(const std::string& text) {
  InvalidEntryFlag = false;
  const NumberScan scan = ScanNumber(text);
  if (!scan.valid) {
    InvalidEntryFlag = true;
    platform::Current_ui().Warning(
        "There is an invalid data entry, which will be highlighted once you click 'OK', please re-enter.");
  }
  return scan.value;
}

double ReadNumericField(const std::string& text, const std::string& caption) {
  if (text.empty()) {
    InvalidEntryFlag = true;
    platform::Current_ui().Warning("INPUT ERROR\r\r(  " + caption + "  )\r\rData has not been entered in this field.");
    return 0;
  }
  InvalidEntryFlag = false;
  const NumberScan scan = ScanNumber(text);
  // The scan lets a lone '-', '.' or spaces through as zero; a field must
  // hold at least one digit to count as entered.
  const bool has_digit = std::any_of(text.begin(), text.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
  if (!scan.valid || !has_digit) {
    InvalidEntryFlag = true;
    platform::Current_ui().Warning(Field_message(caption, text, "\r\r", Numeric_only_sentence));
  }
  return scan.value;
}

bool CheckCorrelation(const std::string& caption, double value) {
  return Range_check(value > -1.0 && value < 1.0, caption, value,
                     "The correlation must lie between  -1.0 and 1.0. ");
}

bool CheckStandardDeviation(const std::string& caption, double value) {
  return Range_check(value > 0, caption, value, "Standard deviations must have a positive value.");
}

bool CheckSampleSize(const std::string& caption, double value) {
  // A whole number above 3 that also fits the sample size's 32-bit integer.
  // NaN and the infinities fail the first comparison (inf - inf is NaN) and
  // huge values the range test, before any conversion to an integer.
  const long double whole = std::trunc(static_cast<long double>(value));
  const bool valid = static_cast<long double>(value) - whole == 0 &&
                     whole >= std::numeric_limits<std::int32_t>::min() &&
                     whole <= std::numeric_limits<std::int32_t>::max() && static_cast<std::int64_t>(whole) > 3;
  return Range_check(valid, caption, value, "The value for sample size must be an integer greater than 3.");
}

namespace {

// The characters of a number, which the key filter lets through as text.
bool Is_number_character(char ch) { return ch == '-' || ch == '.' || (ch >= '0' && ch <= '9'); }

EntryDecision Refused_key() { return {false, "INPUT ERROR\r\r" + Numeric_only_sentence}; }

const std::string Length_warning = "Maximum length of input is 6 characters.";

}  // namespace

EntryDecision FilterNumericKey(char key) {
  // Backspace, tab and return edit the text or leave the input.
  if (key == 8 || key == 9 || key == 13 || Is_number_character(key)) return {};
  return Refused_key();
}

TrimmedEntry CheckEntryLength(const std::string& text) { return {text.substr(0, MaxEntryLength), Length_warning}; }

EntryDecision CheckInsertedEntry(const std::string& inserted, std::size_t resulting_length) {
  // Editing keys among pasted text are refused like any other non-digit.
  if (!std::all_of(inserted.begin(), inserted.end(), Is_number_character)) return Refused_key();
  if (resulting_length > MaxEntryLength) return {false, Length_warning};
  return {};
}
