// SPDX-License-Identifier: GPL-3.0-or-later
// Error-free transformations of the extended format and the pair forms of
// the elementary functions.
//
// A value held as an unevaluated sum hi + lo of two extended numbers carries
// about 128 bits.  Two_sum (Knuth, The Art of Computer Programming, vol. 2,
// section 4.2.2, Theorem B) and Fast_two_sum (Dekker 1971) give the rounded
// sum and its exact rounding error; Two_product gives the rounded product
// and its exact error by Veltkamp's splitting of each factor into two 32-bit
// halves (Dekker 1971, "A floating-point technique for extending the
// available precision", Numer. Math. 18, 224-242).  They need round to
// nearest and no contraction of a product into an addition (the build
// passes -ffp-contract=off; the x87 unit has no fused multiply-add).
//
// Two_product's split multiplies by 2^32 + 1, so a factor must be below
// 2^16350 in size; the callers keep well inside that.
#pragma once

#include <cstdint>

#include "distrib/distrib.h"

struct Extended_pair {
  Extended hi;
  Extended lo;
};

// a + b = s + e exactly, for any a and b.
inline Extended_pair Two_sum(Extended a, Extended b) {
  const Extended s = a + b;
  const Extended bb = s - a;
  const Extended e = (a - (s - bb)) + (b - bb);
  return {s, e};
}

// a + b = s + e exactly, where |a| >= |b| (or a is zero).
inline Extended_pair Fast_two_sum(Extended a, Extended b) {
  const Extended s = a + b;
  return {s, b - (s - a)};
}

// a = hi + lo, each half with at most 32 significant bits.
inline Extended_pair Split(Extended a) {
  constexpr Extended Splitter = 4294967297.0L;  // 2^32 + 1
  const Extended c = Splitter * a;
  const Extended hi = c - (c - a);
  return {hi, a - hi};
}

// a * b = p + e exactly (barring underflow of e).
inline Extended_pair Two_product(Extended a, Extended b) {
  const Extended p = a * b;
  const Extended_pair x = Split(a);
  const Extended_pair y = Split(b);
  const Extended e = ((x.hi * y.hi - p) + x.hi * y.lo + x.lo * y.hi) + x.lo * y.lo;
  return {p, e};
}

inline constexpr int Exponent_bias = 16383;

// 2^e for the normal range, -16382 <= e <= 16383, exactly.
inline Extended Power_of_two(int e) {
  return From_bits(std::uint64_t{1} << 63, static_cast<std::uint16_t>(e + Exponent_bias));
}

// Rounds to the nearest whole number (ties to even) by adding and taking away
// 1.5 * 2^63, whose unit in the last place is 1; for |x| < 2^62.
inline Extended Round_to_whole(Extended x) {
  constexpr Extended Rounder = 13835058055282163712.0L;  // 1.5 * 2^63
  return (x + Rounder) - Rounder;
}

// The pair forms behind Pow and Log10.
//
// ln x as hi + lo within about 2^-80 of ln x relative, for finite x > 0.
Extended_pair Ln_pair(Extended x);
// e^(hi + lo), rounded once, for |lo| below a unit in the last place of hi.
Extended Exp_of_pair(Extended hi, Extended lo);
