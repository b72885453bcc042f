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

#include "Metrics_Papers/distribution_functions.h"
#include "platform/ui.h"

thread_local std::int32_t TrapezoidPointCount = 0;

namespace {
// The estimate of the last trapezoid stage, which the next stage refines.
thread_local double Previous_trapezoid_estimate = 0;
}  // namespace

double NormalDensity(double x) {
  constexpr long double Density_factor = 0.39894228L;
  // Beyond this the density rounds to 0 as a double (exp(-800) is 4e-348);
  // saying so at once spares the exponential's slow underflow handling,
  // which the many far points of a wide integral would otherwise meet.
  constexpr long double Zero_density_square = 1600;
  const long double square = static_cast<long double>(x) * x;
  if (square > Zero_density_square) return 0;
  return static_cast<double>(std::exp(-0.5L * square) * Density_factor);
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
