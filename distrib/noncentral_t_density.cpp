// SPDX-License-Identifier: GPL-3.0-or-later
// The density of the non-central t distribution.
//
// Reference: the term-by-term derivative of the series of algorithm AS 243,
// Lenth, R.V. (1989), Appl. Statist. 38, 185-189 (no incomplete beta
// function); its upward sum stops when the companion term q_j B_j falls
// below 5e-12 and, falling, leaves at most 1e-10 beyond it (see below).
// A delta whose lambda exceeds 2147483647 raises identifier 1361, as the
// distribution function does.  At x = 0 only the j = 0 term is non-zero:
// e^(-lambda) times the central t density at 0.
//
// Departure: the upward sum stops only once the companion term is below
// 5e-12 and no longer growing.  Stopping at the first term below 5e-12 loses the whole upper tail wherever the terms still rise past
// the starting index (x well above the mean): an absolute error of up to
// about 2e-6 for n = 5000, delta = 20 at 5 standard deviations, 2e-9 for
// n = 98, delta = 10.  Where the terms already fall the two rules agree.
//
// Accuracy: against high-precision values (tests/reference; n from 1 to
// 10^6, delta from -65000 to 40000, x into both far tails) the density is
// within 3e-10.  The density's stopping rule is absolute, so where the
// density is below about 1e-7 its relative error can be large (tens of
// percent far out in the tails).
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

// The density's upward sum stops when the companion term falls below this.
constexpr Extended Density_term_tolerance = Library_tolerance;
// ... and once the terms, falling, leave less than this beyond them.  Where
// lambda is small the first test decides alone; where it is large (terms
// falling by a factor close to 1 per step) stopping at the first term below
// 5e-12 lost most of the density: 2.6e-7 of 5.3e-7 at df 1, delta -65000,
// x -19500.
constexpr Extended Density_tail_bound = 1e-10L;
// The density's sums read the fault flags once in this many rounds and at
// their end.
constexpr std::int64_t Check_interval = 32;

}  // namespace

Extended tNon_central_t_distribution::Density(Extended x) const {
  if (Nearly_equal(Noncentrality, 0)) return Central().Density(x);
  if (!In_support(x)) return 0;

  const Extended n = Df;
  const Extended h = n / 2;
  const Extended d = Abs(Noncentrality);
  const tSeries_terms& t = Weights();
  const Extended xr = Noncentrality < 0 ? -x : x;
  const bool at_zero = xr == 0;
  const Extended lambda = t.Lambda;
  const std::int64_t k = at_zero ? 0 : t.K;
  const Extended kr = static_cast<Extended>(k);
  const Extended sgn = xr < 0 ? -1 : 1;
  const Extended x_squared = xr * xr;
  const Extended divisor = x_squared + n;
  const Extended y = x_squared / divisor;

  Extended p_k;
  Extended q_k;
  // The derivatives of I_y(k + 1/2, h)/2 and I_y(k + 1, h)/2 with respect to x.
  Extended A_k;
  Extended B_k;
  if (at_zero) {
    // Only the j = 0 term: e^(-lambda) times the central t density at 0.
    Fp_clear();
    const Extended log_lambda = Fp_checked(Ln(lambda));
    const Extended log_base = Fp_checked(static_cast<Extended>(k) * log_lambda - lambda);
    const Extended log_gamma_k1 = Ln_gamma(kr + 1);
    p_k = Fp_checked(Exp(log_base - log_gamma_k1));
    const Extended log_gamma_k32 = Ln_gamma(kr + 1.5L);
    q_k = Fp_checked(d * Exp((log_base - Ln_2 / 2) - log_gamma_k32));
    const Extended log_gamma_h = Ln_gamma(h);
    const Extended log_gamma_ratio = Ln_gamma(h + 0.5L) - Ln_gamma(0.5L);
    Fp_clear();
    const Extended log_root_n = Fp_checked(Ln(n) / 2);
    A_k = Fp_checked(Exp((log_gamma_ratio - log_gamma_h) - log_root_n));
    B_k = 0;
  } else {
    p_k = t.Weight_p;
    q_k = d * t.Weight_q;
    const Log_powers logs = Logs_of(y);
    Fp_clear();
    const Extended divisor_squared = Fp_checked(divisor * divisor);
    const Extended a_log_ratio = t.Log_gamma_k_half_h - t.Log_gamma_k_half;
    const Extended a_terms =
        Scaled_powers(a_log_ratio - t.Log_gamma_h, y, logs.log_y, logs.log_complement, kr - 0.5L, h - 1);
    A_k = Fp_checked(xr * (n * a_terms) / divisor_squared);
    const Extended b_log_ratio = t.Log_gamma_k1_h - t.Log_gamma_k1;
    const Extended b_terms = Scaled_powers(b_log_ratio - t.Log_gamma_h, y, logs.log_y, logs.log_complement, kr, h - 1);
    B_k = Fp_checked(xr * (n * b_terms) / divisor_squared);
  }

  Fp_clear();
  Extended sum = Fp_checked(sgn * p_k * A_k + q_k * B_k);

  // Downward to kmin, with no convergence test.
  Extended p = p_k, q = q_k, A = A_k, B = B_k;
  for (std::int64_t j = k - 1; j >= t.Kmin; --j) {
    const Extended jr = static_cast<Extended>(j);
    p = p * (jr + 1) / lambda;
    q = q * (jr + 1.5L) / lambda;
    if (!at_zero) {
      A = A * divisor / x_squared * (jr + 0.5L) / (jr + 0.5L + h);
      B = B * divisor / x_squared * (jr + 1) / (jr + 1 + h);
    }
    sum = sum + sgn * p * A + q * B;
    if ((k - j) % Check_interval == 0) Fp_check_values(sum);
  }
  Fp_check_values(sum);

  // Upward from k until the companion term is negligible and no longer
  // growing.  The terms are unimodal in j (the ratio of successive terms
  // falls with j), but far in the upper tail they peak well above k, so a
  // first term below the tolerance does not mean the rest are smaller: at
  // (n, delta, x) = (5000, 20, 25.1) the sum would stop at once and return
  // about 0 for a density of 1.9e-6.
  p = p_k, q = q_k, A = A_k, B = B_k;
  Extended previous_term = Abs(q_k * B_k);
  for (std::int64_t j = k + 1;; ++j) {
    const Extended jr = static_cast<Extended>(j);
    p = p * lambda / jr;
    q = q * lambda / (jr + 0.5L);
    A = A * x_squared / divisor * (jr - 0.5L + h) / (jr - 0.5L);
    B = B * x_squared / divisor * (jr + h) / jr;
    sum = sum + sgn * p * A + q * B;
    const Extended term = Abs(q * B);
    // Falling terms of a unimodal series: the rest is at most
    // term r / (1 - r), r = term / previous_term.
    if (term < Density_term_tolerance && term <= previous_term &&
        term * term <= Density_tail_bound * (previous_term - term))
      break;
    previous_term = term;
    if ((j - k) % Check_interval == 0) {
      Fp_check_values(sum, term);
      if (j - k >= Max_upward_rounds) Raise_not_converged();
    }
  }
  Fp_check_values(sum);
  return sum;
}
