// SPDX-License-Identifier: GPL-3.0-or-later
/*  Standard normal distribution function by Simpson's rule, with an accurate
 *  tail where the rule's value is within 1e-6 of 0 or of 1.
 *
 *  Phi(x) = 1/2 + integral from 0 to x of the normal density, the integral
 *  found by Simpson's rule built from successive halvings of the extended
 *  trapezoid rule, S_n = (4 T_n - T_(n-1)) / 3 (Press, Teukolsky, Vetterling
 *  and Flannery, "trapzd" and "qsimp"), stopping when two successive Simpson
 *  estimates agree to a relative 1e-6, at most twenty stages (reaching the
 *  twentieth raises ENoConvergence).
 *
 *  The tail, Q(|x|) = 1 - Phi(|x|), comes from Laplace's continued fraction
 *  for Mills' ratio (Abramowitz and Stegun 26.2.14):
 *      Q(x) = phi(x) / (x + 1/(x + 2/(x + 3/(x + ...)))),   x > 0,
 *  evaluated forward by the modified Lentz algorithm (Thompson and Barnett,
 *  J. Comput. Phys. 64, 1986).  Its partial numerators and denominators are
 *  all positive, so successive approximants lie on either side of the value:
 *  the step that ends the evaluation, a relative change below 1e-18, bounds
 *  the truncation error.  It takes at most 33 terms (near |x| = 4.75, fewer
 *  further out); a fraction that has not converged in 100 raises
 *  ENoConvergence.
 *  phi(x) = exp(-x^2/2) / sqrt(2 pi) with x^2 held exactly as an extended
 *  pair.  Phi(x) is then Q(-x) for x < 0 and 1 - Q(x) for x > 0.
 *
 *  Departures: the program's results are reproduced digit for digit, so the
 *  rule's density factor is the eight-digit 0.39894228, each formula is
 *  evaluated in extended precision and every intermediate (density value,
 *  step, abscissa, partial sum, trapezoid and Simpson estimates) is kept as
 *  a double.  At x = 0 every estimate is zero and the relative test could
 *  never succeed, so Phi(0) = 1/2 is returned without integrating.
 *
 *  The short density factor leaves some 5e-10 of mass in each tail, and the
 *  relative 1e-6 on the integral from 0 to x lets the rule's value stray by
 *  up to about 2e-7 (near |x| = 1.7; 4e-8 near 4.5, where the tail is 3e-6);
 *  further out its values saturate at 0.9999999995 and 5.0e-10, in narrow
 *  windows (|x| near 6.5986 times a power of two, each some 1e-5 |x| / 6.6
 *  wide) two coarse Simpson estimates agree by chance and it stops at 0.0537
 *  or 0.9463, and from |x| of about 79500 it cannot converge at all.  Only
 *  where its value is so close to 0 or 1 that these errors swamp it, within
 *  1e-6 of either, is it replaced by the tail: when the rule gives such a
 *  value (from |x| of about 4.7566, where it runs 1.8e-8 high), and without
 *  integrating from |x| = 4.76 on, where its value would be within 1e-6 of 0
 *  or 1 (9.85e-7 at 4.76, less further out) but for the windows.  Everywhere
 *  else the rule's value is returned unchanged.  From |x| = 40 on the result
 *  is 0 or 1 exactly: Phi(-40) is 4e-350, below half the least double.
 *
 *  Accuracy: where the rule is kept, about six to nine significant digits,
 *  falling to two just inside the switch.  In the tail the double's own
 *  rounding dominates.  Measured against mpmath at 40 digits over seeded
 *  arguments (tests/reference/normal_tail_reference.py gives the core test
 *  a thousand of the same kind): Phi(x) for x < 0 within a relative
 *  1.11e-16 over 70,039 arguments down to x = -37.5, and below that, among
 *  the subnormal doubles, within half their spacing (2.5e-324) over 19,829
 *  arguments to x = -40; for x > 0, within 0.5001 units in the last place
 *  of 1 - Q(x) over 20,146 arguments.
 *  Ordinary arguments take three to nine stages of the rule; the tail costs
 *  one exponential and at most 33 steps of the fraction.
 */
#include <cmath>
#include <cstdint>
#include <cstring>

#include "Metrics_Papers/distribution_functions.h"
#include "distrib/distrib.h"
#include "distrib/elementary.h"
#include "distrib/extended_pair.h"
#include "distrib/fp_faults.h"
#include "distrib/quad_constants.h"

thread_local int NormalTailTermCap = 100;

namespace {

// Simpson's rule stops at this stage whatever its estimates; its tolerance
// is met in three to nine stages for every argument it is given (|x| below
// 4.76), and only an integral that rounds to nothing at every stage, over a
// subnormal interval, reaches the cap.
constexpr std::int32_t Max_simpson_stages = 20;

constexpr Extended Density_factor = 0.39894228L;

// The density's exponential, fast where that gives the same double.
//
// The density is the extended product exp(a) * 0.39894228 rounded to a
// double, so only that rounding has to come out the same; the full Exp
// (distrib/elementary.h) costs more than this shorter form at each of the
// integral's points.  Fast_exp below is within 3 units in the last place of
// the extended format (2^-63 relative; Exp within 0.51), so its product lies
// within 8 units of Exp's.  Where the product's eleven bits below a double's
// precision lie more than Rounding_margin units from the halfway pattern,
// both products round to the same double; elsewhere (some 3% of arguments)
// Exp decides.  The density test compares the two forms over millions of
// arguments.

// 2^(i/256), i = 0 to 255, in quadruple precision at compile time
// (distrib/quad_constants.h), rounded once to the extended format.
struct Exp_table {
  Extended power_of_two[256];  // 2^(i/256)
  Extended ln2_high;           // ln 2 / 256 to 45 bits: n * ln2_high is exact for |n| < 2^18
  Extended ln2_low;            // ln 2 / 256 - ln2_high
};

constexpr Exp_table Make_exp_table() {
  Exp_table table{};
  const Quad ln_2 = Quad_ln_2();
  for (int i = 0; i < 256; ++i) table.power_of_two[i] = Extended_of(Quad_exp(ln_2 * i / 256));
  const Quad step = ln_2 / 256;
  // Keep 45 significant bits of step (about 2^-8.5): a multiple of 2^-53.
  constexpr Quad Grain = static_cast<Quad>(1) / (static_cast<Quad>(1ULL << 53));
  const auto grains = static_cast<unsigned long long>(step / Grain);
  table.ln2_high = Extended_of(grains * Grain);
  table.ln2_low = Extended_of(step - grains * Grain);
  return table;
}

constexpr Exp_table Exp_constants = Make_exp_table();

// 2^q for -1022 <= q <= 1023, from its bits.
double Power_of_two(std::int64_t q) {
  const auto bits = static_cast<std::uint64_t>(q + 1023) << 52;
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// exp(a) for -700 <= a <= 0: a = n ln2/256 + r with |r| <= ln2/512 (plus
// 1e-13 from choosing n in double precision), exp(r) by its Taylor
// polynomial to r^5 (truncation below 2^-66), times 2^(n/256) from the
// table.  a - n ln2_high is exact (Sterbenz), the rest rounds within 2^-64.
Extended Fast_exp(Extended a) {
  constexpr double Per_step = 369.329623329046914;  // 256 / ln 2
  // Adding 1.5 * 2^52 rounds a double below 2^51 in size to a whole number.
  constexpr double Rounder = 6755399441055744.0;
  const auto n = static_cast<std::int64_t>((static_cast<double>(a) * Per_step + Rounder) - Rounder);
  const auto nf = static_cast<Extended>(n);
  const Extended r = (a - nf * Exp_constants.ln2_high) - nf * Exp_constants.ln2_low;
  const Extended poly =
      1 + r * (1 + r * (0.5L + r * (1.0L / 6 + r * (1.0L / 24 + r * (1.0L / 120)))));
  // n = 256 q + m with 0 <= m < 256; 2^q is exact.
  const std::int64_t q = n >> 8;
  const std::int64_t m = n & 255;
  return Exp_constants.power_of_two[m] * poly * static_cast<Extended>(Power_of_two(q));
}

// Whether an extended value lies more than Rounding_margin units of its last
// place from a halfway point between two doubles.
bool Rounds_clearly_to_double(Extended v) {
  constexpr std::uint64_t Halfway = 1u << 10;
  constexpr std::uint64_t Rounding_margin = 32;
  const std::uint64_t low = Bits_of(v).significand & 0x7ff;
  return low + Rounding_margin < Halfway || low > Halfway + Rounding_margin;
}

}  // namespace

double NormalDensity(double x) {
  // Beyond this the density rounds to 0 as a double (exp(-800) is 4e-348);
  // saying so at once spares the exponential's slow underflow handling,
  // which the many far points of a wide integral would otherwise meet.
  constexpr Extended Zero_density_square = 1600;
  // Below this exponent the density is near the doubles' subnormal range,
  // whose rounding the test above does not describe.
  constexpr Extended Fast_exponent_floor = -700;
  const Extended square = static_cast<Extended>(x) * x;
  if (square > Zero_density_square) return 0;
  const Extended exponent = -0.5L * square;
  if (exponent >= Fast_exponent_floor) {
    const Extended product = Fast_exp(exponent) * Density_factor;
    if (Rounds_clearly_to_double(product)) return static_cast<double>(product);
  }
  return static_cast<double>(Exp(exponent) * Density_factor);
}

double TrapezoidStage(TrapezoidStages& stages, std::int32_t n, double a, double b) {
  std::int32_t& points = stages.TrapezoidPointCount;
  double estimate;
  if (n == 1) {
    estimate = static_cast<double>((static_cast<Extended>(NormalDensity(b)) + NormalDensity(a)) *
                                   ((static_cast<Extended>(b) - a) * 0.5L));
    points = 1;
  } else {
    const double tnm = static_cast<double>(points);
    const double del = static_cast<double>((static_cast<Extended>(b) - a) / tnm);
    double x = static_cast<double>(0.5L * static_cast<Extended>(del) + a);
    double sum = 0;
    for (std::int32_t k = 0; k < points; ++k) {
      sum = static_cast<double>(static_cast<Extended>(NormalDensity(x)) + sum);
      x = static_cast<double>(static_cast<Extended>(x) + del);
    }
    estimate = static_cast<double>(
        ((static_cast<Extended>(b) - a) * (static_cast<Extended>(sum) / tnm) + stages.previous_estimate) *
        0.5L);
    points = 2 * points;
  }
  stages.previous_estimate = estimate;
  return estimate;
}

namespace {

// Simpson's rule from successive trapezoid stages; `converged` is false when
// the twenty stages ran out.
double Simpson_rule(double a, double b, TrapezoidStages& stages, bool& converged) {
  constexpr Extended Relative_tolerance = 1e-6L;

  double os = -1.0e30;  // previous Simpson estimate
  double st = -1.0e30;  // current trapezoid estimate
  double s = 1.0;       // current Simpson estimate
  std::int32_t j = 1;
  // The stage count is tested first: after twenty stages the loop ends
  // without looking at the tolerance.  A NaN makes the comparison false and
  // ends the loop.
  while (j <= Max_simpson_stages &&
         Abs(static_cast<Extended>(s) - os) >= Relative_tolerance * Abs(static_cast<Extended>(os))) {
    os = s;
    const double ost = st;
    st = TrapezoidStage(stages, j, a, b);
    s = static_cast<double>((4.0L * static_cast<Extended>(st) - ost) / 3.0L);
    ++j;
  }
  converged = j <= Max_simpson_stages;
  return s;
}

}  // namespace

double SimpsonIntegral(double a, double b, TrapezoidStages& stages) {
  bool converged;
  const double s = Simpson_rule(a, b, stages, converged);
  if (!converged) throw ENoConvergence(Msg_normal_rule_no_convergence, Max_simpson_stages);
  return s;
}

double SimpsonIntegral(double a, double b) {
  TrapezoidStages stages;
  return SimpsonIntegral(a, b, stages);
}

namespace {

// The tail is used where the rule's value lies within this of 0 or of 1.
constexpr double Tail_bound = 1e-6;
// From here out the rule's value is within Tail_bound of 0 or 1 (but for
// the windows where it stops early and far off), so the tail is used
// without integrating first.
constexpr double Tail_argument = 4.76;
// From here out Phi(-x) rounds to 0 and Phi(x) to 1 as doubles.
constexpr double Zero_tail_argument = 40;

// Laplace's continued fraction stops when a step changes its value by less
// than this (relative): nine units in the last place of the extended format,
// which the evaluation's own rounding, a few units, lets it reach.
constexpr Extended Fraction_tolerance = 1e-18L;

// 1 / sqrt(2 pi), to 30 digits, rounded once to the extended format.
constexpr Extended Inverse_sqrt_two_pi = 0.398942280401432677939946059934L;

}  // namespace

// Q(x) = 1 - Phi(x) for 4.75 <= x < 40.  The fraction
//   F = x + 1/(x + 2/(x + 3/(x + ...)))
// gives Q(x) = phi(x) / F; the modified Lentz algorithm carries the ratios
// C_k = f_k / f_(k-1) and D_k = g_(k-1) / g_k of successive numerators and
// denominators, all positive here, so no step divides by zero.
Extended NormalUpperTail(double x) {
  const int max_terms = NormalTailTermCap;
  const Extended b = x;
  Extended f = b;
  Extended c = b;
  Extended d = 0;
  int k = 1;
  for (;; ++k) {
    if (k > max_terms) throw ENoConvergence(Msg_normal_tail_no_convergence, max_terms);
    d = 1 / (b + k * d);
    c = b + k / c;
    const Extended step = c * d;
    f *= step;
    if (Abs(step - 1) < Fraction_tolerance) break;
  }
  // -x^2/2 exactly, as a pair (halving is exact).
  const Extended_pair square = Two_product(b, b);
  const Extended density = Exp_of_pair(-0.5L * square.hi, -0.5L * square.lo) * Inverse_sqrt_two_pi;
  return density / f;
}

namespace {

// Phi(x) from the tail, for |x| >= 4.75.
double Tail_cdf(double x) {
  if (x <= -Zero_tail_argument) return 0;
  if (x >= Zero_tail_argument) return 1;
  return x < 0 ? static_cast<double>(NormalUpperTail(-x)) : static_cast<double>(1 - NormalUpperTail(x));
}

}  // namespace

double NormalCdf(double x) {
  TrapezoidStages stages;
  return NormalCdf(x, stages);
}

double NormalCdf(double x, TrapezoidStages& stages) {
  // The integral from 0 to 0 is exactly 0; integrating it would only exhaust
  // the twenty stages.
  if (x == 0) return 0.5;
  // The comparisons below raise the invalid-operation flag for a NaN; the
  // class build is told so, and the rule hands the NaN on.
  if (std::isnan(x)) Fp_note_double(x);
  if (std::fabs(x) >= Tail_argument) return Tail_cdf(x);
  bool converged;
  const double s = Simpson_rule(0, x, stages, converged);
  if (!converged) throw ENoConvergence(Msg_normal_rule_no_convergence, Max_simpson_stages);
  const double rule = static_cast<double>(static_cast<Extended>(s) + 0.5L);
  // 1 - rule is exact for a rule value above 1/2 (Sterbenz).
  if (rule < Tail_bound || 1 - rule < Tail_bound) return Tail_cdf(x);
  return rule;
}
