// SPDX-License-Identifier: GPL-3.0-or-later
// The distribution function of the non-central t distribution, and its
// slope in delta, by the Poisson-weighted series of incomplete beta
// functions.
//
// Reference: algorithm AS 243, Lenth, R.V. (1989), "Cumulative
// distribution function of the non-central t distribution", Appl. Statist.
// 38, 185-189.  With y = x^2/(x^2 + n), lambda = delta^2/2 and Poisson
// weights p_j, q_j,
//   F(x) = Phi(-delta) + sum_j [ p_j I_y(j + 1/2, n/2) + q_j I_y(j + 1, n/2) ] / 2
// summed outward in both directions from j = round(lambda): downward with no
// convergence test to lambda - 8 sqrt(lambda), upward until Lenth's bound
// 2 rem I_y(j + 3/2, n/2) on the neglected terms falls below 5e-12, rem being
// the Poisson mass not yet summed.  Only two incomplete beta functions are
// evaluated; the others follow by the recurrence
//   I_y(a, b) - I_y(a + 1, b) = Gamma(a + b) / (Gamma(a + 1) Gamma(b)) y^a (1 - y)^b.
// A negative delta is reflected: F(x; n, delta) = 1 - F(-x; n, -delta).
//
// Departures from AS 243: the sum is not clamped to [0, 1]; the upward sum
// ends by Lenth's bound (or at once when rounding leaves rem negative), or
// by the same bound with the Poisson tail beyond the current term bounded
// directly in place of rem, a thousand times tighter: for large lambda rem
// carries more rounding than the bound allows (7e-11 at lambda 1.3e8) and
// Lenth's test alone ran 5.5e8 rounds (36 s) at n = 98, delta = -16384.
// Where rem is sound Lenth's test decides first and the value is that of the
// plain series.  A sum that runs past 2^23 rounds raises ENoConvergence
// (identifier 1375): none does for n up to 10^7, the most the t test takes;
// the distribution function's upward sum takes at most 358,749 rounds in the
// extreme sweep (|delta| near 65536) and 792 in everyday cases.
// Phi(-delta) is computed before the series so that a delta beyond the
// argument range of Incomplete_gamma (|delta| above Largest_noncentrality,
// just below 65536) is reported as such (identifier 1361) whatever the
// series would meet first.  For delta within 5e-12 of 0 both operations are
// those of the central t distribution, whose distribution function is the
// normal one above 1000 degrees of freedom.
//
// The sums run a stretch of rounds at a time, the incomplete beta
// recurrences of a stretch first and its weighted sum after, so that each
// loop holds few values on the x87 stack; the operations and their order
// are those of the plain series.
//
// Distribution_and_slope also sums dF/ddelta, term by term (d p_j/d|delta| =
// p_j (2j/|delta| - |delta|), and the same for q_j plus q_j/|delta|), as a
// guide for a root-finder: F is the same value, the slope good to about
// 1e-10 relative.
//
// Accuracy: Lenth's bound limits the truncation error of the upward sum to
// 5e-12; the truncated lower tail of the Poisson weights holds less than
// about 1e-14.  The rest is the accuracy of Incomplete_beta and of the
// weights (noncentral_t_distribution.cpp).  Against high-precision values
// (tests/reference; n from 1 to 10^6, delta from -65000 to 40000, x into
// both far tails) the distribution function is within 1.1e-10 absolute for
// |delta| up to 40 and 9e-10 up to 65000.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "distrib/distrib.h"
#include "distrib/elementary.h"
#include "distrib/fp_faults.h"
#include "distrib/noncentral_t_shared.h"

using namespace noncentral_t_detail;

namespace {

// The distribution function keeps the incomplete beta values of at most
// this many rounds each way (64 bytes a round); everyday sums need a few
// hundred, and a longer sum computes its further rounds afresh each time.
constexpr std::size_t Max_kept_rounds = 4096;
// The distribution function's sums take the rounds this many at a time and
// read the fault flags after each stretch; its upward sum computes new
// rounds this many at a time.
constexpr std::int64_t Stretch = 32;
constexpr std::int64_t Fresh_up_stretch = 16;

// The halved Poisson weights of the current round and the mass not yet
// summed, carried from round to round.
struct tWeights {
  Extended P;
  Extended Q;
  Extended Rem;
};

// The rounds below round j + 1 (which `r` holds on entry, and the last of
// them on return): I_y(j + 1/2, h) = I_y(j + 3/2, h) + EA with EA the step
// at j, and the same for I_y(j + 1, h); count of them into out.
template <class Round>
void Recur_down(Round& r, std::int64_t j, std::int64_t count, Extended y, Extended h, Round* out) {
  for (std::int64_t m = 0; m < count; ++m, --j) {
    const Extended jr = static_cast<Extended>(j);
    if (y > 0) {
      r.EA = r.EA * (jr + 1.5L) / (jr + 0.5L + h) / y;
      r.EB = r.EB * (jr + 2) / (jr + 1 + h) / y;
    }
    r.IA = r.IA + r.EA;
    r.IB = r.IB + r.EB;
    out[m] = r;
  }
}

// The rounds from j up: I_y at j from the steps at j - 1, then the steps at j.
template <class Round>
void Recur_up(Round& r, std::int64_t j, std::int64_t count, Extended y, Extended h, Round* out) {
  for (std::int64_t m = 0; m < count; ++m, ++j) {
    const Extended jr = static_cast<Extended>(j);
    r.IA = r.IA - r.EA;
    r.IB = r.IB - r.EB;
    r.EA = r.EA * y * (jr - 0.5L + h) / (jr + 0.5L);
    r.EB = r.EB * y * (jr + h) / (jr + 1);
    out[m] = r;
  }
}

// Rounds first to first + count - 1 of one direction of the sum (count may
// shrink, to what is kept or to what the kept rounds have room for): kept
// ones where they are, new ones computed by `recur` from `last`, the round
// before `first`, and kept while there is room (else written to scratch).
template <class Round, class Recur>
const Round* Stretch_of(std::vector<Round>& kept, std::vector<Round>& scratch, std::int64_t first,
                        std::int64_t& count, Round& last, Recur recur) {
  const auto kept_count = static_cast<std::int64_t>(kept.size());
  if (first < kept_count) {
    count = std::min(count, kept_count - first);
    return kept.data() + first;
  }
  Round* out;
  constexpr auto Room = static_cast<std::int64_t>(Max_kept_rounds);
  if (first == kept_count && first < Room) {
    count = std::min(count, Room - first);
    kept.resize(static_cast<std::size_t>(first + count));
    out = kept.data() + first;
  } else {
    scratch.resize(static_cast<std::size_t>(count));
    out = scratch.data();
  }
  recur(last, first, count, out);
  return out;
}

// dF/d|delta| summed alongside F (for a root-finder's first step; no value
// of the distribution depends on it): with a_j = d ln p_j / d|delta| =
// 2j/|delta| - |delta|, the round j contributes sgn P_j I_A a_j +
// Q_j I_B (a_j + 1/|delta|).  The sums write the products P_j I_A and
// Q_j I_B of a stretch, as doubles, to Terms (which adds nothing to their
// loops' chains), and the slope takes them in a loop of its own.
struct tSlope_sum {
  Extended Sum = 0;
  Extended Two_over_d = 0;
  Extended D = 0;
  Extended Inverse_d = 0;
  double Terms[2 * Stretch] = {};

  // In double precision: a guide needs no more, and the loop stays off the
  // x87 unit that the sums keep busy.
  template <bool Negative>
  void Add(std::int64_t j0, std::int64_t step, std::int64_t count) {
    const auto two_over_d = static_cast<double>(Two_over_d);
    const auto d = static_cast<double>(D);
    const auto inverse_d = static_cast<double>(Inverse_d);
    double total = 0;
    for (std::int64_t m = 0; m < count; ++m) {
      const double a = static_cast<double>(j0 + step * m) * two_over_d - d;
      const double pa = Terms[2 * m];
      const double qb = Terms[2 * m + 1];
      total += (Negative ? -pa : pa) * a + qb * (a + inverse_d);
    }
    Sum += total;
  }
};

// The terms of round m of a stretch, added to sum (and kept for the slope).
// The sign's product is exact, so a negative sgn subtracts the same product.
template <bool Negative, bool With_slope>
void Add_round(Extended& s, tSlope_sum& slope, std::int64_t m, Extended P, Extended Q, Extended IA, Extended IB) {
  const Extended pa = P * IA;
  const Extended qb = Q * IB;
  if constexpr (Negative) {
    s = s - pa + qb;
  } else {
    s = s + pa + qb;
  }
  if constexpr (With_slope) {
    slope.Terms[2 * m] = static_cast<double>(pa);
    slope.Terms[2 * m + 1] = static_cast<double>(qb);
  }
}

// sum + sgn P_j I_y(j + 1/2, h) + Q_j I_y(j + 1, h) (halved weights) for the
// rounds j = j0, j0 - 1, ... given, the weights carried down by
// P_(j-1) = P_j j / lambda.
template <bool Negative, bool With_slope, class Round>
void Sum_down(Extended& sum, tWeights& w, tSlope_sum& slope, const Round* rounds, std::int64_t count,
              std::int64_t j0, Extended lambda) {
  Extended s = sum, P = w.P, Q = w.Q, rem = w.Rem;
  for (std::int64_t m = 0; m < count; ++m) {
    const Extended jr = static_cast<Extended>(j0 - m);
    P = P * (jr + 1) / lambda;
    Q = Q * (jr + 1.5L) / lambda;
    rem = rem - P;
    Add_round<Negative, With_slope>(s, slope, m, P, Q, rounds[m].IA, rounds[m].IB);
  }
  sum = s;
  w = {P, Q, rem};
  if constexpr (With_slope) slope.Add<Negative>(j0, -1, count);
}

// The same upward, j = j0, j0 + 1, ..., until Lenth's bound on the rest is
// met; returns the number of rounds summed when it is, 0 when it is not.
// rem carries the rounding of every weight subtracted from it (about 7e-11
// at lambda 1.3e8), so for large lambda it can stay above the bound until
// I_y itself dies away, hundreds of millions of rounds on.  The second test
// replaces rem by a bound of its own on the Poisson mass beyond j: for j
// above lambda the weights fall at least by lambda/(j + 2) per step, so the
// rest is at most P_j (lambda/(j + 1)) / (1 - lambda/(j + 2)), k being at
// least lambda - 1/2.  Where rem is sound Lenth's test decides first.
template <bool Negative, bool With_slope, class Round>
std::int64_t Sum_up(Extended& sum, tWeights& w, tSlope_sum& slope, const Round* rounds, std::int64_t count,
                    std::int64_t j0, Extended lambda) {
  Extended s = sum, P = w.P, Q = w.Q, rem = w.Rem;
  std::int64_t used = 0;
  for (std::int64_t m = 0; m < count; ++m) {
    const Extended jr = static_cast<Extended>(j0 + m);
    P = P * lambda / jr;
    Q = Q * lambda / (jr + 0.5L);
    rem = rem - P;
    const Round& r = rounds[m];
    Add_round<Negative, With_slope>(s, slope, m, P, Q, r.IA, r.IB);
    const Extended next_beta = r.IA - r.EA;
    if (next_beta * rem < Cdf_error_bound) {
      used = m + 1;
      break;
    }
    const Extended tail = P * (lambda / (jr + 1)) / (1 - lambda / (jr + 2));
    if (next_beta * tail < Direct_tail_bound) {
      used = m + 1;
      break;
    }
  }
  sum = s;
  w = {P, Q, rem};
  if constexpr (With_slope) slope.Add<Negative>(j0, 1, used > 0 ? used : count);
  return used;
}

}  // namespace

Extended tNon_central_t_distribution::Series_function(Extended x, Extended* slope) const {
  if (Nearly_equal(0, Noncentrality)) return Central().Distribution_function(x);
  if (!In_support(x)) return tDistribution::Distribution_function(x);

  const Extended n = Df;
  const Extended h = n / 2;
  const Extended d = Abs(Noncentrality);
  const Extended normal_tail = Normal_tail();
  const tSeries_terms& t = Weights();

  const Extended lambda = t.Lambda;
  const std::int64_t k = t.K;
  const Extended kr = static_cast<Extended>(k);
  const Extended xr = Noncentrality < 0 ? -x : x;
  const Extended sgn = xr < 0 ? -1 : 1;

  // Halved weights at k.
  const Extended P_k = t.Weight_p / 2;
  const Extended Q_k = (d * 0.5L) * t.Weight_q;

  // The incomplete beta functions at k and the steps EA and EB depend on the
  // reflected x, n and k only, and so do those of every round the sums
  // visit: a search that moves delta at a fixed x keeps them while k stays,
  // and takes them from Point rather than repeat the recurrences (the same
  // operations on the same values, so the same values to the last bit).
  tPoint_terms& point = Prepare_point(xr, t);
  // Rounds computed by a sum that then raised are not kept: the next call
  // computes them again, and raises again.
  point.Ready = false;
  const Extended y = point.Y;
  const tPoint_terms::tRound at_k{point.IA, point.IB, point.EA, point.EB};
  const bool negative = sgn < 0;

  Extended sum = normal_tail + sgn * P_k * at_k.IA + Q_k * at_k.IB;
  tSlope_sum slope_sum;
  if (slope != nullptr) {
    constexpr Extended Inverse_root_two_pi = 0.398942280401432677940L;
    slope_sum.Two_over_d = 2 / d;
    slope_sum.D = d;
    slope_sum.Inverse_d = 1 / d;
    const Extended a_k = kr * slope_sum.Two_over_d - d;
    slope_sum.Sum = -Inverse_root_two_pi * Exp(-lambda) + sgn * P_k * at_k.IA * a_k +
                    Q_k * at_k.IB * (a_k + slope_sum.Inverse_d);
  }
  // The four forms of the sums: sign of x, and with or without the slope.
  const auto sum_down = [&](auto&&... args) {
    if (slope == nullptr) {
      negative ? Sum_down<true, false>(args...) : Sum_down<false, false>(args...);
    } else {
      negative ? Sum_down<true, true>(args...) : Sum_down<false, true>(args...);
    }
  };
  const auto sum_up = [&](auto&&... args) {
    if (slope == nullptr) return negative ? Sum_up<true, false>(args...) : Sum_up<false, false>(args...);
    return negative ? Sum_up<true, true>(args...) : Sum_up<false, true>(args...);
  };

  // Downward to kmin, with no convergence test, a stretch at a time.
  tWeights weights{P_k, Q_k, 0.5L - P_k};  // rem: the Poisson mass not yet summed
  tPoint_terms::tRound last = at_k;
  const std::int64_t down_rounds = k - t.Kmin;
  for (std::int64_t first = 0; first < down_rounds;) {
    std::int64_t count = std::min(Stretch, down_rounds - first);
    const tPoint_terms::tRound* rounds =
        Stretch_of(point.Down, point.Scratch, first, count, last, [&](auto& r, std::int64_t i, std::int64_t n, auto* out) {
          Recur_down(r, k - 1 - i, n, y, h, out);
        });
    sum_down(sum, weights, slope_sum, rounds, count, k - 1 - first, lambda);
    last = rounds[count - 1];
    first += count;
    Fp_check_values(sum);
  }
  Fp_check_values(sum);

  // Upward from k until Lenth's bound on the rest is met (see Sum_up); the
  // rounds not yet kept are computed Fresh_up_stretch at a time, so that a
  // sum computes at most that many beyond its last (they are kept for the
  // next call, which may need them).
  weights.P = P_k;
  weights.Q = Q_k;
  last = at_k;
  for (std::int64_t first = 0;;) {
    std::int64_t count = first < static_cast<std::int64_t>(point.Up.size()) ? Stretch : Fresh_up_stretch;
    const tPoint_terms::tRound* rounds =
        Stretch_of(point.Up, point.Scratch, first, count, last, [&](auto& r, std::int64_t i, std::int64_t n, auto* out) {
          Recur_up(r, k + 1 + i, n, y, h, out);
        });
    const std::int64_t used = sum_up(sum, weights, slope_sum, rounds, count, k + 1 + first, lambda);
    if (used > 0) {
      Fp_check_values(sum, rounds[used - 1].EA, rounds[used - 1].EB, weights.Rem);
      break;
    }
    last = rounds[count - 1];
    first += count;
    Fp_check_values(sum, last.EA, last.EB, weights.Rem);
    if (first >= Max_upward_rounds) Raise_not_converged();
  }
  point.Ready = true;

  // F(x; -|delta|) = 1 - G(-x; |delta|) has the same slope in delta as G in |delta|.
  if (slope != nullptr) *slope = slope_sum.Sum;
  return Noncentrality < 0 ? 1 - sum : sum;
}
