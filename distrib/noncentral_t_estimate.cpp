// SPDX-License-Identifier: GPL-3.0-or-later
// Distribution_estimate: the distribution function of the non-central t
// distribution summed in double precision from the same terms at k, for a
// root-finder that needs only to know on which side of a probability F
// lies, at a fraction of the cost of the 80-bit series.
//
// Reference: the series of algorithm AS 243, Lenth, R.V. (1989), Appl.
// Statist. 38, 185-189, as noncentral_t_series.cpp sums it.
//
// Departures: the sums are those of Series_function in double precision,
// the ratios of a stretch formed before the chains that use them (below);
// past a cap on rounds the estimate leaves the work to the 80-bit series.
//
// Accuracy: within its bound (about 1e-11) of the 80-bit value; the bound is
// derived below and returned with the estimate.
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

// The double-precision sums of Distribution_estimate: the series of
// Series_function from the same terms at k, the same rounds and the same
// stopping rule, with a bound on how far the result lies from the 80-bit sum.
//
// Each recurrence is a product by a ratio that does not depend on the
// previous round, so the ratios of a stretch are formed first (a loop
// without a chain between its rounds, one division a round, which the
// compiler may vectorise) and the chains that follow are a multiplication
// and an addition a round.
//
// Error: with u = 2^-53, a ratio carries at most about 6 roundings, so a
// weight or a step m rounds from k is within 7 m u of the 80-bit one
// (whose own rounding, 2^-11 of this, is covered by the factor 2 below);
// an incomplete beta value, a running sum of positive steps below k and a
// difference of them above (bounded by I at k, at most 1), within 8 m u of
// its value or of 1.  A round's terms P I_A + Q I_B are therefore within
// 12 m u (P + Q) of the 80-bit ones, and the sum adds a rounding of at most
// u times the sum of the magnitudes per round.  Both sums stop where
// Lenth's bound puts the rest below 5e-12, so they may stop at different
// rounds: 1e-11 covers the rest either leaves out.
namespace {

constexpr double Unit_roundoff = 0x1p-53;
constexpr Extended Truncation_allowance = 1e-11L;
// Rounds each way beyond which the estimate leaves the work to the 80-bit
// sum (its bound grows with them): about 8 sqrt(lambda) below k, so
// |delta| up to about 700, far more than everyday searches need.
constexpr std::int64_t Max_estimate_rounds = 4096;
constexpr std::int64_t Estimate_stretch = 64;
constexpr std::int64_t First_up_stretch = 8;
// Terms at k inside this range keep every term of the sums inside the
// double range (the steps and weights are at most 1 and fall away from k
// to at most 1e-14 of their peak where they matter).
constexpr Extended Smallest_start = 1e-250L;
constexpr Extended Largest_start = 1e250L;

bool In_double_range(Extended v) { return v >= Smallest_start && v <= Largest_start; }

struct tEstimate_state {
  double P, Q, IA, IB, EA, EB, Rem;
  double Sum, Slope;
  double Magnitude;  // Phi(-|delta|) and the sum of |terms|
  double Weighted;   // sum over rounds of (P + Q) m, m rounds from k
};

struct tEstimate_constants {
  double Sgn, Lambda, Y, H;
  double Two_over_d, D, Inverse_d;
};

// Rounds j = k - 1 down to kmin.
template <bool With_slope>
void Estimate_down(tEstimate_state& e, const tEstimate_constants& c, std::int64_t k, std::int64_t kmin) {
  double ra[Estimate_stretch], rb[Estimate_stretch], rp[Estimate_stretch], rq[Estimate_stretch];
  const double inverse_y = 1 / c.Y;
  const double inverse_lambda = 1 / c.Lambda;
  for (std::int64_t first = k - 1; first >= kmin; first -= Estimate_stretch) {
    const std::int64_t count = std::min<std::int64_t>(Estimate_stretch, first - kmin + 1);
    for (std::int64_t m = 0; m < count; ++m) {
      const auto j = static_cast<double>(first - m);
      const double a = j + 0.5 + c.H;
      const double b = j + 1 + c.H;
      const double inverse = inverse_y / (a * b);
      ra[m] = (j + 1.5) * b * inverse;
      rb[m] = (j + 2) * a * inverse;
      rp[m] = (j + 1) * inverse_lambda;
      rq[m] = (j + 1.5) * inverse_lambda;
    }
    double P = e.P, Q = e.Q, IA = e.IA, IB = e.IB, EA = e.EA, EB = e.EB, rem = e.Rem;
    double s = e.Sum, slope = e.Slope, magnitude = e.Magnitude, weighted = e.Weighted;
    for (std::int64_t m = 0; m < count; ++m) {
      EA *= ra[m];
      EB *= rb[m];
      IA += EA;
      IB += EB;
      P *= rp[m];
      Q *= rq[m];
      rem -= P;
      const double pa = P * IA;
      const double qb = Q * IB;
      s += c.Sgn * pa + qb;
      magnitude += pa + qb;
      const auto j = static_cast<double>(first - m);
      weighted += (P + Q) * static_cast<double>(k - (first - m));
      if constexpr (With_slope) {
        const double a = j * c.Two_over_d - c.D;
        slope += c.Sgn * pa * a + qb * (a + c.Inverse_d);
      }
    }
    e = {P, Q, IA, IB, EA, EB, rem, s, slope, magnitude, weighted};
  }
}

// Rounds j = k + 1 up until Lenth's bound on the rest is met (as Sum_up);
// the number of rounds, or 0 when that takes more than Max_estimate_rounds.
template <bool With_slope>
std::int64_t Estimate_up(tEstimate_state& e, const tEstimate_constants& c, std::int64_t k) {
  double ra[Estimate_stretch], rb[Estimate_stretch], rp[Estimate_stretch], rq[Estimate_stretch],
      rt[Estimate_stretch];
  // Most sums end within a few dozen rounds, so the stretches start short
  // and double (the ratios of a stretch are formed whether used or not).
  std::int64_t count = First_up_stretch;
  for (std::int64_t first = k + 1; first <= k + Max_estimate_rounds;
       first += count, count = std::min(2 * count, Estimate_stretch)) {
    count = std::min(count, k + Max_estimate_rounds + 1 - first);
    for (std::int64_t m = 0; m < count; ++m) {
      const auto j = static_cast<double>(first + m);
      const double j_half = j + 0.5;
      const double j_one = j + 1;
      const double inverse = 1 / (j * j_half * j_one);
      ra[m] = c.Y * (j - 0.5 + c.H) * (j * j_one) * inverse;
      rb[m] = c.Y * (j + c.H) * (j * j_half) * inverse;
      rp[m] = c.Lambda * (j_half * j_one) * inverse;
      rq[m] = c.Lambda * (j * j_one) * inverse;
      // The Poisson mass beyond j is at most P_j rt (see Sum_up).
      rt[m] = c.Lambda * (j + 2) / (j_one * (j + 2 - c.Lambda));
    }
    double P = e.P, Q = e.Q, IA = e.IA, IB = e.IB, EA = e.EA, EB = e.EB, rem = e.Rem;
    double s = e.Sum, slope = e.Slope, magnitude = e.Magnitude, weighted = e.Weighted;
    bool done = false;
    std::int64_t last = first;
    for (std::int64_t m = 0; m < count; ++m) {
      IA -= EA;
      IB -= EB;
      EA *= ra[m];
      EB *= rb[m];
      P *= rp[m];
      Q *= rq[m];
      rem -= P;
      const double pa = P * IA;
      const double qb = Q * IB;
      s += c.Sgn * pa + qb;
      magnitude += pa + qb;
      const std::int64_t j = first + m;
      weighted += (P + Q) * static_cast<double>(j - k);
      if constexpr (With_slope) {
        const double a = static_cast<double>(j) * c.Two_over_d - c.D;
        slope += c.Sgn * pa * a + qb * (a + c.Inverse_d);
      }
      const double next_beta = IA - EA;
      if (next_beta * rem < static_cast<double>(Cdf_error_bound) ||
          next_beta * (P * rt[m]) < static_cast<double>(Direct_tail_bound)) {
        done = true;
        last = j;
        break;
      }
    }
    e = {P, Q, IA, IB, EA, EB, rem, s, slope, magnitude, weighted};
    if (done) return last - k;
  }
  return 0;
}

}  // namespace

Extended tNon_central_t_distribution::Distribution_estimate(Extended x, Extended& error, Extended* slope) const {
  error = 0;
  if (Nearly_equal(0, Noncentrality) || !In_support(x)) return Series_function(x, slope);

  const Extended d = Abs(Noncentrality);
  const Extended normal_tail = Normal_tail();
  const tSeries_terms& t = Weights();
  const std::int64_t k = t.K;
  const Extended xr = Noncentrality < 0 ? -x : x;
  const Extended P_k = t.Weight_p / 2;
  const Extended Q_k = (d * 0.5L) * t.Weight_q;
  tPoint_terms& point = Prepare_point(xr, t);
  // Its rounds, if any, are those of a sum that ran to its end.
  point.Ready = true;
  const Extended y = point.Y;
  if (!(y > 0 && y < 1) || k - t.Kmin > Max_estimate_rounds || !In_double_range(P_k) || !In_double_range(Q_k) ||
      !In_double_range(point.IA) || !In_double_range(point.IB) || !In_double_range(point.EA) ||
      !In_double_range(point.EB))
    return Series_function(x, slope);

  const double sgn = xr < 0 ? -1 : 1;
  const tEstimate_constants c{sgn,
                              static_cast<double>(t.Lambda),
                              static_cast<double>(y),
                              static_cast<double>(Df / 2),
                              static_cast<double>(2 / d),
                              static_cast<double>(d),
                              static_cast<double>(1 / d)};
  const auto p = static_cast<double>(P_k);
  const auto q = static_cast<double>(Q_k);
  const auto ia = static_cast<double>(point.IA);
  const auto ib = static_cast<double>(point.IB);
  const auto tail = static_cast<double>(normal_tail);
  tEstimate_state e{p, q, ia, ib, static_cast<double>(point.EA), static_cast<double>(point.EB),
                    static_cast<double>(0.5L - P_k), tail + sgn * p * ia + q * ib, 0, tail + p * ia + q * ib, 0};
  std::int64_t up_rounds;
  // The upward sum starts again from the point's own terms.
  const auto Restart_at_point = [&] {
    e.P = p;
    e.Q = q;
    e.IA = ia;
    e.IB = ib;
    e.EA = static_cast<double>(point.EA);
    e.EB = static_cast<double>(point.EB);
  };
  if (slope != nullptr) {
    constexpr Extended Inverse_root_two_pi = 0.398942280401432677940L;
    const double a_k = static_cast<double>(k) * c.Two_over_d - c.D;
    e.Slope = static_cast<double>(-Inverse_root_two_pi * Exp(-t.Lambda)) + sgn * p * ia * a_k +
              q * ib * (a_k + c.Inverse_d);
    Estimate_down<true>(e, c, k, t.Kmin);
    Restart_at_point();
    up_rounds = Estimate_up<true>(e, c, k);
  } else {
    Estimate_down<false>(e, c, k, t.Kmin);
    Restart_at_point();
    up_rounds = Estimate_up<false>(e, c, k);
  }
  // The terms' range keeps the double sums finite; were one not, the
  // processor's flag would reach the checks of the extended sum below, and
  // the class build is told the same.
  Fp_note_double(e.Sum);
  Fp_note_double(e.Magnitude);
  Fp_note_double(e.Slope);
  if (up_rounds == 0 || !std::isfinite(e.Sum) || !std::isfinite(e.Magnitude) || !std::isfinite(e.Slope))
    return Series_function(x, slope);

  const auto rounds = static_cast<double>(k - t.Kmin + up_rounds);
  error = Truncation_allowance +
          static_cast<Extended>(Unit_roundoff * (2 * 12 * e.Weighted + 2 * (rounds + 4) * e.Magnitude));
  if (slope != nullptr) *slope = e.Slope;
  const auto sum = static_cast<Extended>(e.Sum);
  return Noncentrality < 0 ? 1 - sum : sum;
}
