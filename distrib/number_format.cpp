// SPDX-License-Identifier: GPL-3.0-or-later
// The program's number formatter: fixed-point, integer and general patterns.
//
// Method: a real is first written as its decimal form with 18 significant
// digits, converted exactly from its binary parts and correctly rounded, an
// exact half to even (decimal_digits.cpp; the same digits as glibc's
// printf("%.17Le")).  Rounding to the
// requested decimals or significant digits is then done on that digit
// string, a half (a 5 followed only by zeros) going away from zero.  Rounding
// twice this way is intended: 0.0625 to three decimals gives 0.063 although
// the nearest binary value lies a hair below 0.0625.
//
// Choices of our own:
//   * A negative value that rounds to zero is written without a minus sign
//     ("0.000", not "-0.000"): a clinician reads "-0.000" as a different
//     number from "0.000".
//   * Infinity and NaN are written "INF", "-INF" and "NAN".
//   * "%g" writes fixed notation when -3 <= e <= p for the value written as
//     0.d1d2... x 10^e rounded to p significant digits, exponent notation
//     otherwise; for "%1.6g" this is -3 <= e <= 6.
//   * Without a precision, "%f" and "%g" take 6; "%g" with precision 0 takes 1.
//   * A precision on "%d" is a minimum count of digits (zeros in front).
//   * Arguments beyond the last conversion are ignored.
#include "distrib/number_format.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "distrib/decimal_digits.h"

namespace {

// Significant digits of the decimal form that every real is rounded from.
constexpr int Decimal_form_digits = 18;
// Largest width or precision a pattern may ask for.
constexpr int Max_field_size = 1000;

// A non-negative magnitude 0.d1d2...dn x 10^exponent, with no trailing zero
// digit; zero has no digits.
struct Decimal {
  std::string digits;
  int exponent = 0;
};

// What the formatter reads of a real: its kind, sign and binary parts,
// |value| = significand * 2^exponent.
struct Real_parts {
  enum class Kind { zero, finite, infinite, not_a_number } kind = Kind::zero;
  bool negative = false;
  std::uint64_t significand = 0;
  int exponent = 0;
};

// The one place where the formatter looks at the value itself; everything
// after works on the parts.  A class standing for the extended format
// gives them directly, and this function is then all that changes.
// std::frexp gives |v| = f * 2^e with 1/2 <= f < 1, and f * 2^64 is then the
// 64-bit significand exactly (a subnormal's too, normalised).
Real_parts Parts_of(long double v) {
  Real_parts parts;
  if (std::isnan(v)) {
    parts.kind = Real_parts::Kind::not_a_number;
    return parts;
  }
  parts.negative = v < 0;
  if (std::isinf(v)) {
    parts.kind = Real_parts::Kind::infinite;
    return parts;
  }
  if (v == 0) return parts;
  int e = 0;
  const long double fraction = std::frexp(std::fabs(v), &e);
  // An x87 bit pattern that no arithmetic produces (an unnormal: no integer
  // bit, a nonzero exponent) passes the tests above and has no fraction;
  // it prints as what the processor makes of it, not a number.
  if (!(fraction >= 0.5L && fraction < 1)) {
    parts.kind = Real_parts::Kind::not_a_number;
    return parts;
  }
  parts.kind = Real_parts::Kind::finite;
  parts.significand = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
  parts.exponent = e - 64;
  return parts;
}

// The 18-significant-digit decimal form of a finite value's magnitude.
Decimal Decimal_form(const Real_parts& parts) {
  Decimal result;
  if (parts.kind != Real_parts::Kind::finite) return result;
  const Decimal_digits form = Eighteen_digits(parts.significand, parts.exponent);
  result.digits = std::to_string(form.digits);
  result.exponent = form.exponent + 1;
  while (!result.digits.empty() && result.digits.back() == '0') result.digits.pop_back();
  return result;
}

// Keeps the first `keep` digits, rounding a half away from zero on the
// digits dropped; keep may be zero or negative (digits beyond the value).
void Round_digits(Decimal& d, int keep) {
  if (keep >= static_cast<int>(d.digits.size())) return;
  if (keep < 0) {
    d.digits.clear();
    return;
  }
  const bool up = d.digits[keep] >= '5';
  d.digits.resize(keep);
  if (up) {
    int i = keep - 1;
    while (i >= 0 && d.digits[i] == '9') {
      d.digits.pop_back();
      --i;
    }
    if (i >= 0) {
      ++d.digits[i];
    } else {
      d.digits.push_back('1');  // every digit was a 9 and has gone
      ++d.exponent;
    }
  }
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
}

// Digit k of d counted from the first (0-based), '0' outside the digits.
char Digit_at(const Decimal& d, int k) {
  return k >= 0 && k < static_cast<int>(d.digits.size()) ? d.digits[k] : '0';
}

// d in fixed point with exactly `decimals` decimals (d already rounded).
std::string Fixed_digits(const Decimal& d, int decimals) {
  std::string out;
  if (d.digits.empty() || d.exponent <= 0) {
    out.push_back('0');
  } else {
    for (int k = 0; k < d.exponent; ++k) out.push_back(Digit_at(d, k));
  }
  if (decimals > 0) {
    out.push_back('.');
    for (int i = 0; i < decimals; ++i) out.push_back(Digit_at(d, d.exponent + i));
  }
  return out;
}

// Text of a value that is not finite.
std::string Non_finite_text(const Real_parts& parts) {
  if (parts.kind == Real_parts::Kind::not_a_number) return "NAN";
  return parts.negative ? "-INF" : "INF";
}

bool Is_finite(const Real_parts& parts) {
  return parts.kind == Real_parts::Kind::zero || parts.kind == Real_parts::Kind::finite;
}

std::string Pad_left(std::string text, int width) {
  if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), ' ');
  return text;
}

std::string Integer_text(std::int64_t value, int min_digits) {
  // Through the unsigned magnitude so that the most negative value works.
  const std::uint64_t magnitude =
      value < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  std::string digits = std::to_string(magnitude);
  if (static_cast<int>(digits.size()) < min_digits) digits.insert(0, min_digits - digits.size(), '0');
  if (value < 0) digits.insert(digits.begin(), '-');
  return digits;
}

// Reads an unsigned decimal count at pattern[i]; none gives -1.
int Read_count(std::string_view pattern, std::size_t& i) {
  int count = -1;
  while (i < pattern.size() && pattern[i] >= '0' && pattern[i] <= '9') {
    count = (count < 0 ? 0 : count) * 10 + (pattern[i] - '0');
    if (count > Max_field_size) throw Format_pattern_error("Format pattern field too large");
    ++i;
  }
  return count;
}

}  // namespace

std::string Fixed_text(long double value, int decimals) {
  const Real_parts parts = Parts_of(value);
  if (!Is_finite(parts)) return Non_finite_text(parts);
  decimals = std::max(decimals, 0);
  Decimal d = Decimal_form(parts);
  Round_digits(d, d.exponent + decimals);
  std::string text = Fixed_digits(d, decimals);
  if (parts.negative && !d.digits.empty()) text.insert(text.begin(), '-');
  return text;
}

std::string General_text(long double value, int significant, bool plain) {
  const Real_parts parts = Parts_of(value);
  if (!Is_finite(parts)) return Non_finite_text(parts);
  if (parts.kind == Real_parts::Kind::zero) return "0";
  significant = std::clamp(significant, 1, Decimal_form_digits);
  Decimal d = Decimal_form(parts);
  Round_digits(d, significant);
  const int e = d.exponent;
  const int n = static_cast<int>(d.digits.size());
  std::string out = parts.negative ? "-" : "";
  if (plain || (e >= -3 && e <= significant)) {
    if (e <= 0) {
      out += "0.";
      out.append(-e, '0');
      out += d.digits;
    } else {
      for (int k = 0; k < e; ++k) out.push_back(Digit_at(d, k));
      if (n > e) out.append(".").append(d.digits, e);
    }
  } else {
    out.push_back(d.digits[0]);
    if (n > 1) out.append(".").append(d.digits, 1);
    out.append("E").append(std::to_string(e - 1));
  }
  return out;
}

std::string Format_pattern(std::string_view pattern, std::initializer_list<Format_arg> args) {
  std::string out;
  auto next = args.begin();
  std::size_t i = 0;
  while (i < pattern.size()) {
    const char c = pattern[i++];
    if (c != '%') {
      out.push_back(c);
      continue;
    }
    if (i < pattern.size() && pattern[i] == '%') {
      out.push_back('%');
      ++i;
      continue;
    }
    const int width = Read_count(pattern, i);
    int precision = -1;
    if (i < pattern.size() && pattern[i] == '.') {
      ++i;
      precision = std::max(Read_count(pattern, i), 0);
    }
    if (i >= pattern.size()) throw Format_pattern_error("Format pattern ends inside a conversion");
    const char conversion = pattern[i++];
    if (conversion != 'f' && conversion != 'g' && conversion != 'd' && conversion != 'D') {
      throw Format_pattern_error("Format pattern has an unknown conversion");
    }
    if (next == args.end()) throw Format_pattern_error("Format pattern lacks an argument");
    const Format_arg& arg = *next++;
    std::string text;
    if (conversion == 'd' || conversion == 'D') {
      const auto* integer = std::get_if<std::int64_t>(&arg);
      if (integer == nullptr) throw Format_pattern_error("Format pattern needs an integer argument");
      text = Integer_text(*integer, precision);
    } else {
      const auto* real = std::get_if<long double>(&arg);
      if (real == nullptr) throw Format_pattern_error("Format pattern needs a real argument");
      const int digits = precision < 0 ? 6 : precision;
      text = conversion == 'f' ? Fixed_text(*real, digits) : General_text(*real, digits);
    }
    out += Pad_left(std::move(text), width);
  }
  return out;
}
