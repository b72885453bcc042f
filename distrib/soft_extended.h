// SPDX-License-Identifier: GPL-3.0-or-later
// SoftExtended, provisional form: the x87 extended format behind the class
// interface, computed by the processor's long double, with the fault flags
// kept per thread by checking each result.  It lets the class build of the
// core compile and run on x86-64 until the software arithmetic replaces it.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

static_assert(std::numeric_limits<long double>::digits == 64, "the provisional SoftExtended needs the x87 format");

struct Extended_bits {
  std::uint64_t significand;
  std::uint16_t sign_exponent;
};

inline constexpr int Soft_fp_invalid = 1;
inline constexpr int Soft_fp_divide_by_zero = 4;
inline constexpr int Soft_fp_overflow = 8;

namespace soft_extended_detail {
inline thread_local int Flags = 0;
constexpr bool Nan(long double x) { return x != x; }
constexpr bool Infinite(long double x) {
  return x == std::numeric_limits<long double>::infinity() || x == -std::numeric_limits<long double>::infinity();
}
constexpr bool Finite(long double x) { return !Nan(x) && !Infinite(x); }
inline void Raise(int flag) { Flags |= flag; }
// The flags an operation on finite or NaN operands a, b leaves with result r.
constexpr long double Noted(long double r, long double a, long double b) {
  if (!std::is_constant_evaluated()) {
    if (Nan(r) && !Nan(a) && !Nan(b)) Raise(Soft_fp_invalid);
    if (Infinite(r) && Finite(a) && Finite(b)) Raise(Soft_fp_overflow);
  }
  return r;
}
}  // namespace soft_extended_detail

inline int Soft_fp_flags() { return soft_extended_detail::Flags; }
inline void Soft_fp_clear() { soft_extended_detail::Flags = 0; }

class SoftExtended {
 public:
  constexpr SoftExtended() = default;
  constexpr SoftExtended(int v) : v_(v) {}
  constexpr SoftExtended(long v) : v_(static_cast<long double>(v)) {}
  constexpr SoftExtended(long long v) : v_(static_cast<long double>(v)) {}
  constexpr SoftExtended(unsigned v) : v_(v) {}
  constexpr SoftExtended(unsigned long v) : v_(static_cast<long double>(v)) {}
  constexpr SoftExtended(unsigned long long v) : v_(static_cast<long double>(v)) {}
  constexpr SoftExtended(float v) : v_(v) {}
  constexpr SoftExtended(double v) : v_(v) {}
  constexpr SoftExtended(long double v) : v_(v) {}

  explicit operator double() const {
    const double d = static_cast<double>(v_);
    if (soft_extended_detail::Finite(v_) && std::isinf(d)) soft_extended_detail::Raise(Soft_fp_overflow);
    return d;
  }
  explicit operator float() const {
    const float f = static_cast<float>(v_);
    if (soft_extended_detail::Finite(v_) && std::isinf(f)) soft_extended_detail::Raise(Soft_fp_overflow);
    return f;
  }
  explicit constexpr operator long double() const { return v_; }
  explicit operator int() const { return Integer<int>(); }
  explicit operator long() const { return Integer<long>(); }
  explicit operator long long() const { return Integer<long long>(); }
  explicit operator unsigned long long() const { return Integer<unsigned long long>(); }

  constexpr SoftExtended operator-() const { return SoftExtended(-v_); }
  constexpr SoftExtended operator+() const { return *this; }

  friend constexpr SoftExtended operator+(SoftExtended a, SoftExtended b) {
    return soft_extended_detail::Noted(a.v_ + b.v_, a.v_, b.v_);
  }
  friend constexpr SoftExtended operator-(SoftExtended a, SoftExtended b) {
    return soft_extended_detail::Noted(a.v_ - b.v_, a.v_, b.v_);
  }
  friend constexpr SoftExtended operator*(SoftExtended a, SoftExtended b) {
    return soft_extended_detail::Noted(a.v_ * b.v_, a.v_, b.v_);
  }
  friend constexpr SoftExtended operator/(SoftExtended a, SoftExtended b) {
    if (!std::is_constant_evaluated() && b.v_ == 0 && soft_extended_detail::Finite(a.v_) && a.v_ != 0) {
      soft_extended_detail::Raise(Soft_fp_divide_by_zero);
      return a.v_ / b.v_;
    }
    return soft_extended_detail::Noted(a.v_ / b.v_, a.v_, b.v_);
  }
  constexpr SoftExtended& operator+=(SoftExtended b) { return *this = *this + b; }
  constexpr SoftExtended& operator-=(SoftExtended b) { return *this = *this - b; }
  constexpr SoftExtended& operator*=(SoftExtended b) { return *this = *this * b; }
  constexpr SoftExtended& operator/=(SoftExtended b) { return *this = *this / b; }

  friend constexpr bool operator==(SoftExtended a, SoftExtended b) { return a.v_ == b.v_; }
  friend constexpr bool operator!=(SoftExtended a, SoftExtended b) { return a.v_ != b.v_; }
  // The ordered comparisons raise invalid on a NaN, as g++ compiles them for
  // long double; == and != do not.
  friend constexpr bool operator<(SoftExtended a, SoftExtended b) { return Ordered(a, b) && a.v_ < b.v_; }
  friend constexpr bool operator<=(SoftExtended a, SoftExtended b) { return Ordered(a, b) && a.v_ <= b.v_; }
  friend constexpr bool operator>(SoftExtended a, SoftExtended b) { return Ordered(a, b) && a.v_ > b.v_; }
  friend constexpr bool operator>=(SoftExtended a, SoftExtended b) { return Ordered(a, b) && a.v_ >= b.v_; }

  friend SoftExtended Abs(SoftExtended x) { return std::fabs(x.v_); }
  friend SoftExtended Sqrt(SoftExtended x) {
    if (x.v_ < 0) soft_extended_detail::Raise(Soft_fp_invalid);
    return std::sqrt(x.v_);
  }
  friend bool Is_nan(SoftExtended x) { return std::isnan(x.v_); }
  friend bool Is_finite(SoftExtended x) { return std::isfinite(x.v_); }
  friend bool Is_inf(SoftExtended x) { return std::isinf(x.v_); }
  friend SoftExtended Floor(SoftExtended x) { return std::floor(x.v_); }
  friend SoftExtended Ceil(SoftExtended x) { return std::ceil(x.v_); }
  friend SoftExtended Trunc(SoftExtended x) { return std::trunc(x.v_); }
  friend SoftExtended Round_even(SoftExtended x) { return std::nearbyint(x.v_); }
  friend SoftExtended Copy_sign(SoftExtended x, SoftExtended y) { return std::copysign(x.v_, y.v_); }
  friend bool Sign_bit(SoftExtended x) { return std::signbit(x.v_); }
  friend SoftExtended Fmod(SoftExtended x, SoftExtended y) {
    if (!std::isnan(x.v_) && !std::isnan(y.v_) && (std::isinf(x.v_) || y.v_ == 0))
      soft_extended_detail::Raise(Soft_fp_invalid);
    return std::fmod(x.v_, y.v_);
  }
  friend SoftExtended Frexp(SoftExtended x, int* e) { return std::frexp(x.v_, e); }
  friend SoftExtended Ldexp(SoftExtended x, int e) {
    const long double r = std::ldexp(x.v_, e);
    if (std::isfinite(x.v_) && std::isinf(r)) soft_extended_detail::Raise(Soft_fp_overflow);
    return r;
  }
  friend Extended_bits Bits_of(SoftExtended x) {
    Extended_bits bits;
    std::memcpy(&bits, &x.v_, sizeof bits);
    return bits;
  }

 private:
  static constexpr bool Ordered(SoftExtended a, SoftExtended b) {
    if (soft_extended_detail::Nan(a.v_) || soft_extended_detail::Nan(b.v_)) {
      if (!std::is_constant_evaluated()) soft_extended_detail::Raise(Soft_fp_invalid);
      return false;
    }
    return true;
  }
  template <class Integer_type>
  Integer_type Integer() const {
    constexpr long double Bound = static_cast<long double>(std::numeric_limits<Integer_type>::max()) + 1.0L;
    constexpr long double Lowest = static_cast<long double>(std::numeric_limits<Integer_type>::lowest());
    if (!(v_ > Lowest - 1 && v_ < Bound)) {
      soft_extended_detail::Raise(Soft_fp_invalid);
      return std::is_signed_v<Integer_type> ? std::numeric_limits<Integer_type>::lowest() : Integer_type{0};
    }
    return static_cast<Integer_type>(v_);
  }

  long double v_ = 0;
};

inline SoftExtended From_bits(std::uint64_t significand, std::uint16_t sign_exponent) {
  long double x = 0;
  const Extended_bits bits{significand, sign_exponent};
  std::memcpy(&x, &bits, sizeof bits);
  return x;
}

template <>
class std::numeric_limits<SoftExtended> {
  using L = std::numeric_limits<long double>;

 public:
  static constexpr bool is_specialized = true;
  static constexpr bool is_signed = true;
  static constexpr bool is_integer = false;
  static constexpr bool is_exact = false;
  static constexpr bool has_infinity = true;
  static constexpr bool has_quiet_NaN = true;
  static constexpr bool has_signaling_NaN = true;
  static constexpr bool is_iec559 = false;
  static constexpr bool is_bounded = true;
  static constexpr int digits = 64;
  static constexpr int digits10 = 18;
  static constexpr int max_digits10 = 21;
  static constexpr int radix = 2;
  static constexpr int min_exponent = -16381;
  static constexpr int max_exponent = 16384;
  static constexpr SoftExtended min() noexcept { return L::min(); }
  static constexpr SoftExtended max() noexcept { return L::max(); }
  static constexpr SoftExtended lowest() noexcept { return L::lowest(); }
  static constexpr SoftExtended epsilon() noexcept { return L::epsilon(); }
  static constexpr SoftExtended denorm_min() noexcept { return L::denorm_min(); }
  static constexpr SoftExtended infinity() noexcept { return L::infinity(); }
  static constexpr SoftExtended quiet_NaN() noexcept { return L::quiet_NaN(); }
};
