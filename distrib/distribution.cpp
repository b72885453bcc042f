// SPDX-License-Identifier: GPL-3.0-or-later
// The distribution object model: parameter storage and checks, the support,
// the generic interval probability and the quantile search shared by every
// continuous distribution of the library.
//
// Quantile: the root of F(x) = p by a bracket grown geometrically (factor 8)
// away from a centre at the mean, then a safeguarded Newton iteration that
// falls back to bisection whenever the Newton step would not stay well
// inside the bracket (a bracketed Newton method in the manner of rtsafe,
// Press, Teukolsky, Vetterling and Flannery, Numerical Recipes (1992),
// section 9.4).
//
// Decisions of our own:
// - An integer-valued parameter is checked against its lower bound as a
//   real-valued one is: it must lie above it (identifier 1297 + 4i), so the
//   "at or above" identifiers stay reserved.  No distribution of the library
//   has an integer-valued parameter yet.
// - When the bracket's expansion reaches an end of the support and F there
//   still falls short of p (p within a hair of 0 or 1 for a heavy-tailed
//   distribution, or an F that rounds short of 1 at the end of the support),
//   the quantile is that end of the support.
// - Caps: 1000 expansions each way and 10,000 rounds of the iteration, then
//   ENoConvergence (identifier 1374).  Everyday cases and the extreme sweep
//   take at most 3 expansions and 11 rounds, the searches of the sameness
//   bench 22 rounds.  The most measured anywhere: 11 expansions (p within
//   1e-6 of 0 or 1 for a heavy-tailed t, whose bracket grows to the
//   support's end at 2^31), and 318 rounds, for a non-central t with one
//   degree of freedom and a non-centrality of 3000, where Newton steps
//   shrink slowly rather than halve the bracket (bisection alone would take
//   some 70 rounds).  A distribution with no spread (a variance of 0) gives
//   a bracket that never grows, which without the cap would loop for ever.
//
// Accuracy: the search stops when two successive iterates differ by less
// than 5e-12 (absolute); the result is as accurate as F and its density
// allow.
#include <cmath>

#include "distrib/distrib.h"
#include "distrib/fp_faults.h"

namespace {

// The bracket grows by this factor, away from the centre, at each expansion.
constexpr Extended Bracket_growth = 8;
// First half-width of the bracket when the variance does not exist.
constexpr Extended Default_half_width = 8;
// Absolute stopping tolerance of the Newton/bisection iteration.
constexpr Extended Quantile_tolerance = Library_tolerance;
// Caps on the expansions (each way) and on the iteration's rounds: some 90
// and 30 times the most measured (see the header).
constexpr int Max_expansion_steps = 1000;
constexpr int Max_iteration_rounds = 10000;

[[noreturn]] void Raise_not_converged(int cap) { throw ENoConvergence(Msg_quantile_no_convergence, cap); }

}  // namespace

// ---------------------------------------------------------------------------
// tDistribution
// ---------------------------------------------------------------------------

bool tDistribution::Set_parameters(Extended first, Extended second, Extended third) {
  Parameters[1].Value = first;
  Parameters[2].Value = second;
  Parameters[3].Value = third;
  for (int i = 1; i <= Parameter_count; ++i) Check_parameter(i);
  Support_lower = -Unbounded;
  Support_upper = Unbounded;
  return true;
}

void tDistribution::Check_parameter(int i) const {
  const tParameter& parameter = Parameters[i];
  Check_bound(1297 + 4 * i, parameter.Value, parameter.Lower);
  Check_bound(1299 + 4 * i, parameter.Value, parameter.Upper);
  if (parameter.Integer_valued) Raise_if(!Is_integer(parameter.Value), 1300 + 4 * i);
}

bool tDistribution::In_support(Extended x) const { return Support_lower <= x && x <= Support_upper; }

Extended tDistribution::Density(Extended) const { return 0; }

Extended tDistribution::Point_probability(Extended) const { return 0; }

Extended tDistribution::Distribution_function(Extended x) const {
  if (x < Support_lower) return 0;
  if (x >= Support_upper) return 1;
  return Interval_probability(Support_lower, x);
}

Extended tDistribution::Interval_probability(Extended a, Extended b) const {
  if (a < Support_lower) a = Support_lower;
  if (b > Support_upper) b = Support_upper;
  Extended r;
  if (b >= Unbounded) {
    r = (1 - Distribution_function(a)) + Point_probability(a);
  } else if (a <= -Unbounded) {
    r = Distribution_function(b);
  } else {
    const Extended upper = Distribution_function(b);
    const Extended lower = Distribution_function(a);
    r = (upper - lower) + Point_probability(a);
  }
  if (r < 0) r = 0;
  if (r > 1) r = 1;
  return r;
}

bool tDistribution::Mean_exists() const { return true; }

bool tDistribution::Variance_exists() const { return true; }

Extended tDistribution::Standard_deviation() const {
  Raise_if(!Variance_exists(), Msg_variance_undefined);
  const Extended variance = Variance();
  Fp_clear();
  return Fp_checked(Sqrt(variance));
}

Extended tDistribution::Random_value() const { return Quantile(Uniform_random()); }

// ---------------------------------------------------------------------------
// tContinuous_distribution
// ---------------------------------------------------------------------------

Extended tContinuous_distribution::Quantile(const Extended& p) const {
  Fp_clear();
  Check_bound(Msg_param1_at_or_above_lower, p, 0);
  if (Nearly_equal(0, p)) return Support_lower;
  Check_bound(Msg_probability_at_most_upper, p, 1);
  if (Nearly_equal(p, 1)) return Support_upper;

  Extended lo = Support_lower;
  Extended hi = Support_upper;
  Extended x = Mean_exists() ? Mean() : Fp_checked((lo + hi) / 2);
  const Extended s = Variance_exists() ? Fp_checked(2 * Standard_deviation()) : Default_half_width;
  if (Fp_checked(x + s) < hi) hi = x + s;
  if (Fp_checked(x - s) > lo) lo = x - s;

  // Upward expansion; an end of the support that still lies below p is the answer.
  for (int step = 0; p > Distribution_function(hi); ++step) {
    if (hi >= Support_upper) return Support_upper;
    if (step == Max_expansion_steps) Raise_not_converged(Max_expansion_steps);
    lo = hi;
    hi = Fp_checked(x + Bracket_growth * (hi - x));
    if (hi > Support_upper) hi = Support_upper;
  }
  // Downward expansion, only while the first bracket is still whole (the
  // upward expansion made no move and both ends were narrowed).
  if (Nearly_equal(Fp_checked(hi - lo), Fp_checked(2 * s))) {
    for (int step = 0; p < Distribution_function(lo); ++step) {
      if (lo <= Support_lower) return Support_lower;
      if (step == Max_expansion_steps) Raise_not_converged(Max_expansion_steps);
      hi = lo;
      lo = Fp_checked(x + Bracket_growth * (lo - x));
      if (lo < Support_lower) lo = Support_lower;
    }
  }

  x = Fp_checked((lo + hi) / 2);
  for (int round = 1;; ++round) {
    const Extended d = Fp_checked(Distribution_function(x) - p);
    const Extended g = Density(x);
    const Extended xold = x;
    if (d <= 0) lo = x;
    if (d >= 0) hi = x;
    // The test also keeps a zero density from being divided by.
    if (Fp_checked((hi - lo) * g) > Abs(2 * d)) {
      x = Fp_checked(x - d / g);
    } else {
      x = Fp_checked((lo + hi) / 2);
    }
    if (Abs(x - xold) < Quantile_tolerance) break;
    if (round == Max_iteration_rounds) Raise_not_converged(Max_iteration_rounds);
  }
  return x;
}
