// SPDX-License-Identifier: GPL-3.0-or-later
// The program's one number formatter.
//
// Every printed number of the program goes through Format_pattern: the report's
// patterns ("%7.3f", "%3.4f", "%7d", "%3D", "%%", " %1.3f", "%5.3f"), the
// range checks' "%3.3f", the data file's display form "%1.6g" and the
// library's Number_text.  Reals are rounded from their 18-significant-digit
// decimal form, a half going away from zero (0.0625 to three decimals is
// 0.063); printf rounds the binary value instead and would give 0.062.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

#include "distrib/extended.h"

// One argument of a pattern: a real (extended) or an integer.
using Format_arg = std::variant<long double, std::int64_t>;

// The arguments as callers hold them: a real of the extended type (its
// long double is exact, x87 or wider) and a 32-bit integer.
inline Format_arg Real(Extended value) { return static_cast<long double>(value); }
inline Format_arg Integer(std::int32_t value) { return static_cast<std::int64_t>(value); }

// Fills the pattern's conversions in order:
//   %w.df  fixed point, d decimals, right-aligned in at least w characters
//   %wd, %wD  integer, right-aligned in at least w characters
//   %w.pg  general format with p significant digits (upper-case E exponent,
//          no plus sign, no leading exponent zeros)
//   %%     one percent sign
// A field is never truncated.  A point is the decimal separator.
// Throws Format_pattern_error for a malformed pattern or a missing or
// mismatched argument.
class Format_pattern_error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
std::string Format_pattern(std::string_view pattern, std::initializer_list<Format_arg> args);

// The value rounded half away from zero to `decimals` decimals from its
// 18-significant-digit form, written in fixed point without padding.
std::string Fixed_text(long double value, int decimals);

// "%1.6g"-style general text with `significant` digits; when plain is true,
// never exponent notation (the digits written out in full).
std::string General_text(long double value, int significant, bool plain = false);

#if QUILLMAR_SOFT_EXTENDED
// The class's values, through the long double the formatting takes (exact on
// x86-64).
inline std::string Fixed_text(Extended value, int decimals) {
  return Fixed_text(static_cast<long double>(value), decimals);
}
inline std::string General_text(Extended value, int significant, bool plain = false) {
  return General_text(static_cast<long double>(value), significant, plain);
}
#endif
