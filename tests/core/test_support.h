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
#include <cstdint>
#include <limits>
#include <functional>
#include <string>
#include <iomanip>
#include <sstream>

#include "error_of.h"
#include "distrib/distrib.h"

#if QUILLMAR_SOFT_EXTENDED
// The class's values in the tests' messages, through the long double that
// the streams take.
inline std::ostream& operator<<(std::ostream& out, const SoftExtended& x) {
  return out << static_cast<long double>(x);
}
#endif

namespace test_support {

inline ::testing::AssertionResult RelNearFormat(const char* actual_expr, const char* expected_expr,
                                                const char* tol_expr, Extended actual, Extended expected,
                                                Extended rel_tol) {
  const Extended error = Abs(actual - expected);
  const Extended allowed = expected == 0 ? rel_tol : rel_tol * Abs(expected);
  if (error <= allowed) return ::testing::AssertionSuccess();
  // Printed through long double, which the streams take.
  const auto print = [](Extended v) { return static_cast<long double>(v); };
  std::ostringstream out;
  out << std::setprecision(21) << actual_expr << " = " << print(actual) << " differs from " << expected_expr
      << " = " << print(expected) << " by a relative " << print(expected == 0 ? error : error / Abs(expected))
      << ", more than " << tol_expr << " = " << print(rel_tol);
  return ::testing::AssertionFailure() << out.str();
}

// The extended value next to x toward y, from its bits (x finite).
inline Extended Next_toward(Extended x, Extended y) {
  if (!(x != y)) return y;
  if (x == 0) return Copy_sign(std::numeric_limits<Extended>::denorm_min(), y);
  constexpr std::uint64_t Leading_bit = std::uint64_t{1} << 63;
  Extended_bits b = Bits_of(x);
  const int exponent = b.sign_exponent & 0x7fff;
  if ((y > x) != Sign_bit(x)) {  // away from zero
    if (b.significand == ~std::uint64_t{0}) {
      b.significand = Leading_bit;
      ++b.sign_exponent;
    } else {
      ++b.significand;
    }
  } else if (b.significand == Leading_bit && exponent > 1) {
    b.significand = ~std::uint64_t{0};
    --b.sign_exponent;
  } else {
    --b.significand;
  }
  return From_bits(b.significand, b.sign_exponent);
}

// x as a hexadecimal text in the x87 layout's form, the leading hex digit
// holding the significand's top four bits ("0xc.8p+0" for 12.5), as the C
// library writes a long double of that format with "%La"; the same text
// whichever way Extended is computed.
inline std::string Hex_text(Extended x) {
  const Extended_bits b = Bits_of(x);
  const bool negative = (b.sign_exponent & 0x8000) != 0;
  const int exponent = b.sign_exponent & 0x7fff;
  std::string text = negative ? "-" : "";
  if (exponent == 0x7fff) return text + ((b.significand << 1) == 0 ? "inf" : "nan");
  if (b.significand == 0) return text + "0x0p+0";
  const char* const digits = "0123456789abcdef";
  text += "0x";
  text += digits[b.significand >> 60];
  std::uint64_t rest = b.significand << 4;
  if (rest != 0) text += '.';
  while (rest != 0) {
    text += digits[rest >> 60];
    rest <<= 4;
  }
  const int power = (exponent == 0 ? 1 : exponent) - 16383 - 3;
  return text + "p" + (power < 0 ? "-" : "+") + std::to_string(power < 0 ? -power : power);
}

// The message of an EArgumentError raised by `action`, or "(no error)".
inline std::string Error_text(const std::function<void()>& action) { return Error_of<EArgumentError>(action); }

}  // namespace test_support

#define ExpectRelNear(actual, expected, rel_tol) \
  EXPECT_PRED_FORMAT3(::test_support::RelNearFormat, actual, expected, rel_tol)
