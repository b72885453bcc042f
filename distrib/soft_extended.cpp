// SPDX-License-Identifier: GPL-3.0-or-later
// SoftExtended's fault flags, its conversions to integers and the functions
// that round to whole numbers, take remainders and split or scale by powers
// of two (soft_extended.h has the method).  All of them are exact but for
// the final rounding of a tiny Ldexp result.
#include "distrib/soft_extended.h"

namespace {

thread_local int Flags = 0;

}  // namespace

void soft_extended_detail::Raise_flags(int flags) { Flags |= flags; }
int Soft_fp_flags() { return Flags; }
void Soft_fp_clear() { Flags = 0; }

// Truncation toward zero to a 64-bit integer, as the x87's fistp with the
// rounding control set to chop: false (the caller gives the "integer
// indefinite" and raises the flag) for a NaN, an infinity or a value out of
// range.
bool SoftExtended::To_int64(std::int64_t& out) const {
  if (!Ordinary() || Is_nan(*this)) return false;
  out = 0;
  if (Zero()) return true;
  U64 sig = 0;
  const int k = Normalised(sig) - Bias;
  if (k < 0) return true;
  if (k >= 63) {
    if (k == 63 && sig == Integer_bit && Negative()) {
      out = std::numeric_limits<std::int64_t>::min();
      return true;
    }
    return false;
  }
  const U64 magnitude = sig >> (63 - k);
  out = Negative() ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
  return true;
}

std::int32_t SoftExtended::To_int32() const {
  std::int64_t v = 0;
  if (!To_int64(v) || v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) {
    soft_extended_detail::Raise(Soft_fp_invalid);
    return std::numeric_limits<std::int32_t>::min();
  }
  return static_cast<std::int32_t>(v);
}

SoftExtended::operator long long() const {
  std::int64_t v = 0;
  if (!To_int64(v)) {
    soft_extended_detail::Raise(Soft_fp_invalid);
    return std::numeric_limits<long long>::min();
  }
  return v;
}

SoftExtended::operator int() const { return To_int32(); }

SoftExtended::operator long() const {
  if constexpr (sizeof(long) == sizeof(std::int64_t)) {
    return static_cast<long>(static_cast<long long>(*this));
  } else {
    return To_int32();
  }
}

// As g++ compiles the conversion on x86-64: below 2^63 (or unordered, where
// the comparison raises the invalid flag) the signed conversion, wrapping
// negative values; from 2^63 the signed conversion of x - 2^63 with the top
// bit flipped, so that 2^64 and above give 0.
SoftExtended::operator unsigned long long() const {
  const SoftExtended two_63 = Soft_from_bits(Integer_bit, Bias + 63);
  if (!(*this >= two_63)) return static_cast<unsigned long long>(static_cast<long long>(*this));
  return static_cast<unsigned long long>(static_cast<long long>(*this - two_63)) ^ Integer_bit;
}

SoftExtended SoftExtended::Round_integral(SoftExtended x, Rounding mode) {
  if (!x.Ordinary()) return Nan_or_unsupported(x, x) ? Nan_result(x, x, true) : x;
  if (x.Zero()) return x;
  U64 sig = 0;
  int field = x.Normalised(sig);
  const int k = field - Bias;
  if (k >= 63) return x;
  const bool negative = x.Negative();
  const std::uint16_t sign = Sign_field(negative);
  if (k < 0) {
    bool up = false;
    switch (mode) {
      case Rounding::toward_zero: up = false; break;
      case Rounding::down: up = negative; break;
      case Rounding::up: up = !negative; break;
      case Rounding::nearest_even: up = k == -1 && sig > Integer_bit; break;
    }
    return up ? Of_bits(Integer_bit, static_cast<std::uint16_t>(sign | Bias)) : Of_bits(0, sign);
  }
  const int fraction_bits = 63 - k;
  const U64 unit = fraction_bits == 0 ? 1 : U64{1} << fraction_bits;
  const U64 mask = fraction_bits == 0 ? 0 : unit - 1;
  const U64 fraction = sig & mask;
  U64 whole = sig & ~mask;
  bool up = false;
  switch (mode) {
    case Rounding::toward_zero: up = false; break;
    case Rounding::down: up = negative && fraction != 0; break;
    case Rounding::up: up = !negative && fraction != 0; break;
    case Rounding::nearest_even: {
      const U64 half = unit >> 1;
      up = fraction_bits > 0 && (fraction > half || (fraction == half && (whole & unit) != 0));
      break;
    }
  }
  if (up) {
    whole += unit;
    if (whole == 0) {
      whole = Integer_bit;
      ++field;
    }
  }
  return Of_bits(whole, static_cast<std::uint16_t>(sign | field));
}

SoftExtended Floor(SoftExtended x) { return SoftExtended::Round_integral(x, SoftExtended::Rounding::down); }
SoftExtended Ceil(SoftExtended x) { return SoftExtended::Round_integral(x, SoftExtended::Rounding::up); }
SoftExtended Trunc(SoftExtended x) { return SoftExtended::Round_integral(x, SoftExtended::Rounding::toward_zero); }
SoftExtended Round_even(SoftExtended x) {
  return SoftExtended::Round_integral(x, SoftExtended::Rounding::nearest_even);
}

// The exact remainder x - n y with n = trunc(x / y), the sign of x's: the
// significand's remainder after each of its shifts, 64 bits at a time.
SoftExtended Fmod(SoftExtended x, SoftExtended y) {
  using U64 = SoftExtended::U64;
  using U128 = SoftExtended::U128;
  if (!x.Ordinary() || !y.Ordinary()) {
    if (SoftExtended::Nan_or_unsupported(x, y)) return SoftExtended::Nan_result(x, y, false);
    if (Is_inf(x)) return SoftExtended::Indefinite();
    return x;
  }
  if (y.Zero()) return SoftExtended::Indefinite();
  if (x.Zero()) return x;
  U64 sx = 0, sy = 0;
  const int ex = x.Normalised(sx), ey = y.Normalised(sy);
  if (ex < ey || (ex == ey && sx < sy)) return x;
  U64 r = sx >= sy ? sx - sy : sx;
  for (int d = ex - ey; d > 0;) {
    const int shift = d < 64 ? d : 64;
    U64 q = 0;
    soft_extended_detail::Divide(static_cast<U128>(r) << shift, sy, q, r);
    d -= shift;
  }
  const bool negative = x.Negative();
  if (r == 0) return SoftExtended::Of_bits(0, SoftExtended::Sign_field(negative));
  const int z = std::countl_zero(r);
  return SoftExtended::Round_pack(negative, ey - z, static_cast<U128>(r << z) << 64);
}

SoftExtended Frexp(SoftExtended x, int* e) {
  *e = 0;
  if (!x.Ordinary()) return SoftExtended::Nan_or_unsupported(x, x) ? SoftExtended::Nan_result(x, x, true) : x;
  if (x.Zero()) return x;
  SoftExtended::U64 sig = 0;
  *e = x.Normalised(sig) - SoftExtended::Bias + 1;
  return SoftExtended::Of_bits(
      sig, static_cast<std::uint16_t>(SoftExtended::Sign_field(x.Negative()) | (SoftExtended::Bias - 1)));
}

// A scale beyond the whole range of exponents (subnormal to largest) has
// the effect of any larger one; clamping keeps the sum in an int.
SoftExtended Ldexp(SoftExtended x, int e) {
  constexpr int Scale_cap = 1 << 20;
  if (!x.Ordinary()) return SoftExtended::Nan_or_unsupported(x, x) ? SoftExtended::Nan_result(x, x, true) : x;
  if (x.Zero()) return x;
  const int scale = e > Scale_cap ? Scale_cap : e < -Scale_cap ? -Scale_cap : e;
  SoftExtended::U64 sig = 0;
  const int field = x.Normalised(sig);
  return SoftExtended::Round_pack(x.Negative(), field + scale, static_cast<SoftExtended::U128>(sig) << 64);
}
