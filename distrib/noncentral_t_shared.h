// SPDX-License-Identifier: GPL-3.0-or-later
// What the files of the non-central t distribution share, and nothing else
// includes: the product of a gamma ratio and the powers of y formed through
// logarithms, Lenth's stopping bounds and the cap on the upward sums.
#pragma once

#include <cstdint>

#include "distrib/distrib.h"
#include "distrib/elementary.h"
#include "distrib/fp_faults.h"

namespace noncentral_t_detail {

// exp(log_c) * y^p * (1 - y)^q, through logarithms so that a huge gamma
// ratio and tiny powers meet before either leaves the extended range; log_y
// and log_complement are ln y and ln(1 - y), used only for y strictly
// between 0 and 1.  Where y or 1 - y is 0 the direct product decides (0, or
// the fault of a zero raised to a negative power).
inline Extended Scaled_powers(Extended log_c, Extended y, Extended log_y, Extended log_complement, Extended p,
                              Extended q) {
  if (y > 0 && y < 1) {
    return Fp_checked(Exp(log_c + p * log_y + q * log_complement));
  }
  Fp_clear();
  const Extended c = Fp_checked(Exp(log_c));
  const Extended y_power = Real_power(y, p);
  const Extended complement_power = Real_power(1 - y, q);
  return Fp_checked(c * y_power * complement_power);
}

// ln y and ln(1 - y) where both are finite (no fault is possible there).
struct Log_powers {
  Extended log_y = 0;
  Extended log_complement = 0;
};

inline Log_powers Logs_of(Extended y) {
  Log_powers logs;
  if (y > 0 && y < 1) {
    logs.log_y = Ln(y);
    logs.log_complement = Ln(1 - y);
  }
  return logs;
}

// Lenth's stopping bound, halved because the weights are carried halved.
constexpr Extended Cdf_error_bound = 2.5e-12L;
// The same bound with the Poisson mass beyond the current term bounded
// directly, a thousand times tighter so that it decides only where rem's
// rounding keeps Lenth's test from ever being met.
constexpr Extended Direct_tail_bound = 2.5e-15L;
constexpr Extended Ln_2 = 0.693147180559945309417L;
// No upward sum needs more rounds than this for df up to 10^7 (the
// distribution function about 10 sqrt(lambda) <= 5e5, the density at most
// about n/2 more to reach the peak of its terms); reaching it raises
// ENoConvergence.
constexpr std::int64_t Max_upward_rounds = std::int64_t{1} << 23;

[[noreturn]] inline void Raise_not_converged() {
  throw ENoConvergence(Msg_noncentral_t_no_convergence, Max_upward_rounds);
}

}  // namespace noncentral_t_detail
