// SPDX-License-Identifier: GPL-3.0-or-later
// The number scan, the two readings with their refusals as values, the
// range rules, the key filter and the length limit.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <limits>
#include <string>
#include <variant>

#include "Metrics_Papers/numeric_entry.h"
#include "analysis/input_rules.h"
#include "platform/ui.h"

namespace {

using platform::Dialog_kind;

class EntryTest : public testing::Test {
 protected:
  // The one dialog shown since the last call, which must be a warning.
  std::string Only_warning() {
    EXPECT_EQ(ui.shown.size(), 1u);
    if (ui.shown.size() != 1) return {};
    EXPECT_EQ(ui.shown[0].kind, Dialog_kind::Warning);
    std::string text = ui.shown[0].text;
    ui.shown.clear();
    return text;
  }

  platform::ScriptedUi ui;
  platform::Scoped_ui scope{ui};
};

TEST(ScanNumber, AcceptedAndRefusedTexts) {
  struct Case {
    const char* text;
    double value;
    bool valid;
  };
  const Case cases[] = {
      {"12.5", 12.5, true},
      {" 12", 12, true},
      {"1 2", 12, true},           // spaces are ignored anywhere
      {".5", 0.5, true},
      {"5.", 5, true},
      {"-0.25", -0.25, true},
      {"- 5", -5, true},           // minus at position 1, then a space
      {"", 0, true},
      {".", 0, true},
      {"0.1234567891", 0.1234567891, true},  // every digit keeps its place value
      {"007", 7, true},
      {" -5", 0, false},           // minus at position 2
      {"5-", 0, false},
      {"1.2.3", 1.2, false},       // a second point keeps the digits read so far
      {"-1.2.3", -1.2, false},
      {"+5", 0, false},
      {"1e3", 0, false},
      {"1,5", 0, false},
      {"abc", 0, false},
      {"12\t", 0, false},          // only the space is ignored
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "'" << c.text << "'");
    const NumberScan scan = ScanNumber(c.text);
    EXPECT_EQ(scan.value, c.value);
    EXPECT_EQ(scan.valid, c.valid);
  }
  // Beyond the largest double the value would go on as infinity (a report of
  // INF and zeros); such a text is refused.  308 digits still fit.
  EXPECT_TRUE(ScanNumber(std::string(308, '9')).valid);
  // Refused for a second point after too many digits, too: no infinity.
  for (const std::string& huge :
       {std::string(309, '9'), "-" + std::string(320, '1'), std::string(365, '4') + "..*"}) {
    const NumberScan scan = ScanNumber(huge);
    EXPECT_FALSE(scan.valid);
    EXPECT_EQ(scan.value, 0.0);
  }

  const NumberScan minus = ScanNumber("-");
  EXPECT_TRUE(minus.valid);
  EXPECT_EQ(minus.value, 0.0);
  EXPECT_TRUE(std::signbit(minus.value));
}

// The warning of a refused reading, or "" when the text was read as `value`.
std::string Warning_of(const std::variant<RefusedEntry, double>& read, double value) {
  if (const auto* refused = std::get_if<RefusedEntry>(&read)) return refused->warning;
  EXPECT_EQ(std::get<double>(read), value);
  return "";
}
std::string Warning_of(const std::variant<RuleBreach, double>& read, double value) {
  if (const auto* breach = std::get_if<RuleBreach>(&read)) return breach->warning;
  EXPECT_EQ(std::get<double>(read), value);
  return "";
}

TEST_F(EntryTest, ParseEntryRefusesWhatTheScanRefuses) {
  for (const char* text : {"1.2.3", "+5", "1e3", "1,5", "abc", " -5"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(Warning_of(ParseEntry(text), 0),
              "There is an invalid data entry, which will be highlighted once you click 'OK', please re-enter.");
  }
  // Empty text and a lone minus are read as 0.
  EXPECT_EQ(Warning_of(ParseEntry("-0.25"), -0.25), "");
  EXPECT_EQ(Warning_of(ParseEntry(""), 0.0), "");
  EXPECT_EQ(Warning_of(ParseEntry("-"), 0.0), "");
  // Nothing is shown: the matrix window shows the warning.
  EXPECT_TRUE(ui.shown.empty());
}

TEST_F(EntryTest, ReadNumericFieldRefusals) {
  const auto empty = ReadNumericField("", "Sample size:");
  ASSERT_TRUE(std::holds_alternative<RuleBreach>(empty));
  EXPECT_EQ(std::get<RuleBreach>(empty).rule, "Data has not been entered in this field.");
  EXPECT_EQ(Warning_of(empty, 0), "INPUT ERROR\r\r(  Sample size:  )\r\rData has not been entered in this field.");
  EXPECT_EQ(Warning_of(ReadNumericField("12.5", "Mean of X:"), 12.5), "");
  // The scan reads a lone '-', '.' or spaces as zero; a worksheet field
  // needs a digit.
  for (const char* text : {"1,5", "5-", "1.2.3", "-", ".", "-.", "   "}) {
    SCOPED_TRACE(text);
    const auto read = ReadNumericField(text, "Mean of X:");
    ASSERT_TRUE(std::holds_alternative<RuleBreach>(read));
    EXPECT_EQ(std::get<RuleBreach>(read).rule, "Enter numeric data only.");
    EXPECT_EQ(Warning_of(read, 0), "INPUT ERROR\r(  Mean of X:  " + std::string(text) + "  )\r\rEnter numeric data only.");
  }
  EXPECT_EQ(Warning_of(ReadNumericField("-.5", "Correlation:"), -0.5), "");
  EXPECT_TRUE(ui.shown.empty());
}

TEST_F(EntryTest, RangeChecksAcceptAndRefuse) {
  const auto sample_size = [](const std::string& caption, double value) { return CheckSampleSize(caption, value); };
  const auto on_three = [](const std::string& caption, double value) { return CheckSampleSize(caption, value, 3); };
  using Check = std::function<std::optional<RuleBreach>(const std::string&, double)>;
  struct Case {
    Check check;
    double value;
    bool valid;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {CheckCorrelation, 0.999, true},   {CheckCorrelation, -0.999, true},  {CheckCorrelation, 0, true},
      {CheckCorrelation, 1, false},      {CheckCorrelation, -1, false},
      {CheckStandardDeviation, 1e-9, true}, {CheckStandardDeviation, 0, false},
      {CheckStandardDeviation, -2, false},
      {sample_size, 4, true},        {sample_size, 4.0, true},      {sample_size, 3, false},
      {sample_size, 4.5, false},     {sample_size, -5, false},
      // The sample size is a 32-bit integer.
      {sample_size, 2147483647.0, true}, {sample_size, 2147483648.0, false},
      {sample_size, 1e300, false},    {sample_size, -1e300, false},
      // Three predictors leave N - 4 degrees of freedom: at least 2 of them.
      {on_three, 5, false}, {on_three, 6, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "value " << c.value);
    EXPECT_EQ(!c.check("Caption:", c.value).has_value(), c.valid);
  }
  for (double odd : {std::numeric_limits<double>::quiet_NaN(), inf, -inf}) {
    EXPECT_TRUE(CheckSampleSize("Sample size:", odd).has_value());
  }
  EXPECT_TRUE(ui.shown.empty());
}

TEST_F(EntryTest, RangeCheckMessages) {
  struct Case {
    std::optional<RuleBreach> breach;
    const char* rule;
    const char* warning;
  };
  const Case cases[] = {
      {CheckSampleSize("Sample size:", 3), "The value for sample size must be an integer greater than 3.",
       "INPUT ERROR\r(  Sample size:  3.000  )\rThe value for sample size must be an integer greater than 3."},
      {CheckSampleSize("Sample size:", 5, 3), "The value for sample size must be an integer greater than 5.",
       "INPUT ERROR\r(  Sample size:  5.000  )\rThe value for sample size must be an integer greater than 5."},
      // No sample at all: the rule says so, the worksheet's warning is the usual one.
      {CheckSampleSize("Sample size:", 0), "The sample size is 0 or less; it must be an integer greater than 3.",
       "INPUT ERROR\r(  Sample size:  0.000  )\rThe value for sample size must be an integer greater than 3."},
      {CheckSampleSize("Sample size:", -5, 3), "The sample size is 0 or less; it must be an integer greater than 5.",
       "INPUT ERROR\r(  Sample size:  -5.000  )\rThe value for sample size must be an integer greater than 5."},
      // The warning keeps the worksheet's trailing space; the rule does not.
      {CheckCorrelation("Correlation:", -1), "The correlation must lie between  -1.0 and 1.0.",
       "INPUT ERROR\r(  Correlation:  -1.000  )\rThe correlation must lie between  -1.0 and 1.0. "},
      // Rounded half away from zero.
      {CheckStandardDeviation("SD of X:", -0.0625), "Standard deviations must have a positive value.",
       "INPUT ERROR\r(  SD of X:  -0.063  )\rStandard deviations must have a positive value."},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(c.breach.has_value());
    EXPECT_EQ(c.breach->rule, c.rule);
    EXPECT_EQ(c.breach->warning, c.warning);
  }
}

// The key filter and the length limit decide and word their refusal; they
// show nothing themselves (the input beeps and warns).
TEST_F(EntryTest, KeyFilter) {
  for (char key : std::string("\b\t\r-.0123456789")) {
    const EntryDecision decision = FilterNumericKey(key);
    EXPECT_TRUE(decision.accepted) << static_cast<int>(key);
    EXPECT_EQ(decision.warning, "");
  }
  const std::string refused = std::string(" a+e,\n\x1b") + '\0' + '\x7f' + '\xe9';
  for (char key : refused) {
    SCOPED_TRACE(static_cast<int>(key));
    const EntryDecision decision = FilterNumericKey(key);
    EXPECT_FALSE(decision.accepted);
    EXPECT_EQ(decision.warning, "INPUT ERROR\r\rEnter numeric data only.");
  }
  EXPECT_TRUE(ui.shown.empty());
  EXPECT_EQ(ui.beeps, 0);
}

TEST_F(EntryTest, LengthLimit) {
  const TrimmedEntry trimmed = CheckEntryLength("1234567");
  EXPECT_EQ(trimmed.kept, "123456");
  EXPECT_EQ(trimmed.warning, "Maximum length of input is 6 characters.");
  // Inserted text: a control character's refusal before the length limit's.
  const struct {
    const char* inserted;
    std::size_t length_after;
    bool accepted;
    const char* warning;
  } cases[] = {
      {"-12.5", 5, true, ""},
      {"12", 6, true, ""},
      {"12", 7, false, "Maximum length of input is 6 characters."},
      // Taken as pasted: Compute names the input and refuses it there.
      {"1a", 2, true, ""},
      {"1,5", 3, true, ""},
      {"1 2345678", 9, false, "Maximum length of input is 6 characters."},
      {"1\n2", 3, false, "INPUT ERROR\r\rEnter numeric data only."},
      {"1\t", 2, false, "INPUT ERROR\r\rEnter numeric data only."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.inserted);
    const EntryDecision decision = CheckInsertedEntry(c.inserted, c.length_after);
    EXPECT_EQ(decision.accepted, c.accepted);
    EXPECT_EQ(decision.warning, c.warning);
  }
  EXPECT_TRUE(ui.shown.empty());
  EXPECT_EQ(ui.beeps, 0);
}

}  // namespace
