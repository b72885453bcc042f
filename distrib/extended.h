// SPDX-License-Identifier: GPL-3.0-or-later
// The library's extended real: the x87 80-bit format (a 64-bit significand
// with its explicit leading bit, a 15-bit exponent), either as the
// processor's own long double or as SoftExtended, a class that computes the
// same format in software with the same rounding and the same fault flags.
//
// QUILLMAR_SOFT_EXTENDED (a compile definition of the build, 0 or 1) chooses:
// on x86-64 the hardware serves unless the build asks for the class; where
// long double is another format (IEEE quadruple, or double) the class is the
// only way to the same results.
//
// The core calls the functions below, never <cmath>, on an Extended: they are
// the <cmath> functions for long double and the class's own for the class,
// which the standard does not let us add to namespace std.
#pragma once

#include <cstdint>
#include <limits>

#ifndef QUILLMAR_SOFT_EXTENDED
#error "QUILLMAR_SOFT_EXTENDED must be defined to 0 or 1 (the build's compile definition)"
#endif

#if QUILLMAR_SOFT_EXTENDED

#include "distrib/soft_extended.h"

using Extended = SoftExtended;

// The class's own is named apart (Soft_from_bits): a program of the hardware
// build that also holds the class (its tests) would otherwise have two
// functions of one name and the same integer parameters.
inline Extended From_bits(std::uint64_t significand, std::uint16_t sign_exponent) {
  return Soft_from_bits(significand, sign_exponent);
}

#else

#include <cmath>
#include <cstring>

static_assert(std::numeric_limits<long double>::digits == 64,
              "long double must be the 80-bit extended format (64-bit significand); "
              "build with -DQUILLMAR_SOFT_EXTENDED=ON elsewhere");

using Extended = long double;

// The bits of an extended number: the 64-bit significand with its explicit
// leading bit, then the sign and the 15-bit biased exponent.
struct Extended_bits {
  std::uint64_t significand;
  std::uint16_t sign_exponent;
};

inline Extended Abs(Extended x) { return std::fabs(x); }
inline Extended Sqrt(Extended x) { return std::sqrt(x); }
inline bool Is_nan(Extended x) { return std::isnan(x); }
inline bool Is_finite(Extended x) { return std::isfinite(x); }
inline bool Is_inf(Extended x) { return std::isinf(x); }
inline Extended Floor(Extended x) { return std::floor(x); }
inline Extended Ceil(Extended x) { return std::ceil(x); }
inline Extended Trunc(Extended x) { return std::trunc(x); }
// In the default rounding mode, nearest with ties to even.
inline Extended Round_even(Extended x) { return std::nearbyint(x); }
inline Extended Copy_sign(Extended x, Extended y) { return std::copysign(x, y); }
inline bool Sign_bit(Extended x) { return std::signbit(x); }
inline Extended Fmod(Extended x, Extended y) { return std::fmod(x, y); }
inline Extended Frexp(Extended x, int* e) { return std::frexp(x, e); }
inline Extended Ldexp(Extended x, int e) { return std::ldexp(x, e); }

inline Extended_bits Bits_of(Extended x) {
  Extended_bits bits;
  std::memcpy(&bits, &x, sizeof bits);
  return bits;
}

inline Extended From_bits(std::uint64_t significand, std::uint16_t sign_exponent) {
  Extended x = 0;
  const Extended_bits bits{significand, sign_exponent};
  std::memcpy(&x, &bits, sizeof bits);
  return x;
}

#endif

static_assert(std::numeric_limits<Extended>::digits == 64, "Extended has a 64-bit significand");
