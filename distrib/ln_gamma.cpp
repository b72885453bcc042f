// SPDX-License-Identifier: GPL-3.0-or-later
// Ln_gamma: natural logarithm of the gamma function for x > 0.
//
// Reference: C. Lanczos (1964), "A precision approximation of the gamma
// function", SIAM J. Numer. Anal. Ser. B, 1, 86-96; the six-term series with
// g = 5 and its coefficients as tabulated by Press, Teukolsky, Vetterling and
// Flannery, Numerical Recipes (1992), section 6.1 (gammln).
//
// Departures: none.  The arrangement of the operations below (shifting to
// x - 1, the sum started at exactly 1, the constant sqrt(2 pi) folded into the
// final logarithm) is kept as it stands, because every function of the
// library that needs ln Gamma uses these values and their tests are pinned to
// them.
//
// Accuracy: absolute error of the order of 1e-11 for x between 0.5 and 100
// (about -4.6e-12 at 1, -1.2e-11 at 2, at most 1.05e-10 near 40, and below
// 1e-11 again beyond 1000); this is the error of the series itself, far above
// the rounding of the extended format.  x must be positive: 0 is a division
// by zero.
#include <cmath>

#include "distrib/distrib.h"
#include "distrib/elementary.h"
#include "distrib/fp_faults.h"

namespace {

// The series itself, without the flags.
Extended Lanczos_series(Extended xx) {
  static constexpr Extended Coefficients[6] = {
      76.18009172947146L,     -86.50532032941677L,    24.01409824083091L,
      -1.231739572450155L,    0.1208650973866179e-2L, -0.5395239384953e-5L,
  };
  static constexpr Extended Sqrt_two_pi = 2.5066282746310005L;
  Extended x = xx - 1;
  Extended t = x + 5.5L;
  const Extended log_t = Ln(t);
  t = (x + 0.5L) * log_t - t;
  Extended s = 1;
  for (const Extended c : Coefficients) {
    x = x + 1;
    s = s + c / x;
  }
  return t + Ln(Sqrt_two_pi * s);
}

}  // namespace

Extended Ln_gamma(Extended xx) {
  // One check at the end: a fault (the logarithm of a negative t, a division
  // by an x of 0 for a tiny or non-positive xx) leaves its flag set and an
  // infinity or NaN that carries through to the result.
  Fp_clear();
  return Fp_checked(Lanczos_series(xx));
}

void Ln_gammas(const Extended* xx, Extended* result, int count) {
  // With one check for them all the series overlap one another.  A fault
  // sends every value through Ln_gamma in turn, which raises what the
  // calls one by one would raise, at the first that faults.
  Fp_clear();
  try {
    for (int i = 0; i < count; ++i) result[i] = Lanczos_series(xx[i]);
    for (int i = 0; i < count; ++i) Fp_complete(result[i]);
    Fp_check();
    return;
  } catch (const EMathError&) {
  }
  for (int i = 0; i < count; ++i) result[i] = Ln_gamma(xx[i]);
}
