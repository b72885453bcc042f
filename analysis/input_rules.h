// SPDX-License-Identifier: GPL-3.0-or-later
// The rules a typed input must meet, each in one place: a text must be a
// number the program's scan reads (with at least one digit), an SD above 0,
// a correlation inside (-1, 1), a sample size a whole number above the
// predictors' count plus 2.  Each check returns its breach as a value, the
// rule's sentence and the warning the worksheet shows, and shows nothing.
#pragma once

#include <optional>
#include <string>
#include <variant>

// A rule broken: its sentence as a message line states it (no trailing
// space), and the whole warning as the worksheet words it, carriage returns
// included.
struct RuleBreach {
  std::string rule;
  std::string warning;
};

// The warning about a field's value that breaks a rule: "INPUT ERROR", the
// caption and the value to three decimals, then the rule's sentence.
std::string FieldValueMessage(const std::string& caption, double value, const std::string& sentence);
// The breach of `sentence` by `value` in the input `caption`.
RuleBreach ValueBreach(const std::string& caption, double value, const std::string& sentence);

// A typed text as the program reads it, or why it is refused: nothing
// entered, or not a number with at least one digit.
std::variant<RuleBreach, double> ReadNumericField(const std::string& text, const std::string& caption);

std::optional<RuleBreach> CheckCorrelation(const std::string& caption, double value);
std::optional<RuleBreach> CheckStandardDeviation(const std::string& caption, double value);
// N a whole number (fitting the sample size's 32-bit integer) above
// predictors + 2, so that the t test on N - predictors - 1 degrees of
// freedom has at least 2 of them.
std::optional<RuleBreach> CheckSampleSize(const std::string& caption, double value, int predictors = 1);
// A control sample's N: a whole number above 1 (fitting the 32-bit
// integer), so that the modified t has N - 1 >= 1 degrees of freedom; the
// non-centrality search of the limits works on one degree of freedom too.
std::optional<RuleBreach> CheckControlSampleSize(const std::string& caption, double value);
