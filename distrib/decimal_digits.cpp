// SPDX-License-Identifier: GPL-3.0-or-later
/*  The 18-significant-digit decimal form of m * 2^e, correctly rounded.
 *
 *  Method: exact scaling by a power of ten in big-integer arithmetic, the
 *  first step of Steele and White's fixed-format conversion (G. L. Steele,
 *  J. L. White, "How to print floating-point numbers accurately", PLDI 1990).
 *  With k >= floor(log10 v) from the binary magnitude,
 *  W = floor(v * 10^(18 - k)) = floor(m * 2^(e + 18 - k) * 5^(18 - k)) is
 *  computed exactly together with whether a fraction was dropped; when W has
 *  only 18 digits, k was one too large and the scaling is redone with k - 1.
 *  W's last digit and the dropped fraction decide the rounding of its first
 *  18 digits: up above a half, down below, to even on an exact half.
 *
 *  Departures: none from the exact method; the magnitude's estimate of k
 *  uses log10(2) to 32 bits, and a wrong estimate costs one more scaling.
 *
 *  Accuracy: exact (correctly rounded, ties to even).  Cost: a 64-bit
 *  significand times a power of five of a few limbs for everyday values;
 *  a product by (or a division by) a power of five from a table, at most
 *  363 limbs, at the extremes of the extended range (bench/decimal_bench).
 */
#include "distrib/decimal_digits.h"

#include <bit>
#include <stdexcept>

#include "distrib/big_unsigned.h"

namespace {

constexpr std::uint64_t Ten_to_17 = 100000000000000000;
constexpr std::uint64_t Ten_to_18 = 1000000000000000000;
constexpr std::uint64_t Ten_to_19 = 10000000000000000000u;
// Scalings tried before giving up: the estimate of k is at most one too
// large, and one too small (by the constant's rounding) only within 10^-5
// of a power of ten; either way two suffice.
constexpr int Max_scalings = 4;

// floor(b * log10 2) for |b| <= 2^17, by 1292913986 / 2^32 (log10 2 rounded
// down by 6.5e-11; one too small only where b log10 2 lies within 10^-5
// above a whole number).
int Floor_log10_of_power_of_two(int b) {
  return static_cast<int>((static_cast<std::int64_t>(b) * 1292913986) >> 32);
}

}  // namespace

Decimal_digits Eighteen_digits(std::uint64_t significand, int exponent) {
  if (significand == 0) throw std::invalid_argument("Eighteen_digits: zero significand");
  const int magnitude = (64 - std::countl_zero(significand)) + exponent;  // 2^(magnitude-1) <= v < 2^magnitude
  if (magnitude < Lowest_binary_magnitude || magnitude > Highest_binary_magnitude) {
    throw std::invalid_argument("Eighteen_digits: value outside the extended range");
  }
  // v < 2^magnitude <= 10^(k+1): k is at least floor(log10 v), at most one more.
  int k = Floor_log10_of_power_of_two(magnitude);
  for (int scaling = 0; scaling < Max_scalings; ++scaling) {
    const int s = 18 - k;
    const Scaled_integer w = Scaled_floor(significand, exponent + s, s);
    if (!w.fits || w.floor >= Ten_to_19) {  // k too small (only by the estimate's rounding)
      ++k;
      continue;
    }
    if (w.floor < Ten_to_18) {
      --k;
      continue;
    }
    std::uint64_t digits = w.floor / 10;
    const unsigned guard = static_cast<unsigned>(w.floor % 10);
    if (guard > 5 || (guard == 5 && (!w.exact || digits % 2 == 1))) ++digits;
    if (digits == Ten_to_18) {
      digits = Ten_to_17;
      ++k;
    }
    return {digits, k};
  }
  throw std::logic_error("Eighteen_digits: no scaling gave 19 digits");
}
