// SPDX-License-Identifier: GPL-3.0-or-later
// A small unsigned integer of fixed capacity for exact decimal conversion:
// products and quotients by a limb, a product of two, a quotient that fits
// in 64 bits, shifts, and powers of five from a table.
//
// The decimal conversions (the 18-digit form of an extended value, the
// shortest text of a double) scale a binary value by a power of ten exactly.
// The largest number they hold is a 64-bit significand times 5^4969, the
// scaling of the smallest extended subnormal (about 3.6e-4951) to 19 digits:
// 11,602 bits.  Capacity_limbs leaves 300 bits above that.
#pragma once

#include <array>
#include <cstdint>
#include <string>

class Big_unsigned {
 public:
  // 32-bit limbs: every product and quotient step fits in 64 bits on every
  // target, WebAssembly included.
  static constexpr int Capacity_limbs = 372;
  static constexpr int Capacity_bits = Capacity_limbs * 32;

  explicit Big_unsigned(std::uint64_t value);
  // Copies only the limbs in use.
  Big_unsigned(const Big_unsigned& other);
  Big_unsigned& operator=(const Big_unsigned& other);

  // *this *= 5^power (power >= 0).
  void Multiply_by_power_of_five(int power);
  // *this <<= bits (bits >= 0).
  void Shift_left(int bits);
  // *this >>= bits (bits >= 0); returns whether a nonzero bit was dropped.
  bool Shift_right(int bits);
  // *this = floor(*this / 5^power) (power >= 0); returns whether the
  // remainder was nonzero.
  bool Divide_by_power_of_five(int power);
  // *this = floor(*this / divisor) (divisor > 0); returns the remainder.
  std::uint32_t Divide(std::uint32_t divisor);
  // *this *= factor.
  void Multiply(const Big_unsigned& factor);
  // *this += addend.
  void Add(std::uint32_t addend);
  // floor(*this / divisor) when it fits in 64 bits (divisor > 0).
  struct Quotient {
    std::uint64_t value = 0;
    bool fits = true;
    bool inexact = false;  // the remainder is nonzero
  };
  Quotient Divide(const Big_unsigned& divisor) const;

  // 5^power (0 <= power <= Max_power_of_five), from a table built once.
  static constexpr int Max_power_of_five = 5056;
  static Big_unsigned Power_of_five(int power);

  bool Is_zero() const { return size_ == 0; }
  bool Fits_64_bits() const { return size_ <= 2; }
  // The value when it fits in 64 bits (the low 64 bits otherwise).
  std::uint64_t Low_64_bits() const;
  // The value in decimal digits ("0" for zero).
  std::string Decimal_text() const;

 private:
  void Multiply(std::uint32_t factor);
  void Trim();

  std::array<std::uint32_t, Capacity_limbs> limb_;  // least significant first; limb_[size_..] unused
  int size_ = 0;
};

// floor(x * 2^two * 5^five) exactly, with whether no fraction was dropped;
// fits is false when the result does not fit in 64 bits (floor is then
// meaningless).  The powers are those of the extended format's range:
// |two| <= 16,700 and |five| <= 5,000.
struct Scaled_integer {
  std::uint64_t floor = 0;
  bool exact = true;
  bool fits = true;
};
Scaled_integer Scaled_floor(std::uint64_t x, int two, int five);
