// SPDX-License-Identifier: GPL-3.0-or-later
// The correlation recovered from a paired t: the identity by round trip, the
// worked check, the refusals, and the companion's case path (the refusal as a
// warning for the fifth input, the derived correlation in the analysis and
// the report).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <variant>
#include <vector>

#include "analysis/assessment.h"
#include "core/case_entry_support.h"
#include "core/test_support.h"
#include "platform/ui.h"

namespace {

CaseInputs Sample(double mean_x, double sd_x, double mean_y, double sd_y, std::int32_t n) {
  CaseInputs sample;
  sample.MeanX = mean_x;
  sample.SdX = sd_x;
  sample.MeanY = mean_y;
  sample.SdY = sd_y;
  sample.N = n;
  return sample;
}

// The paired t that a sample with correlation r gives.
long double Paired_t(const CaseInputs& s, long double r) {
  const long double sd_x = s.SdX, sd_y = s.SdY;
  const long double sd_difference = std::sqrt(sd_x * sd_x + sd_y * sd_y - 2 * r * sd_x * sd_y);
  return (static_cast<long double>(s.MeanX) - s.MeanY) / (sd_difference / std::sqrt(static_cast<long double>(s.N)));
}

TEST(CorrelationFromPairedT, RecoversTheCorrelationThatGaveTheT) {
  struct Row {
    CaseInputs sample;
    long double r;
  };
  const Row rows[] = {
      {Sample(100, 15, 95, 14, 40), 0.77L},
      {Sample(100, 15, 50, 10, 100), 0.6L},   // the first worked example
      {Sample(95, 14, 100, 15, 40), 0.77L},   // mean X below mean Y: a negative t
      {Sample(50, 10, 48, 10, 21), 0},
      {Sample(50, 10, 48, 12, 21), -0.45L},
      {Sample(10, 2, 9.5, 2.5, 4), 0.999L},   // the smallest sample, r near 1
      {Sample(10, 2, 9.5, 2.5, 5000), -0.999L},
      {Sample(1e-3, 2e-4, 5e-4, 3e-4, 12), 0.3L},
      {Sample(1e5, 3e4, 9.9e4, 2e4, 100000), 0.85L},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "r = " << static_cast<double>(row.r) << ", N = " << row.sample.N);
    const long double t = Paired_t(row.sample, row.r);
    // The t as a double, the form it reaches the derivation in.
    const PairedTCorrelation derived = CorrelationFromPairedT(row.sample, static_cast<double>(t));
    ASSERT_TRUE(derived.derived) << derived.refusal;
    EXPECT_TRUE(derived.refusal.empty());
    // Rounding t to double moves r by about 1e-16 times the condition of
    // r in t, which stays below 1e3 for these rows.
    EXPECT_NEAR(static_cast<double>(derived.r), static_cast<double>(row.r), 1e-12);
  }
}

TEST(CorrelationFromPairedT, WorkedCheck) {
  // s_D = 5 sqrt(40) / 3.2 = 9.8821 (s_D^2 = 97.65625 exactly);
  // r = (225 + 196 - 97.65625) / 420 = 0.76986607142857142857...  The double
  // nearest 3.2 is 1.8e-16 above it, which moves r by 2.6e-17.
  const PairedTCorrelation derived = CorrelationFromPairedT(Sample(100, 15, 95, 14, 40), 3.2);
  ASSERT_TRUE(derived.derived);
  ExpectRelNear(derived.r, 323.34375L / 420, 1e-16L);
}

TEST(CorrelationFromPairedT, RefusesWhatGivesNoCorrelation) {
  struct Row {
    const char* why;
    CaseInputs sample;
    double t;
    std::string refusal;
  };
  const std::string Inconsistent =
      "These inputs are inconsistent: the means and SDs of X and Y, the sample size and the paired t give a "
      "correlation of ";
  const std::string Range = ", and a correlation must lie between -1 and 1.";
  const Row rows[] = {
      {"t of 0", Sample(100, 15, 95, 14, 40), 0,
       "A paired t of 0, or equal means of X and Y (here 100.000 and 95.000), leaves the correlation undetermined."},
      {"equal means", Sample(95, 15, 95, 14, 40), 3.2,
       "A paired t of 0, or equal means of X and Y (here 95.000 and 95.000), leaves the correlation undetermined."},
      {"negative t, mean X above mean Y", Sample(100, 15, 95, 14, 40), -3.2,
       "The paired t (-3.200) and the difference between the means of X and Y (100.000 - 95.000 = 5.000) have "
       "opposite signs; the t of X paired with Y has the sign of mean X minus mean Y."},
      {"positive t, mean X below mean Y", Sample(95, 14, 100, 15, 40), 3.2,
       "The paired t (3.200) and the difference between the means of X and Y (95.000 - 100.000 = -5.000) have "
       "opposite signs; the t of X paired with Y has the sign of mean X minus mean Y."},
      // s_D = 5 * 2 / 2 = 5 = 15 - 10: r is exactly 1.
      {"r exactly 1", Sample(100, 15, 95, 10, 4), 2, Inconsistent + "1" + Range},
      // A t too large for the SDs: s_D = 0.5 leaves r = (225 + 196 - 0.25) / 420.
      {"r above 1", Sample(100, 15, 95, 14, 4), 20, Inconsistent + "1.002" + Range},
      // A t too small: s_D = 100, far above s_X + s_Y.
      {"r below -1", Sample(100, 15, 95, 14, 400), 1, Inconsistent + "-22.81" + Range},
      // s_X = s_Y = 2^30 and s_D = 1 give r = 1 - 2^-61: below 1 in extended
      // precision, exactly 1 as the double the analysis would compute with
      // (and then divide by 1 - r^2 = 0).
      {"r within rounding of 1", Sample(1, 1073741824, 0, 1073741824, 4), 2, Inconsistent + "1" + Range},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.why);
    const PairedTCorrelation derived = CorrelationFromPairedT(row.sample, row.t);
    EXPECT_FALSE(derived.derived);
    EXPECT_EQ(derived.refusal, row.refusal);
  }
}

class CompanionCaseTest : public test_support::Case_path_test {};

// The worked check with a case scoring 110 on X and 90 on Y.
const CaseTexts Worked_check = {"100", "15", "95", "14", "3.2", "40", "110", "90"};

TEST_F(CompanionCaseTest, DerivedCorrelationRunsTheWholeAnalysis) {
  const auto outcome = Assess(OnePredictorRequest(NormKind::PairedT, Worked_check));
  ASSERT_TRUE(std::holds_alternative<Assessment>(outcome));
  const Assessment& computed = std::get<Assessment>(outcome);
  EXPECT_EQ(computed.read.paired_t, 3.2);
  EXPECT_EQ(std::get<CaseInputs>(computed.read.read).RXY, static_cast<double>(323.34375L / 420));

  // The statistics are the main program's for that correlation.
  CaseResults expected;
  const CaseInputs typed{100, 15, 95, 14, static_cast<double>(323.34375L / 420), 40, 110, 90};
  ComputeCaseStatistics(typed, expected);
  ComputeCaseLimits(typed, LimitsKind::TwoSided, expected);
  EXPECT_EQ(computed.results.Point.t, expected.t);
  EXPECT_EQ(computed.results.Point.ZOPLower, expected.ZOPLower);
  EXPECT_EQ(computed.results.Point.PercentageUpper, expected.PercentageUpper);

  const std::vector<std::string>& lines = computed.report_lines;
  auto has = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
  EXPECT_EQ(lines.at(1), QuillmarTEsProgram().title);
  EXPECT_TRUE(has(" t value from a paired samples t-test on X and Y =                        3.200"));
  EXPECT_TRUE(has(" Correlation derived from the paired t = 0.770"));
  EXPECT_FALSE(has(" Correlation between predictor and criterion variable =                   0.770"));
}

TEST_F(CompanionCaseTest, RefusalIsAWarningForTheFifthInputAndNothingRuns) {
  const std::string caption = "t value from a paired samples t-test on X and Y:";
  struct Row {
    const char* t;
    std::string warning;
  };
  const Row rows[] = {
      {"0", "INPUT ERROR\r(  " + caption + "  0.000  )\rA paired t of 0, or equal means of X and Y (here 100.000 "
            "and 95.000), leaves the correlation undetermined."},
      {"-3.2", "INPUT ERROR\r(  " + caption + "  -3.200  )\rThe paired t (-3.200) and the difference between the "
               "means of X and Y (100.000 - 95.000 = 5.000) have opposite signs; the t of X paired with Y has the "
               "sign of mean X minus mean Y."},
      {"0.3", "INPUT ERROR\r(  " + caption + "  0.300  )\rThese inputs are inconsistent: the means and SDs of X "
              "and Y, the sample size and the paired t give a correlation of -25.45, and a correlation must lie "
              "between -1 and 1."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.t);
    CaseTexts texts = Worked_check;
    texts[4] = row.t;
    Expect_refused(QuillmarTEsProgram(), texts, 4, row.warning);
  }
}

}  // namespace
