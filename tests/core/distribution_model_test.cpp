// SPDX-License-Identifier: GPL-3.0-or-later
// The distribution object model (parameter checks, support, interval
// probability, the generic quantile search) and the normal, gamma and central
// t distributions.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "distrib/distrib.h"
#include "test_support.h"

namespace {

using test_support::Error_text;

const std::string No_mean = "The mean of this distribution does not exist";
const std::string No_variance = "The variance of this distribution does not exist";

// A continuous distribution on the whole line whose distribution function
// is whatever the test sets: it shows the base operations and the quantile
// search on values no real distribution gives.
class tFixed_distribution : public tContinuous_distribution {
 public:
  explicit tFixed_distribution(std::function<Extended(Extended)> cdf, Extended variance = 1,
                               Extended density = 0)
      : Cdf(std::move(cdf)), Variance_value(variance), Density_value(density) {
    Parameter_count = 1;
    Parameters[1] = tParameter{0, false, -Unbounded, Unbounded};
    Set_parameters(0, 0, 0);
  }
  Extended Distribution_function(Extended x) const override {
    if (!In_support(x)) return tDistribution::Distribution_function(x);
    return Cdf(x);
  }
  Extended Density(Extended) const override { return Density_value; }
  Extended Mean() const override { return 0; }
  Extended Variance() const override { return Variance_value; }

 private:
  std::function<Extended(Extended)> Cdf;
  Extended Variance_value;
  Extended Density_value;
};

TEST(DistributionModel, ParameterBoundsRaiseWithIdentifierAndBound) {
  // Bounds are exclusive: a value equal to Lower fails with 1297 + 4i, equal
  // to Upper with 1299 + 4i; the message ends with the bound as "0.####".
  struct Case {
    const char* what;
    std::function<void()> construct;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"normal mean at upper", [] { tNormal_distribution(2147483647, 1); },
       "Parameter 1 must be less than 2147483647"},
      {"normal mean at lower", [] { tNormal_distribution(-2147483647, 1); },
       "Parameter 1 must be greater than -2147483647"},
      {"normal variance 0", [] { tNormal_distribution(0, 0); }, "Parameter 2 must be greater than 0"},
      {"normal variance at upper", [] { tNormal_distribution(0, 2147483647); },
       "Parameter 2 must be less than 2147483647"},
      {"gamma shape 0", [] { tGamma_distribution(0, 1); }, "Parameter 1 must be greater than 0"},
      {"gamma rate -1", [] { tGamma_distribution(2, -1); }, "Parameter 2 must be greater than 0"},
      // A t with 0 df fails first in the constructor of its gamma source (shape df/2).
      {"t df 0", [] { tT_distribution t(0); }, "Parameter 1 must be greater than 0"},
      {"t df at upper", [] { tT_distribution t(2147483647); }, "Parameter 1 must be less than 2147483647"},
      {"non-central t df 0", [] { tNon_central_t_distribution(0, 1); }, "Parameter 1 must be greater than 0"},
      {"non-central t df at upper", [] { tNon_central_t_distribution(2147483647, 1); },
       "Parameter 1 must be less than 2147483647"},
      {"non-central t delta at upper", [] { tNon_central_t_distribution(5, 2147483647); },
       "Parameter 2 must be less than 2147483647"},
      {"non-central t delta at lower", [] { tNon_central_t_distribution(5, -2147483647); },
       "Parameter 2 must be greater than -2147483647"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Error_text(c.construct), c.message);
  }
}

TEST(DistributionModel, FailedSetParametersStoresValuesButKeepsDerivedState) {
  tNormal_distribution normal(3, 4);
  EXPECT_EQ(Error_text([&] { normal.Set_parameters(7, -1, 9); }), "Parameter 2 must be greater than 0");
  EXPECT_EQ(normal.Parameter(1).Value, 7);
  EXPECT_EQ(normal.Parameter(2).Value, -1);
  EXPECT_EQ(normal.Parameter(3).Value, 9);
  EXPECT_EQ(normal.Mean(), 3);
  EXPECT_EQ(normal.Variance(), 4);

  // A third value on a one-parameter class is stored and not checked.
  tT_distribution t(5);
  EXPECT_TRUE(t.Set_parameters(6, -1, -5));
  EXPECT_EQ(t.Parameter(3).Value, -5);
  EXPECT_EQ(t.Variance(), 1.5L);
}

TEST(DistributionModel, QuantileEndsAndProbabilityChecks) {
  tNormal_distribution normal(0, 1);
  tGamma_distribution gamma(2, 1);
  EXPECT_EQ(normal.Quantile(0), -2147483647.0L);
  EXPECT_EQ(normal.Quantile(3e-12L), -2147483647.0L);  // within 5e-12 of 0
  EXPECT_EQ(normal.Quantile(1 - 3e-12L), 2147483647.0L);
  EXPECT_EQ(gamma.Quantile(0), 0);
  EXPECT_EQ(gamma.Quantile(3e-12L), 0);
  EXPECT_EQ(Error_text([&] { normal.Quantile(-0.1L); }), "Argument must not be less than 0");
  EXPECT_EQ(Error_text([&] { normal.Quantile(1.5L); }), "Probability must not be greater than 1");
}

TEST(DistributionModel, QuantileReturnsTheEndOfTheSupportItCannotPass) {
  // F stuck at 0.5: neither expansion can reach p, so the search ends at the
  // end of the support it reached (our choice where the bracket cannot grow).
  tFixed_distribution flat([](Extended) { return 0.5L; });
  EXPECT_EQ(flat.Quantile(0.7L), 2147483647.0L);
  EXPECT_EQ(flat.Quantile(0.3L), -2147483647.0L);
  // A Cauchy F at 2147483647 falls 1.5e-10 short of 1.
  tT_distribution cauchy(1);
  EXPECT_EQ(cauchy.Quantile(1 - 1e-11L), 2147483647.0L);
  EXPECT_EQ(cauchy.Quantile(1e-11L), -2147483647.0L);
}

TEST(DistributionModel, QuantileStopsWhereFEqualsPExactly) {
  // F(x) = 0.5 + x/100 near 0 and a zero density: bisection only.  The first
  // iterate after the bracket [-2, 2] is 0, where F is exactly 0.5.
  tFixed_distribution linear([](Extended x) { return 0.5L + x / 100; });
  EXPECT_EQ(linear.Quantile(0.5L), 0);
  ExpectRelNear(linear.Quantile(0.51L), 1.0L, 1e-10);
}

TEST(DistributionModel, QuantileSearchesThatCannotEndMeetTheirCaps) {
  // A variance of 0 gives a first bracket of width 0 at the mean, which
  // growing by 8 leaves where it is: the expansion never ends (cap 1000).  A
  // density 10^8 times F's slope gives Newton steps of 10^-8 of the distance
  // left, each longer than the tolerance for some 8e8 rounds (cap 10,000).
  const auto step = [](Extended x) { return x < 0 ? 0.0L : 1.0L; };
  const auto line = [](Extended x) { return 0.5L + x / 100; };
  struct Case {
    const char* what;
    tFixed_distribution distribution;
    Extended p;
    const char* message;
  };
  const char* const expansions = "The quantile search did not converge within 1000 rounds";
  const Case cases[] = {
      {"no spread, downward", tFixed_distribution(step, 0), 0.5L, expansions},
      {"no spread, upward", tFixed_distribution([](Extended x) { return x < 0 ? 0.0L : 0.25L; }, 0), 0.5L,
       expansions},
      {"creeping Newton steps", tFixed_distribution(line, 1, 1e6L), 0.51L,
       "The quantile search did not converge within 10000 rounds"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(test_support::Error_of<ENoConvergence>([&] { c.distribution.Quantile(c.p); }), c.message);
  }
}

TEST(DistributionModel, IntervalProbabilityAndBaseDistributionFunction) {
  tNormal_distribution normal(0, 1);
  // b above the support: 1 - F(a); a at the lower end: F(b); otherwise F(b) - F(a).
  EXPECT_EQ(normal.Interval_probability(1, 3e9L), 1 - normal.Distribution_function(1));
  EXPECT_EQ(normal.Interval_probability(-3e9L, 1), normal.Distribution_function(1));
  EXPECT_EQ(normal.Interval_probability(-1, 1), normal.Distribution_function(1) - normal.Distribution_function(-1));
  // Outside the support the base distribution function gives 0 and 1.
  EXPECT_EQ(normal.Distribution_function(-3e9L), 0);
  EXPECT_EQ(normal.Distribution_function(3e9L), 1);

  // Results a little outside [0, 1] are clamped.
  tFixed_distribution above([](Extended) { return -1e-9L; });
  EXPECT_EQ(above.Interval_probability(0, 3e9L), 1);
  tFixed_distribution below([](Extended x) { return x < 0 ? 0.5L : 0.5L - 1e-9L; });
  EXPECT_EQ(below.Interval_probability(-1, 1), 0);
}

TEST(NormalDistribution, PinnedValues) {
  tNormal_distribution normal(3, 4);
  EXPECT_EQ(normal.Distribution_function(3), 0.5L);  // exactly: P(1/2, 0) = 0
  // 1/sqrt(2 pi 4), mpmath.
  ExpectRelNear(normal.Density(3), 0.19947114020071633897L, 1e-15);
  tNormal_distribution standard(0, 1);
  // Phi^-1(0.975) = 1.959963984540054, mpmath.
  ExpectRelNear(standard.Quantile(0.975L), 1.959963984540054L, 1e-9);
  ExpectRelNear(standard.Distribution_function(-1), 0.15865525393145705142L, 1e-10);  // mpmath
}

TEST(GammaDistribution, PinnedValuesAndEdges) {
  EXPECT_EQ(tGamma_distribution(1, 2.5).Density(0), 2.5L);  // the rate when the shape is 1
  EXPECT_EQ(tGamma_distribution(3, 2.5).Density(0), 0);
  EXPECT_EQ(tGamma_distribution(0.5, 2.5).Density(0), 0);  // 0 lies outside the support
  for (Extended shape : {0.5L, 1.0L, 3.0L, 600.0L}) {
    SCOPED_TRACE(testing::Message() << "shape " << static_cast<double>(shape));
    EXPECT_EQ(tGamma_distribution(shape, 1).Distribution_function(0), 0);
  }
  // Shape 600 uses the Wilson-Hilferty approximation; the median is about 599.67.
  tGamma_distribution large(600, 1);
  EXPECT_LT(large.Distribution_function(599), 0.5L);
  EXPECT_GT(large.Distribution_function(600), 0.5L);
  tGamma_distribution g(2, 4);
  EXPECT_EQ(g.Mean(), 0.5L);
  EXPECT_EQ(g.Variance(), 0.125L);
  // P(2, 1) = 1 - 2/e and the density 4^2 x e^(-4x) at x = 0.25, mpmath.
  ExpectRelNear(g.Distribution_function(0.25L), 0.26424111765711535681L, 1e-10);
  ExpectRelNear(g.Density(0.25L), 1.4715177646857693L, 1e-10);
}

TEST(TDistribution, PinnedValuesAndPaths) {
  for (Extended n : {0.5L, 1.0L, 10.0L, 1000.0L, 1000.5L, 5000.0L}) {
    SCOPED_TRACE(testing::Message() << "n " << static_cast<double>(n));
    EXPECT_EQ(tT_distribution(n).Distribution_function(0), 0.5L);
  }
  ExpectRelNear(tT_distribution(1).Distribution_function(1), 0.75L, 1e-10);  // Cauchy
  ExpectRelNear(tT_distribution(10).Quantile(0.975L), 2.228138851986274L, 1e-9);  // mpmath
  // n = 1000 takes the incomplete beta, n = 1000.5 the normal approximation.
  const Extended normal = tNormal_distribution(0, 1).Distribution_function(1.96L);
  ExpectRelNear(tT_distribution(1000.5).Distribution_function(1.96L), normal, 1e-15);
  const Extended beta_path = tT_distribution(1000).Distribution_function(1.96L);
  ExpectRelNear(beta_path, 0.97486340752212564286L, 1e-10);  // mpmath, t CDF with 1000 df
  EXPECT_GT(Abs(beta_path - normal), 1e-5L);
  // Density at 0 of 10 df: Gamma(5.5)/(Gamma(5) sqrt(10 pi)), mpmath.
  ExpectRelNear(tT_distribution(10).Density(0), 0.38910838396603103L, 1e-10);
}

TEST(TDistribution, MomentsWhereTheyExist) {
  EXPECT_EQ(Error_text([] { tT_distribution(1).Mean(); }), No_mean);
  EXPECT_EQ(tT_distribution(1.5).Mean(), 0);
  EXPECT_EQ(Error_text([] { tT_distribution(2).Variance(); }), No_variance);
  EXPECT_EQ(Error_text([] { tT_distribution(2).Standard_deviation(); }), No_variance);
  EXPECT_EQ(tT_distribution(3).Variance(), 3);
  // n = 0.5: no mean, no variance; the quantile search centres on the middle
  // of the support with a first half-width of 8 and still finds the root.
  tT_distribution half(0.5);
  EXPECT_FALSE(half.Mean_exists());
  EXPECT_FALSE(half.Variance_exists());
  for (Extended p : {0.1L, 0.5L, 0.9L})
    EXPECT_NEAR(static_cast<double>(half.Distribution_function(half.Quantile(p))), static_cast<double>(p), 1e-10);
}

TEST(TDistribution, ManyDegreesOfFreedomConstruct) {
  // The random generator's bound (n-1)^((n-1)/4) / (n+1)^((n+1)/4) overflows
  // when its powers are taken apart above about 5300 df.
  for (Extended n : {5000.0L, 6000.0L, 1e6L, 2e9L}) {
    SCOPED_TRACE(testing::Message() << "n " << static_cast<double>(n));
    tT_distribution t(n);
    EXPECT_NEAR(static_cast<double>(t.Quantile(0.975L)), 1.96L, 1e-3);
    EXPECT_TRUE(Is_finite(t.Random_value()));
  }
}

// Fractions of seeded draws below the distribution's own quartiles, and the
// sample mean where the variance exists: coarse checks (2000 draws; the
// fractions' standard error is about 0.01).
void Check_draws(const tDistribution& distribution) {
  Random_seed_1 = 12345;
  Random_seed_2 = 67890;
  constexpr int Draws = 2000;
  const Extended q25 = distribution.Quantile(0.25L);
  const Extended q50 = distribution.Quantile(0.5L);
  const Extended q75 = distribution.Quantile(0.75L);
  int below25 = 0, below50 = 0, below75 = 0;
  Extended sum = 0;
  for (int i = 0; i < Draws; ++i) {
    const Extended x = distribution.Random_value();
    below25 += x <= q25;
    below50 += x <= q50;
    below75 += x <= q75;
    sum += x;
  }
  EXPECT_NEAR(below25 / static_cast<double>(Draws), 0.25, 0.05);
  EXPECT_NEAR(below50 / static_cast<double>(Draws), 0.50, 0.05);
  EXPECT_NEAR(below75 / static_cast<double>(Draws), 0.75, 0.05);
  if (distribution.Variance_exists()) {
    const Extended standard_error = distribution.Standard_deviation() / Sqrt(Extended{Draws});
    EXPECT_NEAR(static_cast<double>(sum / Draws), static_cast<double>(distribution.Mean()),
                static_cast<double>(5 * standard_error));
  }
}

TEST(RandomValues, DrawsFollowTheirDistribution) {
  {
    SCOPED_TRACE("normal (3, 4)");
    Check_draws(tNormal_distribution(3, 4));
  }
  for (Extended shape : {0.4L, 1.0L, 1.3L, 7.5L}) {  // GS, exponential, ratio of uniforms
    SCOPED_TRACE(testing::Message() << "gamma shape " << static_cast<double>(shape) << ", rate 2");
    Check_draws(tGamma_distribution(shape, 2));
  }
  for (Extended n : {0.5L, 1.0L, 3.0L, 5.0L, 40.0L}) {  // Z/sqrt(2G/n), polar, ratio of uniforms
    SCOPED_TRACE(testing::Message() << "t with n " << static_cast<double>(n));
    Check_draws(tT_distribution(n));
  }
  {
    SCOPED_TRACE("non-central t (10, 1), by its quantile");
    Check_draws(tNon_central_t_distribution(10, 1));
  }
}

}  // namespace
