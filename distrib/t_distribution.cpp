// SPDX-License-Identifier: GPL-3.0-or-later
// Student's t distribution with n (real, positive) degrees of freedom.
//
// Distribution function: for n up to 1000, 1 - I_w(n/2, 1/2)/2 for x >= 0
// and I_w(n/2, 1/2)/2 for x < 0, with w = n/(x^2 + n) and I the regularized
// incomplete beta function (Abramowitz and Stegun (1964) 26.7.1 with
// 26.5.27); above 1000 degrees of freedom the standard normal distribution
// function, with no correction for n (absolute error phi(x)(x^3 + x)/(4n) to
// first order, at most about 0.16/n near |x| = 1.6: 1.6e-4 just above 1000).
//
// Random values: for n = 1 and n = 3 the polar forms (a ratio of the
// coordinates of a point uniform in the unit disc); for other n above 1 the
// ratio-of-uniforms method of Kinderman and Monahan (1980), ACM TOMS 6,
// 63-71 (v bounded by the greatest value of x sqrt((1 + x^2/n)^(-(n+1)/2)));
// for n below 1, Z / sqrt(2G/n) with Z standard normal and G gamma of shape
// n/2, so that 2G is chi-square with n degrees of freedom.
//
// Departure: the ratio-of-uniforms bound sqrt(2n) (n-1)^((n-1)/4) /
// (n+1)^((n+1)/4) is computed through its logarithm.  The two powers taken
// apart overflow the extended format above about 5300 degrees of freedom,
// which would make every t (and non-central t) distribution with more
// degrees of freedom fail to construct.
//
// Accuracy: that of Incomplete_beta (relative 5e-12 plus the error of three
// Ln_gamma values) up to 1000 degrees of freedom; the normal approximation
// beyond.  The normal path raises identifier 1361 for |x| above about 65536.
#include <cmath>

#include "distrib/distrib.h"
#include "distrib/elementary.h"
#include "distrib/fp_faults.h"

namespace {

constexpr Extended Pi = 3.141592653589793238L;
// Above this many degrees of freedom the distribution function is the normal one.
constexpr Extended Normal_approximation_df = 1000;

}  // namespace

tT_distribution::tT_distribution(Extended df) {
  Parameter_count = 1;
  Parameters[1] = tParameter{df, false, 0, Unbounded};
  Normal_source = std::make_unique<tNormal_distribution>(0, 1);
  Gamma_source = std::make_unique<tGamma_distribution>(df / 2, 1);
  Set_parameters(df, 0, 0);
}

tT_distribution::~tT_distribution() {
  Normal_source.reset();
  Gamma_source.reset();
}

bool tT_distribution::Set_parameters(Extended first, Extended second, Extended third) {
  const bool result = tDistribution::Set_parameters(first, second, third);
  const Extended n = first;
  Df = n;
  // The limit search moves a non-central t, and with it this object, through
  // many non-centralities at one n: nothing below changes then.
  if (n == Constants_df) return result;
  Constants_df = 0;
  Fp_clear();
  const Extended half_n_plus_1 = Fp_checked((n + 1) / 2);
  const Extended half_n = Fp_checked(n / 2);
  const Extended log_gamma_ratio = Ln_gamma(half_n_plus_1) - Ln_gamma(half_n);
  Log_density_constant = Fp_checked(log_gamma_ratio - Ln(n * Pi) / 2);
  if (n >= 1) {
    Extended log_ratio = Fp_checked(-((n + 1) / 4) * Ln(n + 1));
    if (n > 1) log_ratio = Fp_checked(log_ratio + ((n - 1) / 4) * Ln(n - 1));
    Ratio_bound = Fp_checked(Sqrt(2 * n) * Exp(log_ratio));
  } else {
    Ratio_bound = Fp_checked(Sqrt(2 * n));
    Gamma_source->Set_parameters(half_n, 1, 0);
  }
  Constants_df = n;
  return result;
}

Extended tT_distribution::Density(Extended x) const {
  if (!In_support(x)) return 0;
  Fp_clear();
  const Extended log_kernel = Fp_checked(Ln(Df / (x * x + Df)));
  return Fp_checked(Exp(((Df + 1) / 2) * log_kernel + Log_density_constant));
}

Extended tT_distribution::Distribution_function(Extended x) const {
  if (!In_support(x)) return tDistribution::Distribution_function(x);
  Fp_clear();
  const Extended x_squared = Fp_checked(x * x);
  if (Df > Normal_approximation_df) {
    const Extended p = Incomplete_gamma(x_squared / 2, 0.5L);
    return x > 0 ? (1 + p) / 2 : (1 - p) / 2;
  }
  const Extended w = Fp_checked(Df / (x_squared + Df));
  const Extended tail = Incomplete_beta(w, Df / 2, 0.5L);
  return x >= 0 ? 1 - 0.5L * tail : 0.5L * tail;
}

bool tT_distribution::Mean_exists() const { return Df > 1; }

bool tT_distribution::Variance_exists() const { return Df > 2; }

Extended tT_distribution::Mean() const {
  Raise_if(!Mean_exists(), Msg_mean_undefined);
  return 0;
}

Extended tT_distribution::Variance() const {
  Raise_if(!Variance_exists(), Msg_variance_undefined);
  Fp_clear();
  return Fp_checked(Df / (Df - 2));
}

Extended tT_distribution::Random_value() const {
  const Extended n = Df;
  if (n == 1 || n == 3) {
    Extended u;
    Extended v;
    do {
      u = 2 * Uniform_random() - 1;
      v = 2 * Uniform_random() - 1;
    } while (u * u + v * v > 1);
    Fp_clear();
    if (n == 1) return Fp_checked(v / u);
    return Fp_checked(Sqrt(Extended{3}) * v / (u + 1));
  }
  if (n > 1) {
    const Extended exponent = -4 / (n + 1);
    for (;;) {
      const Extended u = Uniform_random();
      const Extended v = (2 * Uniform_random() - 1) * Ratio_bound;
      Fp_clear();
      const Extended x = Fp_checked(v / u);
      const Extended bound = Real_power(u, exponent);
      if (Fp_checked(x * x) <= Fp_checked(n * (bound - 1))) return x;
    }
  }
  const Extended z = Normal_source->Random_value();
  const Extended g = Gamma_source->Random_value();
  Fp_clear();
  return Fp_checked(z / Sqrt(2 * g / n));
}
