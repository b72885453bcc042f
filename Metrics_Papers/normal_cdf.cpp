// SPDX-License-Identifier: GPL-3.0-or-later
/*  Standard normal distribution function by Simpson's rule.
 *
 *  Phi(x) = 1/2 + integral from 0 to x of the normal density, the integral
 *  found by Simpson's rule built from successive halvings of the extended
 *  trapezoid rule, S_n = (4 T_n - T_(n-1)) / 3 (Press, Teukolsky, Vetterling
 *  and Flannery, "trapzd" and "qsimp"), stopping when two successive Simpson
 *  estimates agree to a relative 1e-6, at most twenty stages.
 *
 *  Departures: the program's results are reproduced digit for digit, so the
 *  density factor is the eight-digit 0.39894228, each formula is evaluated in
 *  extended precision and every intermediate (density value, step, abscissa,
 *  partial sum, trapezoid and Simpson estimates) is kept as a double.  At
 *  x = 0 every estimate is zero and the relative test could never succeed, so
 *  Phi(0) = 1/2 is returned without integrating.
 *
 *  Beyond |x| of about 79500 the rule cannot converge: the density's whole
 *  mass lies within a few points of the grid even at the twentieth stage,
 *  and from about 2e5 on the last estimate is wrong, far out by thousands.
 *  Where the twenty stages run out and |x| is at least 40, the function
 *  returns its limit, 1/2 plus or minus the integral of the eight-digit
 *  density over the half line (0.39894228 sqrt(pi/2)), which the integral
 *  to x equals there to far below a double's resolution, and shows no
 *  warning.  Everywhere the rule converges it is used unchanged.
 *
 *  Accuracy: about six to nine significant digits.  Because of the short
 *  density factor the far tails saturate: Phi(x) tends to 0.9999999995 for
 *  large x and to 5e-10 for large negative x.  Ordinary arguments take three
 *  to nine stages; twenty stages cost 524,289 density evaluations.
 */
#include <cmath>
#include <cstdint>
#include <cstring>

#include "Metrics_Papers/distribution_functions.h"
#include "distrib/elementary.h"
#include "distrib/quad_constants.h"
#include "platform/ui.h"

thread_local std::int32_t TrapezoidPointCount = 0;

namespace {
// The estimate of the last trapezoid stage, which the next stage refines.
thread_local double Previous_trapezoid_estimate = 0;
}  // namespace

namespace {

constexpr long double Density_factor = 0.39894228L;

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
  long double power_of_two[256];  // 2^(i/256)
  long double ln2_high;           // ln 2 / 256 to 45 bits: n * ln2_high is exact for |n| < 2^18
  long double ln2_low;            // ln 2 / 256 - ln2_high
};

constexpr Exp_table Make_exp_table() {
  Exp_table table{};
  const Quad ln_2 = Quad_ln_2();
  for (int i = 0; i < 256; ++i) table.power_of_two[i] = static_cast<long double>(Quad_exp(ln_2 * i / 256));
  const __float128 step = ln_2 / 256;
  // Keep 45 significant bits of step (about 2^-8.5): a multiple of 2^-53.
  constexpr __float128 Grain = static_cast<__float128>(1) / (static_cast<__float128>(1ULL << 53));
  const auto grains = static_cast<unsigned long long>(step / Grain);
  table.ln2_high = static_cast<long double>(grains * Grain);
  table.ln2_low = static_cast<long double>(step - grains * Grain);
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
long double Fast_exp(long double a) {
  constexpr double Per_step = 369.329623329046914;  // 256 / ln 2
  // Adding 1.5 * 2^52 rounds a double below 2^51 in size to a whole number.
  constexpr double Rounder = 6755399441055744.0;
  const auto n = static_cast<std::int64_t>((static_cast<double>(a) * Per_step + Rounder) - Rounder);
  const auto nf = static_cast<long double>(n);
  const long double r = (a - nf * Exp_constants.ln2_high) - nf * Exp_constants.ln2_low;
  const long double poly =
      1 + r * (1 + r * (0.5L + r * (1.0L / 6 + r * (1.0L / 24 + r * (1.0L / 120)))));
  // n = 256 q + m with 0 <= m < 256; 2^q is exact.
  const std::int64_t q = n >> 8;
  const std::int64_t m = n & 255;
  return Exp_constants.power_of_two[m] * poly * static_cast<long double>(Power_of_two(q));
}

// Whether an extended value lies more than Rounding_margin units of its last
// place from a halfway point between two doubles.
bool Rounds_clearly_to_double(long double v) {
  constexpr std::uint64_t Halfway = 1u << 10;
  constexpr std::uint64_t Rounding_margin = 32;
  std::uint64_t mantissa;
  static_assert(sizeof(long double) >= sizeof(mantissa));
  std::memcpy(&mantissa, &v, sizeof(mantissa));  // the explicit 64-bit significand
  const std::uint64_t low = mantissa & 0x7ff;
  return low + Rounding_margin < Halfway || low > Halfway + Rounding_margin;
}

}  // namespace

double NormalDensity(double x) {
  // Beyond this the density rounds to 0 as a double (exp(-800) is 4e-348);
  // saying so at once spares the exponential's slow underflow handling,
  // which the many far points of a wide integral would otherwise meet.
  constexpr long double Zero_density_square = 1600;
  // Below this exponent the density is near the doubles' subnormal range,
  // whose rounding the test above does not describe.
  constexpr long double Fast_exponent_floor = -700;
  const long double square = static_cast<long double>(x) * x;
  if (square > Zero_density_square) return 0;
  const long double exponent = -0.5L * square;
  if (exponent >= Fast_exponent_floor) {
    const long double product = Fast_exp(exponent) * Density_factor;
    if (Rounds_clearly_to_double(product)) return static_cast<double>(product);
  }
  return static_cast<double>(Exp(exponent) * Density_factor);
}

double TrapezoidStage(std::int32_t n, double a, double b) {
  double estimate;
  if (n == 1) {
    estimate = static_cast<double>((static_cast<long double>(NormalDensity(b)) + NormalDensity(a)) *
                                   ((static_cast<long double>(b) - a) * 0.5L));
    TrapezoidPointCount = 1;
  } else {
    const double tnm = static_cast<double>(TrapezoidPointCount);
    const double del = static_cast<double>((static_cast<long double>(b) - a) / tnm);
    double x = static_cast<double>(0.5L * del + a);
    double sum = 0;
    for (std::int32_t k = 0; k < TrapezoidPointCount; ++k) {
      sum = static_cast<double>(static_cast<long double>(NormalDensity(x)) + sum);
      x = static_cast<double>(static_cast<long double>(x) + del);
    }
    estimate = static_cast<double>(
        ((static_cast<long double>(b) - a) * (static_cast<long double>(sum) / tnm) + Previous_trapezoid_estimate) *
        0.5L);
    TrapezoidPointCount = 2 * TrapezoidPointCount;
  }
  Previous_trapezoid_estimate = estimate;
  return estimate;
}

namespace {

// Simpson's rule from successive trapezoid stages; `converged` is false when
// the twenty stages ran out.
double Simpson_rule(double a, double b, bool& converged) {
  constexpr std::int32_t Max_stages = 20;
  constexpr long double Relative_tolerance = 1e-6L;

  double os = -1.0e30;  // previous Simpson estimate
  double st = -1.0e30;  // current trapezoid estimate
  double s = 1.0;       // current Simpson estimate
  std::int32_t j = 1;
  // The stage count is tested first: after twenty stages the loop ends
  // without looking at the tolerance.  A NaN makes the comparison false and
  // ends the loop.
  while (j <= Max_stages &&
         std::fabs(static_cast<long double>(s) - os) >= Relative_tolerance * std::fabs(static_cast<long double>(os))) {
    os = s;
    const double ost = st;
    st = TrapezoidStage(j, a, b);
    s = static_cast<double>((4.0L * st - ost) / 3.0L);
    ++j;
  }
  converged = j <= Max_stages;
  return s;
}

}  // namespace

double SimpsonIntegral(double a, double b) {
  bool converged;
  const double s = Simpson_rule(a, b, converged);
  if (!converged) platform::Current_ui().Warning("Too many steps");
  return s;
}

double NormalCdf(double x) {
  // From here out the integral to x is the integral over the half line: the
  // eight-digit density beyond 40 integrates to below 1e-300.
  constexpr double Saturation_argument = 40;
  // 1/2 plus and minus 0.39894228 sqrt(pi/2), to 22 digits.
  constexpr double Upper_limit = 0.9999999994968787495574;
  constexpr double Lower_limit = 5.031212504425545446663e-10;

  // The integral from 0 to 0 is exactly 0; integrating it would only exhaust
  // the twenty stages and warn.
  if (x == 0) return 0.5;
  bool converged;
  const double s = Simpson_rule(0, x, converged);
  if (!converged) {
    if (std::fabs(x) >= Saturation_argument)
      return x > 0 ? Upper_limit : Lower_limit;
    platform::Current_ui().Warning("Too many steps");
  }
  return static_cast<double>(s + 0.5L);
}
