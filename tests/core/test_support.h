// SPDX-License-Identifier: GPL-3.0-or-later
// The one relative-error check of the numerical tests.
//
// ExpectRelNear(actual, expected, rel_tol) passes when
// |actual - expected| <= rel_tol * |expected| (absolute rel_tol when expected
// is zero).  Computed in extended precision; a NaN never passes.  A macro so
// that a failure names the test's own line and expressions.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <iomanip>
#include <sstream>

#include "error_of.h"
#include "distrib/distrib.h"

namespace test_support {

inline ::testing::AssertionResult RelNearFormat(const char* actual_expr, const char* expected_expr,
                                                const char* tol_expr, long double actual, long double expected,
                                                long double rel_tol) {
  const long double error = std::fabs(actual - expected);
  const long double allowed = expected == 0 ? rel_tol : rel_tol * std::fabs(expected);
  if (error <= allowed) return ::testing::AssertionSuccess();
  std::ostringstream out;
  out << std::setprecision(21) << actual_expr << " = " << actual << " differs from " << expected_expr << " = "
      << expected << " by a relative " << (expected == 0 ? error : error / std::fabs(expected))
      << ", more than " << tol_expr << " = " << rel_tol;
  return ::testing::AssertionFailure() << out.str();
}

// The message of an EArgumentError raised by `action`, or "(no error)".
inline std::string Error_text(const std::function<void()>& action) { return Error_of<EArgumentError>(action); }

}  // namespace test_support

#define ExpectRelNear(actual, expected, rel_tol) \
  EXPECT_PRED_FORMAT3(::test_support::RelNearFormat, actual, expected, rel_tol)
