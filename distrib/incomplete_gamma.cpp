// SPDX-License-Identifier: GPL-3.0-or-later
// The regularized incomplete gamma function P(a, x) and its two evaluations.
//
// Gamma_series: the power series
//   P(a, x) = e^-x x^a / Gamma(a) * sum_n x^n / (a (a+1) ... (a+n)),
// good for x < a + 1.  Gamma_fraction: the continued fraction of
//   Q(a, x) = e^-x x^a / Gamma(a) * 1/(x + (1-a)/(1 + 1/(x + (2-a)/(1 + ...)))),
// evaluated by the two-term (Wallis) recurrence with renormalisation, good
// for x >= a + 1.  Reference: Press, Flannery, Teukolsky and Vetterling,
// Numerical Recipes (1986), section 6.2 (gser, gcf); Abramowitz and Stegun
// (1964) 6.5.29 and 6.5.31.
//
// Departures: each evaluation raises ENoConvergence (identifiers 1371 and
// 1372) once it reaches a cap on its rounds, set far above what any argument
// within Incomplete_gamma's range needs.  The series takes O(sqrt(a)) terms
// at its worst, x just below a + 1: the most measured is 254,265 (a near
// 2^31, x = a + 1/2), its cap 1,000,000.  The fraction takes O(sqrt(a))
// rounds at its worst, x = a + 1: the most measured is 9,680 (a near 2^31),
// its cap 100,000.  The normal
// distribution's a = 1/2, the only shape the program asks for, needs at most
// 16 terms and 34 rounds.  (A cap of 100 terms without an error would leave
// P(1000, 1000) at 0.50334 for 0.50421.)  A NaN argument raises EInvalidOp
// before either, as neither would meet its stopping rule.
//
// Accuracy: relative convergence tolerance 5e-12 on both evaluations; the
// result is further limited by Ln_gamma's absolute error (1e-11 to 1e-10
// for a up to 100), which enters as a relative error of the prefactor.
#include <cmath>

#include "distrib/distrib.h"
#include "distrib/elementary.h"
#include "distrib/fp_faults.h"

namespace {

// The common prefactor e^-x x^a / Gamma(a), combined as
// exp((a ln x - x) - ln Gamma(a)).
// ln Gamma(a), remembered for the last a: the normal distribution and the
// non-central t's normal tail ask for a = 1/2 at every call.  A value that
// raised is not remembered.
Extended Log_gamma_of_shape(Extended a) {
  thread_local Extended last_a = 0;  // 0: none (a is above 0)
  thread_local Extended last_value = 0;
  if (a != last_a) {
    last_a = 0;
    last_value = Ln_gamma(a);
    last_a = a;
  }
  return last_value;
}

Extended Gamma_prefactor(Extended x, Extended a) {
  const Extended log_x = Fp_checked(Ln(x));
  const Extended power_part = Fp_checked(a * log_x - x);
  const Extended log_gamma_a = Log_gamma_of_shape(a);
  return Fp_checked(Exp(Fp_checked(power_part - log_gamma_a)));
}

}  // namespace

Extended Gamma_series(Extended x, Extended a) {
  // About four times the most terms that an argument within the range
  // needs, 254,265 (see the header).
  constexpr int Max_rounds = 1000000;
  Fp_clear();
  if (Is_nan(x) || Is_nan(a)) throw EInvalidOp();
  // Only x = 0 itself gives 0.  Cutting off every x within the library
  // tolerance of 0 would make P(1/2, z^2/2), and so the normal distribution
  // function, exactly 1/2 for |z| below about 3e-6: an error of 0.4|z|.
  if (x == 0) return 0;
  Extended ap = a;
  Extended del = Fp_checked(1 / a);
  Extended sum = del;
  for (int round = 1;; ++round) {
    ap = ap + 1;
    del = del * x / ap;
    sum = sum + del;
    Fp_check_values(del, sum);
    if (Library_tolerance * Abs(sum) > Abs(del)) break;
    if (round == Max_rounds) throw ENoConvergence(Msg_gamma_series_no_convergence, Max_rounds);
  }
  return Fp_checked(sum * Gamma_prefactor(x, a));
}

Extended Gamma_fraction(Extended x, Extended a) {
  // Ten times the most rounds that an argument within the range needs,
  // 9,680 (see the header).
  constexpr int Max_rounds = 100000;
  Fp_clear();
  if (Is_nan(x) || Is_nan(a)) throw EInvalidOp();
  Extended g = 0;
  Extended gold = 1;
  Extended a0 = 1;
  Extended a1 = x;
  Extended b0 = 0;
  Extended b1 = 1;
  Extended fac = 1;
  Extended n = 1;
  Extended change;
  for (int round = 1;; ++round) {
    const Extended ana = n - a;
    a0 = (a1 + a0 * ana) * fac;
    b0 = (b1 + b0 * ana) * fac;
    const Extended anf = n * fac;
    a1 = x * a0 + anf * a1;
    b1 = x * b0 + anf * b1;
    if (a1 != 0) {
      gold = g;
      fac = 1 / a1;
      g = b1 * fac;
    }
    n = n + 1;
    change = (g - gold) / g;
    // A fault leaves NaN or infinity behind, which never meets the stopping
    // rule, so reading the flags once in a few rounds (and at the end)
    // still catches it, before the cap (a multiple of 8) is reached.
    if ((round & 7) == 0) Fp_check_values(a0, b0, a1, b1, fac, g, change);
    if (Abs(change) < Library_tolerance) break;
    if (round == Max_rounds) throw ENoConvergence(Msg_gamma_fraction_no_convergence, Max_rounds);
  }
  Fp_check_values(a0, b0, a1, b1, fac, g, change);
  return Fp_checked(Gamma_prefactor(x, a) * g);
}

Extended Incomplete_gamma(Extended x, Extended a) {
  Fp_clear();
  Check_bound(Msg_param1_at_or_above_lower, x, 0);
  Raise_if(x > Unbounded, Msg_argument_too_large);
  Check_bound(Msg_param1_above_lower, a, 0);
  Raise_if(a > Unbounded, Msg_argument_too_large);
  if (x < a + 1) return Gamma_series(x, a);
  return Fp_checked(1 - Gamma_fraction(x, a));
}
