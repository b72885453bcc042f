// SPDX-License-Identifier: GPL-3.0-or-later
// SoftExtended: the IEEE 754 double-extended format of the x87 (a 64-bit
// significand with its explicit integer bit, a 15-bit biased exponent, a
// sign) computed in integer arithmetic, so that a processor whose long double
// is another format (IEEE quadruple in WebAssembly and on ARM, double
// elsewhere) gives the library the same results, bit for bit, as the x87.
//
// Method: each operation unpacks its operands into a normalised 64-bit
// significand and an exponent of unbounded range, computes the exact result
// or a truncated one with a sticky bit (a 128-bit sum after alignment, the
// 128-bit product, the quotient of a 128-by-64-bit division with its
// remainder, the integer square root of a 128-bit radicand by Newton's
// iteration with an exact correction from the remainder), and rounds once
// to nearest, ties to even, with guard and sticky bits, denormalising before
// that rounding when the result is tiny (so gradual underflow rounds once).
// The special operands (zeros, infinities, NaNs) follow the x87's rules:
// an invalid operation gives the "real indefinite" NaN (sign set, exponent
// all ones, significand 0xC000000000000000); of two NaNs the one with the
// larger significand is returned, quietened; a signalling NaN raises the
// invalid-operation flag.  Normal operands take a short path.
//
// Departures: only the invalid-operation, division-by-zero and overflow
// flags are kept (per thread, Soft_fp_flags); underflow, inexact and the
// denormal-operand flag are not.  Encodings the class never produces
// (unnormals, pseudo-infinities, pseudo-NaNs) are read as the x87 reads them
// as far as an invalid operand goes (the indefinite NaN) but are not tested.
// Converting a long double NaN in gives the quiet NaN of its sign (the
// conversion decodes the value arithmetically, and a NaN's payload cannot
// be read that way); converting out keeps the sign only.
//
// Accuracy: bit-exact with the x87 under 64-bit precision control and
// rounding to nearest (the Linux default), flags included, as checked on
// ten million random operands or pairs per operation
// (tests/core/soft_extended_test.cpp).
//
#pragma once

#include <bit>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "distrib/soft_extended_detail.h"

struct Extended_bits {
  std::uint64_t significand;
  std::uint16_t sign_exponent;
};

inline constexpr int Soft_fp_invalid = 1;
inline constexpr int Soft_fp_divide_by_zero = 4;
inline constexpr int Soft_fp_overflow = 8;

// The sticky flags of the calling thread, as the x87 status word keeps them.
int Soft_fp_flags();
void Soft_fp_clear();


class SoftExtended {
 public:
  constexpr SoftExtended() = default;
  constexpr SoftExtended(int v) { Set_integer(v < 0, Magnitude(v)); }
  constexpr SoftExtended(long v) { Set_integer(v < 0, Magnitude(v)); }
  constexpr SoftExtended(long long v) { Set_integer(v < 0, Magnitude(v)); }
  constexpr SoftExtended(unsigned v) { Set_integer(false, v); }
  constexpr SoftExtended(unsigned long v) { Set_integer(false, v); }
  constexpr SoftExtended(unsigned long long v) { Set_integer(false, v); }
  constexpr SoftExtended(float v) { Set_binary<std::uint32_t, 24, 8>(__builtin_bit_cast(std::uint32_t, v)); }
  constexpr SoftExtended(double v) { Set_binary<std::uint64_t, 53, 11>(__builtin_bit_cast(std::uint64_t, v)); }
  constexpr SoftExtended(long double v) { Set_long_double(v); }

  static constexpr SoftExtended Of_bits(std::uint64_t significand, std::uint16_t sign_exponent) {
    SoftExtended x;
    x.significand = significand;
    x.sign_exponent = sign_exponent;
    return x;
  }

  explicit constexpr operator double() const {
    return __builtin_bit_cast(double, To_binary<std::uint64_t, 53, 11>());
  }
  explicit constexpr operator float() const {
    return __builtin_bit_cast(float, To_binary<std::uint32_t, 24, 8>());
  }
  explicit constexpr operator long double() const { return To_long_double(); }
  explicit operator int() const;
  explicit operator long() const;
  explicit operator long long() const;
  explicit operator unsigned long long() const;

  constexpr SoftExtended operator-() const { return Of_bits(significand, sign_exponent ^ 0x8000); }
  constexpr SoftExtended operator+() const { return *this; }

  friend constexpr SoftExtended operator+(SoftExtended a, SoftExtended b) { return Add(a, b, 0); }
  friend constexpr SoftExtended operator-(SoftExtended a, SoftExtended b) { return Add(a, b, 0x8000); }
  friend constexpr SoftExtended operator*(SoftExtended a, SoftExtended b) { return Multiply(a, b); }
  friend constexpr SoftExtended operator/(SoftExtended a, SoftExtended b) { return Divide(a, b); }
  constexpr SoftExtended& operator+=(SoftExtended b) { return *this = *this + b; }
  constexpr SoftExtended& operator-=(SoftExtended b) { return *this = *this - b; }
  constexpr SoftExtended& operator*=(SoftExtended b) { return *this = *this * b; }
  constexpr SoftExtended& operator/=(SoftExtended b) { return *this = *this / b; }

  // == and != raise the invalid-operation flag only on a signalling NaN;
  // the ordered comparisons on any NaN, as g++ compiles them for long double
  // on x86-64 (fucomi and fcomi).
  friend constexpr bool operator==(SoftExtended a, SoftExtended b) { return Compare(a, b, false) == Equal; }
  friend constexpr bool operator!=(SoftExtended a, SoftExtended b) { return Compare(a, b, false) != Equal; }
  friend constexpr bool operator<(SoftExtended a, SoftExtended b) { return Compare(a, b, true) == Less; }
  friend constexpr bool operator<=(SoftExtended a, SoftExtended b) {
    const int c = Compare(a, b, true);
    return c == Less || c == Equal;
  }
  friend constexpr bool operator>(SoftExtended a, SoftExtended b) { return Compare(b, a, true) == Less; }
  friend constexpr bool operator>=(SoftExtended a, SoftExtended b) {
    const int c = Compare(b, a, true);
    return c == Less || c == Equal;
  }

  friend constexpr SoftExtended Abs(SoftExtended x) { return Of_bits(x.significand, x.sign_exponent & 0x7fff); }
  friend constexpr SoftExtended Sqrt(SoftExtended x) { return Square_root(x); }
  friend constexpr bool Is_nan(SoftExtended x) {
    return x.Exponent_field() == soft_extended_detail::Max_exponent_field && (x.significand << 1) != 0;
  }
  friend constexpr bool Is_inf(SoftExtended x) {
    return x.Exponent_field() == soft_extended_detail::Max_exponent_field && (x.significand << 1) == 0;
  }
  friend constexpr bool Is_finite(SoftExtended x) {
    return x.Exponent_field() != soft_extended_detail::Max_exponent_field;
  }
  friend constexpr bool Sign_bit(SoftExtended x) { return (x.sign_exponent & 0x8000) != 0; }
  friend constexpr SoftExtended Copy_sign(SoftExtended x, SoftExtended y) {
    return Of_bits(x.significand, static_cast<std::uint16_t>((x.sign_exponent & 0x7fff) | (y.sign_exponent & 0x8000)));
  }
  friend SoftExtended Floor(SoftExtended x);
  friend SoftExtended Ceil(SoftExtended x);
  friend SoftExtended Trunc(SoftExtended x);
  friend SoftExtended Round_even(SoftExtended x);
  friend SoftExtended Fmod(SoftExtended x, SoftExtended y);
  friend SoftExtended Frexp(SoftExtended x, int* e);
  friend SoftExtended Ldexp(SoftExtended x, int e);
  friend constexpr Extended_bits Bits_of(SoftExtended x) { return {x.significand, x.sign_exponent}; }

 private:
  using U64 = soft_extended_detail::U64;
  using U128 = soft_extended_detail::U128;
  static constexpr int Bias = soft_extended_detail::Bias;
  static constexpr int Max_field = soft_extended_detail::Max_exponent_field;
  static constexpr U64 Integer_bit = soft_extended_detail::Integer_bit;
  static constexpr U64 Quiet_bit = soft_extended_detail::Quiet_bit;
  static constexpr int Less = 0, Equal = 1, Greater = 2, Unordered = 3;
  enum class Rounding { toward_zero, down, up, nearest_even };

  bool To_int64(std::int64_t& out) const;
  std::int32_t To_int32() const;
  static SoftExtended Round_integral(SoftExtended x, Rounding mode);

  constexpr int Exponent_field() const { return sign_exponent & 0x7fff; }
  constexpr bool Negative() const { return (sign_exponent & 0x8000) != 0; }
  constexpr bool Signalling() const { return Is_nan(*this) && (significand & Quiet_bit) == 0; }
  // A zero of either sign.
  constexpr bool Zero() const { return Exponent_field() == 0 && significand == 0; }

  static constexpr U64 Magnitude(long long v) { return v < 0 ? U64{0} - static_cast<U64>(v) : static_cast<U64>(v); }
  static constexpr std::uint16_t Sign_field(bool negative) { return negative ? 0x8000 : 0; }

  constexpr void Set_integer(bool negative, U64 magnitude) {
    if (magnitude == 0) return;
    const int z = std::countl_zero(magnitude);
    significand = magnitude << z;
    sign_exponent = static_cast<std::uint16_t>(Sign_field(negative) | (Bias + 63 - z));
  }

  // A binary interchange format with a significand of Digits bits (with its
  // hidden bit) and an exponent of Exponent_bits bits: exact.
  template <class Bits, int Digits, int Exponent_bits>
  constexpr void Set_binary(Bits b) {
    constexpr int Fraction_bits = Digits - 1;
    constexpr int Max_binary_field = (1 << Exponent_bits) - 1;
    constexpr int Binary_bias = Max_binary_field / 2;
    const bool negative = (b >> (Fraction_bits + Exponent_bits)) != 0;
    const int field = static_cast<int>((b >> Fraction_bits) & Max_binary_field);
    const U64 fraction = static_cast<U64>(b) & ((U64{1} << Fraction_bits) - 1);
    const std::uint16_t sign = Sign_field(negative);
    if (field == Max_binary_field) {
      significand = Integer_bit | (fraction << (64 - Digits));
      if (fraction != 0 && (fraction >> (Fraction_bits - 1)) == 0) {
        soft_extended_detail::Raise(Soft_fp_invalid);
        significand |= Quiet_bit;
      }
      sign_exponent = static_cast<std::uint16_t>(sign | Max_field);
    } else if (field == 0) {
      sign_exponent = sign;
      if (fraction == 0) return;
      const int z = std::countl_zero(fraction);
      significand = fraction << z;
      sign_exponent = static_cast<std::uint16_t>(sign | (Bias + 63 - z + 1 - Binary_bias - Fraction_bits));
    } else {
      significand = Integer_bit | (fraction << (64 - Digits));
      sign_exponent = static_cast<std::uint16_t>(sign | (field - Binary_bias + Bias));
    }
  }

  template <class Bits, int Digits, int Exponent_bits>
  constexpr Bits To_binary() const {
    constexpr int Fraction_bits = Digits - 1;
    constexpr int Max_binary_field = (1 << Exponent_bits) - 1;
    constexpr int Binary_bias = Max_binary_field / 2;
    constexpr Bits Sign_bit_value = Bits{1} << (Fraction_bits + Exponent_bits);
    constexpr Bits Infinity_bits = static_cast<Bits>(Bits{Max_binary_field} << Fraction_bits);
    const Bits sign = Negative() ? Sign_bit_value : Bits{0};
    const int field = Exponent_field();
    if (field == Max_field) {
      if ((significand << 1) == 0) return sign | Infinity_bits;
      if ((significand & Quiet_bit) == 0) soft_extended_detail::Raise(Soft_fp_invalid);
      const U64 payload = (significand << 1) >> (65 - Digits);
      return sign | Infinity_bits | static_cast<Bits>(payload) | (Bits{1} << (Fraction_bits - 1));
    }
    if (significand == 0) return sign;
    int z = std::countl_zero(significand);
    const U64 sig = significand << z;
    const int binary_field = (field == 0 ? 1 : field) - z - Bias + Binary_bias;
    // Round to Digits bits, or to fewer where the result is subnormal.
    const int shift = 64 - Digits + (binary_field >= 1 ? 0 : 1 - binary_field);
    const U64 m = Shift_round(sig, shift);
    Bits result = binary_field >= 1
                      ? static_cast<Bits>((static_cast<U64>(binary_field - 1) << Fraction_bits) + m)
                      : static_cast<Bits>(m);
    if (binary_field >= Max_binary_field || result >= Infinity_bits) {
      soft_extended_detail::Raise(Soft_fp_overflow);
      result = Infinity_bits;
    }
    return sign | result;
  }

  // sig / 2^shift rounded to nearest, ties to even; any shift >= 0.
  static constexpr U64 Shift_round(U64 sig, int shift) {
    if (shift == 0) return sig;
    if (shift > 65) return 0;
    const U128 x = static_cast<U128>(sig) << 64 >> shift;
    const bool sticky = shift > 64 && (sig << (128 - shift)) != 0;
    U64 m = static_cast<U64>(x >> 64);
    const U64 rest = static_cast<U64>(x);
    if (rest > Integer_bit || (rest == Integer_bit && (sticky || (m & 1) != 0))) ++m;
    return m;
  }

  // A long double decoded by arithmetic alone (scalings by powers of two and
  // conversions of whole numbers, all exact), then rounded to 64 bits where
  // its format is wider: at compile time, and at run time for a format that
  // Set_long_double_bits does not read.
  // A literal inside an expression (x * 0.5L) is decoded when the
  // expression runs, where long double arithmetic is a library call
  // (WebAssembly: some 300 to 500 ns); at run time the bits serve instead
  // (the core's literals made the arithmetic two thirds of a case's time).
  constexpr void Set_long_double(long double v) {
    if (!std::is_constant_evaluated()) {
      // For the x87 and quadruple formats the bits always serve at run time,
      // so what follows is constant evaluation only there: no long double
      // arithmetic is left in the program (a build check on WebAssembly
      // proves it).
      constexpr int Digits = std::numeric_limits<long double>::digits;
      if constexpr (Digits == 64 || Digits == 113) {
        Set_long_double_bits(v);
        return;
      } else if (Set_long_double_bits(v)) {
        return;
      }
    }
    const bool negative = __builtin_copysignl(1.0L, v) < 0;
    const std::uint16_t sign = Sign_field(negative);
    if (v != v) {
      significand = soft_extended_detail::Indefinite_significand;
      sign_exponent = static_cast<std::uint16_t>(sign | Max_field);
      return;
    }
    if (v == 0) {
      sign_exponent = sign;
      return;
    }
    long double a = negative ? -v : v;
    if (a > std::numeric_limits<long double>::max()) {
      significand = Integer_bit;
      sign_exponent = static_cast<std::uint16_t>(sign | Max_field);
      return;
    }
    // Into [2^63, 2^64) by the largest steps that keep it at or above 2^63
    // (scaling down) or below 2^64 (scaling up): each is exact.
    constexpr long double Two_64 = 18446744073709551616.0L;
    constexpr long double Two_63 = 9223372036854775808.0L;
    const soft_extended_detail::Long_double_steps& steps = soft_extended_detail::Scale_steps;
    int e = 0;  // v = a * 2^e
    if (a >= Two_64) {
      for (int k = steps.count - 1; k >= 0; --k) {
        if (a >= steps.down_threshold[k]) {
          a *= steps.inverse[k];
          e += steps.exponent[k];
        }
      }
    } else if (a < Two_63) {
      for (int k = steps.count - 1; k >= 0; --k) {
        if (a < steps.up_threshold[k]) {
          a *= steps.power[k];
          e -= steps.exponent[k];
        }
      }
    }
    const U64 hi = static_cast<U64>(a);
    const long double rest = (a - static_cast<long double>(hi)) * Two_64;
    const U64 lo = static_cast<U64>(rest);
    const bool sticky = rest != static_cast<long double>(lo);
    *this = Round_pack(negative, e + Bias + 63, (static_cast<U128>(hi) << 64) | lo | (sticky ? 1 : 0));
  }

  // Set_long_double from the bits of an x87, IEEE quadruple or double long
  // double; false where the arithmetic must serve (another format, or a
  // quadruple below the normal range).  A NaN becomes the quiet NaN of its
  // sign, as the arithmetic gives it.
  bool Set_long_double_bits(long double v) {
    using soft_extended_detail::Integer_bit;
    using soft_extended_detail::U128;
    using soft_extended_detail::U64;
    constexpr int Digits = std::numeric_limits<long double>::digits;
    if constexpr (Digits == 64) {
      __builtin_memcpy(&significand, &v, sizeof significand);
      __builtin_memcpy(&sign_exponent, reinterpret_cast<const unsigned char*>(&v) + sizeof significand,
                       sizeof sign_exponent);
      if ((sign_exponent & Max_field) == Max_field && (significand << 1) != 0)
        significand = soft_extended_detail::Indefinite_significand;
      return true;
    } else if constexpr (Digits == 113) {
      U128 bits;
      __builtin_memcpy(&bits, &v, sizeof bits);
      const bool negative = (bits >> 127) != 0;
      const int field = static_cast<int>(bits >> 112) & Max_field;
      const U128 fraction = bits & ((U128{1} << 112) - 1);
      if (field == 0) {
        if (fraction == 0) {
          *this = Of_bits(0, Sign_field(negative));
          return true;
        }
        // A quadruple subnormal: fraction * 2^(1 - 16383 - 112), its top bit
        // at place p; normalised to the top of the 128 bits, its field
        // (the same bias as the x87's) is p - 111, below the normal range,
        // where Round_pack denormalises.
        const int p = 127 - soft_extended_detail::Leading_zeros(fraction);
        *this = Round_pack(negative, p - 111, fraction << (127 - p));
        return true;
      }
      if (field == Max_field) {
        *this = Of_bits(fraction == 0 ? Integer_bit : soft_extended_detail::Indefinite_significand,
                        static_cast<std::uint16_t>(Sign_field(negative) | Max_field));
        return true;
      }
      *this = Round_pack(negative, field, (U128{1} << 127) | (fraction << 15));
      return true;
    } else if constexpr (Digits == 53) {
      if (v != v) return false;  // the double's NaN would keep its payload
      *this = SoftExtended(static_cast<double>(v));  // long double is double
      return true;
    } else {
      return false;
    }
  }

  constexpr long double To_long_double() const {
    if constexpr (std::numeric_limits<long double>::digits == 113) {
      if (!std::is_constant_evaluated()) {
        // The quadruple format has the same bias and takes every x87 value
        // exactly (x87 subnormals among its own): the fraction is the
        // significand without its integer bit, 49 places up.
        using soft_extended_detail::U128;
        const U128 bits = (static_cast<U128>(sign_exponent) << 112) |
                          (static_cast<U128>(significand & ~soft_extended_detail::Integer_bit) << 49);
        long double v;
        __builtin_memcpy(&v, &bits, sizeof v);
        return v;
      }
    }
    const int field = Exponent_field();
    const long double one = Negative() ? -1.0L : 1.0L;
    if (field == Max_field) {
      if ((significand << 1) == 0) return one * std::numeric_limits<long double>::infinity();
      return one * std::numeric_limits<long double>::quiet_NaN();
    }
    // Exact where long double is this format or wider: every partial
    // product is the value scaled by a power of two, between the start and
    // the end, so within range and of no more bits.
    long double a = static_cast<long double>(significand) * one;
    int e = (field == 0 ? 1 : field) - Bias - 63;
    const soft_extended_detail::Long_double_steps& steps = soft_extended_detail::Scale_steps;
    for (int k = steps.count - 1; k >= 0; --k) {
      if (e >= steps.exponent[k]) {
        a *= steps.power[k];
        e -= steps.exponent[k];
      } else if (-e >= steps.exponent[k]) {
        a *= steps.inverse[k];
        e += steps.exponent[k];
      }
    }
    return a;
  }

  // The value sig * 2^(exponent - Bias - 127), sig having its bit 127 set,
  // rounded once to the format: to nearest, ties to even, denormalised first
  // when tiny; overflow gives an infinity and raises the flag.
  static constexpr SoftExtended Round_pack(bool negative, int exponent, U128 sig) {
    const std::uint16_t sign = Sign_field(negative);
    if (exponent < 1) {
      const int shift = 1 - exponent;
      if (shift >= 128) return Of_bits(0, sign);
      sig = (sig >> shift) | ((sig << (128 - shift)) != 0 ? 1 : 0);
      exponent = 0;
    }
    U64 hi = static_cast<U64>(sig >> 64);
    const U64 lo = static_cast<U64>(sig);
    if (lo > Integer_bit || (lo == Integer_bit && (hi & 1) != 0)) {
      ++hi;
      if (hi == 0) {
        hi = Integer_bit;
        ++exponent;
      }
    }
    if (exponent == 0 && (hi & Integer_bit) != 0) exponent = 1;
    if (exponent >= Max_field) {
      soft_extended_detail::Raise(Soft_fp_overflow);
      return Of_bits(Integer_bit, static_cast<std::uint16_t>(sign | Max_field));
    }
    return Of_bits(hi, static_cast<std::uint16_t>(sign | exponent));
  }

  static constexpr SoftExtended Indefinite() {
    soft_extended_detail::Raise(Soft_fp_invalid);
    return Of_bits(soft_extended_detail::Indefinite_significand, 0xffff);
  }

  // The encodings the x87 rejects as operands: a clear integer bit with a
  // nonzero exponent (unnormals, pseudo-infinities, pseudo-NaNs).
  constexpr bool Unsupported() const { return Exponent_field() != 0 && (significand & Integer_bit) == 0; }
  // A finite number the arithmetic reads from its fields: normal, subnormal
  // or zero.
  constexpr bool Ordinary() const { return Exponent_field() != Max_field && !Unsupported(); }
  static constexpr bool Nan_or_unsupported(SoftExtended a, SoftExtended b) {
    return Is_nan(a) || Is_nan(b) || a.Unsupported() || b.Unsupported();
  }

  // Exponent of the normalised significand (the field of a normal number;
  // below 1 for a subnormal); the significand is shifted to have bit 63 set.
  constexpr int Normalised(U64& sig) const {
    sig = significand;
    const int field = Exponent_field();
    if (field != 0) return field;
    const int z = std::countl_zero(sig);
    sig <<= z;
    return 1 - z;
  }

  // The result of an operation with a NaN or an invalid encoding among its
  // operands (b is ignored when unary).
  static constexpr SoftExtended Nan_result(SoftExtended a, SoftExtended b, bool unary) {
    if (a.Unsupported() || (!unary && b.Unsupported())) return Indefinite();
    const bool a_nan = Is_nan(a), b_nan = !unary && Is_nan(b);
    if (a.Signalling() || (!unary && b.Signalling())) soft_extended_detail::Raise(Soft_fp_invalid);
    SoftExtended r = a;
    if (a_nan && b_nan) {
      const bool a_quiet = (a.significand & Quiet_bit) != 0, b_quiet = (b.significand & Quiet_bit) != 0;
      if (a_quiet != b_quiet) {
        r = a_quiet ? a : b;
      } else if (a.significand != b.significand) {
        r = a.significand > b.significand ? a : b;
      } else {
        r = (a.sign_exponent & 0x8000) == 0 ? a : b;
      }
    } else if (b_nan) {
      r = b;
    }
    r.significand |= Quiet_bit;
    return r;
  }

  static constexpr SoftExtended Add(SoftExtended a, SoftExtended b, std::uint16_t negate_b) {
    if (!a.Ordinary() || !b.Ordinary()) return Add_special(a, b, negate_b);
    b.sign_exponent ^= negate_b;
    if (a.Zero() || b.Zero()) {
      if (!b.Zero()) return b;
      if (!a.Zero()) return a;
      return Of_bits(0, static_cast<std::uint16_t>(a.sign_exponent & b.sign_exponent & 0x8000));
    }
    U64 sa = 0, sb = 0;
    int ea = a.Normalised(sa), eb = b.Normalised(sb);
    bool negative = a.Negative();
    const bool subtract = a.Negative() != b.Negative();
    if (eb > ea || (eb == ea && sb > sa)) {
      const U64 s = sa;
      sa = sb;
      sb = s;
      const int e = ea;
      ea = eb;
      eb = e;
      negative = b.Negative();
    }
    const int d = ea - eb;
    if (d < 64) {
      // Exact in 128 bits: b's significand shifted right by d below a's.
      const U128 big = static_cast<U128>(sa) << 64;
      const U128 small = (static_cast<U128>(sb >> d) << 64) | ((sb << (63 - d)) << 1);
      if (!subtract) {
        const U128 sum = big + small;
        if (sum < big) {  // carried out of bit 127: halve, keeping the lost bit as sticky
          return Round_pack(negative, ea + 1, (sum >> 1) | (static_cast<U128>(1) << 127) | (sum & 1));
        }
        return Round_pack(negative, ea, sum);
      }
      const U128 difference = big - small;
      if (difference == 0) return SoftExtended();
      const int z = soft_extended_detail::Leading_zeros(difference);
      return Round_pack(negative, ea - z, difference << z);
    }
    // Further apart: two bits of headroom above, 62 guard bits below and a
    // sticky bit for whatever is shifted out.
    const U128 big = static_cast<U128>(sa) << 62;
    U128 small = static_cast<U128>(sb) << 62;
    if (d >= 127) {
      small = 1;
    } else if (d > 0) {
      small = (small >> d) | ((small << (128 - d)) != 0 ? 1 : 0);
    }
    const U128 sum = subtract ? big - small : big + small;
    if (sum == 0) return SoftExtended();
    const int z = soft_extended_detail::Leading_zeros(sum);
    return Round_pack(negative, ea + 2 - z, sum << z);
  }
  // A NaN keeps its sign through a subtraction.
  static constexpr SoftExtended Add_special(SoftExtended a, SoftExtended b, std::uint16_t negate_b) {
    if (Nan_or_unsupported(a, b)) return Nan_result(a, b, false);
    b.sign_exponent ^= negate_b;
    if (Is_inf(a) && Is_inf(b) && a.Negative() != b.Negative()) return Indefinite();
    return Is_inf(a) ? a : b;
  }

  static constexpr SoftExtended Multiply(SoftExtended a, SoftExtended b) {
    const bool negative = a.Negative() != b.Negative();
    if (!a.Ordinary() || !b.Ordinary()) {
      if (Nan_or_unsupported(a, b)) return Nan_result(a, b, false);
      if (a.Zero() || b.Zero()) return Indefinite();
      return Of_bits(Integer_bit, static_cast<std::uint16_t>(Sign_field(negative) | Max_field));
    }
    if (a.Zero() || b.Zero()) return Of_bits(0, Sign_field(negative));
    U64 sa = 0, sb = 0;
    const int ea = a.Normalised(sa), eb = b.Normalised(sb);
    U128 p = soft_extended_detail::Product(sa, sb);
    int exponent = ea + eb - Bias + 1;
    if ((p >> 127) == 0) {
      p <<= 1;
      --exponent;
    }
    return Round_pack(negative, exponent, p);
  }

  static constexpr SoftExtended Divide(SoftExtended a, SoftExtended b) {
    const bool negative = a.Negative() != b.Negative();
    const std::uint16_t sign = Sign_field(negative);
    if (!a.Ordinary() || !b.Ordinary()) {
      if (Nan_or_unsupported(a, b)) return Nan_result(a, b, false);
      if (Is_inf(a) && Is_inf(b)) return Indefinite();
      if (Is_inf(a)) return Of_bits(Integer_bit, static_cast<std::uint16_t>(sign | Max_field));
      return Of_bits(0, sign);
    }
    if (b.Zero()) {
      if (a.Zero()) return Indefinite();
      soft_extended_detail::Raise(Soft_fp_divide_by_zero);
      return Of_bits(Integer_bit, static_cast<std::uint16_t>(sign | Max_field));
    }
    if (a.Zero()) return Of_bits(0, sign);
    U64 sa = 0, sb = 0;
    const int ea = a.Normalised(sa), eb = b.Normalised(sb);
    int exponent = ea - eb + Bias;
    U128 n = static_cast<U128>(sa) << 63;
    if (sa < sb) {
      n <<= 1;
      --exponent;
    }
    U64 q = 0, r = 0;
    soft_extended_detail::Divide(n, sb, q, r);
    // The bits below the quotient's: the first (the remainder is at least
    // half the divisor), then a sticky bit for the rest.
    const U64 rest = sb - r;
    const U64 below = (r >= rest ? Integer_bit : 0) | (r != 0 && r != rest ? 1 : 0);
    return Round_pack(negative, exponent, (static_cast<U128>(q) << 64) | below);
  }

  static constexpr SoftExtended Square_root(SoftExtended x) {
    if (!x.Ordinary()) {
      if (Nan_or_unsupported(x, x)) return Nan_result(x, x, true);
      return x.Negative() ? Indefinite() : x;
    }
    if (x.Zero()) return x;
    if (x.Negative()) return Indefinite();
    U64 sig = 0;
    const int k = x.Normalised(sig) - Bias;
    // sqrt(sig * 2^(k - 63)) = sqrt(radicand) * 2^((k - 127) / 2) for k odd,
    // 2^((k - 126) / 2) for k even; the root has its bit 63 set.
    const bool odd = (k & 1) != 0;
    const U128 radicand = static_cast<U128>(sig) << (odd ? 64 : 63);
    U64 rem_over_root = 0;
    const U64 root = Integer_square_root(radicand, rem_over_root);
    const int exponent = (odd ? (k - 1) / 2 : k / 2) + Bias;
    // No tie is possible: (root + 1/2)^2 is not a whole number.  Nor does
    // rounding up carry: the radicand is below (2^64 - 1/2)^2.
    return Of_bits(root + rem_over_root, static_cast<std::uint16_t>(exponent));
  }

  // floor(sqrt(n)) for 2^126 <= n < 2^128; round_up is 1 when the remainder
  // n - root^2 exceeds root (the exact root is above root + 1/2).
  static constexpr U64 Integer_square_root(U128 n, U64& round_up) {
    const U64 top = static_cast<U64>(n >> 64);
    // The root of the top 64 bits to 32 bits: a seed good to about 8 bits
    // from the leading byte, two Newton steps, then made exact.
    U64 a = soft_extended_detail::Root_seeds.root[top >> 56];
    a = (a + top / a) >> 1;
    a = (a + top / a) >> 1;
    while (soft_extended_detail::Product(a, a) > top) --a;
    while (soft_extended_detail::Product(a + 1, a + 1) <= top) ++a;
    U64 root = ~U64{0};
    if (a + 1 == (U64{1} << 32)) {
      // A start above the root from the top bits' root would not fit in 64
      // bits: start from 2^64 - 1, within 2^33 of the root.
      if (soft_extended_detail::Product(root, root) > n) {
        U64 q = 0, r = 0;
        soft_extended_detail::Divide(n, root, q, r);
        root = static_cast<U64>((static_cast<U128>(root) + q) >> 1);
      }
    } else {
      // One Newton step of the full root from above: a start at most 2^32
      // above the root comes within 1 of it.
      const U64 start = (a + 1) << 32;
      U64 q = 0, r = 0;
      soft_extended_detail::Divide(n, start, q, r);
      root = static_cast<U64>((static_cast<U128>(start) + q) >> 1);
    }
    U128 square = soft_extended_detail::Product(root, root);
    while (square > n) {
      --root;
      square = soft_extended_detail::Product(root, root);
    }
    while (root != ~U64{0} && soft_extended_detail::Product(root + 1, root + 1) <= n) {
      ++root;
      square = soft_extended_detail::Product(root, root);
    }
    const U128 remainder = n - square;
    round_up = remainder > root ? 1 : 0;
    return root;
  }
  static constexpr int Compare(SoftExtended a, SoftExtended b, bool signalling) {
    if (Nan_or_unsupported(a, b)) {
      if (signalling || a.Signalling() || b.Signalling() || a.Unsupported() || b.Unsupported())
        soft_extended_detail::Raise(Soft_fp_invalid);
      return Unordered;
    }
    if (a.Zero() && b.Zero()) return Equal;
    const U128 ma = (static_cast<U128>(a.Exponent_field()) << 64) | a.significand;
    const U128 mb = (static_cast<U128>(b.Exponent_field()) << 64) | b.significand;
    if (a.Negative() != b.Negative()) return a.Negative() ? Less : Greater;
    if (ma == mb) return Equal;
    return (ma < mb) != a.Negative() ? Less : Greater;
  }

  std::uint64_t significand = 0;
  std::uint16_t sign_exponent = 0;
};

SoftExtended Floor(SoftExtended x);
SoftExtended Ceil(SoftExtended x);
SoftExtended Trunc(SoftExtended x);
SoftExtended Round_even(SoftExtended x);  // to nearest, ties to even
SoftExtended Fmod(SoftExtended x, SoftExtended y);
SoftExtended Frexp(SoftExtended x, int* e);
SoftExtended Ldexp(SoftExtended x, int e);

constexpr SoftExtended Soft_from_bits(std::uint64_t significand, std::uint16_t sign_exponent) {
  return SoftExtended::Of_bits(significand, sign_exponent);
}

template <>
class std::numeric_limits<SoftExtended> {
 public:
  static constexpr bool is_specialized = true;
  static constexpr bool is_signed = true;
  static constexpr bool is_integer = false;
  static constexpr bool is_exact = false;
  static constexpr bool has_infinity = true;
  static constexpr bool has_quiet_NaN = true;
  static constexpr bool has_signaling_NaN = true;
  static constexpr std::float_denorm_style has_denorm = std::denorm_present;
  static constexpr bool has_denorm_loss = false;
  static constexpr std::float_round_style round_style = std::round_to_nearest;
  static constexpr bool is_iec559 = true;
  static constexpr bool is_bounded = true;
  static constexpr bool is_modulo = false;
  static constexpr int digits = 64;
  static constexpr int digits10 = 18;
  static constexpr int max_digits10 = 21;
  static constexpr int radix = 2;
  static constexpr int min_exponent = -16381;
  static constexpr int min_exponent10 = -4931;
  static constexpr int max_exponent = 16384;
  static constexpr int max_exponent10 = 4932;
  static constexpr bool traps = false;
  static constexpr bool tinyness_before = false;
  static constexpr SoftExtended min() noexcept { return Soft_from_bits(std::uint64_t{1} << 63, 1); }
  static constexpr SoftExtended max() noexcept { return Soft_from_bits(~std::uint64_t{0}, 0x7ffe); }
  static constexpr SoftExtended lowest() noexcept { return Soft_from_bits(~std::uint64_t{0}, 0xfffe); }
  static constexpr SoftExtended epsilon() noexcept { return Soft_from_bits(std::uint64_t{1} << 63, 16383 - 63); }
  static constexpr SoftExtended round_error() noexcept { return Soft_from_bits(std::uint64_t{1} << 63, 16383 - 1); }
  static constexpr SoftExtended denorm_min() noexcept { return Soft_from_bits(1, 0); }
  static constexpr SoftExtended infinity() noexcept { return Soft_from_bits(std::uint64_t{1} << 63, 0x7fff); }
  static constexpr SoftExtended quiet_NaN() noexcept { return Soft_from_bits(std::uint64_t{3} << 62, 0x7fff); }
  static constexpr SoftExtended signaling_NaN() noexcept { return Soft_from_bits(std::uint64_t{5} << 61, 0x7fff); }
};
