// SPDX-License-Identifier: GPL-3.0-or-later
// A case against a control sample alone, through the entry: the modified t,
// Z-CC and their limits against tests/reference/control_sample_reference.txt
// (control_sample_reference.py, mpmath at 30 digits), and the inputs'
// refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "analysis/assessment.h"
#include "test_support.h"

namespace {

AssessmentRequest Request(const std::string& mean, const std::string& sd, const std::string& n,
                          const std::string& case_score) {
  AssessmentRequest request;
  request.norm.kind = NormKind::ControlSample;
  request.norm.texts = {mean, sd, n};
  request.case_scores.obtained = case_score;
  request.settings.plot = false;
  return request;
}

TEST(ControlSample, AgreesWithTheThirtyDigitReference) {
  std::ifstream in(std::filesystem::path(QUILLMAR_REFERENCE_DIR) / "control_sample_reference.txt");
  std::string line;
  int rows = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string mean, sd, n, score;
    long double t, p, zcc, z_lower, z_upper, pct, pct_lower, pct_upper;
    fields >> mean >> sd >> n >> score >> t >> p >> zcc >> z_lower >> z_upper >> pct >> pct_lower >> pct_upper;
    SCOPED_TRACE(line);
    const auto outcome = Assess(Request(mean, sd, n, score));
    ASSERT_TRUE(std::holds_alternative<Assessment>(outcome));
    const CaseResults& r = std::get<Assessment>(outcome).results.Point;
    EXPECT_EQ(r.df, std::stoi(n) - 1);
    // The point statistics are closed forms in extended precision; the t
    // test's probability is the program's closed-form t distribution (2/pi
    // to nine digits: within 1e-9 absolute).  Each limit lies within the
    // search's 1e-6 on the non-centrality, which is sqrt(N) times Z-CC; the
    // percentages' limits pass it through the program's Simpson-rule normal
    // distribution function (within some 2e-8 absolute), so that they are
    // within 100 * 0.4 * 1e-6 / sqrt(2) + 2e-6 percentage points.
    EXPECT_NEAR(static_cast<double>(r.t), static_cast<double>(t), 1e-15);
    EXPECT_NEAR(static_cast<double>(r.OneTailedP), static_cast<double>(p), 1e-9);
    EXPECT_NEAR(static_cast<double>(r.ZOP), static_cast<double>(zcc), 1e-15);
    EXPECT_NEAR(static_cast<double>(r.ZOPLower), static_cast<double>(z_lower), 1e-6);
    EXPECT_NEAR(static_cast<double>(r.ZOPUpper), static_cast<double>(z_upper), 1e-6);
    EXPECT_NEAR(static_cast<double>(r.Percentage), static_cast<double>(pct), 1e-7);
    EXPECT_NEAR(static_cast<double>(r.PercentageLower), static_cast<double>(pct_lower), 3e-5);
    EXPECT_NEAR(static_cast<double>(r.PercentageUpper), static_cast<double>(pct_upper), 3e-5);
    ++rows;
  }
  EXPECT_GT(rows, 0) << "no reference rows read";
}

TEST(ControlSample, PublishedCheckOfTheModifiedT) {
  // Case -2 against mean 0, SD 1, N 15: t = -1.936 on 14 df.
  const auto outcome = Assess(Request("0", "1", "15", "-2"));
  ASSERT_TRUE(std::holds_alternative<Assessment>(outcome));
  const Assessment& assessment = std::get<Assessment>(outcome);
  EXPECT_NEAR(static_cast<double>(assessment.results.Point.t), -1.936, 5e-4);
  const auto& lines = assessment.report_lines;
  EXPECT_NE(std::find(lines.begin(), lines.end(), " t value on  14 df =      -1.9365"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), " Effect size (Z-CC) = -2.000 (95% CI = -2.879  to  -1.098)"),
            lines.end());
}

TEST(ControlSample, RefusesTheFirstInputThatBreaksItsRule) {
  const struct {
    std::vector<std::string> texts;  // mean, sd, n, case
    int input;
    const char* rule;
  } cases[] = {
      {{"", "1", "15", "-2"}, ControlMeanInput, "Data has not been entered in this field."},
      {{"0", "0", "15", "-2"}, ControlSdInput, "Standard deviations must have a positive value."},
      // N - 1 degrees of freedom: N = 2 is the least.
      {{"0", "1", "1", "-2"}, ControlNInput, "The value for sample size must be an integer greater than 1."},
      {{"0", "1", "15.5", "x"}, ControlNInput, "The value for sample size must be an integer greater than 1."},
      {{"0", "1", "15", "1e3"}, ControlCaseInput, "Enter numeric data only."},
  };
  for (const auto& c : cases) {
    const auto outcome = Assess(Request(c.texts[0], c.texts[1], c.texts[2], c.texts[3]));
    ASSERT_TRUE(std::holds_alternative<Refusal>(outcome)) << c.rule;
    const Refusal& refusal = std::get<Refusal>(outcome);
    EXPECT_EQ(refusal.place.input, c.input) << c.rule;
    EXPECT_EQ(refusal.place.csv_column, ControlSampleColumns[static_cast<std::size_t>(c.input)]);
    EXPECT_EQ(refusal.rule, c.rule);
  }
}

}  // namespace
