// SPDX-License-Identifier: GPL-3.0-or-later
// The normal distribution function's tails: where Simpson's rule on the
// eight-digit density gives a value within 1e-6 of 0 or 1, NormalCdf answers
// from Laplace's continued fraction instead, and the percentage limits of
// far-out cases, which come from it, keep their digits.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "Metrics_Papers/distribution_functions.h"
#include "analysis/case_analysis.h"
#include "platform/ui.h"
#include "test_support.h"

namespace {

class NormalTail : public testing::Test {
 protected:
  platform::ScriptedUi ui;
  platform::Scoped_ui scope{ui};
};

// One row of tests/reference/normal_tail_reference.txt.
struct Tail_row {
  double x;
  long double tail;  // Phi(x) for x < 0, 1 - Phi(x) for x > 0
  std::string text;
};

std::vector<Tail_row> Read_tail_table() {
  std::ifstream in(std::filesystem::path(QUILLMAR_REFERENCE_DIR) / "normal_tail_reference.txt");
  std::vector<Tail_row> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string x, tail;
    fields >> x >> tail;
    // strtod reads back the double the script wrote exactly; strtold takes
    // the tails below the extended range (x = +-1000) as 0 without throwing.
    rows.push_back({std::strtod(x.c_str(), nullptr), std::strtold(tail.c_str(), nullptr), line});
  }
  return rows;
}

TEST_F(NormalTail, AgreesWithHighPrecisionReference) {
  // tests/reference/normal_tail_reference.py: mpmath at 40 digits, erfc and
  // quadrature agreeing; among the arguments, points inside the narrow
  // windows where the rule stopped early at 0.0537 (|x| near 6.5986 times a
  // power of two).  The left tail, which the percentages are, within a
  // relative 1e-15 (a few roundings of a double) down to the subnormal
  // doubles, and there within their spacing; the right tail within one unit
  // in the last place of a double below 1, all a double near 1 can show.
  const std::vector<Tail_row> rows = Read_tail_table();
  ASSERT_GE(rows.size(), 1000u) << "reference table missing or short";
  constexpr long double Relative = 1e-15L;
  constexpr long double Below_one_ulp = DBL_EPSILON / 2;
  for (const Tail_row& row : rows) {
    SCOPED_TRACE(row.text);
    const double cdf = NormalCdf(row.x);
    if (row.x < 0) {
      const long double allowed = std::fmax(Relative * row.tail, std::numeric_limits<double>::denorm_min());
      EXPECT_LE(std::fabs(cdf - row.tail), allowed) << "NormalCdf = " << cdf;
    } else {
      EXPECT_LE(std::fabs(cdf - (1 - row.tail)), Below_one_ulp) << "NormalCdf = " << cdf;
    }
  }
  EXPECT_TRUE(ui.shown.empty());
}

TEST_F(NormalTail, TheRuleIsKeptUntilItsValueIsWithinOneMillionthOfTheEnds) {
  // The rule's value crosses 1e-6 near |x| = 4.7566 (it runs 1.8e-8 high
  // there); just inside, at 4.755, its value stands unchanged, and just
  // outside, at 4.758, the continued fraction gives Phi (mpmath, 30 digits).
  const double rule_inside = static_cast<double>(0.5L + SimpsonIntegral(0, -4.755));
  EXPECT_GT(rule_inside, 1e-6);
  EXPECT_EQ(NormalCdf(-4.755), rule_inside);
  EXPECT_EQ(NormalCdf(4.755), static_cast<double>(0.5L + SimpsonIntegral(0, 4.755)));
  EXPECT_LT(static_cast<double>(0.5L + SimpsonIntegral(0, -4.758)), 1e-6);
  ExpectRelNear(NormalCdf(-4.758), 9.7760249432093946062e-7L, 1e-15);
  EXPECT_NEAR(NormalCdf(4.758), 1 - 9.7760249432093946062e-7L, DBL_EPSILON / 2);

  // The rule is high near the switch, so leaving it for the exact tail steps
  // down on the left and up on the right: the function still never falls.
  for (const double sign : {-1.0, 1.0}) {
    double previous = NormalCdf(sign * 4.70);
    for (int i = 1; i <= 10000; ++i) {
      const double x = sign * (4.70 + i * 1e-5);
      const double cdf = NormalCdf(x);
      if (sign < 0 ? cdf > previous : cdf < previous) ADD_FAILURE() << "not monotone at x = " << x;
      previous = cdf;
    }
  }
  EXPECT_TRUE(ui.shown.empty());
}

TEST_F(NormalTail, FarArgumentsAreZeroOrOneWithoutIntegrating) {
  // Phi(-40) is 4e-350, below half the least double.  The rule saturated at
  // 5.0e-10 and 0.9999999995 for each of these, running all twenty of its
  // stages (half a million density values) from about 79500 on.
  constexpr double Infinity = std::numeric_limits<double>::infinity();
  for (const double x : {40.0, 79520.0, 1e7, 2.5e11, 1e300, Infinity}) {
    SCOPED_TRACE(testing::Message() << "x = " << x);
    TrapezoidStages stages;
    stages.TrapezoidPointCount = -1;
    EXPECT_EQ(NormalCdf(x, stages), 1.0);
    EXPECT_EQ(NormalCdf(-x, stages), 0.0);
    EXPECT_EQ(stages.TrapezoidPointCount, -1);  // no stage ran
  }
  // Just inside: a subnormal (Phi(-38.4) is 13.36 times the least double;
  // the subnormals start near Phi(-37.5)), and the last double below 40.
  EXPECT_EQ(NormalCdf(-38.4), std::numeric_limits<double>::denorm_min() * 13);
  EXPECT_EQ(NormalCdf(std::nextafter(-40.0, 0.0)), 0.0);
  EXPECT_TRUE(ui.shown.empty());
}

TEST_F(NormalTail, FarOutCasesHaveOrderedPercentageLimitsFromTheExactTail) {
  // Cases whose Z-OP limits lie far out on the left; the eight-digit density
  // used to leave both their percentage limits at 5.03e-8 %.  References:
  // 100 Phi(sqrt(theta) delta) at the exact roots delta of the non-central t
  // distribution function (mpmath, 30 digits, case_reference.py), within
  // the search's 1e-6 on delta carried through, |z| sqrt(theta) 1e-6
  // relative (rounded up).
  struct Limit {
    long double percent;
    long double relative;
  };
  struct Case {
    CaseInputs inputs;
    Limit lower, upper;
  };
  const Case cases[] = {
      {{100, 15, 50, 10, 0.6, 100, 160, 0}, {4.2342359146805541602e-25L, 4.5e-6}, {8.309050431531642782e-13L, 3.2e-6}},
      {{100, 15, 50, 10, 0.6, 100, 190, -20},
       {1.3028111451470925557e-51L, 9.4e-6},
       {2.5539606700108001937e-26L, 6.8e-6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << c.inputs.CaseX << ", " << c.inputs.CaseY);
    CaseResults r;
    ComputeCaseStatistics(c.inputs, r);
    ComputeCaseLimits(c.inputs, LimitsKind::TwoSided, r);
    ExpectRelNear(r.PercentageLower, c.lower.percent, c.lower.relative);
    ExpectRelNear(r.PercentageUpper, c.upper.percent, c.upper.relative);
    EXPECT_LT(r.PercentageLower, r.PercentageUpper);
  }
  EXPECT_TRUE(ui.shown.empty());
}

}  // namespace
