// SPDX-License-Identifier: GPL-3.0-or-later
// The regularized incomplete beta function I_x(a, b).
//
// I_x(a, b) = x^a (1-x)^b / (a B(a, b)) * CF(x, a, b), with the continued
// fraction CF evaluated by the even/odd step recurrence of Beta_fraction; for
// x at or above (a + 1)/(a + b + 2) the symmetry I_x(a, b) = 1 - I_(1-x)(b, a)
// keeps the fraction in its fast region.  Reference: Press, Flannery,
// Teukolsky and Vetterling, Numerical Recipes (1986), section 6.3 (betai,
// betacf); Abramowitz and Stegun (1964) 26.5.8.
//
// Departures: the fraction raises ENoConvergence (identifier 1373) once it
// reaches 100,000 rounds.  It converges in O(sqrt(max(a, b))) rounds: the
// most measured is 5,864, for a and b near 2^31 (the largest the non-central
// t passes) with x at the switch point; everyday cases need at most 35 and
// the extreme sweep's at most 74.  Incomplete_beta turns a floating-point
// fault or an argument error raised while it computes (say from a zero a or
// b) into the result 1, and a and b are not checked; ENoConvergence passes
// through, so that a value never computed is not returned as 1.  A NaN
// argument of Beta_fraction raises EInvalidOp, as it would otherwise never
// meet its stopping rule.
//
// Incomplete_beta_pair evaluates two of them at the same x and b (the
// non-central t needs I_y(k + 1/2, h) and I_y(k + 1, h)) with their
// fractions' rounds interleaved, so that the two chains of divisions
// overlap; the operations of each are those of a single call, and where
// either faults both are computed again one by one.  Where either reaches
// the cap, ENoConvergence passes through, as from the calls one by one.
//
// Accuracy: relative convergence tolerance 5e-12; the prefactor carries the
// absolute error of three Ln_gamma values (1e-11 to 1e-10 each) as a
// relative error.
#include <cmath>

#include "distrib/distrib.h"
#include "distrib/elementary.h"
#include "distrib/fp_faults.h"

namespace {

// Seventeen times the most rounds measured over the arguments the library
// passes, 5,864 (see the header); reaching it raises ENoConvergence.  A
// multiple of 8, so that the fault check of that round comes first.
constexpr long Max_fraction_rounds = 100000;

[[noreturn]] void Raise_not_converged() {
  throw ENoConvergence(Msg_beta_fraction_no_convergence, Max_fraction_rounds);
}

// The continued fraction of Beta_fraction, a round at a time, so that two
// can also be evaluated side by side.
struct Fraction_lane {
  Extended x, a, b;
  Extended qab = a + b;
  Extended qap = a + 1;
  Extended qam = a - 1;
  Extended am = 1;
  Extended bm = 1;
  Extended az = 1;
  Extended bz = 1 - qab * x / qap;
  bool done = false;

  void Round(long m) {
    const Extended em = m;
    const Extended tem = em + em;
    Extended d = em * (b - em) * x / ((qam + tem) * (a + tem));
    const Extended ap = az + d * am;
    const Extended bp = bz + d * bm;
    d = -(a + em) * (qab + em) * x / ((a + tem) * (qap + tem));
    const Extended app = ap + d * az;
    const Extended bpp = bp + d * bz;
    const Extended aold = az;
    am = ap / bpp;
    bm = bp / bpp;
    az = app / bpp;
    bz = 1;
    done = Abs(az - aold) < Library_tolerance * Abs(az);
  }
};

// The prefactor x^a (1-x)^b / B(a, b) of I_x(a, b), and whether the
// fraction is taken at 1 - x (I_x(a, b) = 1 - I_(1-x)(b, a)).
struct Beta_prefactor {
  Extended bt;
  bool swapped;
  Extended a, b;

  Fraction_lane Fraction(Extended x) const { return swapped ? Fraction_lane{1 - x, b, a} : Fraction_lane{x, a, b}; }
  Extended Value(Extended fraction) const { return swapped ? 1 - bt * fraction / b : bt * fraction / a; }
};

// log_gammas: ln Gamma(a + b), ln Gamma(a), ln Gamma(b).
Beta_prefactor Prefactor(Extended x, Extended a, Extended b, const Extended* log_gammas, Extended log_x,
                         Extended log_complement) {
  const Extended powers = b * log_complement + a * log_x;
  const Extended exponent = ((powers + log_gammas[0]) - log_gammas[1]) - log_gammas[2];
  return {Exp(exponent), !(x < (a + 1) / (a + b + 2)), a, b};
}

}  // namespace

Extended Beta_fraction(Extended x, Extended a, Extended b) {
  Fp_clear();
  if (Is_nan(x) || Is_nan(a) || Is_nan(b)) throw EInvalidOp();
  Fraction_lane fraction{x, a, b};
  Fp_check_values(fraction.bz);
  for (long m = 1; !fraction.done; ++m) {
    fraction.Round(m);
    // A fault leaves NaN or infinity behind, which never meets the stopping
    // rule, so reading the flags once in a few rounds still catches it,
    // before the cap (a multiple of 8) is reached.
    if ((m & 7) == 0) Fp_check_values(fraction.am, fraction.bm, fraction.az);
    if (!fraction.done && m == Max_fraction_rounds) Raise_not_converged();
  }
  return Fp_checked(fraction.az);
}

namespace {

// I_x(a, b) for x strictly between 0 and 1.  log_gammas supplies
// ln Gamma(a + b), ln Gamma(a) and ln Gamma(b) when the caller already holds
// them (computed from the same a + b, a and b); otherwise they are computed
// here, first, since Ln_gamma starts by clearing the flags.  Errors
// propagate to Incomplete_beta, which turns them into 1; the check after
// the exponential catches a fault from a bad a or b.
Extended Beta_inside(Extended x, Extended a, Extended b, const Extended* log_gammas) {
  Extended computed[3];
  if (log_gammas == nullptr) {
    const Extended sum = Fp_checked(a + b);
    computed[0] = Ln_gamma(sum);
    computed[1] = Ln_gamma(a);
    computed[2] = Ln_gamma(b);
    log_gammas = computed;
  }
  const Beta_prefactor prefactor = Prefactor(x, a, b, log_gammas, Ln(x), Ln(1 - x));
  Fp_check_values(prefactor.bt);
  const Fraction_lane fraction = prefactor.Fraction(x);
  return Fp_checked(prefactor.Value(Beta_fraction(fraction.x, fraction.a, fraction.b)));
}

Extended Beta_guarded(Extended x, Extended a, Extended b, const Extended* log_gammas) {
  Fp_clear();
  if (!(x > 0)) return 0;
  if (x >= 1) return 1;
  try {
    return Beta_inside(x, a, b, log_gammas);
  } catch (const ENoConvergence&) {
    throw;
  } catch (const EMathError&) {
    Fp_clear();
    return 1;
  } catch (const EArgumentError&) {
    Fp_clear();
    return 1;
  }
}

}  // namespace

Extended Incomplete_beta(Extended x, Extended a, Extended b) { return Beta_guarded(x, a, b, nullptr); }

void Incomplete_beta_pair(Extended x, Extended a1, Extended a2, Extended b, const Extended (&log_gammas1)[3],
                          const Extended (&log_gammas2)[3], Extended& result1, Extended& result2) {
  Fp_clear();
  if (x > 0 && x < 1 && !Is_nan(a1) && !Is_nan(a2) && !Is_nan(b)) try {
    const Extended log_x = Ln(x);
    const Extended log_complement = Ln(1 - x);
    const Beta_prefactor prefactor1 = Prefactor(x, a1, b, log_gammas1, log_x, log_complement);
    const Beta_prefactor prefactor2 = Prefactor(x, a2, b, log_gammas2, log_x, log_complement);
    Fraction_lane f1 = prefactor1.Fraction(x);
    Fraction_lane f2 = prefactor2.Fraction(x);
    Fp_check_values(prefactor1.bt, prefactor2.bt, f1.bz, f2.bz);
    for (long m = 1; !(f1.done && f2.done); ++m) {
      if (!f1.done) f1.Round(m);
      if (!f2.done) f2.Round(m);
      if ((m & 7) == 0) Fp_check_values(f1.az, f2.az, f1.am, f2.am, f1.bm, f2.bm);
      if (!(f1.done && f2.done) && m == Max_fraction_rounds) Raise_not_converged();
    }
    const Extended value1 = prefactor1.Value(f1.az);
    const Extended value2 = prefactor2.Value(f2.az);
    Fp_check_values(value1, value2);
    // No fault: these are the values of the two calls.
    result1 = value1;
    result2 = value2;
    return;
  } catch (const ENoConvergence&) {
    // What the calls one by one raise: the same fraction reaches the same cap.
    throw;
  } catch (const EMathError&) {
  }
  // A fault, or an argument outside the fraction's range: each call on its
  // own, with its own way of handling errors.
  Fp_clear();
  result1 = Incomplete_beta(x, a1, b, log_gammas1);
  result2 = Incomplete_beta(x, a2, b, log_gammas2);
}

Extended Incomplete_beta(Extended x, Extended a, Extended b, const Extended (&log_gammas)[3]) {
  return Beta_guarded(x, a, b, log_gammas);
}
