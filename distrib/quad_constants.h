// SPDX-License-Identifier: GPL-3.0-or-later
// Constants of the elementary functions, worked out at compile time in
// quadruple precision (113-bit significand) and split into extended pairs.
//
// The compiler evaluates these with its own software arithmetic, so the
// tables are the same on every machine and need no transcendental
// instruction.  Each series is summed far past the quadruple format's
// precision; the pairs built from them hold about 110 correct bits, well
// beyond the 2^-80 that the functions need of their tables.
#pragma once

#include "distrib/extended_pair.h"

using Quad = __float128;

// Conversions between the two formats go through long double, the one type
// that both convert to and from at compile time: Extended takes it exactly
// on x86-64, or rounds it once where long double is wider.
constexpr Extended Extended_of(Quad q) { return Extended(static_cast<long double>(q)); }
constexpr Quad Quad_of(Extended x) { return static_cast<Quad>(static_cast<long double>(x)); }

// atanh(s) = s + s^3/3 + s^5/5 + ..., for |s| <= 1/3.
constexpr Quad Quad_atanh(Quad s) {
  const Quad s2 = s * s;
  Quad power = s;
  Quad sum = 0;
  for (int k = 1; k < 160; k += 2) {
    sum += power / k;
    power *= s2;
  }
  return sum;
}

// ln x = 2 atanh((x - 1) / (x + 1)), for 1/2 <= x <= 2.
constexpr Quad Quad_ln(Quad x) { return 2 * Quad_atanh((x - 1) / (x + 1)); }

constexpr Quad Quad_ln_2() { return Quad_ln(2); }
constexpr Quad Quad_ln_10() { return 3 * Quad_ln_2() + Quad_ln(Quad{10} / 8); }

// e^t by its Taylor series, for |t| <= 1.
constexpr Quad Quad_exp(Quad t) {
  Quad term = 1;
  Quad sum = 1;
  for (int i = 1; i < 60; ++i) {
    term = term * t / i;
    sum += term;
  }
  return sum;
}

// The square root by Newton's iteration, for 1/4 <= x <= 4.
constexpr Quad Quad_sqrt(Quad x) {
  Quad y = 1;
  for (int i = 0; i < 12; ++i) y = (y + x / y) / 2;
  return y;
}

// arctan c for 0 <= c <= 1: two halvings of the angle,
// arctan c = 2 arctan(c / (1 + sqrt(1 + c^2))), bring c below tan(pi/16),
// where the Taylor series converges fast.
constexpr Quad Quad_arctan(Quad c) {
  for (int i = 0; i < 2; ++i) c = c / (1 + Quad_sqrt(1 + c * c));
  const Quad c2 = c * c;
  Quad power = c;
  Quad sum = 0;
  for (int k = 1; k < 120; k += 2) {
    sum += (k % 4 == 1 ? power : -power) / k;
    power *= c2;
  }
  return 4 * sum;
}

constexpr Quad Quad_pi() { return 4 * Quad_arctan(1); }

// A quadruple value as hi + lo.
constexpr Extended_pair Pair_of(Quad q) {
  const Extended hi = Extended_of(q);
  return {hi, Extended_of(q - Quad_of(hi))};
}

// The leading part of q with at most `bits` significant bits, truncated
// toward zero; q - result is then exact in the quadruple format.
constexpr Extended Leading_bits(Quad q, int bits) {
  Quad scale = 1;
  const Quad magnitude = q < 0 ? -q : q;
  while (magnitude * scale < 1) scale *= 2;
  while (magnitude * scale >= 2) scale /= 2;
  for (int i = 1; i < bits; ++i) scale *= 2;  // magnitude * scale in [2^(bits-1), 2^bits)
  const auto whole = static_cast<unsigned long long>(magnitude * scale);
  const Quad truncated = static_cast<Quad>(whole) / scale;
  return Extended_of(q < 0 ? -truncated : truncated);
}
