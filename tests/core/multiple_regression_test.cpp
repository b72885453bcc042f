// SPDX-License-Identifier: GPL-3.0-or-later
// One case against a regression on k predictors: the single-predictor
// analysis as its k = 1 case to the last bit, agreement with an independent
// 30-digit computation for k = 2, 3 and 5, the published-equation form, and
// the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Metrics_Papers/distribution_functions.h"
#include "analysis/multiple_regression.h"
#include "test_support.h"

namespace {

// The single-predictor statistics as they were computed before the
// analysis took several predictors: the plain reference that the k = 1
// path must reproduce bit for bit.
CaseResults Single_predictor_reference(const CaseInputs& inputs) {
  // The comparison is exact, so the grouping and order of the operations below are part of the
  // reference. An algebraically equal rewrite can round differently and change a last bit.
  CaseResults results;
  const Extended mean_x = inputs.MeanX;
  const Extended sd_x = inputs.SdX;
  const Extended mean_y = inputs.MeanY;
  const Extended sd_y = inputs.SdY;
  const Extended r = inputs.RXY;
  const Extended n = inputs.N;
  // The subtractions are done on the whole numbers and only then widened. N must be above 2, or
  // the quotient of the two in SEest has a zero or negative divisor.
  const Extended n_less_1 = static_cast<Extended>(inputs.N - 1);
  const Extended n_less_2 = static_cast<Extended>(inputs.N - 2);
  results.Slope = (sd_y / sd_x) * r;
  results.Intercept = mean_y - results.Slope * mean_x;
  results.PredictedY = results.Slope * inputs.CaseX + results.Intercept;
  results.Discrepancy = inputs.CaseY - results.PredictedY;
  // The factor (N - 1) / (N - 2) turns the sample's residual variance into an estimate on N - 2
  // degrees of freedom. With r = 0.6 and N = 10 the root is taken of 0.64 * 1.125 = 0.72.
  results.SEest = Sqrt((1 - r * r) * (n_less_1 / n_less_2)) * sd_y;
  const Extended from_mean = inputs.CaseX - mean_x;
  const Extended leverage = (from_mean * from_mean) / (sd_x * sd_x * n_less_1);
  // The parts under the root are the leverage of the case's score, 1 / N for the estimated mean
  // and 1 for the new case's own scatter. The error is therefore larger than SEest, and grows as
  // CaseX moves away from MeanX.
  results.SEnewCase = Sqrt(leverage + ((1 / n) + 1)) * results.SEest;
  results.t = results.Discrepancy / results.SEnewCase;
  results.df = inputs.N - 2;
  // Only the size of t goes in, narrowed to double, so the tail is the one on the side where the
  // case lies. It is at most one half, and doubling it gives the two-tailed value.
  const Extended above_abs_t = StudentTUpperTail(results.df, static_cast<double>(Abs(results.t)));
  results.TwoTailedP = above_abs_t * 2;
  results.OneTailedP = above_abs_t;
  results.Percentage = results.OneTailedP * 100;
  // This is the leverage plus 1 / N without the 1 for the new case. It is summed in another order
  // than under the root of SEnewCase, so sharing one sum between them could alter a last bit.
  results.theta = (from_mean * from_mean) / (sd_x * sd_x * n_less_1) + 1 / n;
  // The size of the discrepancy is negated, so the quotient is never positive, whichever side of
  // the prediction the case falls. For a positive N theta is at least about 1 / N, which keeps the
  // divisor above zero.
  results.cdivtheta = (-Abs(results.Discrepancy) / results.SEest) / Sqrt(results.theta);
  // The divisor leaves out the (N - 1) / (N - 2) factor of SEest, so ZOP is not Discrepancy /
  // SEest.
  results.ZOP = results.Discrepancy / (Sqrt(1 - r * r) * sd_y);
  return results;
}

// A name paired with a pointer to member, so that one loop can compare the statistics and still
// say which one differs.
struct Field {
  const char* name;
  Extended CaseResults::*member;
};
// The statistics that two tests compare field by field. df is not among them: those tests check it
// separately. A statistic added to CaseResults goes unchecked there until it has a row here.
const Field Point_fields[] = {
    {"Slope", &CaseResults::Slope},         {"Intercept", &CaseResults::Intercept},
    {"PredictedY", &CaseResults::PredictedY}, {"Discrepancy", &CaseResults::Discrepancy},
    {"SEest", &CaseResults::SEest},         {"SEnewCase", &CaseResults::SEnewCase},
    {"t", &CaseResults::t},                 {"OneTailedP", &CaseResults::OneTailedP},
    {"TwoTailedP", &CaseResults::TwoTailedP}, {"Percentage", &CaseResults::Percentage},
    {"theta", &CaseResults::theta},         {"cdivtheta", &CaseResults::cdivtheta},
    {"ZOP", &CaseResults::ZOP},
};

TEST(MultipleRegression, OnePredictorIsTheSinglePredictorAnalysisToTheLastBit) {
  // Everyday cases as the worksheet holds them (six-character fields), from
  // a seeded linear congruential generator (Knuth's MMIX constants).
  std::uint64_t state = 20121;
  // The product wraps modulo 2^64, as unsigned arithmetic does. The shift keeps the upper 53 bits,
  // which a double holds exactly, and dividing by 2^53 gives a value from 0 up to but not
  // including 1.
  const auto unit = [&state] {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(state >> 11) / 9007199254740992.0;
  };
  // Rounds to steps of 1 / scale: 12.3456 at scale 100 becomes 1235 / 100 = 12.35.
  const auto typed = [](double v, double scale) { return std::round(v * scale) / scale; };
  int differences = 0;
  for (int i = 0; i < 10000; ++i) {
    CaseInputs in;
    // The draws come from one running state, so adding, removing or reordering one changes the
    // cases that follow.
    in.MeanX = typed(200 * unit(), 100);
    // The deviations run from 1 to 30, so the divisions by SdX never meet a zero.
    in.SdX = typed(1 + 29 * unit(), 100);
    in.MeanY = typed(200 * unit(), 100);
    in.SdY = typed(1 + 29 * unit(), 100);
    // Keeps r within 0.95 of zero, so 1 - r * r stays at 0.0975 or more and SEest does not vanish.
    in.RXY = typed(1.9 * unit() - 0.95, 1000);
    // N runs from 4 to 2003, which leaves at least 2 degrees of freedom.
    in.N = 4 + static_cast<std::int32_t>(2000 * unit());
    in.CaseX = typed(in.MeanX + in.SdX * (8 * unit() - 4), 10);
    in.CaseY = typed(in.MeanY + in.SdY * (8 * unit() - 4), 10);
    CaseResults general;
    ComputeCaseStatistics(in, general);
    const CaseResults reference = Single_predictor_reference(in);
    EXPECT_EQ(general.df, reference.df);
    for (const Field& f : Point_fields) {
      // The count rises only when the values differ, because the && stops before it otherwise. The
      // first five differences are reported in detail, while the rest are still counted for the
      // check after the loop.
      if (general.*f.member != reference.*f.member && ++differences <= 5) {
        ADD_FAILURE() << "case " << i << ": " << f.name << " " << static_cast<double>(general.*f.member)
                      << " against " << static_cast<double>(reference.*f.member);
      }
    }
  }
  EXPECT_EQ(differences, 0);
}

struct Reference_case {
  RegressionSummary sample;
  RegressionCase scores;
  std::vector<Extended> weights;
  std::vector<Extended> values;  // Intercept ... RSquared, as the table's columns
  std::string text;
};

// Each row holds k, N, the criterion's mean and SD and the case's criterion score, then k means, k
// SDs, k scores and k criterion correlations, the predictors' correlations, a separator, k
// weights, a separator and the expected values. A file that cannot be opened gives an empty table,
// not an error, so the callers check the size.
std::vector<Reference_case> Read_reference_table() {
  std::ifstream in(std::filesystem::path(QUILLMAR_REFERENCE_DIR) / "multiple_regression_reference.txt");
  std::vector<Reference_case> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    Reference_case row;
    row.text = line.substr(0, 60);
    int k = 0;
    fields >> k >> row.sample.N >> row.sample.MeanY >> row.sample.SdY >> row.scores.CaseY;
    const auto read = [&fields](std::vector<double>& into, int count) {
      into.resize(static_cast<std::size_t>(count));
      for (double& v : into) fields >> v;
    };
    PredictorSample& p = row.sample.Predictors;
    read(p.Means, k);
    read(p.Sds, k);
    read(row.scores.Scores, k);
    read(row.sample.CriterionCorrelations, k);
    // The matrix starts as all ones and the loops overwrite everything off the diagonal. The file
    // gives the upper triangle row by row, and each value is stored twice: with k = 3, r12 goes to
    // elements 1 and 3.
    p.Correlations.assign(static_cast<std::size_t>(k * k), 1);
    for (int i = 0; i < k; ++i) {
      for (int j = i + 1; j < k; ++j) {
        double r = 0;
        fields >> r;
        p.Correlations[static_cast<std::size_t>(i * k + j)] = r;
        p.Correlations[static_cast<std::size_t>(j * k + i)] = r;
      }
    }
    // Takes the separator word between the inputs and the expected values; its content is not
    // checked.
    std::string bar;
    fields >> bar;
    // The expected numbers are read as words and converted by std::stold, which keeps long double
    // precision. A row that ends too early leaves an empty word, on which std::stold throws.
    for (int i = 0; i < k; ++i) {
      std::string v;
      fields >> v;
      row.weights.push_back(std::stold(v));
    }
    fields >> bar;
    std::string v;
    while (fields >> v) row.values.push_back(std::stold(v));
    rows.push_back(row);
  }
  return rows;
}

TEST(MultipleRegression, AgreesWithAThirtyDigitComputation) {
  // tests/reference/multiple_regression_reference.py: 40 cases each of 2, 3
  // and 5 predictors, mpmath's own linear solver at 30 digits.
  const std::vector<Reference_case> rows = Read_reference_table();
  // Without this check an empty table would skip the loop and the test would pass having compared
  // nothing.
  ASSERT_EQ(rows.size(), 120u) << "reference table missing or short";
  constexpr Extended Tolerance = 1e-12L;
  for (const Reference_case& row : rows) {
    SCOPED_TRACE(row.text);
    const RegressionResults r = ComputeRegressionStatistics(row.sample, row.scores);
    const int k = static_cast<int>(row.weights.size());
    EXPECT_EQ(r.Point.df, row.sample.N - k - 1);
    for (int i = 0; i < k; ++i) ExpectRelNear(r.Weights[i], row.weights[i], Tolerance);
    // The order must follow the columns of the reference table, since values are matched by
    // position alone.
    const Extended computed[] = {r.Point.Intercept, r.Point.PredictedY, r.Point.Discrepancy, r.Point.SEest,
                                 r.Point.SEnewCase, r.Point.t,          r.Point.theta,       r.Point.cdivtheta,
                                 r.Point.ZOP,       r.RSquared};
    ASSERT_EQ(row.values.size(), std::size(computed));
    for (std::size_t i = 0; i < row.values.size(); ++i) {
      // The discrepancy and what follows from it are differences of scores
      // of some 100 that may nearly cancel: absolute to 1e-12 of the scale.
      if (Abs(row.values[i]) < 1e-3L) {
        // A relative bound would be too strict here: for a value of 1e-6 it would allow an error
        // of only 1e-18.
        EXPECT_NEAR(static_cast<double>(computed[i]), static_cast<double>(row.values[i]), 1e-12L) << "column " << i;
      } else {
        ExpectRelNear(computed[i], row.values[i], Tolerance);
      }
    }
  }
}

TEST(MultipleRegression, LimitsAgreeWithAnIndependentIntegration) {
  // tests/reference/regression_limits_reference.py: for the same cases, the
  // non-centralities of the four limits, the non-central t distribution
  // function integrated by mpmath and each root found to 20 digits.  The
  // search stops once its bracket is narrower than 1e-6 on delta.
  const std::vector<Reference_case> rows = Read_reference_table();
  std::ifstream in(std::filesystem::path(QUILLMAR_REFERENCE_DIR) / "regression_limits_reference.txt");
  std::size_t row = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    ASSERT_LT(row, rows.size());
    // The limits file carries no inputs, so its rows are paired with the table's by order alone.
    // The df check below catches a misalignment only where the degrees of freedom differ.
    const Reference_case& c = rows[row++];
    SCOPED_TRACE(c.text);
    std::istringstream fields(line);
    std::int32_t df = 0;
    std::string v[4];
    fields >> df >> v[0] >> v[1] >> v[2] >> v[3];
    RegressionResults r = ComputeRegressionStatistics(c.sample, c.scores);
    // The inputs are left at their defaults, so what distinguishes one case from another comes
    // from r.Point. The statistics must therefore be computed first; the limits are then written
    // into the same object.
    ComputeCaseLimits(CaseInputs{}, LimitsKind::TwoSided, r.Point);
    ASSERT_EQ(r.Point.df, df);
    const Extended sqrt_theta = Sqrt(r.Point.theta);
    constexpr Extended Search_tolerance = 1.01e-6L;
    EXPECT_NEAR(static_cast<double>(r.Point.par_l), static_cast<double>(std::stold(v[0])),
                static_cast<double>(Search_tolerance));
    EXPECT_NEAR(static_cast<double>(r.Point.par_u), static_cast<double>(std::stold(v[1])),
                static_cast<double>(Search_tolerance));
    // The file gives non-centralities, and a ZOP limit is one of these times the root of theta.
    // The tolerance scales alike: theta = 0.04 makes it 0.2 * 1.01e-6 = 2.02e-7.
    EXPECT_NEAR(static_cast<double>(r.Point.ZOPLower), static_cast<double>(sqrt_theta * std::stold(v[2])),
                static_cast<double>(sqrt_theta * Search_tolerance));
    EXPECT_NEAR(static_cast<double>(r.Point.ZOPUpper), static_cast<double>(sqrt_theta * std::stold(v[3])),
                static_cast<double>(sqrt_theta * Search_tolerance));
  }
  EXPECT_EQ(row, rows.size()) << "limits reference missing or short";
}

TEST(MultipleRegression, APublishedEquationGivesWhatItsSummaryDataGive) {
  // The equation that the summary data make, given as a published equation
  // with the same predictors: the same case statistics.
  const std::vector<Reference_case> rows = Read_reference_table();
  ASSERT_FALSE(rows.empty());
  // Every tenth row is taken, which is 12 of a table of 120.
  for (std::size_t i = 0; i < rows.size(); i += 10) {
    const Reference_case& row = rows[i];
    SCOPED_TRACE(row.text);
    const RegressionResults summary = ComputeRegressionStatistics(row.sample, row.scores);
    PublishedEquation equation;
    equation.Predictors = row.sample.Predictors;
    equation.Intercept = static_cast<double>(summary.Point.Intercept);
    for (Extended w : summary.Weights) equation.Weights.push_back(static_cast<double>(w));
    // The equation is given neither the criterion's SD nor its correlations with the predictors.
    // SEest and N carry the residual spread instead, from which ZOP must still come out the same.
    equation.SEest = static_cast<double>(summary.Point.SEest);
    equation.N = row.sample.N;
    const RegressionResults published = ComputeEquationStatistics(equation, row.scores);
    EXPECT_EQ(published.Point.df, summary.Point.df);
    EXPECT_TRUE(Is_nan(published.RSquared));
    // The equation's numbers are rounded to doubles: a few units of 1e-16
    // on scores of some 100.
    for (const Field& f : Point_fields) {
      // The added 1 makes the bound absolute near zero and relative for large values: 1e-12 at 0,
      // 1e-10 at 99.
      EXPECT_NEAR(static_cast<double>(published.Point.*f.member), static_cast<double>(summary.Point.*f.member),
                  static_cast<double>(1e-12L * (1 + Abs(summary.Point.*f.member))))
          << f.name;
    }
  }
}

// Three predictors with the given correlations (r12, r13, r23), each
// correlating 0.3 with the criterion.
RegressionSummary Three_predictors(double r12, double r13, double r23) {
  RegressionSummary s;
  s.Predictors.Means = {50, 12, 100};
  s.Predictors.Sds = {15, 3, 15};
  // The matrix is stored row by row, so each correlation appears at both of its mirrored places.
  s.Predictors.Correlations = {1, r12, r13, r12, 1, r23, r13, r23, 1};
  s.CriterionCorrelations = {0.3, 0.3, 0.3};
  s.MeanY = 50;
  s.SdY = 10;
  s.N = 200;
  return s;
}

TEST(MultipleRegression, RefusesWhatCannotBeAnalysedAndSaysWhy) {
  const RegressionCase three{{60, 14, 110}, 40};
  const double nan = std::nan("");
  // A nearly singular matrix: predictor 3 = (predictor 1 + predictor 2)/sqrt(2 + 2 r12)
  // up to a residual of 1e-12 in its variance.
  const double r12 = 0.5;
  // With r12 = 0.5 this is 1.5 / sqrt(3), about 0.866. Used for both r13 and r23 it makes the
  // determinant zero, as predictor 3 is then fully determined by the other two.
  const double r13 = (1 + r12) / std::sqrt(2 + 2 * r12);
  struct Row {
    const char* what;
    RegressionSummary sample;
    RegressionCase scores;
    const char* message_part;
  };
  // Takes the summary by value and returns the changed copy, so a row's change cannot reach
  // another row.
  const auto with = [](RegressionSummary s, auto change) {
    change(s);
    return s;
  };
  // Correlations of 0.9, 0.9 and -0.9 are each possible but give a determinant of about -2.89,
  // which no real data can. N = 4 with three predictors leaves 4 - 3 - 1 = 0 degrees of freedom.
  const Row rows[] = {
      {"exactly singular", Three_predictors(0.5, r13, r13), three, "singular: predictor"},
      {"nearly singular", Three_predictors(0.5, r13 * (1 - 1e-13), r13), three, "singular: predictor"},
      {"not a correlation matrix", Three_predictors(0.9, 0.9, -0.9), three, "cannot all hold together"},
      {"|r| of 1", Three_predictors(1, 0.2, 0.2), three, "predictors 1 and 2 must lie between -1 and 1"},
      {"missing entry", Three_predictors(0.2, nan, 0.2), three, "predictors 1 and 3 is missing"},
      {"N too small", with(Three_predictors(0.2, 0.2, 0.2), [](RegressionSummary& s) { s.N = 4; }), three,
       "N must be above 4"},
      {"R squared of 1", with(Three_predictors(0, 0, 0), [](RegressionSummary& s) {
         // With uncorrelated predictors R squared is the sum of the squares, here 3 * 0.36 = 1.08,
         // so no residual variance is left.
         s.CriterionCorrelations = {0.6, 0.6, 0.6};
       }),
       three, "no variance of its own"},
      {"criterion correlation missing",
       with(Three_predictors(0.2, 0.2, 0.2), [&](RegressionSummary& s) { s.CriterionCorrelations[1] = nan; }),
       three, "predictor 2 with the criterion is missing"},
      {"eleven predictors", with(Three_predictors(0.2, 0.2, 0.2), [](RegressionSummary& s) {
         // Only the means grow to eleven while the other lists keep three entries, yet the message
         // expected is the one about the count.
         s.Predictors.Means.assign(11, 0);
       }),
       three, "from 1 to 10 predictors"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    try {
      ComputeRegressionStatistics(row.sample, row.scores);
      ADD_FAILURE() << "computed";
    } catch (const ERegressionRefused& e) {
      // Only a part of the message is compared, enough to tell the refusals apart. An error of
      // another class is not caught here and fails the test.
      EXPECT_NE(std::string(e.what()).find(row.message_part), std::string::npos) << e.what();
    }
  }
}

TEST(MultipleRegression, AnEquationWithSeveralPredictorsNeedsTheirCorrelations) {
  PublishedEquation equation;
  // Predictors.Correlations is deliberately not set in this test, neither for two predictors nor
  // for the single one at the end.
  equation.Predictors.Means = {50, 12};
  equation.Predictors.Sds = {15, 3};
  equation.Intercept = 10;
  equation.Weights = {0.4, 1.2};
  equation.SEest = 8;
  equation.N = 120;
  const RegressionCase scores{{60, 14}, 30};
  try {
    ComputeEquationStatistics(equation, scores);
    ADD_FAILURE() << "computed without the predictors' correlations";
  } catch (const ERegressionRefused& e) {
    EXPECT_NE(std::string(e.what()).find("correlations with one another are needed"), std::string::npos);
  }
  // One predictor needs none.
  equation.Predictors.Means = {50};
  equation.Predictors.Sds = {15};
  equation.Weights = {0.4};
  // 120 - 1 - 1 = 118. A refusal here would escape as an exception and fail the test.
  EXPECT_EQ(ComputeEquationStatistics(equation, RegressionCase{{60}, 30}).Point.df, 118);
}

}  // namespace
