// SPDX-License-Identifier: GPL-3.0-or-later
// The 18-significant-digit decimal form of an extended value, exactly.
//
// The value is given as its binary parts, significand * 2^exponent, so that
// the conversion serves the hardware's 80-bit type and a class emulating it
// alike.  The digits are the exact value correctly rounded to 18 significant
// digits, an exact half going to the even digit, as glibc's printf("%.17Le")
// gives them in the default rounding mode.
#pragma once

#include <cstdint>

// digits * 10^(exponent - 17), with 10^17 <= digits < 10^18: the decimal
// point follows the first digit, so that exponent is the one "%.17Le" writes.
struct Decimal_digits {
  std::uint64_t digits = 0;
  int exponent = 0;
};

// The binary parts' range: any value of the x87 extended format (from the
// smallest subnormal, 2^-16445, to below 2^16384) in any of its spellings,
// the significand normalised or not.
inline constexpr int Lowest_binary_magnitude = -16444;  // 2^(m-1) <= value < 2^m
inline constexpr int Highest_binary_magnitude = 16384;

// The 18-digit form of significand * 2^exponent.  Throws
// std::invalid_argument for a zero significand or a value outside the range.
Decimal_digits Eighteen_digits(std::uint64_t significand, int exponent);
