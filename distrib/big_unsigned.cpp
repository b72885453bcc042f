// SPDX-License-Identifier: GPL-3.0-or-later
// A small unsigned integer of fixed capacity: schoolbook multiplication and
// division by one limb (Knuth, TAOCP vol. 2, 4.3.1), shifts.  Powers of five
// go by 5^13, the largest that fits in a limb.
#include "distrib/big_unsigned.h"

#include <algorithm>
#include <stdexcept>

namespace {

constexpr int Limb_bits = 32;
constexpr int Five_step = 13;
constexpr std::uint32_t Five_to_step = 1220703125;  // 5^13
constexpr std::uint32_t Powers_of_five[Five_step] = {1,       5,        25,        125,       625,
                                                     3125,    15625,    78125,     390625,    1953125,
                                                     9765625, 48828125, 244140625};
// The powers that Scaled_floor accepts (beyond the extended format's range
// with some margin).
constexpr int Max_two_power = 16700;
constexpr int Max_five_power = 5000;

[[noreturn]] void Overflow() { throw std::length_error("Big_unsigned: capacity exceeded"); }

}  // namespace

Big_unsigned::Big_unsigned(std::uint64_t value) {
  limb_[0] = static_cast<std::uint32_t>(value);
  limb_[1] = static_cast<std::uint32_t>(value >> Limb_bits);
  size_ = 2;
  Trim();
}

void Big_unsigned::Trim() {
  while (size_ > 0 && limb_[size_ - 1] == 0) --size_;
}

void Big_unsigned::Multiply(std::uint32_t factor) {
  std::uint64_t carry = 0;
  for (int i = 0; i < size_; ++i) {
    const std::uint64_t product = std::uint64_t{limb_[i]} * factor + carry;
    limb_[i] = static_cast<std::uint32_t>(product);
    carry = product >> Limb_bits;
  }
  if (carry != 0) {
    if (size_ == Capacity_limbs) Overflow();
    limb_[size_++] = static_cast<std::uint32_t>(carry);
  }
}

void Big_unsigned::Multiply_by_power_of_five(int power) {
  for (; power >= Five_step; power -= Five_step) Multiply(Five_to_step);
  if (power > 0) Multiply(Powers_of_five[power]);
}

std::uint32_t Big_unsigned::Divide(std::uint32_t divisor) {
  std::uint64_t remainder = 0;
  for (int i = size_ - 1; i >= 0; --i) {
    const std::uint64_t part = remainder << Limb_bits | limb_[i];
    limb_[i] = static_cast<std::uint32_t>(part / divisor);
    remainder = part % divisor;
  }
  Trim();
  return static_cast<std::uint32_t>(remainder);
}

bool Big_unsigned::Divide_by_power_of_five(int power) {
  bool inexact = false;
  for (; power >= Five_step && size_ > 0; power -= Five_step) inexact |= Divide(Five_to_step) != 0;
  if (power > 0 && size_ > 0) inexact |= Divide(Powers_of_five[power]) != 0;
  return inexact;
}

void Big_unsigned::Shift_left(int bits) {
  if (size_ == 0 || bits == 0) return;
  const int whole = bits / Limb_bits;
  const int part = bits % Limb_bits;
  const int top = size_ + whole;
  if (top + (part != 0 ? 1 : 0) > Capacity_limbs) Overflow();
  if (part == 0) {
    for (int i = size_ - 1; i >= 0; --i) limb_[i + whole] = limb_[i];
  } else {
    limb_[top] = limb_[size_ - 1] >> (Limb_bits - part);
    for (int i = size_ - 1; i > 0; --i) {
      limb_[i + whole] = limb_[i] << part | limb_[i - 1] >> (Limb_bits - part);
    }
    limb_[whole] = limb_[0] << part;
  }
  std::fill(limb_.begin(), limb_.begin() + whole, 0u);
  size_ = part != 0 ? top + 1 : top;
  Trim();
}

bool Big_unsigned::Shift_right(int bits) {
  if (size_ == 0 || bits == 0) return false;
  const int whole = bits / Limb_bits;
  const int part = bits % Limb_bits;
  if (whole >= size_) {
    size_ = 0;
    return true;  // the value was nonzero
  }
  bool dropped = false;
  for (int i = 0; i < whole; ++i) dropped |= limb_[i] != 0;
  if (part == 0) {
    for (int i = whole; i < size_; ++i) limb_[i - whole] = limb_[i];
  } else {
    dropped |= (limb_[whole] & ((std::uint32_t{1} << part) - 1)) != 0;
    for (int i = whole; i < size_ - 1; ++i) {
      limb_[i - whole] = limb_[i] >> part | limb_[i + 1] << (Limb_bits - part);
    }
    limb_[size_ - 1 - whole] = limb_[size_ - 1] >> part;
  }
  size_ -= whole;
  Trim();
  return dropped;
}

std::uint64_t Big_unsigned::Low_64_bits() const {
  std::uint64_t value = 0;
  if (size_ > 0) value = limb_[0];
  if (size_ > 1) value |= std::uint64_t{limb_[1]} << Limb_bits;
  return value;
}

std::string Big_unsigned::Decimal_text() const {
  constexpr std::uint32_t Chunk = 1000000000;  // nine digits at a time
  Big_unsigned rest = *this;
  std::string reversed;
  do {
    std::uint32_t chunk = rest.Divide(Chunk);
    for (int k = 0; k < 9 && (chunk != 0 || !rest.Is_zero()); ++k) {
      reversed.push_back(static_cast<char>('0' + chunk % 10));
      chunk /= 10;
    }
  } while (!rest.Is_zero());
  if (reversed.empty()) reversed.push_back('0');
  return {reversed.rbegin(), reversed.rend()};
}

Scaled_integer Scaled_floor(std::uint64_t x, int two, int five) {
  if (two < -Max_two_power || two > Max_two_power || five < -Max_five_power || five > Max_five_power) {
    throw std::invalid_argument("Scaled_floor: power out of range");
  }
  Big_unsigned n(x);
  // Every multiplication before any division: floor(floor(a / b) / c) is
  // floor(a / (b c)), so the divisions may come in either order.
  if (five > 0) n.Multiply_by_power_of_five(five);
  if (two > 0) n.Shift_left(two);
  Scaled_integer result;
  if (two < 0) result.exact = !n.Shift_right(-two);
  if (five < 0) result.exact &= !n.Divide_by_power_of_five(-five);
  result.fits = n.Fits_64_bits();
  result.floor = n.Low_64_bits();
  return result;
}
