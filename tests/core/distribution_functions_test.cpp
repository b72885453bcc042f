// SPDX-License-Identifier: GPL-3.0-or-later
// The closed-form Student t distribution function and the normal distribution
// function integrated by Simpson's rule (its tails: normal_tail_test.cpp).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Metrics_Papers/distribution_functions.h"
#include "distrib/elementary.h"
#include "platform/ui.h"
#include "test_support.h"

namespace {

// Integrating a stage at a time doubles the point count: after stage n it is
// 2^(n-1), so the count tells how many stages an integration ran.
constexpr std::int32_t Count_after_stages(int n) { return std::int32_t{1} << (n - 1); }

TEST(StudentTCdf, MatchesIncompleteBetaReference) {
  // References: mpmath 1.3 at 30 digits, 1 - I_{df/(df+t^2)}(df/2, 1/2)/2 for
  // t > 0 (the tail itself for t < 0).  They round to the four-decimal values
  // the results are checked against (0.7500, 0.9082, 0.9303, 0.8130, 0.9490,
  // 0.0367, 0.9727).  Odd df carry the nine-digit 2/pi, an absolute error of
  // up to about 3e-10, hence 5e-9 relative (the 0.1 row uses 2.2e-9).
  struct Case {
    std::int32_t df;
    double t;
    double expected;
  };
  const Case cases[] = {
      {1, 1, 0.75},                        // loop-free: theta * 2/pi only
      {2, 2, 0.90824829046386301637},
      {3, 2, 0.93033701572057841158},      // df = 3 skips the loop
      {4, 1, 0.8130495168499705575},
      {5, 2, 0.94903026058507082188},
      {10, -2, 0.036694017385370182809},
      {30, 2, 0.97268747751850844804},
      {1, -3, 0.10241638234956672582},
      {7, 1.5, 0.91135075650501498342},
      {100, 2.5, 0.9929771054379614113},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "df = " << c.df << ", t = " << c.t);
    ExpectRelNear(StudentTCdf(c.df, c.t), c.expected, 5e-9);
  }
}

// The upper tail keeps its relative accuracy where 1 - F has cancelled to
// nothing (reference: the regularized incomplete beta at 40 digits).
TEST(StudentTUpperTail, FarTailsAgainstHighPrecision) {
  struct Case {
    std::int32_t df;
    double t;
    long double expected;
  };
  const Case cases[] = {
      {5, 30, 3.859324310248025993e-7L},          {30, 8, 3.1329112378503794717e-9L},
      {98, 9.5, 7.3671520176973337021e-16L},      {98, 20, 1.139084683867055625e-36L},
      {998, 7, 2.3465061856822793762e-12L},       {999999, 6, 9.8692490651452845724e-10L},
      {10000000, 5.5, 1.8990025233733660609e-8L}, {97, 60, 8.5072856428135931563e-79L},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.df);
    ExpectRelNear(StudentTUpperTail(c.df, c.t), c.expected, 1e-9);
  }
  // Above 1e-6 it is the difference from the closed form, bit for bit.
  for (const auto& [df, t] : {std::pair<std::int32_t, double>{1, 1e4}, {2, 50}, {40, 2.5}}) {
    EXPECT_EQ(StudentTUpperTail(df, t), 1.0L - static_cast<long double>(StudentTCdf(df, t)));
  }
}

TEST(StudentTCdf, UsesTheNineDigitTwoOverPi) {
  // df = 1 is 0.5 + theta * 0.636619772 / 2 with theta = pi/4 (mpmath 1.3,
  // 30 digits); the full 2/pi would give 0.75.
  ExpectRelNear(StudentTCdf(1, 1), 0.74999999985565114412, 1e-15);
}

TEST(StudentTCdf, IsSymmetricAboutZero) {
  for (std::int32_t df : {1, 2, 3, 4, 9, 20, 51}) {
    SCOPED_TRACE(testing::Message() << "df = " << df);
    EXPECT_EQ(StudentTCdf(df, 0), 0.5);
    // Compared as a sum: 1 - F(t) would magnify F's last-bit rounding in the tail.
    for (double t : {0.1, 1.0, 2.5, 12.0}) ExpectRelNear(StudentTCdf(df, -t) + StudentTCdf(df, t), 1.0L, 1e-15);
  }
}

TEST(NormalDensity, EqualsItsDefiningFormulaToTheLastBit) {
  // The density is 0.39894228 exp(-x^2/2) in extended precision, rounded to
  // a double; it takes a fast exponential where that rounds the same way.
  // Compared with the formula over a seeded spread of arguments, the grid
  // points of the integrals, and arguments near the ends of the fast range.
  const auto formula = [](double x) {
    const long double square = static_cast<long double>(x) * x;
    if (square > 1600) return 0.0;
    return static_cast<double>(Exp(-0.5L * square) * 0.39894228L);
  };
  std::vector<double> arguments = {0.0, -0.0, 1e-300, 37.4165, -37.4166, 37.41657, 40, -40.0001, 1, 2};
  std::uint64_t state = 12345;
  for (int i = 0; i < 400000; ++i) {
    // Linear congruential draws (Knuth's MMIX constants), spread over
    // [-41, 41] and over [-3, 3], where most arguments of the limits fall.
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    const double unit = static_cast<double>(state >> 11) / 9007199254740992.0;
    arguments.push_back((i % 2 == 0 ? 82 : 6) * (unit - 0.5));
  }
  for (int i = 0; i < 4096; ++i) arguments.push_back(-16.0 * (i + 0.5) / 4096);
  int differences = 0;
  for (double x : arguments) {
    if (NormalDensity(x) != formula(x) && ++differences <= 5) ADD_FAILURE() << "x = " << x;
  }
  EXPECT_EQ(differences, 0);
}

class NormalCdfTest : public testing::Test {
 protected:
  platform::ScriptedUi ui;
  platform::Scoped_ui scope{ui};
};

TEST_F(NormalCdfTest, MatchesIntegralOfTheEightDigitDensity) {
  // References: 0.5 + 0.39894228 * integral of exp(-u^2/2) from 0 to x,
  // mpmath 1.3 quad at 30 digits (the density factor the function uses).
  // Rounded to four decimals: 0.8413, 0.6915, 0.9750, 0.0250, 0.9987, 0.5040.
  // Simpson's rule stops at a relative 1e-6 on the integral.  Values within
  // 1e-6 of 0 or 1 come from the tail instead (normal_tail_test.cpp).
  struct Case {
    double x;
    double expected;
  };
  const Case cases[] = {
      {1, 0.84134474572506735764},      {0.5, 0.69146246108135543778},
      {1.96, 0.97500210437381225788},   {-1.96, 0.024997895626187742125},
      {3, 0.9986501014666069798},       {0.01, 0.50398935631061734391},
      {-1, 0.15865525427493264236},     {4.5, 0.99999660182375743838},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "x = " << c.x);
    ExpectRelNear(NormalCdf(c.x), c.expected, 1e-6);
  }
  EXPECT_TRUE(ui.shown.empty());
}

TEST_F(NormalCdfTest, IsSymmetricAboutZero) {
  for (double x : {0.01, 0.7, 1.96, 4.0}) ExpectRelNear(NormalCdf(-x) + NormalCdf(x), 1.0, 1e-15);
}

TEST_F(NormalCdfTest, StageCounts) {
  // A tiny argument converges after the minimum three stages; 4.5, near the
  // far end of the rule's use, after five.
  TrapezoidStages stages;
  EXPECT_NEAR(NormalCdf(1e-9, stages), 0.5000000004, 5e-11);
  EXPECT_EQ(stages.TrapezoidPointCount, Count_after_stages(3));
  NormalCdf(4.5, stages);
  EXPECT_EQ(stages.TrapezoidPointCount, Count_after_stages(5));
  EXPECT_TRUE(ui.shown.empty());
}

TEST_F(NormalCdfTest, ZeroIsOneHalfWithoutIntegrating) {
  // Integrated, every estimate at 0 is 0 and the relative test never ends the
  // loop; the function answers directly instead.
  for (double zero : {0.0, -0.0}) {
    TrapezoidStages stages;
    stages.TrapezoidPointCount = -1;
    EXPECT_EQ(NormalCdf(zero, stages), 0.5);
    EXPECT_EQ(stages.TrapezoidPointCount, -1);  // no stage ran
  }
  EXPECT_TRUE(ui.shown.empty());
}

TEST_F(NormalCdfTest, TwentyStagesRaiseNoConvergenceWithoutADialog) {
  // Integrals whose Simpson estimates never agree to the tolerance: over
  // [0, denorm_min] and [0, 0] every stage rounds to 0, as the relative test
  // cannot use; far out the estimates wander until the twentieth stage.  The
  // rule raises the library's non-convergence error after its twenty stages
  // rather than return its last estimate, and shows nothing.
  const std::string message = "The normal distribution's integration did not converge within 20 rounds";
  struct Case {
    const char* what;
    std::function<void(TrapezoidStages&)> action;
  };
  const Case cases[] = {
      {"NormalCdf at the least subnormal",
       [](TrapezoidStages& stages) { NormalCdf(std::numeric_limits<double>::denorm_min(), stages); }},
      {"SimpsonIntegral over [0, 0]", [](TrapezoidStages& stages) { SimpsonIntegral(0, 0, stages); }},
      {"SimpsonIntegral over [0, -1e6]", [](TrapezoidStages& stages) { SimpsonIntegral(0, -1e6, stages); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TrapezoidStages stages;
    stages.TrapezoidPointCount = -1;
    EXPECT_EQ(test_support::Error_of<ENoConvergence>([&] { c.action(stages); }), message);
    EXPECT_EQ(stages.TrapezoidPointCount, Count_after_stages(20));
  }
  EXPECT_TRUE(ui.shown.empty());
}

TEST_F(NormalCdfTest, TailFractionCapRaisesNoConvergence) {
  // Near 4.75 (here 4.76, where NormalCdf takes the tail without integrating
  // first) the continued fraction needs its most steps, 32 after its
  // leading x; one cap below that it raises, at that cap it does not, and
  // further out it needs fewer (7 at 39).
  struct Case {
    double x;
    int cap;
    const char* expected;
  };
  const Case cases[] = {
      {4.76, 31, "The normal distribution's tail fraction did not converge within 31 rounds"},
      {4.76, 32, "(no error)"},
      {39.0, 7, "(no error)"},
      {39.0, 6, "The normal distribution's tail fraction did not converge within 6 rounds"},
  };
  const int saved = NormalTailTermCap;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "x " << c.x << " cap " << c.cap);
    NormalTailTermCap = c.cap;
    EXPECT_EQ(test_support::Error_of<ENoConvergence>([&] { NormalUpperTail(c.x); }), c.expected);
    EXPECT_EQ(test_support::Error_of<ENoConvergence>([&] { NormalCdf(-c.x); }), c.expected);
  }
  NormalTailTermCap = saved;
  EXPECT_TRUE(ui.shown.empty());
}

TEST(NormalCdf, IntegrationsOnTwoThreadsDoNotDisturbEachOther) {
  // The stage counter and previous estimate belong to each integration;
  // shared, one thread's stages would corrupt the other's.
  const std::vector<double> xs = {0.3, 1.0, 2.2, -0.8, 3.5, 4.7, -4.758};
  std::vector<double> expected;
  for (double x : xs) expected.push_back(NormalCdf(x));
  auto run = [&](std::vector<double>& mismatches) {
    for (int round = 0; round < 200; ++round)
      for (std::size_t i = 0; i < xs.size(); ++i)
        if (NormalCdf(xs[i]) != expected[i]) mismatches.push_back(xs[i]);
  };
  std::vector<double> first, second;
  std::thread other(run, std::ref(second));
  run(first);
  other.join();
  EXPECT_TRUE(first.empty());
  EXPECT_TRUE(second.empty());
}

}  // namespace
