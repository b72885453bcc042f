// SPDX-License-Identifier: GPL-3.0-or-later
/*  Where the non-central t distribution function at a fixed point crosses a
 *  probability, as a function of the non-centrality: the delta* with
 *  F(x0; delta*) = p, which settles every question of the non-centrality
 *  search about the p-quantile at a trial delta.  F falls as delta grows, so
 *  the p-quantile at delta lies above x0 exactly when delta lies above
 *  delta*, up to the accuracy of F and of Quantile.
 *
 *  Finding delta*: F(x; n, delta) = P(W <= -delta) with W = Z - x S, Z
 *  standard normal and S = sqrt(chi^2_n / n) independent of it.  The start
 *  is W's p-quantile from its mean, variance and third cumulant (exact
 *  moments of S) by the Cornish-Fisher expansion to the skewness term,
 *      delta ~ x E[S] - sd(W) (z + (z^2 - 1) skew(W) / 6),  z = Phi^-1(p),
 *  with the inverse normal of Wichura (1988, AS 241).  The first evaluation
 *  also gives F's slope in delta (summed from the same series), and a
 *  Newton step on F(x0; delta) - p carried to the normal scale (see
 *  Linearised) follows; secant steps on the same scale after it, kept
 *  inside the bracket that the values found so far give and falling back
 *  to bisection of it.  Two evaluations of F usually suffice.
 *
 *  When an answer is certain.  The search's literal question at delta is
 *  whether x0 lies above q = Quantile(p), and
 *  - Quantile stops when two iterates differ by less than 5e-12, which
 *    leaves |F(q; delta) - p| below about 1e-11 (this includes F's own
 *    wobble in x, from the tolerances of the incomplete beta function and
 *    of the series' error bound);
 *  - at fixed x, F is a falling function of delta plus steps of up to about
 *    6e-11 where the series' starting index round(delta^2/2) changes (the
 *    error pattern of the log-gamma and incomplete beta values moves);
 *    measured over df 2 to 20000 and delta^2/2 from 2.5 to 1e5.  Far out
 *    they grow with delta^2/2 (6e-10 at 1e9), allowed for as 1e-18 each.
 *  So a value F(x0; d) more than T = 1e-11 + 1e-10 (with room) above p
 *  proves x0 > q at d and at every delta below d, and one more than T below
 *  p proves x0 < q at d and above it.  Around the crossing, with a local
 *  slope s of F in delta taken from a chord of at most a hundredth of the
 *  distribution's spread, or from the first evaluation's slope within that
 *  distance (over which s changes by a few per cent at most),
 *  an estimate c with |F(x0; c) - p| = r proves the answer for every delta
 *  further than (r + T) / (s / Slope_safety) from c.  Closer than that F is
 *  evaluated at the search's own delta and observed value, which settles
 *  the question when it lies more than 2e-11 from p; closer still the
 *  search asks Quantile itself.  The thresholds are doubled for safety.
 *  At delta = 0 the library hands over to the central t (whose distribution
 *  function is the normal one above 1000 df), so F jumps there: its value at
 *  0 answers the question at 0 and nothing else.
 *
 *  The values that find the crossing are the library's double-precision
 *  estimate (Distribution_estimate), which comes with a bound on its
 *  distance from the library's own value, some 1e-11; every test above
 *  widens by that bound, so an estimate decides only what the library's
 *  value would decide.  At the search's own delta the estimate is tried
 *  first and the library's value taken only where the estimate lies within
 *  its bound of the threshold.
 *
 *  Departure: where the crossing lies beyond 2048 in size, a Quantile costs
 *  about a second, so within the margin the crossing decides by itself.
 *  There the result can differ from asking Quantile at every step, in the
 *  last bisection steps only, where that answer turns on the quantile's own
 *  rounding: both lie within the search's 1e-6 of the crossing, give or
 *  take the quantile's accuracy in delta.
 *
 *  Errors: the values are found with the library's errors caught, and the
 *  size of delta at which one was raised is remembered, so that later
 *  trials stay inside it; the search itself raises, in its own order,
 *  through Validate, which evaluates F at any delta beyond both the sizes
 *  already evaluated and those the library always accepts.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "analysis/noncentrality_search.h"
#include "distrib/elementary.h"

namespace {

constexpr Extended Infinity = std::numeric_limits<Extended>::infinity();

// F's accuracy as the answers need it (see above), doubled.
constexpr Extended Quantile_residual = 1e-11L;
constexpr Extended Step_in_delta = 1e-10L;
// Far out the steps grow with lambda = delta^2/2, as the rounding of the
// log weights k ln(lambda) - lambda - ln k! does: 6e-10 at lambda 1e9.
constexpr Extended Step_per_lambda = 1e-18L;
// A value at the search's own delta and observed value needs no allowance
// for F's steps in delta.
constexpr Extended Point_threshold = 2 * Quantile_residual;
// The chord's slope may be this many times the slope near the crossing.
constexpr Extended Slope_safety = 1.25L;
// The slope comes from a chord whose ends differ by at least this much in F
// (far above F's wobble) and at most this fraction of the spread in delta.
constexpr Extended Chord_min_rise = 1e-8L;
constexpr Extended Chord_max_span = 1e-2L;
// The library accepts every non-centrality up to this size: it refuses
// beyond Largest_noncentrality, just below 65536 (where Phi(-|delta|) leaves
// the incomplete gamma function's range), and at its parameter bound
// 2147483647.  Below it Validate need not evaluate anything, which spares an
// evaluation at the search's outer bracket end in every everyday case.
constexpr Extended Accepted_radius = 1024;
// Beyond this size of the crossing a Quantile costs about a second (its
// series sums some 8 sqrt(delta^2 / 2) terms, in each of some thirty
// evaluations); there the crossing decides even within its margin.
constexpr Extended Affordable_radius = 2048;
// Crossings for probabilities this close are shared (Z-OP's 0.975 is
// computed from the confidence level and may differ in the last bit).
constexpr Extended Level_match = 1e-15L;
// Evaluations allowed to one crossing; a crossing not found by then leaves
// the questions that the values found cannot settle to F at the search's
// own point and to Quantile.
constexpr int Max_crossing_steps = 60;
// A bracket this narrow relative to delta cannot shrink further in F's
// steps: the crossing is found whatever |F - p| is left.
constexpr Extended Collapsed_bracket = 1e-13L;
// Secant steps before every second step becomes a bisection.
constexpr int Secant_steps = 8;

// Inverse of the standard normal distribution function to about 1e-16
// (Wichura 1988, AS 241, PPND16); a starting point only.
Extended Normal_quantile(Extended p) {
  const Extended q = p - 0.5L;
  if (Abs(q) <= 0.425L) {
    const Extended r = 0.180625L - q * q;
    const Extended num = (((((((2.5090809287301226727e+3L * r + 3.3430575583588128105e+4L) * r +
                               6.7265770927008700853e+4L) * r + 4.5921953931549871457e+4L) * r +
                             1.3731693765509461125e+4L) * r + 1.9715909503065514427e+3L) * r +
                           1.3314166789178437745e+2L) * r + 3.3871328727963666080e+0L) * q;
    const Extended den = (((((((5.2264952788528545610e+3L * r + 2.8729085735721942674e+4L) * r +
                               3.9307895800092710610e+4L) * r + 2.1213794301586595867e+4L) * r +
                             5.3941960214247511077e+3L) * r + 6.8718700749205790830e+2L) * r +
                           4.2313330701600911252e+1L) * r + 1);
    return num / den;
  }
  Extended r = Sqrt(-Ln(q < 0 ? p : 1 - p));
  Extended num;
  Extended den;
  if (r <= 5) {
    r -= 1.6L;
    num = (((((((7.7454501427834140764e-4L * r + 2.27238449892691845833e-2L) * r + 2.4178072517745061177e-1L) * r +
              1.27045825245236838258e+0L) * r + 3.64784832476320460504e+0L) * r + 5.7694972214606914055e+0L) * r +
           4.6303378461565452959e+0L) * r + 1.42343711074968357734e+0L);
    den = (((((((1.05075007164441684324e-9L * r + 5.475938084995344946e-4L) * r + 1.51986665636164571966e-2L) * r +
              1.4810397642748007459e-1L) * r + 6.8976733498510000455e-1L) * r + 1.6763848301838038494e+0L) * r +
           2.05319162663775882187e+0L) * r + 1);
  } else {
    r -= 5;
    num = (((((((2.01033439929228813265e-7L * r + 2.71155556874348757815e-5L) * r + 1.2426609473880784386e-3L) * r +
              2.6532189526576123093e-2L) * r + 2.9656057182850489123e-1L) * r + 1.7848265399172913358e+0L) * r +
           5.4637849111641143699e+0L) * r + 6.6579046435011037772e+0L);
    den = (((((((2.04426310338993978564e-15L * r + 1.4215117583164458887e-7L) * r + 1.8463183175100546818e-5L) * r +
              7.868691311456132591e-4L) * r + 1.4875361290850614852e-2L) * r + 1.3692988092273580531e-1L) * r +
           5.9983220655588793769e-1L) * r + 1);
  }
  const Extended x = num / den;
  return q < 0 ? -x : x;
}

// Mean, variance and third cumulant of S = sqrt(chi^2_n / n), whose mean is
// sqrt(2/n) Gamma((n + 1)/2) / Gamma(n/2).  The gamma ratio r(n) follows
// r(n + 2) = r(n) (n + 1)/n from r(1) = 1/sqrt(pi), r(2) = sqrt(pi)/2 for
// whole n up to 64, and the asymptotic series of sqrt(n/2) (1 - 1/(4n) +
// 1/(32 n^2) + 5/(128 n^3) - 21/(2048 n^4)) beyond (to a relative 1e-10);
// other n take the leading terms of the large-n forms, enough for a start.
struct Root_chi_moments {
  Extended mean;
  Extended variance;
  Extended third_cumulant;
};

Root_chi_moments Moments_of_root_chi(Extended n) {
  constexpr Extended Root_pi = 1.77245385090551602729816748334L;
  constexpr Extended Largest_recurrence = 64;
  Extended chi_mean;  // E[chi_n]
  if (n >= 1 && n <= Largest_recurrence && n == Floor(n)) {
    Extended ratio = static_cast<std::int64_t>(n) % 2 != 0 ? 1 / Root_pi : Root_pi / 2;
    for (Extended m = static_cast<std::int64_t>(n) % 2 != 0 ? 1 : 2; m < n; m += 2) ratio *= (m + 1) / m;
    chi_mean = std::sqrt(2.0L) * ratio;
  } else if (n > Largest_recurrence) {
    const Extended u = 1 / n;
    chi_mean = Sqrt(n) * (1 + u * (-1.0L / 4 + u * (1.0L / 32 + u * (5.0L / 128 - u * 21.0L / 2048))));
  } else {
    return {1 - 1 / (4 * n), 1 / (2 * n), 0};
  }
  const Extended chi_variance = n - chi_mean * chi_mean;
  const Extended chi_third = chi_mean * (1 - 2 * chi_variance);
  return {chi_mean / Sqrt(n), chi_variance / n, chi_third / (n * Sqrt(n))};
}

// How far F(x0; delta) must lie from p for its side to hold beyond delta.
Extended Decision_threshold(Extended delta) {
  return 2 * (Quantile_residual + Step_in_delta + Step_per_lambda * delta * delta / 2);
}

// Whether the library takes delta for 0 and hands over to the central t:
// its own test, |0 - delta| below its tolerance, without the fault-flag
// reads around the subtraction, which cannot fault for the finite deltas
// the search tries.
bool Near_zero(Extended delta) { return Abs(delta) < Library_tolerance; }

Extended Normal_density(Extended z) {
  constexpr Extended Inverse_root_two_pi = 0.398942280401432677940L;
  return Inverse_root_two_pi * Exp(-z * z / 2);
}

// F - p carried to the normal scale, Phi^-1(F) - Phi^-1(p) to third order
// in rho = (F - p) / phi(z): nearly linear in delta, since the
// approximation is linear there, so that secant steps on it gain more per
// step than on F itself (whose curvature limits each step to a hundredfold
// gain).  Zero exactly where F = p.  Far out (|rho| > 0.1) rho itself.
Extended Linearised(Extended g, Extended z, Extended density) {
  const Extended rho = g / density;
  if (Abs(rho) > 0.1L) return rho;
  return rho * (1 + rho * (z / 2 + rho * (2 * z * z + 1) / 6));
}

// The rate of Linearised in g.
Extended Linearised_rate(Extended g, Extended z, Extended density) {
  const Extended rho = g / density;
  if (Abs(rho) > 0.1L) return 1 / density;
  return (1 + rho * (z + rho * (2 * z * z + 1) / 2)) / density;
}

}  // namespace

NoncentralityCrossings::NoncentralityCrossings(Extended df, Extended x0)
    : df_(df), x0_(x0), distribution_(df, 1), failed_radius_(Infinity) {}

NoncentralityCrossings::Shortcut NoncentralityCrossings::ShortcutFor(Extended observed, Extended p) const {
  // As SideOf: the question about -x0 is one about x0 at -delta.
  const bool mirrored = observed != x0_;
  const Crossing* crossing = FoundCrossing(mirrored ? 1 - p : p);
  if (crossing == nullptr || !crossing->found) return {};
  const Extended low = crossing->centre - crossing->margin;
  const Extended high = crossing->centre + crossing->margin;
  const Extended radius = std::max(validated_radius_, Accepted_radius);
  if (mirrored) return {-high, -low, radius};
  return {low, high, radius};
}

bool NoncentralityCrossings::Serves(Extended df, Extended observed) const {
  return df == df_ && (observed == x0_ || observed == -x0_);
}

std::optional<Extended> NoncentralityCrossings::DistributionAt(Extended delta, Extended x, Extended* slope,
                                                                 Extended* error) {
  ++distribution_calls_;
  try {
    distribution_.Set_parameters(df_, delta, 0);
    if (error != nullptr) return distribution_.Distribution_estimate(x, *error, slope);
    if (slope != nullptr) return distribution_.Distribution_and_slope(x, *slope);
    return distribution_.Distribution_function(x);
  } catch (const EArgumentError&) {
  } catch (const EMathError&) {
  }
  return std::nullopt;
}

std::optional<Extended> NoncentralityCrossings::Evaluate(Extended delta, Extended& error, Extended* slope) {
  error = 0;
  const std::optional<Extended> f = DistributionAt(delta, x0_, slope, &error);
  if (f) {
    Remember(delta, *f, error);
  } else {
    failed_radius_ = std::min(failed_radius_, Abs(delta));
  }
  return f;
}

void NoncentralityCrossings::Remember(Extended delta, Extended f, Extended error) {
  validated_radius_ = std::max(validated_radius_, Abs(delta));
  // The central t answers within 5e-12 of 0; its value says nothing about
  // the series' values on either side.
  if (!Near_zero(delta)) values_.push_back(Value{delta, f, error});
}

void NoncentralityCrossings::Validate(Extended delta, Extended observed) {
  // Near 0 the central t answers, whose only parameter is df.
  if (Abs(delta) <= std::max(validated_radius_, Accepted_radius) || Near_zero(delta)) return;
  const Extended d = observed == x0_ ? delta : -delta;
  ++distribution_calls_;
  distribution_.Set_parameters(df_, d, 0);
  Remember(d, distribution_.Distribution_function(x0_), 0);
}

NoncentralityCrossings::Side NoncentralityCrossings::SideOf(Extended delta, Extended observed, Extended p) {
  // The central t answers at 0; its value there says nothing about delta's
  // neighbours, nor theirs about it.
  if (Near_zero(delta)) return SideByValue(delta, observed, p);
  // F(-x0; delta) = 1 - F(x0; -delta): the question about -x0 is one about x0.
  const bool mirrored = observed != x0_;
  const Extended d = mirrored ? -delta : delta;
  const Extended level = mirrored ? 1 - p : p;
  // A crossing already found settles nearly every question by itself; the
  // values are looked at only within its margin or before it is found.
  Side side = SideFromCrossing(FoundCrossing(level), d);
  if (side == Side::Unknown) side = SideFromValues(d, level);
  if (side == Side::Unknown) {
    const Crossing& crossing = CrossingAt(level);
    side = SideFromCrossing(&crossing, d);
    // Far out a Quantile costs seconds: the crossing decides by itself.
    if (side == Side::Unknown && crossing.found && Abs(crossing.centre) > Affordable_radius)
      side = d < crossing.centre ? Side::Below : Side::Above;
  }
  if (mirrored && side != Side::Unknown) side = side == Side::Below ? Side::Above : Side::Below;
  if (side == Side::Unknown) side = SideByValue(delta, observed, p);
  return side;
}

NoncentralityCrossings::Side NoncentralityCrossings::SideByValue(Extended delta, Extended observed, Extended p) {
  // F at the search's own point settles the question unless it lies within
  // the quantile's accuracy of p.  Above 1000 df the central t at 0 is the
  // normal distribution, which refuses points beyond about 65536 that
  // Quantile itself would never look at; Quantile answers then.
  // The estimate first; the library's own value only where it cannot tell.
  Extended error = 0;
  std::optional<Extended> f = DistributionAt(delta, observed, nullptr, &error);
  if (f && error > 0 && Abs(*f - p) <= Point_threshold + error) {
    error = 0;
    f = DistributionAt(delta, observed);
  }
  if (!f) return Side::Unknown;
  if (*f - p > Point_threshold + error) return Side::Below;
  if (p - *f > Point_threshold + error) return Side::Above;
  return Side::Unknown;
}

NoncentralityCrossings::Side NoncentralityCrossings::SideFromValues(Extended d, Extended level) const {
  for (const Value& value : values_) {
    const Extended threshold = Decision_threshold(std::max(Abs(value.delta), Abs(d))) + value.error;
    if (value.f - level > threshold && d <= value.delta) return Side::Below;
    if (level - value.f > threshold && d >= value.delta) return Side::Above;
  }
  return Side::Unknown;
}

const NoncentralityCrossings::Crossing* NoncentralityCrossings::FoundCrossing(Extended level) const {
  for (const Crossing& crossing : crossings_) {
    if (Abs(crossing.level - level) <= Level_match) return &crossing;
  }
  return nullptr;
}

const NoncentralityCrossings::Crossing& NoncentralityCrossings::CrossingAt(Extended level) {
  if (const Crossing* crossing = FoundCrossing(level)) return *crossing;
  crossings_.push_back(FindCrossing(level));
  return crossings_.back();
}

NoncentralityCrossings::Side NoncentralityCrossings::SideFromCrossing(const Crossing* crossing, Extended d) {
  if (crossing == nullptr || !crossing->found) return Side::Unknown;
  if (d < crossing->centre - crossing->margin) return Side::Below;
  if (d > crossing->centre + crossing->margin) return Side::Above;
  return Side::Unknown;
}

NoncentralityCrossings::Crossing NoncentralityCrossings::FindCrossing(Extended level) {
  Crossing crossing;
  crossing.level = level;

  // The start, the slope and the spread in delta, from W's moments.
  const Extended z = Normal_quantile(level);
  const Extended density = Normal_density(z);
  const Root_chi_moments s = Moments_of_root_chi(df_);
  const Extended spread = Sqrt(1 + x0_ * x0_ * s.variance);
  const Extended skew = -(x0_ * x0_ * x0_ * s.third_cumulant) / (spread * spread * spread);
  const Extended guide_slope = -density / spread;
  const Extended max_span = Chord_max_span * spread;

  // The bracket that the values so far give: F above level at `below`,
  // under it at `above`.
  Extended below = -Infinity;
  Extended above = Infinity;
  for (const Value& value : values_) {
    if (value.f - level > value.error) below = std::max(below, value.delta);
    if (level - value.f > value.error) above = std::min(above, value.delta);
  }

  Extended d = x0_ * s.mean - spread * (z + (z * z - 1) * skew / 6);
  std::optional<Value> previous;  // delta and the linearised F - level
  std::optional<Value> start_tangent;  // delta and dF/ddelta at the first value
  for (int step = 0; step < Max_crossing_steps; ++step) {
    // Keep the trial inside the bracket and short of where the library failed.
    if (Is_finite(below) && Is_finite(above) && !(below < d && d < above)) d = (below + above) / 2;
    const bool clamped = Abs(d) >= failed_radius_;
    if (clamped) {
      const Extended inside = validated_radius_ < failed_radius_ ? validated_radius_ : 0;
      d = Copy_sign((inside + failed_radius_) / 2, d);
    }
    if (Near_zero(d)) d = Copy_sign(1e-9L, d);

    // The first value comes with F's slope there, for a Newton step.
    Extended tangent = std::numeric_limits<Extended>::quiet_NaN();
    Extended error = 0;
    const std::optional<Extended> f = Evaluate(d, error, step == 0 ? &tangent : nullptr);
    if (!f) continue;
    if (tangent < 0 && Is_finite(tangent)) start_tangent = Value{d, tangent};
    const Extended g = *f - level;
    if (g > error) below = std::max(below, d);
    if (g < -error) above = std::min(above, d);
    // Still short of the crossing, the trial that was drawn back from where
    // the library failed: the crossing lies there or beyond, which the
    // search's own expansion settles (and raises for).
    const Extended threshold = Decision_threshold(d) + error;
    if (clamped && (d > 0 ? g > threshold : g < -threshold)) return crossing;

    // Converged, or F's steps leave no room for the bracket to shrink.
    const bool collapsed = above - below <= Collapsed_bracket * Abs(d);
    if (Abs(g) <= threshold || collapsed) {
      // The local slope, from the nearest value far enough away in F; one
      // more evaluation when there is none.
      std::optional<Extended> slope = ChordSlope(d, *f, max_span);
      if (!slope && start_tangent && Abs(start_tangent->delta - d) <= max_span) slope = start_tangent->f;
      if (!slope) {
        const Extended h = std::min(max_span / 2, 1e-6L / Abs(guide_slope));
        Extended chord_error;
        if (Evaluate(d - h, chord_error)) slope = ChordSlope(d, *f, max_span);
      }
      if (!slope) return crossing;
      crossing.found = true;
      crossing.centre = d;
      crossing.margin = (Abs(g) + threshold + Level_match) * Slope_safety / -*slope;
      if (collapsed) crossing.margin += above - below;
      return crossing;
    }

    const Extended w = Linearised(g, z, density);
    Extended slope = -1 / spread;
    if (step == 0 && start_tangent) {
      slope = start_tangent->f * Linearised_rate(g, z, density);
    } else if (previous && previous->f != w) {
      const Extended chord = (w - previous->f) / (d - previous->delta);
      if (chord < 0 && Is_finite(chord)) slope = chord;
    }
    Extended next = d - w / slope;
    // No more than doubling the distance from 0 in one step, so that a poor
    // start walks out geometrically rather than far past the crossing.
    const Extended reach = std::max<Extended>(1, Abs(d));
    if (Abs(next - d) > reach) next = d + Copy_sign(reach, next - d);
    if (step >= Secant_steps && step % 2 == 1 && Is_finite(below) && Is_finite(above))
      next = (below + above) / 2;
    previous = Value{d, w};
    d = next;
  }
  return crossing;
}

std::optional<Extended> NoncentralityCrossings::ChordSlope(Extended d, Extended f, Extended max_span) const {
  std::optional<Extended> slope;
  Extended nearest = Infinity;
  for (const Value& value : values_) {
    const Extended span = Abs(value.delta - d);
    if (span > max_span || span >= nearest || Abs(value.f - f) < Chord_min_rise) continue;
    const Extended chord = (value.f - f) / (value.delta - d);
    if (!(chord < 0)) continue;
    nearest = span;
    slope = chord;
  }
  return slope;
}
