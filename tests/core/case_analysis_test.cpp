// SPDX-License-Identifier: GPL-3.0-or-later
// Case statistics, their limits and the non-centrality search.
//
// Pinned values: the worked examples' rounded figures (six or seven digits,
// four for the limits) were confirmed and extended with mpmath at 25 digits
// by tests/reference/case_reference.py, from the same double inputs:
// the statistics from their definitions, the probabilities with the
// program's closed-form t CDF (2/pi as 0.636619772), the non-centrality
// limits as exact roots of the non-central t distribution function, and the
// percentage limits as the program's Simpson-rule normal CDF at those roots.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "analysis/case_analysis.h"
#include "analysis/noncentrality_search.h"
#include "Metrics_Papers/distribution_functions.h"
#include "core/test_support.h"

namespace {

// The search guarantees its result to this much on the non-centrality.
constexpr Extended Search_tolerance = 1e-6L;

// ExpectRelNear with an absolute tolerance, for quantities whose guarantee
// is absolute (a non-centrality, or something proportional to one).
Extended Relative(Extended absolute_tolerance, Extended expected) {
  return absolute_tolerance / Abs(expected);
}

// The two worked examples: an even df with a negative discrepancy and an odd
// df with a positive one.
const CaseInputs Example_even{100, 15, 50, 10, 0.6, 100, 110, 41};
const CaseInputs Example_odd{50, 10, 50, 10, 0.5, 21, 60, 75};

// A statistic of CaseResults with its name, for tables of expected values.
struct Field {
  const char* name;
  Extended CaseResults::*member;
};
#define FIELD(member) \
  Field { #member, &CaseResults::member }

TEST(CaseStatistics, WorkedExamplesFieldByField) {
  struct Row {
    Field field;
    Extended even, odd;
  };
  // Worked example, rounded, even: 0.4, 10, 54, -13, 8.040713, 8.098756, -1.605185 on 98 df, 0.055835,
  // 0.111671, 5.583547, 0.01448934, -13.431501, -1.625.
  // Odd: 0.5, 25, 55, 8.885233, 9.308820, 2.148500 on 19 df, 0.022389, 0.044779, 2.238934, 0.09761905,
  // -7.204335, 2.309401.  The odd example's probabilities carry the short 2/pi: the exact one-tailed
  // value is 0.0223893421202844552.
  const Row rows[] = {
      {FIELD(Slope), 0.4L, 0.5L},
      {FIELD(Intercept), 10.0L, 25.0L},
      {FIELD(PredictedY), 54.0L, 55.0L},
      {FIELD(Discrepancy), -13.0L, 20.0L},
      {FIELD(SEest), 8.0407127311258794L, 8.88523316638638536L},
      {FIELD(SEnewCase), 8.09875553834299116L, 9.30882029788661592L},
      {FIELD(t), -1.60518488778336497L, 2.14849995595474172L},
      {FIELD(OneTailedP), 0.05583546832402231L, 0.022389342396054612L},
      {FIELD(TwoTailedP), 0.11167093664804462L, 0.044778684792109224L},
      {FIELD(Percentage), 5.583546832402231L, 2.2389342396054612L},
      {FIELD(theta), 0.014489337822671156L, 0.097619047619047619L},
      {FIELD(cdivtheta), -13.4315006287533406L, -7.20433473850224729L},
      {FIELD(ZOP), -1.625L, 2.30940107675850306L},
  };
  constexpr Extended Tol = 1e-12L;  // extended arithmetic; the t CDF itself is a double
  const struct {
    const char* name;
    CaseInputs inputs;
    int df;
    Extended Row::*column;
  } examples[] = {{"even", Example_even, 98, &Row::even}, {"odd", Example_odd, 19, &Row::odd}};
  for (const auto& example : examples) {
    SCOPED_TRACE(example.name);
    CaseResults r;
    ComputeCaseStatistics(example.inputs, r);
    for (const Row& row : rows) ExpectRelNear(r.*row.field.member, row.*example.column, Tol) << row.field.name;
    EXPECT_EQ(r.df, example.df);
    // The limits are not this function's business.
    EXPECT_TRUE(Is_nan(r.par_l) && Is_nan(r.PercentageUpper) && Is_nan(r.ZOPLower));
  }
}

TEST(CaseStatistics, ZeroDiscrepancyAndMirroredCase) {
  // r = 0 and the case at the mean of Y: the discrepancy is exactly zero.
  CaseResults zero;
  ComputeCaseStatistics(CaseInputs{100, 15, 50, 10, 0, 30, 120, 50}, zero);
  const struct {
    Field field;
    Extended expected;
  } at_zero[] = {{FIELD(Discrepancy), 0}, {FIELD(t), 0}, {FIELD(OneTailedP), 0.5L}, {FIELD(TwoTailedP), 1},
                 {FIELD(Percentage), 50}, {FIELD(cdivtheta), 0}, {FIELD(ZOP), 0}};
  for (const auto& row : at_zero) EXPECT_EQ(zero.*row.field.member, row.expected) << row.field.name;

  // The odd example with the discrepancy's sign turned: 55 - 20 instead of 55 + 20.
  CaseInputs mirrored = Example_odd;
  mirrored.CaseY = 35;
  CaseResults high;
  CaseResults low;
  ComputeCaseStatistics(Example_odd, high);
  ComputeCaseStatistics(mirrored, low);
  const struct {
    Field field;
    int sign;  // of the mirrored case's value
  } turned[] = {{FIELD(t), -1}, {FIELD(OneTailedP), 1}, {FIELD(Percentage), 1}, {FIELD(cdivtheta), 1},
                 {FIELD(ZOP), -1}};
  for (const auto& row : turned)
    EXPECT_EQ(high.*row.field.member, row.sign * low.*row.field.member) << row.field.name;
}

TEST(CaseStatistics, FloatingPointFaultIsRaised) {
  // The worksheet's six-character inputs cannot hold an infinite value, but a
  // batch file's 400-digit number scans to one; the arithmetic must not carry
  // on with infinities and NaNs.
  CaseInputs inputs = Example_even;
  inputs.MeanX = std::numeric_limits<double>::infinity();
  CaseResults r;
  EXPECT_THROW(ComputeCaseStatistics(inputs, r), EMathError);
}

TEST(CaseStatistics, DegreesOfFreedomBeyondTheTTestsBoundAreRefused) {
  // The t test's series has df/2 terms; a batch file's sample size of
  // 2147483647 once took the best part of a minute.  Up to 10^7 degrees of
  // freedom are computed (a tenth of a second), more are refused at once.
  CaseInputs inputs = Example_even;
  CaseResults r;
  inputs.N = 10000002;
  ComputeCaseStatistics(inputs, r);
  EXPECT_EQ(r.df, 10000000);
  for (const std::int32_t n : {10000003, 2147483647}) {
    inputs.N = n;
    EXPECT_EQ(test_support::Error_of<EArgumentError>([&] { ComputeCaseStatistics(inputs, r); }),
              "The sample size must not be greater than 10000002: the t test is computed for at most 10000000 "
              "degrees of freedom (N - 2)");
  }
}

TEST(CaseLimits, WorkedExamplesAllKinds) {
  const Extended NaN = CaseResults::NotComputed;
  struct Row {
    const char* what;
    CaseInputs inputs;
    LimitsKind kind;
    Extended par_l, par_u, pct_lower, pct_upper, zop_lower, zop_upper;
  };
  const Row rows[] = {
      // Worked example, rounded: -16.1272, -10.6986, 2.6113, 9.8907, -1.941, -1.288.
      {"even, two-sided", Example_even, LimitsKind::TwoSided, -16.1272338339444L, -10.698573515214L,
       2.611326077348819L, 9.890690236193866L, -1.94126199431781L, -1.28780511105298L},
      // Worked example, rounded: Z-OP lower limit -1.888.
      {"even, lower", Example_even, LimitsKind::OneSidedLower, -15.6846793610908L, NaN, 2.9513586315223437L, NaN,
       -1.88799097540583L, -1.33957347952376L},
      // Worked example, rounded: percentage upper limit 9.0192.
      {"even, upper", Example_even, LimitsKind::OneSidedUpper, NaN, -11.1286445648579L, NaN, 9.019202126989857L,
       -1.88799097540583L, -1.33957347952376L},
      {"odd, two-sided", Example_odd, LimitsKind::TwoSided, -10.165062977072L, -4.16152790619348L,
       0.07466954473600573L, 9.676111673026217L, 1.30022973709512L, 3.17597705942652L},
      {"odd, lower", Example_odd, LimitsKind::OneSidedLower, -9.66207339292791L, NaN, 0.12687973402845665L, NaN,
       1.44416567330239L, 3.01882275708963L},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    CaseResults r;
    ComputeCaseStatistics(row.inputs, r);
    ComputeCaseLimits(row.inputs, row.kind, r);
    const Extended root_theta = Sqrt(r.theta);
    // A non-centrality off by 1e-6 moves the percentage by 100 phi(z) sqrt(theta) 1e-6 at most,
    // and the normal CDF's own error is far below that here.
    const Extended percentage_tolerance = 100 * 0.4L * root_theta * Search_tolerance;
    const struct {
      const char* name;
      Extended actual, expected, absolute_tolerance;
    } limits[] = {
        {"par_l", r.par_l, row.par_l, Search_tolerance},
        {"par_u", r.par_u, row.par_u, Search_tolerance},
        {"PercentageLower", r.PercentageLower, row.pct_lower, percentage_tolerance},
        {"PercentageUpper", r.PercentageUpper, row.pct_upper, percentage_tolerance},
        {"ZOPLower", r.ZOPLower, row.zop_lower, root_theta * Search_tolerance},
        {"ZOPUpper", r.ZOPUpper, row.zop_upper, root_theta * Search_tolerance},
    };
    for (const auto& limit : limits) {
      if (Is_nan(limit.expected)) {
        EXPECT_TRUE(Is_nan(limit.actual))
            << limit.name << " = " << limit.actual << " was computed, but this kind does not ask for it";
      } else {
        ExpectRelNear(limit.actual, limit.expected, Relative(limit.absolute_tolerance, limit.expected))
            << limit.name;
      }
    }
  }
}

TEST(CaseLimits, PercentagesStayWithinZeroAndHundredFarOut) {
  // The case's X so far from the sample's that sqrt(theta) times the
  // non-centrality limits reaches 2.5e5 to 1e11, where the normal
  // distribution function's Simpson rule cannot converge.  Printed before:
  // "-2870108.5038% to 2870208.5038%" and "1.5607% to 0.0000%" (around a
  // point of 0.000705%).  Now the normal distribution function's accurate
  // far tail: exactly 0 and 100 so far out, 0.0000% and 100.0000% printed.
  constexpr Extended Low = 0;
  constexpr Extended High = 100;
  struct Row {
    CaseInputs inputs;
    LimitsKind kind;
    Extended lower, upper;
  };
  const Row rows[] = {
      {{0, .00001, 0, 999999, 0, 4, 999999, -99999}, LimitsKind::TwoSided, Low, High},
      {{0, .00001, 0, 999999, 0, 4, 999999, -99999}, LimitsKind::OneSidedLower, Low, CaseResults::NotComputed},
      {{0, 1, 0, 1, -.5, 100, 999999, -99999}, LimitsKind::TwoSided, Low, Low},
      {{0, 1, 0, 1, -.5, 100, 999999, -99999}, LimitsKind::OneSidedUpper, CaseResults::NotComputed, Low},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(row.kind) << ", SdX " << row.inputs.SdX);
    CaseResults r;
    ComputeCaseStatistics(row.inputs, r);
    ComputeCaseLimits(row.inputs, row.kind, r);
    for (const auto& [actual, expected] : {std::pair{r.PercentageLower, row.lower}, std::pair{r.PercentageUpper, row.upper}}) {
      if (Is_nan(expected)) {
        EXPECT_TRUE(Is_nan(actual));
      } else {
        ExpectRelNear(actual, expected, 1e-15L);
      }
    }
  }
}

TEST(CaseLimits, TooExtremeForTheLibraryGivesTheCoresOwnMessage) {
  // Discrepancies of about 1e5 to 3e6 standard errors once divided by
  // sqrt(theta): the limits need a non-centrality beyond the largest the
  // library accepts, just below 65536 (where, before its series was bounded,
  // a search took minutes).  The message says what is extreme and what to
  // check.
  struct Row {
    CaseInputs inputs;
    LimitsKind kind;
    const char* t_text;
  };
  const Row rows[] = {
      {{100, 15, 50, .001, .6, 100, 110, 41}, LimitsKind::TwoSided, "-11113.3124 on 98 df"},  // an SD of .001 for 10
      {{0, 1, 0, 1, 0, 10, 0, 999999}, LimitsKind::OneSidedLower, "898932.2510 on 8 df"},
      {{0, 1, 0, 1, 0, 999999, 0, -999999}, LimitsKind::OneSidedUpper, "-999998.0000 on 999997 df"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.t_text);
    CaseResults r;
    ComputeCaseStatistics(row.inputs, r);
    try {
      ComputeCaseLimits(row.inputs, row.kind, r);
      ADD_FAILURE() << "limits found";
    } catch (const ELimitsError& error) {
      EXPECT_EQ(error.what(), std::string("The 95% limits cannot be found: the discrepancy between the case's obtained "
                                          "and predicted scores is too extreme (t = ") +
                                  row.t_text +
                                  "); the limits lie beyond a non-centrality of about 65536, the largest the "
                                  "non-central t distribution handles. Check the standard deviations, the "
                                  "correlation and the case's scores");
    }
  }
}

TEST(CaseLimits, AnIterationAtItsCapSaysTheCalculationDidNotConverge) {
  // A case 5.7 standard errors out, whose percentage limits come from the
  // normal distribution's far tail; with the tail's continued fraction held
  // to two terms (a cap no argument meets in use) the limits report that a
  // calculation did not converge, rather than a value or another reason.
  const CaseInputs far_case{100, 15, 50, 10, 0.6, 100, 110, 100};
  CaseResults r;
  ComputeCaseStatistics(far_case, r);
  const int saved = NormalTailTermCap;
  NormalTailTermCap = 2;
  std::string message = "(no error)";
  try {
    ComputeCaseLimits(far_case, LimitsKind::TwoSided, r);
  } catch (const ELimitsError& error) {
    message = error.what();
  }
  NormalTailTermCap = saved;
  EXPECT_EQ(message,
            "The 95% limits cannot be found: a calculation of the non-central t distribution did not converge for "
            "this case (t = 5.6799 on 98 df), so the program cannot give its limits");
  EXPECT_NO_THROW(ComputeCaseLimits(far_case, LimitsKind::TwoSided, r)) << "with the cap in use";
}

TEST(CaseLimits, ValuesOutsideTheLibrarysRangeSaySo) {
  // Degrees of freedom the non-central t refuses (a case's statistics as
  // another path might hand them over): not "too extreme" but outside the
  // range, with what to check.
  for (const std::int32_t df : {0, 2147483647}) {
    SCOPED_TRACE(df);
    CaseResults r;
    r.t = -1.5L;
    r.df = df;
    r.theta = 0.01L;
    r.cdivtheta = -15;
    r.Discrepancy = -1.5L;
    r.SEest = 1;
    try {
      ComputeCaseLimits(CaseInputs{}, LimitsKind::TwoSided, r);
      ADD_FAILURE() << "limits found";
    } catch (const ELimitsError& error) {
      EXPECT_EQ(error.what(), "The 95% limits cannot be found: the case's values lie outside the range for which the "
                              "non-central t distribution can be computed (t = -1.5000 on " +
                                  std::to_string(df) +
                                  " df). Check the sample size, the standard deviations, the correlation and the "
                                  "case's scores");
    }
  }
}

// The statistics and two-sided limits of `inputs`, whose limits must lie
// either side of the point values.
CaseResults Two_sided_limits_around_the_point(const CaseInputs& inputs) {
  CaseResults r;
  ComputeCaseStatistics(inputs, r);
  ComputeCaseLimits(inputs, LimitsKind::TwoSided, r);
  EXPECT_LT(r.par_l, r.par_u);
  EXPECT_LT(r.ZOPLower, r.ZOP);
  EXPECT_GT(r.ZOPUpper, r.ZOP);
  return r;
}

TEST(CaseLimits, NearlyPerfectCorrelationIsComputed) {
  // r = .99999 makes SEest tiny and the observed value about -2900: the
  // searches reach |delta| of 4096 and finish (they once took 14 s).
  const CaseResults r = Two_sided_limits_around_the_point({100, 15, 50, 10, .99999, 100, 110, 41});
  // Both percentage limits lie where the normal distribution function has
  // saturated (at about 5.03e-8 per cent), equal to the printed digits
  // though not to the last bit.
  EXPECT_LE(0, r.PercentageLower);
  EXPECT_LE(r.PercentageLower, r.PercentageUpper + 1e-12L);
  EXPECT_LE(r.PercentageUpper, 100);
}

TEST(CaseLimits, LargeSampleWithALargeDiscrepancy) {
  // N = 10000 and a discrepancy of 2.5 SEest: the observed value is about
  // -250, so the searches expand to [-256, -128] and evaluate the non-central t
  // at 9998 degrees of freedom with |delta| up to 256.
  const CaseResults r = Two_sided_limits_around_the_point({100, 15, 50, 10, 0.6, 10000, 100, 30});
  // Each end lies within the search's tolerance of the parameter whose
  // quantile is the observed value.
  for (const auto& [par, p] : {std::pair{r.par_l, 0.975L}, std::pair{r.par_u, 0.025L}}) {
    tNon_central_t_distribution below(r.df, par - 1e-6L);
    tNon_central_t_distribution above(r.df, par + 1e-6L);
    EXPECT_LT(below.Quantile(p), r.cdivtheta);
    EXPECT_GE(above.Quantile(p), r.cdivtheta);
  }
}

TEST(FindNoncentrality, MirrorSymmetryAndExactRoots) {
  // Worked example, to four decimals: 10.1651, 4.1615, -4.1615, -10.1651.
  struct Row {
    Extended observed, p, root;
  };
  const Row rows[] = {
      {7.204335L, 0.025L, 10.165063301159L},
      {7.204335L, 0.975L, 4.16152810541958L},
      {-7.204335L, 0.025L, -4.16152810541958L},
      {-7.204335L, 0.975L, -10.165063301159L},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "observed " << row.observed << ", p " << row.p);
    const Extended found = FindNoncentrality(19, row.observed, row.p);
    ExpectRelNear(found, row.root, Relative(Search_tolerance, row.root));
    const Extended mirror = FindNoncentrality(19, -row.observed, 1 - row.p);
    ExpectRelNear(-mirror, found, Relative(Search_tolerance, found));
  }
}

TEST(FindNoncentrality, ResultIsWithinToleranceOfTheQuantileRoot) {
  // Whatever the bracket: the p-quantile is below the observed value just
  // under the result and reaches it just above, so the root lies within the
  // tolerance of the result.
  struct Row {
    Extended df, observed, p;
  };
  const Row rows[] = {
      {98, -13.4315006287533406L, 0.975L},  // downward expansion to [-32, -16]
      {19, 7.204335L, 0.025L},              // upward expansion to [8, 16]
      {2, 0.3L, 0.5L},                      // smallest df, unit bracket
      {500, -40, 0.05L},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "df " << row.df << ", observed " << row.observed << ", p " << row.p);
    const Extended found = FindNoncentrality(row.df, row.observed, row.p);
    tNon_central_t_distribution below(row.df, found - Search_tolerance);
    tNon_central_t_distribution above(row.df, found + Search_tolerance);
    EXPECT_LT(below.Quantile(row.p), row.observed);
    EXPECT_LE(row.observed, above.Quantile(row.p));
  }
}

TEST(FindNoncentrality, BracketsAndBisectionSteps) {
  // Bisection stops once the bracket is narrower than 1e-6: 21 halvings of
  // [-1, 1], one more for each doubling of the bracket.
  struct Row {
    const char* what;
    Extended df, observed, p;
    Extended lower, upper;
    int bisections;
  };
  const Row rows[] = {
      // 0 lies between the medians at -1 and at 1; the first midpoint is exactly 0, the central t.
      {"unit bracket", 98, 0, 0.5L, -1, 1, 21},
      {"even example, p 0.975", 98, -13.4315006287533406L, 0.975L, -32, -16, 24},
      {"even example, p 0.025", 98, -13.4315006287533406L, 0.025L, -16, -8, 23},
      {"upward", 19, 7.204335L, 0.025L, 8, 16, 23},
      // The doubling from 32768 stops at the library's limit rather than
      // land on 65536, which it refuses.
      {"up to the limit", 1e6L, 4e4L, 0.5L, 32768, Largest_noncentrality, 35},
      {"down to the limit", 1e6L, -4e4L, 0.5L, -Largest_noncentrality, -32768, 35},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    NoncentralitySearchTrace trace;
    const Extended found = FindNoncentralityTraced(row.df, row.observed, row.p, &trace);
    EXPECT_EQ(trace.bracket_lower, row.lower);
    EXPECT_EQ(trace.bracket_upper, row.upper);
    EXPECT_EQ(trace.bisection_steps, row.bisections);
    EXPECT_EQ(found, FindNoncentrality(row.df, row.observed, row.p));
  }
}

TEST(FindNoncentrality, RootsUpToTheLibrarysLimitAreFound) {
  // Roots between 32768 and Largest_noncentrality, on either side of 0:
  // F(observed) = p at the root to within the search's 1e-6 on delta (F's
  // slope in delta is below 0.4 here).  A root beyond the limit is refused.
  struct Row {
    Extended df, observed, p;
  };
  const Row rows[] = {{1e6L, 4e4L, 0.5L}, {98, 6.5e4L, 0.975L}, {98, -6.5e4L, 0.025L}};
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "df " << row.df << ", observed " << row.observed << ", p " << row.p);
    tNon_central_t_distribution at_root(row.df, FindNoncentrality(row.df, row.observed, row.p));
    EXPECT_NEAR(static_cast<double>(at_root.Distribution_function(row.observed)), static_cast<double>(row.p), 1e-6);
  }
  EXPECT_NEAR(static_cast<double>(FindNoncentrality(1e6L, 4e4L, 0.5L)), 39999.98667, 1e-5);
  EXPECT_THROW(FindNoncentrality(98, 8e4L, 0.975L), ENoncentralityBeyondRange);
  EXPECT_THROW(FindNoncentrality(98, -8e4L, 0.025L), ENoncentralityBeyondRange);
}

TEST(FindNoncentrality, ZeroObservedMedianGivesZero) {
  // The first midpoint is exactly 0, the central t, whose median is 0; the
  // search then closes in on 0 from whichever side rounding sends it.
  EXPECT_LT(Abs(FindNoncentrality(98, 0, 0.5L)), 1e-6L);
  EXPECT_LT(Abs(FindNoncentrality(7, 0, 0.5L)), 1e-6L);
}

TEST(FindNoncentrality, LibraryErrorsReachTheCaller) {
  // Degrees of freedom must be positive; the search does not catch.
  EXPECT_THROW(FindNoncentrality(0, 1, 0.5L), EArgumentError);
}

}  // namespace
