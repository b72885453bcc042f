// SPDX-License-Identifier: GPL-3.0-or-later
// The gamma distribution with shape a and rate b: density
// b^a x^(a-1) e^(-bx) / Gamma(a) on x > 0.
//
// Distribution function: P(a, bx), the regularized lower incomplete gamma
// function, for a up to 500; above that the normal approximation of Wilson
// and Hilferty (1931), Proc. Natl. Acad. Sci. 17, 684-688: (X/a)^(1/3) is
// nearly normal with mean 1 - 1/(9a) and variance 1/(9a).
//
// Random values, by shape:
// - a = 1: the exponential by inversion.
// - a > 1: the ratio-of-uniforms method of Kinderman and Monahan (1977) on
//   the density shifted to its mode a - 1, with the v range bounded by the
//   least and greatest values of x sqrt(f(x)) (Cheng and Feast (1979), Appl.
//   Statist. 28, 290-295, use the same region), and quadratic squeezes of
//   the logarithm tried before the exact test.
// - a < 1: the rejection method GS of Ahrens and Dieter (1974), Computing
//   12, 223-246.
// Each draw is made at rate 1 and divided by b.
//
// Departures: none.  Accuracy: that of Incomplete_gamma for a <= 500 (its
// series stops after 100 terms); the Wilson-Hilferty approximation has an
// absolute error of at most about 0.005/a beyond that (1e-5 at a = 501).
#include <cmath>

#include "distrib/distrib.h"
#include "distrib/elementary.h"
#include "distrib/fp_faults.h"

namespace {

// Largest shape for which the distribution function is computed exactly.
constexpr Extended Exact_shape_limit = 500;

}  // namespace

tGamma_distribution::tGamma_distribution(Extended shape, Extended rate) {
  Parameter_count = 2;
  Parameters[1] = tParameter{shape, false, 0, Unbounded};
  Parameters[2] = tParameter{rate, false, 0, Unbounded};
  Set_parameters(shape, rate, 0);
}

bool tGamma_distribution::Set_parameters(Extended first, Extended second, Extended third) {
  const bool result = tDistribution::Set_parameters(first, second, third);
  const Extended a = first;
  const Extended b = second;
  Shape = a;
  Rate = b;
  Fp_clear();
  const Extended log_power = Fp_checked(Ln(b) * a);
  Log_density_constant = Fp_checked(log_power - Ln_gamma(a));
  Support_lower = 0;
  Support_upper = Unbounded;
  if (a > 1) {
    // The least and greatest values of x sqrt(f(x + a - 1)), at x = 1 - s and 1 + s.
    const Extended s = Fp_checked(Sqrt(2 * a - 1));
    const Extended log_mode = Fp_checked(Ln(a - 1));
    const Extended low = Fp_checked(Exp((a - 1) * (Ln(a - s) - log_mode) + s - 1));
    const Extended high = Fp_checked(Exp((a - 1) * (Ln(a + s) - log_mode) - s - 1));
    Generator_constant_1 = (1 - s) * Sqrt(low);
    Generator_constant_2 = (1 + s) * Sqrt(high);
  } else if (a < 1) {
    constexpr Extended e = 2.71828182845904523536028747135266250L;  // e, rounded once
    Generator_constant_1 = (e + a) / e;
    Generator_constant_2 = Fp_checked(1 / a);
  }
  return result;
}

bool tGamma_distribution::In_support(Extended x) const {
  if (Shape < 1) return tDistribution::In_support(x) && x > Support_lower;
  return tDistribution::In_support(x);
}

Extended tGamma_distribution::Density(Extended x) const {
  if (In_support(x) && x > 0) {
    Fp_clear();
    const Extended log_x = Fp_checked(Ln(x));
    return Fp_checked(Exp(((Shape - 1) * log_x + Log_density_constant) - Rate * x));
  }
  if (Nearly_equal(Shape, 1) && x == 0) return Rate;
  return 0;
}

Extended tGamma_distribution::Distribution_function(Extended x) const {
  if (!In_support(x)) return x <= Support_lower ? 0 : 1;
  Fp_clear();
  if (Shape <= Exact_shape_limit) return Incomplete_gamma(Fp_checked(x * Rate), Shape);
  const Extended ratio = Fp_checked(Rate * x / Shape);
  const Extended w = Fp_checked(Real_power(ratio, Extended{1} / 3) - 1 + 1 / (9 * Shape));
  const Extended p = Incomplete_gamma(Fp_checked(4.5L * Shape * w * w), 0.5L);
  return w >= 0 ? 0.5L + 0.5L * p : 0.5L - 0.5L * p;
}

Extended tGamma_distribution::Mean() const {
  Fp_clear();
  return Fp_checked(Shape / Rate);
}

Extended tGamma_distribution::Variance() const {
  Fp_clear();
  return Fp_checked(Shape / (Rate * Rate));
}

Extended tGamma_distribution::Random_value() const {
  const Extended a = Shape;
  Extended draw = 0;
  if (a == 1) {
    const Extended u = Uniform_random();
    Fp_clear();
    draw = Fp_checked(-Ln(u));
  } else if (a > 1) {
    const Extended mode = a - 1;
    for (;;) {
      const Extended u = Uniform_random();
      const Extended v = Uniform_random() * (Generator_constant_2 - Generator_constant_1) + Generator_constant_1;
      Fp_clear();
      const Extended x = Fp_checked(v / u);
      const Extended y = x + mode;
      const Extended q = x * x;
      const Extended t = ((-2 * u * u) + 8 * u) - 6;
      bool accept;
      bool reject;
      if (x >= 0) {
        accept = -q * (x + y) >= y * y * t;
        reject = -u * q <= (2 * u * u - 2) * y;
      } else {
        accept = -q >= t * y;
        reject = -u * q <= (2 * u * u - 2) * mode;
      }
      Fp_check();
      if (accept) {
        draw = y;
        break;
      }
      if (reject || y <= 0) continue;
      const Extended lhs = Fp_checked(2 * Ln(u) + x);
      const Extended rhs = Fp_checked(mode * Ln(1 + x / mode));
      if (lhs <= rhs) {
        draw = y;
        break;
      }
    }
  } else {
    for (;;) {
      const Extended p = Generator_constant_1 * Uniform_random();
      const Extended w = Uniform_random();
      if (p <= 1) {
        const Extended x = Real_power(p, Generator_constant_2);
        Fp_clear();
        if (-x >= Fp_checked(Ln(w))) {
          draw = x;
          break;
        }
      } else {
        Fp_clear();
        const Extended x = Fp_checked(-Ln((Generator_constant_1 - p) * Generator_constant_2));
        if (w <= Real_power(x, a - 1)) {
          draw = x;
          break;
        }
      }
    }
  }
  Fp_clear();
  return Fp_checked(draw / Rate);
}
