// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: the worksheet's number scan, its two parsing entries, the
// range checks, the key filter and the length limit, with the dialogs
// recorded by a ScriptedUi instead of shown.
//
// The input's bytes are the typed text.  Besides "no crash, no sanitizer
// report", each run checks:
//   * the scan accepts exactly the texts made of spaces, digits, at most one
//     point and a minus only as the very first character; a refused text
//     gives 0 (a bad character or a misplaced minus) or the value of the text
//     before its second point;
//   * an accepted text reads as strtod reads it without its spaces, to within
//     one rounding per digit (the scan rounds to a double after each digit);
//     a text beyond the range of a double reads as infinity or is refused;
//   * ParseEntry and ReadNumericField return the scan's value or refuse as
//     the scan decided (ReadNumericField also refuses an empty text and one
//     without a digit), the refusal holding the worksheet's warning, and
//     show nothing;
//   * the three range rules accept exactly their ranges, for the parsed
//     value and for a raw double made of the first eight bytes (NaN, the
//     infinities, huge values), on one predictor and on several, and each
//     breach holds its rule and the warning quoting the value in "%3.3f";
//   * the key filter lets exactly its keys through and words the refusal of
//     each other; the length limit keeps the first six characters; neither
//     beeps or shows a dialog.
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <variant>

#include "Metrics_Papers/numeric_entry.h"
#include "analysis/input_rules.h"
#include "distrib/number_format.h"
#include "fuzz/fuzz_check.h"
#include "platform/ui.h"

namespace {

using fuzz::Quoted;
using fuzz::Real_text;

const std::string Caption = "Sample size:";

platform::ScriptedUi& Ui() {
  static platform::ScriptedUi ui;
  static const platform::Scoped_ui scope(ui);
  return ui;
}

// Takes the dialogs shown since the last call; each must be a warning.
std::vector<std::string> Take_warnings() {
  std::vector<std::string> texts;
  for (const auto& shown : Ui().shown) {
    FUZZ_REQUIRE(shown.kind == platform::Dialog_kind::Warning, "dialog " + Quoted(shown.text));
    texts.push_back(shown.text);
  }
  Ui().shown.clear();
  return texts;
}

bool Is_digit(char ch) { return ch >= '0' && ch <= '9'; }

// The text without its spaces: the digits, point and sign that strtod reads.
std::string Without_spaces(const std::string& text) {
  std::string kept;
  for (const char ch : text)
    if (ch != ' ') kept += ch;
  return kept;
}

// Whether the text's value lies at or beyond the largest double, within the
// digit-by-digit rounding of the scan.
bool Beyond_double_range(const std::string& text) {
  return std::fabs(std::strtod(Without_spaces(text).c_str(), nullptr)) >= DBL_MAX * (1 - 1e-12);
}

// What the scan must decide, worked out independently: whether the text is
// accepted and, for a refused text, the value it returns.
struct Expected_scan {
  bool valid = true;
  bool value_known = false;  // refused: value below is the one returned
  double value = 0;
};

Expected_scan Expect_scan(const std::string& text) {
  Expected_scan expected;
  bool point_seen = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    if (ch == ' ' || Is_digit(ch) || (ch == '-' && i == 0)) continue;
    expected.valid = false;
    expected.value_known = true;
    if (ch == '.' && !point_seen) {
      point_seen = true;
      expected.valid = true;
      expected.value_known = false;
      continue;
    }
    if (ch == '.') {
      // A second point: the value of the text before it, which the scan
      // accepted (unless it lies beyond the range of a double).
      const NumberScan before = ScanNumber(text.substr(0, i));
      FUZZ_REQUIRE(before.valid || Beyond_double_range(text.substr(0, i)), "prefix " + Quoted(text.substr(0, i)));
      expected.value = before.value;
    }
    return expected;
  }
  return expected;
}

// The value of an accepted text compared with strtod's correctly rounded
// reading of the same digits.
void Check_value(const std::string& text, double value) {
  const std::string digits_only = Without_spaces(text);
  int digit_count = 0;
  for (const char ch : digits_only)
    if (Is_digit(ch)) ++digit_count;
  if (digit_count == 0) {
    FUZZ_REQUIRE(value == 0, Quoted(text) + " gives " + Real_text(value));
    return;
  }
  char* end = nullptr;
  const double reference = std::strtod(digits_only.c_str(), &end);
  FUZZ_REQUIRE(*end == '\0', "strtod stops inside " + Quoted(digits_only));
  FUZZ_REQUIRE(std::signbit(value) == std::signbit(reference) || value == 0,
               Quoted(text) + " gives " + Real_text(value) + ", strtod " + Real_text(reference));
  // Each digit costs at most one rounding to a double: relatively half an
  // epsilon for a normal result, half the smallest subnormal for a tiny one.
  const long double steps = digit_count + 4;
  if (std::isinf(value) || std::isinf(reference)) {
    const long double finite = std::isinf(value) ? std::fabs(reference) : std::fabs(value);
    FUZZ_REQUIRE(std::isinf(finite) || finite >= DBL_MAX * (1 - steps * DBL_EPSILON),
                 Quoted(text) + " gives " + Real_text(value) + ", strtod " + Real_text(reference));
    return;
  }
  const long double error = std::fabs(static_cast<long double>(value) - reference);
  const long double allowed = steps * (DBL_EPSILON * std::fabs(static_cast<long double>(reference)) + DBL_TRUE_MIN);
  FUZZ_REQUIRE(error <= allowed, Quoted(text) + " gives " + Real_text(value) + ", strtod " + Real_text(reference));
}

void Check_scan(const std::string& text) {
  const NumberScan scan = ScanNumber(text);
  const Expected_scan expected = Expect_scan(text);
  // A text whose value lies beyond the range of a double reads as infinity;
  // refusing it instead would be as sound.
  const bool refused_overflow = expected.valid && !scan.valid && Beyond_double_range(text);
  FUZZ_REQUIRE(scan.valid == expected.valid || refused_overflow,
               Quoted(text) + (scan.valid ? " accepted" : " refused"));
  if (scan.valid) {
    Check_value(text, scan.value);
  } else if (expected.value_known) {
    FUZZ_REQUIRE(scan.value == expected.value,
                 Quoted(text) + " refused with " + Real_text(scan.value) + ", expected " + Real_text(expected.value));
  }

  const auto parsed = ParseEntry(text);
  FUZZ_REQUIRE(Take_warnings().empty(), "ParseEntry showed a dialog for " + Quoted(text));
  FUZZ_REQUIRE(std::holds_alternative<double>(parsed) == scan.valid, "ParseEntry on " + Quoted(text));
  if (const auto* value = std::get_if<double>(&parsed)) {
    FUZZ_REQUIRE(std::memcmp(value, &scan.value, sizeof *value) == 0, "ParseEntry " + Quoted(text));
  } else {
    FUZZ_REQUIRE(std::get<RefusedEntry>(parsed).warning ==
                     "There is an invalid data entry, which will be highlighted once you click 'OK', please re-enter.",
                 Quoted(std::get<RefusedEntry>(parsed).warning));
  }

  const auto read = ReadNumericField(text, Caption);
  FUZZ_REQUIRE(Take_warnings().empty(), "ReadNumericField showed a dialog for " + Quoted(text));
  bool has_digit = false;
  for (const char ch : text) has_digit = has_digit || Is_digit(ch);
  const RuleBreach* breach = std::get_if<RuleBreach>(&read);
  if (text.empty()) {
    FUZZ_REQUIRE(breach != nullptr && breach->rule == "Data has not been entered in this field." &&
                     breach->warning == "INPUT ERROR\r\r(  " + Caption + "  )\r\rData has not been entered in this field.",
                 "empty text");
    return;
  }
  const bool refused = !scan.valid || !has_digit;
  FUZZ_REQUIRE((breach != nullptr) == refused, "ReadNumericField on " + Quoted(text));
  if (breach != nullptr) {
    const std::string message = "INPUT ERROR\r(  " + Caption + "  " + text + "  )\r\rEnter numeric data only.";
    FUZZ_REQUIRE(breach->rule == "Enter numeric data only." && breach->warning == message, Quoted(breach->warning));
  } else {
    const double value = std::get<double>(read);
    FUZZ_REQUIRE(std::memcmp(&value, &scan.value, sizeof value) == 0, "ReadNumericField " + Quoted(text));
  }
}

void Check_ranges(double value) {
  const std::string shown = Format_pattern("%3.3f", {static_cast<long double>(value)});
  const auto check = [&](const std::string& name, const std::optional<RuleBreach>& breach, bool valid,
                         const std::string& sentence, const std::string& rule_line = "") {
    FUZZ_REQUIRE(Take_warnings().empty(), name + " showed a dialog on " + Real_text(value));
    FUZZ_REQUIRE(breach.has_value() != valid, name + " on " + Real_text(value));
    if (breach) {
      const std::string message = "INPUT ERROR\r(  " + Caption + "  " + shown + "  )\r" + sentence;
      std::string rule = rule_line.empty() ? sentence : rule_line;
      while (!rule.empty() && rule.back() == ' ') rule.pop_back();
      FUZZ_REQUIRE(breach->warning == message && breach->rule == rule, Quoted(breach->warning) + " for " + Real_text(value));
    }
  };
  check("CheckCorrelation", CheckCorrelation(Caption, value), value > -1.0 && value < 1.0,
        "The correlation must lie between  -1.0 and 1.0. ");
  check("CheckStandardDeviation", CheckStandardDeviation(Caption, value), value > 0,
        "Standard deviations must have a positive value.");
  for (int k = 1; k <= 10; k += 9) {
    const bool whole_size = std::isfinite(value) && value == std::trunc(value) && value > k + 2 &&
                            value <= std::numeric_limits<std::int32_t>::max();
    // The warning keeps the worksheet's sentence; the message line says
    // when a size is 0 or less.
    check("CheckSampleSize on " + std::to_string(k), CheckSampleSize(Caption, value, k), whole_size,
          "The value for sample size must be an integer greater than " + std::to_string(k + 2) + ".",
          value <= 0 ? "The sample size is 0 or less; it must be an integer greater than " + std::to_string(k + 2) + "."
                     : "");
  }
}

void Check_keys(const std::string& text) {
  constexpr std::size_t Max_keys = 32;
  Take_warnings();
  const int beeps = Ui().beeps;
  for (std::size_t i = 0; i < text.size() && i < Max_keys; ++i) {
    const char key = text[i];
    const EntryDecision decision = FilterNumericKey(key);
    const bool allowed = key == 8 || key == 9 || key == 13 || key == '-' || key == '.' || Is_digit(key);
    FUZZ_REQUIRE(decision.accepted == allowed, "key " + Quoted(std::string(1, key)));
    FUZZ_REQUIRE(decision.warning == (allowed ? "" : "INPUT ERROR\r\rEnter numeric data only."),
                 Quoted(decision.warning));
  }
  if (text.size() > 6) {
    const TrimmedEntry trimmed = CheckEntryLength(text);
    FUZZ_REQUIRE(trimmed.kept == text.substr(0, 6), Quoted(trimmed.kept));
    FUZZ_REQUIRE(trimmed.warning == "Maximum length of input is 6 characters.", "length limit");
  }
  // Neither shows anything: the input beeps and warns.
  FUZZ_REQUIRE(Ui().beeps == beeps && Take_warnings().empty(), "the key filter showed a dialog");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  Ui().shown.clear();
  Check_scan(text);
  Check_ranges(ScanNumber(text).value);
  if (size >= sizeof(double)) {
    double raw;
    std::memcpy(&raw, data, sizeof raw);
    Check_ranges(raw);
  }
  Check_keys(text);
  return 0;
}
