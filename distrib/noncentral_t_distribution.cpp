// SPDX-License-Identifier: GPL-3.0-or-later
// The non-central t distribution: (Z + delta) / sqrt(V/n), Z standard normal,
// V chi-square with n (real, positive) degrees of freedom.  This file holds
// the parameters, the moments and the terms that the series share: the
// distribution function and its slope (noncentral_t_series.cpp), its
// double-precision estimate (noncentral_t_estimate.cpp) and the density
// (noncentral_t_density.cpp).
//
// Reference: algorithm AS 243, Lenth, R.V. (1989), "Cumulative distribution
// function of the non-central t distribution", Appl. Statist. 38, 185-189:
// set-up steps 2, 3 and 5 (lambda, kmin, k and the Poisson weights at k).
//
// Departures: terms that depend only on (n, delta) -- Phi(-delta), lambda,
// k, the weights at k and the logarithms of the gamma functions at k and
// n/2 -- are computed by the first call that needs them and kept until
// Set_parameters changes delta (the gamma functions: until n or k changes),
// so that the many calls of a quantile, and the quantiles of a limit search,
// repeat none of them.  They are computed exactly as a fresh call would
// compute them, so no value changes; an error is not kept, and the next call
// raises it again.  The central t, which answers for delta within 5e-12 of
// 0, is made on first use.
//
// The starting steps EA, EB and the density's A, B are products of a ratio of
// gamma functions and the powers y^p (1 - y)^q.  Taken one by one, the ratio
// overflows the extended range where the powers underflow (for example
// n = 10000 with delta = 256, which the limit search reaches for large
// samples); they are combined through their logarithms instead, and only
// where y or 1 - y is 0 is the product formed directly.
//
// Decisions of our own: Mean for n at or below 1 raises identifier 1362 and
// Variance for n at or below 2 raises identifier 1363, where the moments do
// not exist (their formulas would fault or give a meaningless value).
//
// Accuracy: that of Incomplete_beta and of the Lanczos Ln_gamma carried into
// the weights and the EA/EB steps; for large lambda that is the rounding of
// ln Gamma near 2e9 (values near 4e10, so a relative error of some 1e-9 in
// every weight).  The series' files give the accuracy of each function.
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

// The downward sums stop this many Poisson standard deviations below lambda.
constexpr Extended Poisson_span = 8;

// v rounded to a whole number in the current rounding mode (to nearest,
// ties to even, by default), as nearbyint rounds it, for 0 <= v < 2^62:
// v + 2^63 has a unit last place, and its significand is 2^63 plus the
// result.  Spares nearbyint's and a conversion's changes of the x87 control
// word.
std::int64_t Whole_part(Extended v) {
  constexpr Extended Shift = 0x1p63L;
  const Extended value = v + Shift;
  return static_cast<std::int64_t>(Bits_of(value).significand - (std::uint64_t{1} << 63));
}

}  // namespace

tNon_central_t_distribution::tNon_central_t_distribution(Extended df, Extended delta) {
  Parameter_count = 2;
  Parameters[1] = tParameter{df, false, 0, Unbounded};
  Parameters[2] = tParameter{delta, false, -Unbounded, Unbounded};
  Set_parameters(df, delta, 0);
}

tNon_central_t_distribution::~tNon_central_t_distribution() { Central_t.reset(); }

bool tNon_central_t_distribution::Set_parameters(Extended first, Extended second, Extended third) {
  const bool result = tDistribution::Set_parameters(first, second, third);
  if (second != Noncentrality) {
    Terms.Tail_ready = false;
    Terms.Weights_ready = false;
  }
  Df = first;
  Noncentrality = second;
  return result;
}

// The central t with these degrees of freedom, which answers for a delta
// within 5e-12 of 0; made on first use, since a limit search seldom needs it.
const tT_distribution& tNon_central_t_distribution::Central() const {
  if (Central_t == nullptr) {
    Central_t = std::make_unique<tT_distribution>(Df);
  } else {
    Central_t->Set_parameters(Df, 0, 0);
  }
  return *Central_t;
}

// lambda, kmin, k (set-up steps 2 and 3) and the weights p_k and q_k / d
// through logarithms (step 5); they depend on delta alone.  A delta whose
// lambda exceeds 2147483647 raises identifier 1361, as the normal tail of the
// distribution function does: the density has no such call, and its sums
// would otherwise run for some 8 sqrt(lambda) rounds down alone.
const tNon_central_t_distribution::tSeries_terms& tNon_central_t_distribution::Weights() const {
  if (!Terms.Weights_ready) {
    const Extended d = Abs(Noncentrality);
    Fp_clear();
    const Extended lambda = Fp_checked(d * d / 2);
    Raise_if(lambda > Unbounded, Msg_argument_too_large);
    const Extended lowest = Fp_checked(lambda - Poisson_span * Sqrt(lambda));
    // kmin = max(floor(lowest), 0); Int_floor only for what it refuses.
    constexpr Extended Int_range = 2147483648.0L;
    std::int64_t kmin = 0;
    if (lowest >= 0 && lowest < Int_range) {
      kmin = Whole_part(lowest);
      if (static_cast<Extended>(kmin) > lowest) --kmin;
    } else if (!(lowest < 0 && lowest >= -Int_range)) {
      kmin = std::max<std::int64_t>(Int_floor(lowest), 0);
    }
    // Round to nearest, ties to even (the default rounding mode).
    std::int64_t k = Whole_part(lambda);
    if (k < kmin) k = kmin;
    Terms.Lambda = lambda;
    Terms.Kmin = kmin;
    Terms.K = k;
    Prepare_gammas();
    Fp_clear();
    const Extended log_lambda = Fp_checked(Ln(lambda));
    const Extended log_base = Fp_checked(static_cast<Extended>(k) * log_lambda - lambda);
    Terms.Weight_p = Fp_checked(Exp(log_base - Terms.Log_gamma_k1));
    Terms.Weight_q = Fp_checked(Exp((log_base - Ln_2 / 2) - Terms.Log_gamma_k32));
    Terms.Weights_ready = true;
  }
  // The weights outlive a change of n; the gamma functions at n/2 do not.
  Prepare_gammas();
  return Terms;
}

// The logarithms of the gamma functions at Terms.K and n/2: the weights,
// the steps EA, EB, A, B and the two incomplete beta functions use them.
void tNon_central_t_distribution::Prepare_gammas() const {
  if (Terms.Gammas_ready && Terms.Gammas_df == Df && Terms.Gammas_k == Terms.K) return;
  Terms.Gammas_ready = false;
  const Extended h = Df / 2;
  const Extended kr = static_cast<Extended>(Terms.K);
  const Extended arguments[6] = {kr + 1, kr + 1.5L, kr + 0.5L, kr + 2, kr + 0.5L + h, kr + 1 + h};
  Extended values[6];
  Ln_gammas(arguments, values, 6);
  Terms.Log_gamma_k1 = values[0];
  Terms.Log_gamma_k32 = values[1];
  Terms.Log_gamma_k_half = values[2];
  Terms.Log_gamma_k2 = values[3];
  Terms.Log_gamma_k_half_h = values[4];
  Terms.Log_gamma_k1_h = values[5];
  // Last: the only one that can fault (h below the extended range's reach);
  // it depends on n alone.
  if (Terms.Log_gamma_h_df != Df) {
    Terms.Log_gamma_h_df = 0;
    Terms.Log_gamma_h = Ln_gamma(h);
    Terms.Log_gamma_h_df = Df;
  }
  Terms.Gammas_df = Df;
  Terms.Gammas_k = Terms.K;
  Terms.Gammas_ready = true;
}

bool tNon_central_t_distribution::Mean_exists() const { return Df > 1; }

bool tNon_central_t_distribution::Variance_exists() const { return Df > 2; }

Extended tNon_central_t_distribution::Mean() const {
  Raise_if(!Mean_exists(), Msg_mean_undefined);
  Fp_clear();
  const Extended half_n_less_half = Fp_checked((Df - 1) / 2);
  const Extended half_n = Fp_checked(Df / 2);
  const Extended log_gamma_ratio = Ln_gamma(half_n_less_half) - Ln_gamma(half_n);
  const Extended factor = Fp_checked(Exp(log_gamma_ratio));
  return Fp_checked(Noncentrality * Sqrt(half_n) * factor);
}

Extended tNon_central_t_distribution::Variance() const {
  Raise_if(!Variance_exists(), Msg_variance_undefined);
  const Extended mean = Mean();
  Fp_clear();
  const Extended n = Df;
  const Extended delta = Noncentrality;
  return Fp_checked((delta * delta + 1) * (n / (n - 2)) - mean * mean);
}

Extended tNon_central_t_distribution::Distribution_function(Extended x) const {
  return Series_function(x, nullptr);
}

Extended tNon_central_t_distribution::Distribution_and_slope(Extended x, Extended& slope) const {
  slope = std::numeric_limits<Extended>::quiet_NaN();
  return Series_function(x, &slope);
}

// Phi(-|delta|), kept until delta changes; first in every evaluation of the
// series, since Incomplete_gamma checks the range of delta^2/2.
Extended tNon_central_t_distribution::Normal_tail() const {
  if (!Terms.Tail_ready) {
    const Extended d = Abs(Noncentrality);
    Fp_clear();
    Terms.Normal_tail = Fp_checked((1 - Incomplete_gamma(Fp_checked(d * d / 2), 0.5L)) * 0.5L);
    Terms.Tail_ready = true;
  }
  return Terms.Normal_tail;
}

// The terms at the starting index k for the reflected point xr (see
// Series_function), computed unless Point holds them for xr, n and k.
tNon_central_t_distribution::tPoint_terms& tNon_central_t_distribution::Prepare_point(Extended xr,
                                                                                       const tSeries_terms& t) const {
  const Extended n = Df;
  const Extended h = n / 2;
  const std::int64_t k = t.K;
  const Extended kr = static_cast<Extended>(k);
  tPoint_terms& point = Terms.Point;
  if (!(point.Ready && point.X == xr && point.Df == n && point.K == k)) {
    point.Ready = false;
    point.Down.clear();
    point.Up.clear();
    const Extended x_squared = xr * xr;
    const Extended y = x_squared / (x_squared + n);
    const Log_powers logs = Logs_of(y);
    point.Y = y;
    Incomplete_beta_pair(y, kr + 0.5L, kr + 1, h, {t.Log_gamma_k_half_h, t.Log_gamma_k_half, t.Log_gamma_h},
                         {t.Log_gamma_k1_h, t.Log_gamma_k1, t.Log_gamma_h}, point.IA, point.IB);
    // EA = I_y(k + 1/2, h) - I_y(k + 3/2, h) and EB = I_y(k + 1, h) - I_y(k + 2, h).
    const Extended ea_log_ratio = t.Log_gamma_k_half_h - t.Log_gamma_k32;
    point.EA = Scaled_powers(ea_log_ratio - t.Log_gamma_h, y, logs.log_y, logs.log_complement, kr + 0.5L, h);
    const Extended eb_log_ratio = t.Log_gamma_k1_h - t.Log_gamma_k2;
    point.EB = Scaled_powers(eb_log_ratio - t.Log_gamma_h, y, logs.log_y, logs.log_complement, kr + 1, h);
    point.X = xr;
    point.Df = n;
    point.K = k;
  }
  return point;
}
