// SPDX-License-Identifier: GPL-3.0-or-later
// The integer steps behind SoftExtended (soft_extended.h): the constants of
// the x87 format, the fault flags' hook, 64-by-64-bit products and
// 128-by-64-bit quotients, the seeds of the integer square root, and the
// powers of two by which a long double is decoded.  All are constexpr, so
// that the class's arithmetic also runs at compile time.
//
// Needs unsigned __int128 (g++, clang and emscripten's clang all have it).
#pragma once

#include <bit>
#include <cstdint>
#include <limits>
#include <type_traits>

#if !defined(__SIZEOF_INT128__)
#error "SoftExtended needs the compiler's unsigned __int128"
#endif

namespace soft_extended_detail {

using U64 = std::uint64_t;
using U128 = unsigned __int128;

inline constexpr int Bias = 16383;
inline constexpr int Max_exponent_field = 0x7fff;
inline constexpr U64 Integer_bit = U64{1} << 63;
inline constexpr U64 Quiet_bit = U64{1} << 62;
inline constexpr U64 Indefinite_significand = Integer_bit | Quiet_bit;

void Raise_flags(int flags);
constexpr void Raise(int flags) {
  if (!std::is_constant_evaluated()) Raise_flags(flags);
}

constexpr int Leading_zeros(U128 x) {
  const U64 hi = static_cast<U64>(x >> 64);
  return hi != 0 ? std::countl_zero(hi) : 64 + std::countl_zero(static_cast<U64>(x));
}

// The full product of two 64-bit numbers.  Where the processor has no such
// multiplication (WebAssembly) the compiler would call its 128-by-128-bit
// routine; four 32-bit partial products are cheaper.
constexpr U128 Product_by_halves(U64 a, U64 b) {
  const U64 a_lo = a & 0xffffffff, a_hi = a >> 32, b_lo = b & 0xffffffff, b_hi = b >> 32;
  const U64 lo_lo = a_lo * b_lo, hi_lo = a_hi * b_lo, lo_hi = a_lo * b_hi, hi_hi = a_hi * b_hi;
  const U64 middle = (lo_lo >> 32) + (hi_lo & 0xffffffff) + lo_hi;
  const U64 high = hi_hi + (hi_lo >> 32) + (middle >> 32);
  return (static_cast<U128>(high) << 64) | ((middle << 32) | (lo_lo & 0xffffffff));
}
constexpr U128 Product(U64 a, U64 b) {
#if defined(__x86_64__) || defined(__aarch64__)
  return static_cast<U128>(a) * b;
#else
  return Product_by_halves(a, b);
#endif
}

// Quotient and remainder of n / d where n >> 64 < d (the quotient fits).
inline void Divide_hw(U128 n, U64 d, U64& q, U64& r) {
#if defined(__x86_64__)
  const U64 lo = static_cast<U64>(n), hi = static_cast<U64>(n >> 64);
  asm("divq %4" : "=a"(q), "=d"(r) : "a"(lo), "d"(hi), "rm"(d) : "cc");
#else
  q = static_cast<U64>(n / d);
  r = static_cast<U64>(n - static_cast<U128>(q) * d);
#endif
}
constexpr void Divide(U128 n, U64 d, U64& q, U64& r) {
  if (std::is_constant_evaluated()) {
    q = static_cast<U64>(n / d);
    r = static_cast<U64>(n - static_cast<U128>(q) * d);
  } else {
    Divide_hw(n, d, q, r);
  }
}

// sqrt((i + 1/2) * 2^56) for the leading byte i (64 to 255) of a number of
// 64 bits with one of its two top bits set: the seed of its square root.
struct Root_seed_table {
  std::uint32_t root[256];
};
constexpr Root_seed_table Make_root_seeds() {
  Root_seed_table t{};
  for (U64 i = 64; i < 256; ++i) {
    const U64 target = (2 * i + 1) << 55;
    U64 lo = U64{1} << 30, hi = U64{1} << 32;
    while (hi - lo > 1) {
      const U64 mid = (lo + hi) / 2;
      if (static_cast<U128>(mid) * mid <= target) {
        lo = mid;
      } else {
        hi = mid;
      }
    }
    t.root[i] = static_cast<std::uint32_t>(lo);
  }
  return t;
}
inline constexpr Root_seed_table Root_seeds = Make_root_seeds();

// 2^(2^k) for k = 0, 1, ... as far as long double reaches (2^8192 in the
// x87 format and in IEEE quadruple): the steps of the scalings that decode
// and encode a long double.
struct Long_double_steps {
  long double power[15];           // 2^exponent[k]
  long double inverse[15];         // 2^-exponent[k]
  long double down_threshold[15];  // 2^63 * power[k]: scaling down keeps it at 2^63 or above
  long double up_threshold[15];    // 2^64 * inverse[k]: scaling up keeps it below 2^64
  int exponent[15];
  int count;
};
constexpr Long_double_steps Make_scale_steps() {
  constexpr int Max_exponent = std::numeric_limits<long double>::max_exponent;
  constexpr long double Two_63 = 9223372036854775808.0L;
  Long_double_steps steps{};
  long double p = 2;
  int k = 0;
  for (int e = 1; e < Max_exponent; e *= 2, ++k) {
    steps.exponent[k] = e;
    steps.power[k] = p;
    if (2 * e < Max_exponent) p *= p;
  }
  // The largest step once more, so that one pass covers the whole range
  // down to the smallest subnormal.
  steps.exponent[k] = steps.exponent[k - 1];
  steps.power[k] = steps.power[k - 1];
  steps.count = k + 1;
  for (int i = 0; i < steps.count; ++i) {
    steps.inverse[i] = 1 / steps.power[i];
    steps.down_threshold[i] = Two_63 * steps.power[i];
    steps.up_threshold[i] = 2 * Two_63 * steps.inverse[i];
  }
  return steps;
}
inline constexpr Long_double_steps Scale_steps = Make_scale_steps();

}  // namespace soft_extended_detail
