// SPDX-License-Identifier: GPL-3.0-or-later
// Numeric helpers of the probability library: the tolerance comparison, the
// integer test, the text of a bound, the argument checks, the non-convergence
// error, integer and real powers and the floor.
//
// Int_power is right-to-left binary exponentiation (Knuth, The Art of
// Computer Programming, vol. 2, section 4.6.3, Algorithm A) on |n|, taking
// the reciprocal at the end for a negative n, so 0 to a negative power is a
// division by zero.  Real_power takes the integer path for whole exponents
// within the 32-bit range and exp(e ln b) otherwise, where a negative base is
// an invalid operation and a zero base a division by zero.  Accuracy: a few
// units in the last place of the extended format for moderate exponents
// (the integer path rounds once per multiplication).
//
// Departure: Int_floor raises EInvalidOp for a NaN or for a floor outside the
// 32-bit range, as the floating-point unit's own integer store would, instead
// of converting it with undefined behaviour.
#include <cmath>
#include <string>

#include "distrib/distrib.h"
#include "distrib/elementary.h"
#include "distrib/fp_faults.h"
#include "distrib/number_format.h"

namespace {

// Largest number of decimals in the text of a bound.
constexpr int Bound_text_decimals = 12;

}  // namespace

bool Nearly_equal(Extended a, Extended b) {
  Fp_clear();
  return Abs(Fp_checked(a - b)) < Library_tolerance;
}

bool Is_integer(Extended x) {
  Fp_clear();
  // nearbyint rounds in the default mode: to nearest, ties to even.
  return Abs(x) < Unbounded && Nearly_equal(x, Round_even(x));
}

std::string Number_text(Extended x) {
  std::string text = Fixed_text(x, Bound_text_decimals);
  if (text.find('.') != std::string::npos) {
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
  }
  return text;
}

bool Raise_if(bool condition, int id) {
  if (condition) throw EArgumentError(Load_string(id));
  return true;
}

bool Check_bound(int id, Extended value, Extended bound) {
  bool violated = false;
  switch (id) {
    case Msg_param1_above_lower:
    case Msg_param2_above_lower:
    case Msg_param3_above_lower:
      violated = value <= bound;
      break;
    case Msg_param1_at_or_above_lower:
    case Msg_param2_at_or_above_lower:
    case Msg_param3_at_or_above_lower:
      violated = value < bound;
      break;
    case Msg_param1_below_upper:
    case Msg_param2_below_upper:
    case Msg_param3_below_upper:
      violated = value >= bound;
      break;
    case Msg_probability_at_most_upper:
    case Msg_degrees_of_freedom_at_most:
      violated = value > bound;
      break;
    default:
      break;
  }
  if (violated) throw EArgumentError(Load_string(id) + Number_text(bound));
  return true;
}

ENoConvergence::ENoConvergence(int id, std::int64_t cap)
    : EMathError(Load_string(id) + std::to_string(cap) + " rounds") {}

Extended Int_power(Extended x, std::int32_t n) {
  Fp_clear();
  // Through 64 bits so that |n| of the most negative n is representable.
  std::uint32_t m = static_cast<std::uint32_t>(n < 0 ? -static_cast<std::int64_t>(n) : n);
  if (m == 0) return 1;
  Extended result = 1;
  Extended base = x;
  for (;;) {
    const bool bit = (m & 1u) != 0;
    m >>= 1;
    if (bit) {
      result = Fp_checked(result * base);
      if (m == 0) break;
    }
    base = Fp_checked(base * base);
  }
  if (n < 0) result = Fp_checked(1 / result);
  return result;
}

Extended Real_power(Extended base, Extended exponent) {
  Fp_clear();
  if (exponent == 0) return 1;
  if (base == 0 && exponent > 0) return 0;
  const Extended whole = Trunc(exponent);
  // An infinite exponent makes inf - inf here: an invalid operation.
  const Extended fraction = Fp_checked(exponent - whole);
  if (fraction == 0 && Abs(exponent) <= Unbounded) {
    return Int_power(base, static_cast<std::int32_t>(whole));
  }
  const Extended log_base = Fp_checked(Ln(base));
  const Extended product = Fp_checked(exponent * log_base);
  return Fp_checked(Exp(product));
}

std::int32_t Int_floor(Extended x) {
  Fp_clear();
  // The floor of x fits 32 bits exactly when -2^31 <= x < 2^31; NaN fails too.
  constexpr Extended Lowest = -2147483648.0L;
  constexpr Extended Beyond_highest = 2147483648.0L;
  if (!(x >= Lowest && x < Beyond_highest)) throw EInvalidOp();
  const Extended whole = Trunc(x);
  std::int32_t result = static_cast<std::int32_t>(whole);
  if (x - whole < 0) --result;
  return result;
}
