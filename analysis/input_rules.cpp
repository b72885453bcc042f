// SPDX-License-Identifier: GPL-3.0-or-later
// The rules of typed inputs; see input_rules.h.
#include "analysis/input_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "Metrics_Papers/numeric_entry.h"
#include "distrib/number_format.h"

namespace {

const std::string Not_entered_sentence = "Data has not been entered in this field.";
const std::string Numeric_only_sentence = "Enter numeric data only.";

// "INPUT ERROR", CR, "(  caption  shown  )", CR, sentence: the layout of every
// complaint about one field's contents.
std::string Field_message(const std::string& caption, const std::string& shown, const std::string& separator,
                          const std::string& sentence) {
  return "INPUT ERROR\r(  " + caption + "  " + shown + "  )" + separator + sentence;
}

// The sentence as a message line states it.
std::string Trimmed(std::string sentence) {
  while (!sentence.empty() && sentence.back() == ' ') sentence.pop_back();
  return sentence;
}

std::optional<RuleBreach> Unless(bool valid, const std::string& caption, double value, const std::string& sentence) {
  if (valid) return std::nullopt;
  return ValueBreach(caption, value, sentence);
}

}  // namespace

std::string FieldValueMessage(const std::string& caption, double value, const std::string& sentence) {
  return Field_message(caption, Format_pattern("%3.3f", {static_cast<long double>(value)}), "\r", sentence);
}

RuleBreach ValueBreach(const std::string& caption, double value, const std::string& sentence) {
  return {Trimmed(sentence), FieldValueMessage(caption, value, sentence)};
}

std::variant<RuleBreach, double> ReadNumericField(const std::string& text, const std::string& caption) {
  if (text.empty()) {
    return RuleBreach{Not_entered_sentence, "INPUT ERROR\r\r(  " + caption + "  )\r\r" + Not_entered_sentence};
  }
  const NumberScan scan = ScanNumber(text);
  // The scan lets a lone '-', '.' or spaces through as zero; a field must
  // hold at least one digit to count as entered.
  const bool has_digit = std::any_of(text.begin(), text.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
  if (!scan.valid || !has_digit) {
    return RuleBreach{Numeric_only_sentence, Field_message(caption, text, "\r\r", Numeric_only_sentence)};
  }
  return scan.value;
}

std::optional<RuleBreach> CheckCorrelation(const std::string& caption, double value) {
  return Unless(value > -1.0 && value < 1.0, caption, value, "The correlation must lie between  -1.0 and 1.0. ");
}

std::optional<RuleBreach> CheckStandardDeviation(const std::string& caption, double value) {
  return Unless(value > 0, caption, value, "Standard deviations must have a positive value.");
}

std::optional<RuleBreach> CheckSampleSize(const std::string& caption, double value, int predictors) {
  // A whole number above predictors + 2 that also fits the sample size's
  // 32-bit integer.  NaN and the infinities fail the first comparison
  // (inf - inf is NaN) and huge values the range test, before any
  // conversion to an integer.
  const std::int64_t least_above = std::int64_t{predictors} + 2;
  const double whole = std::trunc(value);
  const bool valid = value - whole == 0 &&
                     whole >= std::numeric_limits<std::int32_t>::min() &&
                     whole <= std::numeric_limits<std::int32_t>::max() &&
                     static_cast<std::int64_t>(whole) > least_above;
  const std::string sentence =
      "The value for sample size must be an integer greater than " + std::to_string(least_above) + ".";
  std::optional<RuleBreach> breach = Unless(valid, caption, value, sentence);
  // A count of 0 or less is no sample at all: the message line says so
  // (the worksheet's warning stays as it is).
  if (breach && value <= 0) breach->rule = "The sample size is 0 or less; it must be an integer greater than " +
                                           std::to_string(least_above) + ".";
  return breach;
}

std::optional<RuleBreach> CheckControlSampleSize(const std::string& caption, double value) {
  return CheckSampleSize(caption, value, -1);
}
