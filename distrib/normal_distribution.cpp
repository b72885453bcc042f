// SPDX-License-Identifier: GPL-3.0-or-later
// The normal distribution with a given mean and variance.
//
// Distribution function: Phi(z) = 1/2 + sign(z) P(1/2, z^2/2) / 2, with P the
// regularized lower incomplete gamma function (Abramowitz and Stegun (1964)
// 26.2.30 with 6.5.16).  Random values: the ratio-of-uniforms method of
// Kinderman and Monahan (1977), ACM TOMS 3, 257-260, with the quadratic
// squeezes of the logarithm, 4(1 - u) + 2(1 - u)^2 <= -4 ln u <= 2/u - 2u,
// tried before the exact test.
//
// Departures: none.  Accuracy: that of Incomplete_gamma (relative 5e-12 plus
// the error of Ln_gamma(1/2), about 1e-11); the distribution function raises
// identifier 1361 for a point more than about 65536 standard deviations from
// the mean, where z^2/2 exceeds the argument range of Incomplete_gamma.
#include <cmath>

#include "distrib/distrib.h"
#include "distrib/elementary.h"
#include "distrib/fp_faults.h"

namespace {

constexpr Extended Two_pi = 6.283185307179586477L;

}  // namespace

tNormal_distribution::tNormal_distribution(Extended mean, Extended variance) {
  Parameter_count = 2;
  Parameters[1] = tParameter{mean, false, -Unbounded, Unbounded};
  Parameters[2] = tParameter{variance, false, 0, Unbounded};
  Set_parameters(mean, variance, 0);
}

bool tNormal_distribution::Set_parameters(Extended first, Extended second, Extended third) {
  const bool result = tDistribution::Set_parameters(first, second, third);
  Fp_clear();
  Mean_value = first;
  Variance_value = second;
  Sd_value = Fp_checked(Sqrt(second));
  Log_density_constant = Fp_checked(-(Ln(Two_pi) + Ln(second)) / 2);
  Ratio_bound = Fp_checked(Sqrt(2 / Exp(Extended{1})));
  return result;
}

Extended tNormal_distribution::Density(Extended x) const {
  if (!In_support(x)) return 0;
  Fp_clear();
  const Extended deviation = x - Mean_value;
  return Fp_checked(Exp(Log_density_constant - deviation * deviation / (2 * Variance_value)));
}

Extended tNormal_distribution::Distribution_function(Extended x) const {
  if (!In_support(x)) return tDistribution::Distribution_function(x);
  Fp_clear();
  const Extended z = Fp_checked((x - Mean_value) / Sd_value);
  const Extended half_z_squared = Fp_checked(z * z * 0.5L);
  const Extended p = Incomplete_gamma(half_z_squared, 0.5L);
  return z >= 0 ? 0.5L + 0.5L * p : 0.5L - 0.5L * p;
}

Extended tNormal_distribution::Mean() const { return Mean_value; }

Extended tNormal_distribution::Variance() const { return Variance_value; }

Extended tNormal_distribution::Random_value() const {
  Extended x;
  for (;;) {
    const Extended u = Uniform_random();
    const Extended v = (2 * Uniform_random() - 1) * Ratio_bound;
    Fp_clear();
    x = Fp_checked(v / u);
    const Extended q = x * x;
    if (q <= (6 - 8 * u) + 2 * u * u) break;        // inside the inner squeeze
    if (q >= Fp_checked(2 / u - 2 * u)) continue;  // outside the outer squeeze
    if (q <= Fp_checked(-4 * Ln(u))) break;
  }
  return Sd_value * x + Mean_value;
}
