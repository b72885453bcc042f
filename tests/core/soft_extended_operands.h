// SPDX-License-Identifier: GPL-3.0-or-later
// Random operands for checking SoftExtended against the x87: a seeded
// generator that mixes every kind of encoding with the cases where rounding
// and the special rules are hardest (cancellation, results at the edges of
// the range, subnormals, exact ties at 64 bits, whole numbers).
#pragma once

#include <cstdint>
#include <utility>

#include "distrib/soft_extended.h"

namespace soft_extended_test {

inline constexpr int Bias = 16383;
inline constexpr std::uint64_t Top = std::uint64_t{1} << 63;

class Operand_source {
 public:
  explicit Operand_source(std::uint64_t seed) : state_(seed) {}

  // splitmix64 (Steele, Lea and Flood's SplitMix generator, 64-bit output).
  std::uint64_t Bits() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9;
    z = (z ^ (z >> 27)) * 0x94d049bb133111eb;
    return z ^ (z >> 31);
  }
  int Below(int n) { return static_cast<int>(Bits() % static_cast<std::uint64_t>(n)); }
  int Between(int lo, int hi) { return lo + Below(hi - lo + 1); }

  // A canonical encoding: the integer bit as the exponent requires, an
  // infinity or a NaN (quiet or signalling) at the top exponent.
  static SoftExtended Make(bool negative, int field, std::uint64_t significand) {
    if (field <= 0) {
      field = 0;
      significand &= ~Top;
    } else if (field >= 0x7fff) {
      field = 0x7fff;
      significand |= Top;
    } else {
      significand |= Top;
    }
    return Soft_from_bits(significand, static_cast<std::uint16_t>((negative ? 0x8000 : 0) | field));
  }

  // The random draws are made one per statement, so that every compiler
  // draws the same operands (the order of evaluation of a call's arguments
  // is unspecified).
  SoftExtended Signed(int field, std::uint64_t significand) {
    const bool negative = (Bits() & 1) != 0;
    return Make(negative, field, significand);
  }
  SoftExtended Random(int field) {
    const std::uint64_t significand = Bits();
    return Signed(field, significand);
  }
  SoftExtended Any() { return Random(Below(0x8000)); }
  SoftExtended Moderate(int spread) { return Random(Bias + Between(-spread, spread)); }
  SoftExtended Subnormal() {
    const std::uint64_t significand = Bits();
    return Signed(0, significand >> Below(64));
  }
  SoftExtended Special() {
    switch (Below(9)) {
      case 0: return Signed(0, 0);
      case 1: return Signed(0x7fff, 0);                                    // infinity
      case 2: return Signed(0x7fff, (std::uint64_t{1} << 62) | Bits());     // quiet NaN
      case 3: return Signed(0x7fff, (Bits() >> 2) | 1);                     // signalling NaN
      case 4: return Signed(0x7ffe, ~std::uint64_t{0});                     // largest
      case 5: return Signed(1, 0);                                          // smallest normal
      case 6: return Signed(0, 1);                                          // smallest subnormal
      case 7: return Signed(0, Top - 1);                                    // largest subnormal
      default: return Signed(0x7fff, std::uint64_t{3} << 62);              // indefinite
    }
  }
  // A significand of few bits, so that sums and products of two of them
  // fall exactly on a tie at 64 bits.
  SoftExtended Short(int exponent) {
    const int bits = Between(1, 40);
    const std::uint64_t significand = (Bits() | 1) << (64 - bits);
    return Signed(exponent, significand);
  }
  SoftExtended Whole() {
    const int shift = Between(1, 63);
    const std::int64_t v = static_cast<std::int64_t>(Bits() >> shift);
    SoftExtended x = (Bits() & 1) ? -v : v;
    if (Below(4) == 0) x = x + SoftExtended(0.5);  // halves, for rounding to even
    return x;
  }

  // A pair meant for an arithmetic operation or a comparison.
  std::pair<SoftExtended, SoftExtended> Pair() {
    switch (Below(12)) {
      case 0: return {Any(), Any()};
      case 1: return {Moderate(80), Moderate(80)};
      case 2: {  // near-equal magnitudes: cancellation
        const SoftExtended a = Moderate(16000);
        const Extended_bits bits = Bits_of(a);
        const int shift = Between(40, 63);
        const std::uint64_t delta = Bits() >> shift;
        const int field = (bits.sign_exponent & 0x7fff) + Between(-1, 1);
        const bool above = (Bits() & 1) != 0;
        return {a, Signed(field, above ? bits.significand + delta : bits.significand - delta)};
      }
      case 3: {  // products and quotients at the edges of the range
        const int a_field = Between(1, 0x7ffe);
        int b_field = 0;
        switch (Below(4)) {
          case 0: b_field = 0x7ffe + Bias - a_field + Between(-2, 2); break;  // product overflows
          case 1: b_field = Bias - a_field + Between(-70, 2); break;          // product underflows
          case 2: b_field = a_field - 0x7ffe + Bias + Between(-2, 2); break;  // quotient overflows
          default: b_field = a_field + Between(-2, 70); break;                // quotient underflows
        }
        return {Random(a_field), Random(b_field)};
      }
      case 4: return {Subnormal(), Below(2) ? Subnormal() : Moderate(16382)};
      case 5: return {Moderate(16382), Subnormal()};
      case 6: {  // ties: short significands, exponents apart by about 64
        const int e = Bias + Between(-60, 60);
        return {Short(e), Short(e - Between(0, 70))};
      }
      case 7: {  // half a unit in the last place of a, exactly or nearly
        const SoftExtended a = Moderate(16000);
        const int field = (Bits_of(a).sign_exponent & 0x7fff) - Between(63, 65);
        const int shift = Below(2) ? 64 : Between(1, 63);
        const std::uint64_t significand = shift == 64 ? 0 : Bits() >> shift;
        return {a, Signed(field, significand)};
      }
      case 8: return {Whole(), Whole()};
      case 9: return {Special(), Below(2) ? Special() : Any()};
      case 10: return {Any(), Special()};
      default: {  // equal magnitudes, either sign (x - x, comparisons)
        const SoftExtended a = Below(2) ? Any() : Moderate(80);
        return {a, Below(2) ? a : -a};
      }
    }
  }

  // One operand for a unary operation.
  SoftExtended Single() {
    switch (Below(8)) {
      case 0: return Any();
      case 1: return Moderate(80);
      case 2: return Subnormal();
      case 3: return Special();
      case 4: return Whole();
      case 5: return Random(Bias + Between(-3, 66));  // around the whole numbers
      case 6: return Short(Bias + Between(-2, 66));
      default: return Random(Between(1, 0x7ffe));
    }
  }

 private:
  std::uint64_t state_;
};

}  // namespace soft_extended_test
