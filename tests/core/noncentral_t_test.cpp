// SPDX-License-Identifier: GPL-3.0-or-later
// The non-central t distribution: pinned values, identities, its moments and
// quantile, and agreement with the high-precision table in tests/reference.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "distrib/distrib.h"
#include "distrib/elementary.h"
#include "test_support.h"

namespace {

constexpr Extended Pinned_tolerance = 1e-9L;  // absolute, as the values are given to ten decimals

// What the rounding of the Poisson weights' logarithms alone can move the
// series by, absolutely: a weight is e^(k ln lambda - lambda - ln Gamma(k+1)),
// whose terms near k = lambda are about lambda ln lambda in size, each
// rounded to its last place (up to 2^-64 relative, a few roundings in all);
// at the largest |delta|, 65000 (lambda 2.1e9), that is about 1e-8, and
// below 1e-14 for |delta| up to 100.  A correctly rounded logarithm does not
// remove it: results met 1e-9 there before only where the C library's logl
// erred alike at lambda and at k + 5.5, so that the errors cancelled.
Extended Log_weight_rounding(Extended delta) {
  const Extended lambda = delta * delta / 2;
  return lambda < 2 ? 0 : 2 * lambda * Ln(lambda) * 0x1p-63L;
}

using test_support::Error_text;

const std::string No_mean = "The mean of this distribution does not exist";
const std::string No_variance = "The variance of this distribution does not exist";
const std::string Too_large = "Argument must not be greater than 2147483647";

TEST(NoncentralT, PinnedValues) {
  // Values of the mathematical functions to ten decimals (mpmath, 30 digits;
  // x = 0 of the distribution function is Phi(-delta)).
  struct Case {
    Extended df, delta, x, value;
  };
  const Case cdf[] = {
      {10, 1, 2, 0.8076115625L},
      {10, 1, 0, 0.1586552539L},
      {10, 1, -1, 0.0268018568L},
      {5, -0.7L, 1.5L, 0.9740402820L},
      {4, -1, -2, 0.2354325462L},
      {10, 8, 12, 0.9086556959L},
  };
  for (const Case& c : cdf) {
    SCOPED_TRACE(testing::Message() << "F, df " << double(c.df) << " delta " << double(c.delta) << " x " << double(c.x));
    EXPECT_NEAR(static_cast<double>(tNon_central_t_distribution(c.df, c.delta).Distribution_function(c.x)),
                static_cast<double>(c.value), static_cast<double>(Pinned_tolerance));
  }
  const Case density[] = {
      {10, 1, 2, 0.2254240466L},
      {10, 1, 0, 0.2360061648L},  // e^(-1/2) times the central t density at 0
      {5, -2, 0, 0.0513741789L},
  };
  for (const Case& c : density) {
    SCOPED_TRACE(testing::Message() << "f, df " << double(c.df) << " delta " << double(c.delta) << " x " << double(c.x));
    EXPECT_NEAR(static_cast<double>(tNon_central_t_distribution(c.df, c.delta).Density(c.x)),
                static_cast<double>(c.value), static_cast<double>(Pinned_tolerance));
  }
  tNon_central_t_distribution t(10, 1);
  EXPECT_NEAR(static_cast<double>(t.Quantile(0.5L)), 1.0257209228L, static_cast<double>(Pinned_tolerance));
  EXPECT_NEAR(static_cast<double>(t.Quantile(0.975L)), 3.5405055351L, static_cast<double>(Pinned_tolerance));
  EXPECT_NEAR(static_cast<double>(t.Quantile(0.025L)), -1.0346256590L, static_cast<double>(Pinned_tolerance));
  EXPECT_NEAR(static_cast<double>(t.Mean()), 1.0837223079L, static_cast<double>(Pinned_tolerance));
  EXPECT_NEAR(static_cast<double>(t.Variance()), 1.3255459593L, static_cast<double>(Pinned_tolerance));
}

TEST(NoncentralT, ReflectionSymmetry) {
  // F(-x; n, -delta) = 1 - F(x; n, delta) and f(-x; n, -delta) = f(x; n, delta):
  // exact, as a negative delta is computed by reflection.
  for (Extended n : {1.0L, 4.0L, 98.0L}) {
    for (Extended delta : {0.3L, 5.0L, 16.0L}) {
      tNon_central_t_distribution plus(n, delta);
      tNon_central_t_distribution minus(n, -delta);
      for (Extended x : {-30.0L, -1.0L, 0.0L, 0.7L, 6.0L, 200.0L}) {
        SCOPED_TRACE(testing::Message() << "n " << double(n) << " delta " << double(delta) << " x " << double(x));
        EXPECT_EQ(minus.Distribution_function(-x), 1 - plus.Distribution_function(x));
        EXPECT_EQ(minus.Density(-x), plus.Density(x));
      }
    }
  }
}

TEST(NoncentralT, DeltaNearZeroIsTheCentralT) {
  // Within 5e-12 of 0 both operations are the central t's, exactly (above
  // 1000 df that is the normal approximation); the mean stays delta times
  // its factor.
  for (Extended n : {3.0L, 10.0L, 1500.0L}) {
    tT_distribution central(n);
    for (Extended delta : {0.0L, 4e-12L, -4e-12L}) {
      tNon_central_t_distribution t(n, delta);
      for (Extended x : {-4.0L, 0.0L, 0.5L, 3.0L}) {
        SCOPED_TRACE(testing::Message() << "n " << double(n) << " delta " << double(delta) << " x " << double(x));
        EXPECT_EQ(t.Distribution_function(x), central.Distribution_function(x));
        EXPECT_EQ(t.Density(x), central.Density(x));
      }
    }
  }
  EXPECT_EQ(tNon_central_t_distribution(10, 0).Mean(), 0);
  EXPECT_GT(tNon_central_t_distribution(10, 4e-12L).Mean(), 0);
  // Just beyond the tolerance the series itself runs and still meets the central t.
  EXPECT_NEAR(static_cast<double>(tNon_central_t_distribution(10, 6e-12L).Distribution_function(1.5L)),
              static_cast<double>(tT_distribution(10).Distribution_function(1.5L)), 1e-11);
}

// Where the Poisson weights' rounding keeps rem above Lenth's bound (large
// lambda), the upward sum stops on its own bound of the Poisson tail: one
// distribution-function call at df 98, delta -16384 ran 5.5e8 rounds (36 s)
// before.  Every operation at the largest non-centralities ends, and the
// distribution function stays a probability to the last term.
TEST(NoncentralT, LargestNoncentralitiesEnd) {
  struct Case {
    Extended df, delta;
  };
  const Case cases[] = {{98, -16384}, {1, 65000}, {1000000, -65000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "n " << double(c.df) << " delta " << double(c.delta));
    tNon_central_t_distribution t(c.df, c.delta);
    for (Extended x : {c.delta, Extended(2e9L) * (c.delta < 0 ? -1 : 1)}) {
      const Extended cdf = t.Distribution_function(x);
      EXPECT_GE(cdf, -1e-9L - Log_weight_rounding(c.delta));
      EXPECT_LE(cdf, 1 + 1e-9L + Log_weight_rounding(c.delta));
      EXPECT_GE(t.Density(x), 0);
    }
  }
}

TEST(NoncentralT, DensityFollowsTermsThatRisePastTheStart) {
  // Far in the upper tail the density's terms peak well above round(lambda);
  // stopping at the first small term returned about 0 here (mpmath, 30 digits,
  // by integration of the chi-square mixture and by the Poisson series).
  // Tolerance: the library's absolute 1e-9 (the result is within 2.2e-11).
  EXPECT_NEAR(static_cast<double>(tNon_central_t_distribution(5000, 20).Density(25.1L)), 1.864753768392337e-6L, 1e-9);
  EXPECT_NEAR(static_cast<double>(tNon_central_t_distribution(1000, 10).Density(15.6L)), 3.080082573970220e-7L, 1e-9);
}

// For 5e-12 < |delta| < about 3.2e-6 the normal tail Phi(-delta) must stay
// below 1/2: an incomplete gamma series that gave 0 for any argument within
// 5e-12 of 0 put the distribution function off by about 0.4 |delta| here.
TEST(NoncentralT, TinyNoncentralityKeepsItsNormalTail) {
  // mpmath, 30 digits (the Poisson series of tests/reference).
  EXPECT_NEAR(static_cast<double>(tNon_central_t_distribution(15, 1e-6L).Distribution_function(1)),
              0.83341468617831694L, 1e-9);
}

TEST(NoncentralT, QuantileRoundTrips) {
  struct Case {
    Extended df, delta;
  };
  // n = 2 has no variance (first half-width 8); n = 1.5 a mean only;
  // n = 19, delta 10 and n = 98, delta -16 are benchmark points.
  const Case cases[] = {{1.5L, 2}, {2, 1}, {3, -0.5L}, {10, 1}, {19, 10}, {98, -16}, {98, 0.5L}, {3000, 40}};
  for (const Case& c : cases) {
    tNon_central_t_distribution t(c.df, c.delta);
    for (Extended p : {1e-6L, 0.025L, 0.5L, 0.975L, 1 - 1e-6L}) {
      SCOPED_TRACE(testing::Message() << "n " << double(c.df) << " delta " << double(c.delta) << " p " << double(p));
      EXPECT_NEAR(static_cast<double>(t.Distribution_function(t.Quantile(p))), static_cast<double>(p), 1e-10);
    }
  }
}

TEST(NoncentralT, SetParametersOnAUsedObjectEqualsAFreshOne) {
  tNon_central_t_distribution moved(10, 1);
  moved.Quantile(0.975L);
  moved.Set_parameters(0.8L, 3, 0);  // through a fractional df below 1, then on
  moved.Density(1);
  moved.Set_parameters(98, -16, 0);
  tNon_central_t_distribution fresh(98, -16);
  for (Extended x : {-20.0L, -16.0L, -12.0L, 0.0L}) {
    EXPECT_EQ(moved.Distribution_function(x), fresh.Distribution_function(x));
    EXPECT_EQ(moved.Density(x), fresh.Density(x));
  }
  EXPECT_EQ(moved.Quantile(0.025L), fresh.Quantile(0.025L));
  EXPECT_EQ(moved.Mean(), fresh.Mean());
  EXPECT_EQ(moved.Variance(), fresh.Variance());
}

TEST(NoncentralT, KeptTermsFollowEveryChangeOfParameters) {
  // One object moved through deltas at a fixed x (the starting index k kept,
  // changed, the sign flipped so that the reflected x changes) and through
  // degrees of freedom must give what a fresh object gives, bit for bit.
  struct Step {
    Extended df, delta;
  };
  const Step steps[] = {{10, 3},     {10, 3.01L}, {10, 3.2L}, {10, -3.2L}, {10, -3.21L}, {98, -3.21L},
                        {98, 3.21L}, {98, 0},     {98, 3.21L}, {2.5L, 3.21L}, {2.5L, 40}, {2.5L, 3},
                        {2.5L, 0}};
  tNon_central_t_distribution moved(10, 1);
  for (Extended x : {2.5L, -2.5L, 0.0L}) {
    for (const Step& step : steps) {
      SCOPED_TRACE(testing::Message() << "df " << double(step.df) << " delta " << double(step.delta) << " x "
                                      << double(x));
      moved.Set_parameters(step.df, step.delta, 0);
      tNon_central_t_distribution fresh(step.df, step.delta);
      EXPECT_EQ(moved.Distribution_function(x), fresh.Distribution_function(x));
      EXPECT_EQ(moved.Density(x), fresh.Density(x));
    }
  }
}

TEST(NoncentralT, SlopeInDeltaComesWithTheSameValue) {
  // Distribution_and_slope gives the distribution function's own value and
  // dF/ddelta, here against a central difference of step 1e-5 (error about
  // 1e-11 relative for these smooth cases), on both sides of x = 0, for both
  // signs of delta, and far out.
  struct Case {
    Extended df, delta, x;
  };
  const Case cases[] = {{98, -16.127L, -13.43L}, {19, 4.16L, 7.2L}, {19, -10.16L, -7.2L}, {1000, 0.5L, -0.3L},
                        {5, 1e-9L, 2},           {100000, 300, 299}, {10, 2, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "df " << double(c.df) << " delta " << double(c.delta) << " x " << double(c.x));
    tNon_central_t_distribution t(c.df, c.delta);
    Extended slope = 0;
    EXPECT_EQ(t.Distribution_and_slope(c.x, slope), tNon_central_t_distribution(c.df, c.delta).Distribution_function(c.x));
    const Extended h = 1e-5L;
    const Extended above = tNon_central_t_distribution(c.df, c.delta + h).Distribution_function(c.x);
    const Extended below = tNon_central_t_distribution(c.df, c.delta - h).Distribution_function(c.x);
    ExpectRelNear(slope, (above - below) / (2 * h), 1e-7);
  }
  // Where the central t answers there is no series, and no slope.
  Extended slope = 0;
  tNon_central_t_distribution(10, 0).Distribution_and_slope(1, slope);
  EXPECT_TRUE(Is_nan(slope));
}

TEST(NoncentralT, EstimateLiesWithinItsBoundAndLeavesTheLibraryValue) {
  // Distribution_estimate sums in double precision from the same terms: it
  // must lie within its own bound of the library's value (a bound of about
  // 1e-11, which the limit search adds to its thresholds), bring the slope
  // with it, and leave the kept terms as a fresh object would have them, on
  // both sides of 0 in x and delta, far into the tails, from a single term
  // (lambda below 1/2) to a few hundred each way, and where it hands over to
  // the library (delta near 0, x = 0, a sum too long for double precision).
  const Extended dfs[] = {2, 19, 98, 5000, 1e6L};
  const Extended deltas[] = {-300, -16.127L, -1.5L, 0.7L, 1e-9L, 10.2L, 120};
  const Extended offsets[] = {-40, -6, -1.3L, 0, 0.4L, 3, 25};
  for (const Extended df : dfs) {
    for (const Extended delta : deltas) {
      tNon_central_t_distribution estimated(df, delta);
      for (const Extended offset : offsets) {
        const Extended x = delta + offset;
        SCOPED_TRACE(testing::Message() << "df " << double(df) << " delta " << double(delta) << " x " << double(x));
        const tNon_central_t_distribution fresh(df, delta);
        Extended slope = 0;
        const Extended f = fresh.Distribution_and_slope(x, slope);
        Extended error = -1;
        Extended estimated_slope = 0;
        const Extended estimate = estimated.Distribution_estimate(x, error, &estimated_slope);
        EXPECT_GE(error, 0);
        EXPECT_LE(error, 3e-11L);
        EXPECT_LE(Abs(estimate - f), error);
        if (!Is_nan(slope)) {
          EXPECT_LE(Abs(estimated_slope - slope), 1e-9L * Abs(slope) + 1e-13L);
        }
        EXPECT_EQ(estimated.Distribution_function(x), f);
      }
    }
  }
  Extended error = -1;
  EXPECT_EQ(tNon_central_t_distribution(10, 2).Distribution_estimate(0, error), tNon_central_t_distribution(10, 2).Distribution_function(0));
  EXPECT_EQ(error, 0);
  EXPECT_EQ(tNon_central_t_distribution(10, 3000).Distribution_estimate(2990, error),
            tNon_central_t_distribution(10, 3000).Distribution_function(2990));
  EXPECT_EQ(error, 0);
}

TEST(NoncentralT, MomentsWhereTheyExist) {
  tNon_central_t_distribution two(2, 1);
  EXPECT_TRUE(two.Mean_exists());
  EXPECT_FALSE(two.Variance_exists());
  // Mean 1 * sqrt(1) * Gamma(1/2)/Gamma(1) = sqrt(pi); bracket half-width 8 around it.
  EXPECT_NEAR(static_cast<double>(two.Mean()), 1.7724538509L, 1e-10);
  EXPECT_NEAR(static_cast<double>(two.Distribution_function(two.Quantile(0.9L))), 0.9L, 1e-10);
  // Where the moments do not exist: our choice is the library's errors.
  EXPECT_EQ(Error_text([] { tNon_central_t_distribution(1, 1).Mean(); }), No_mean);
  EXPECT_EQ(Error_text([] { tNon_central_t_distribution(0.5, 1).Mean(); }), No_mean);
  EXPECT_EQ(Error_text([&] { two.Variance(); }), No_variance);
  EXPECT_EQ(Error_text([&] { two.Standard_deviation(); }), No_variance);
}

TEST(NoncentralT, LimitsOfTheParameters) {
  // Phi(-delta) comes from Incomplete_gamma, which refuses delta^2/2 above
  // 2147483647; the density refuses the same deltas (its sums would run for
  // about 8 sqrt(delta^2/2) rounds), and so does the quantile.
  EXPECT_EQ(Error_text([] { tNon_central_t_distribution(10, 70000).Distribution_function(1); }), Too_large);
  EXPECT_EQ(Error_text([] { tNon_central_t_distribution(10, -70000).Density(-70000); }), Too_large);
  EXPECT_EQ(Error_text([] { tNon_central_t_distribution(10, 1e9L).Quantile(0.5L); }), Too_large);
  // The edge itself: Largest_noncentrality in size is accepted (the
  // search's bracket stops there) and the next extended value is refused.
  for (const Extended edge : {Largest_noncentrality, -Largest_noncentrality}) {
    SCOPED_TRACE(static_cast<double>(edge));
    const Extended cdf = tNon_central_t_distribution(10, edge).Distribution_function(edge);
    EXPECT_GT(cdf, 0.4L);
    EXPECT_LT(cdf, 0.6L);
    tNon_central_t_distribution beyond(10, test_support::Next_toward(edge, 2 * edge));
    EXPECT_EQ(Error_text([&] { beyond.Distribution_function(edge); }), Too_large);
    EXPECT_EQ(Error_text([&] { beyond.Density(edge); }), Too_large);
  }
  // An error leaves nothing half set up: the next call raises it again, and a
  // move to an accepted delta computes as a fresh object does.
  tNon_central_t_distribution moved(10, 70000);
  EXPECT_EQ(Error_text([&] { moved.Density(1); }), Too_large);
  EXPECT_EQ(Error_text([&] { moved.Distribution_function(1); }), Too_large);
  moved.Set_parameters(10, 3, 0);
  EXPECT_EQ(moved.Distribution_function(2.5L), tNon_central_t_distribution(10, 3).Distribution_function(2.5L));
  // Many degrees of freedom (sample sizes above about 5300) construct and search.
  tNon_central_t_distribution many(20000, 1.5L);
  EXPECT_NEAR(static_cast<double>(many.Distribution_function(many.Quantile(0.975L))), 0.975L, 1e-10);
}

// One row of tests/reference/noncentral_t_reference.txt.
struct Reference_row {
  Extended df, delta, x, cdf, density;
  std::string text;
};

std::vector<Reference_row> Read_reference_table() {
  const std::filesystem::path path =
      std::filesystem::path(QUILLMAR_REFERENCE_DIR) / "noncentral_t_reference.txt";
  std::ifstream in(path);
  std::vector<Reference_row> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string df, delta, x, cdf, density;
    fields >> df >> delta >> x >> cdf >> density;
    rows.push_back({std::stold(df), std::stold(delta), std::stold(x), std::stold(cdf), std::stold(density), line});
  }
  return rows;
}

TEST(NoncentralT, AgreesWithHighPrecisionReference) {
  // tests/reference/noncentral_t_reference.py: mpmath at 40 digits, each value
  // by two methods.  Distribution function: 1e-9 absolute.  Density: 1e-9
  // absolute as well; it is a density of scale about 1 (at most 0.4 over the
  // table), so this is also a relative 2.5e-9 at the mode, and in the tails,
  // where the density is tiny, an absolute bound is what a probability computed
  // from it can feel; at the largest |delta| the weights' own rounding adds
  // to it (Log_weight_rounding).  The central t above 1000 df is the normal
  // approximation on purpose; such rows (delta within 5e-12 of 0) are not in
  // the table.
  const std::vector<Reference_row> rows = Read_reference_table();
  ASSERT_GE(rows.size(), 300u) << "reference table missing or short";
  constexpr Extended Tolerance = 1e-9L;
  for (const Reference_row& row : rows) {
    SCOPED_TRACE(row.text);
    tNon_central_t_distribution t(row.df, row.delta);
    EXPECT_NEAR(static_cast<double>(t.Distribution_function(row.x)), static_cast<double>(row.cdf),
                static_cast<double>(Tolerance + Log_weight_rounding(row.delta)));
    EXPECT_NEAR(static_cast<double>(t.Density(row.x)), static_cast<double>(row.density),
                static_cast<double>(Tolerance + Log_weight_rounding(row.delta)));
  }
}

// tests/reference/noncentral_t_bits.txt (bench/noncentral_t_table 2000 7):
// results at everyday parameters as hexadecimal floats.  The first table was
// written by the straightforward series that set every term up afresh on
// each call, and the work kept from one call to the next (per parameter set,
// per term index) was checked against it; the present one was written again
// by the library, its kept work included, when the library's own elementary
// functions replaced the C library's.  No later change may move a single bit
// of it, with either compiler and on either Extended.  One object is moved
// through the rows by Set_parameters, as the limit search moves it.
TEST(NoncentralT, BitIdenticalToTheStraightforwardSeries) {
  std::ifstream in(std::filesystem::path(QUILLMAR_REFERENCE_DIR) / "noncentral_t_bits.txt");
  const auto hex = test_support::Hex_text;
  const auto result = [&](const std::function<Extended()>& call) {
    try {
      return hex(call());
    } catch (const std::exception&) {
      return std::string("error");
    }
  };
  tNon_central_t_distribution t(10, 1);
  std::string line;
  int rows = 0;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string df, delta, x, p, cdf, density, quantile;
    fields >> df >> delta >> x >> p >> cdf >> density >> quantile;
    const Extended xv = std::strtold(x.c_str(), nullptr);
    const Extended pv = std::strtold(p.c_str(), nullptr);
    t.Set_parameters(std::strtold(df.c_str(), nullptr), std::strtold(delta.c_str(), nullptr), 0);
    SCOPED_TRACE(line);
    EXPECT_EQ(result([&] { return t.Distribution_function(xv); }), cdf);
    EXPECT_EQ(result([&] { return t.Density(xv); }), density);
    EXPECT_EQ(result([&] { return t.Quantile(pv); }), quantile);
    ++rows;
  }
  ASSERT_GE(rows, 2000) << "bit table missing or short";
}

}  // namespace

// Large samples meet large non-centralities in the limit search (n = 9998
// with delta = 256 for N = 10000 and a discrepancy of about 1.3 SD): the gamma
// ratio of the series' first step exceeds the extended range on its own, the
// powers of y underflow, and only their product is of ordinary size.
TEST(NoncentralT, LargeDegreesOfFreedomWithLargeNoncentrality) {
  struct Case {
    Extended n, delta, x, cdf, density;
  };
  // mpmath, 40 digits: integration of the chi-square mixture and the Poisson
  // series agree to 1e-15 (tests/reference/noncentral_t_reference.py).
  const Case cases[] = {
      {9998, 256, 250, 0.0015831823336070830356L, 0.0025579295983663587903L},
      {9998, 256, 256.5L, 0.59388601512820483059L, 0.18703633310153477415L},
      {9998, 256, 262, 0.99783066045056404534L, 0.0031991506054249819196L},
      {9998, -256, -255, 0.68745824620512512377L, 0.17208057279894001051L},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "n " << double(c.n) << " delta " << double(c.delta) << " x " << double(c.x));
    tNon_central_t_distribution t(c.n, c.delta);
    EXPECT_NEAR(static_cast<double>(t.Distribution_function(c.x)), static_cast<double>(c.cdf), 1e-9);
    EXPECT_NEAR(static_cast<double>(t.Density(c.x)), static_cast<double>(c.density), 1e-9);
  }
}
