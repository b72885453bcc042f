// SPDX-License-Identifier: GPL-3.0-or-later
/*  The power function of the extended format.
 *
 *  Method: x^y = e^(y ln|x|) with ln|x| as an extended pair (within about
 *  2^-80 relative), the product y ln|x| kept exactly to the pair's precision
 *  by Dekker's Two_product, and the exponential taken of that pair and
 *  rounded once (elementary_exp.cpp).  An error of 2^-80 relative in
 *  y ln|x| <= 11357 moves the result by less than 2^-66 relative, so the
 *  result is within 0.52 units in the last place, and exact wherever x^y is
 *  a number of the format with some margin from the next (10^n for the n
 *  the format holds exactly, 2^n, 4^(1/2)).
 *
 *  Special cases as the C library's powl (ISO C, Annex F.10.4.4): x^0 = 1
 *  and 1^y = 1 even for a NaN; a negative x only with a whole y (otherwise
 *  NaN and the invalid-operation flag); 0 to a negative power is infinite
 *  with the division-by-zero flag; results too large overflow with the
 *  overflow flag.
 *
 *  Departures: none.
 */
#include <cmath>

#include "distrib/elementary.h"
#include "distrib/extended_pair.h"

namespace {

// Whether y is a whole number, and whether an odd one.
bool Is_whole(Extended y) { return Is_finite(y) && Floor(y) == y; }
// Every extended number of 2^64 or more is even.
bool Is_odd(Extended y) { return Is_whole(y) && Abs(y) < 0x1p64L && Fmod(y, Extended{2}) != 0; }

}  // namespace

Extended Pow(Extended x, Extended y) {
  if (y == 0 || x == 1) return 1;
  if (Is_nan(x) || Is_nan(y)) return x + y;
  const bool negative_result = Sign_bit(x) && Is_odd(y);
  if (x < 0 && Is_finite(x) && Is_finite(y) && !Is_whole(y)) return (y - y) / (y - y);
  const Extended ax = Abs(x);
  if (ax == 0) {
    if (y > 0) return negative_result ? -Extended{0} : Extended{0};
    const Extended inf = 1 / ax;  // divides by zero
    return negative_result ? -inf : inf;
  }
  if (Is_inf(y)) {
    if (ax == 1) return 1;
    return (ax > 1) == (y > 0) ? Abs(y) : Extended{0};
  }
  if (Is_inf(ax)) {
    const Extended magnitude = y > 0 ? ax : Extended{0};
    return negative_result ? -magnitude : magnitude;
  }
  // |ln x| >= 2^-64 for x != 1, so past 2^80 the exponent y ln|x| is beyond
  // any finite result: say which way without forming it.
  const Extended_pair ln = Ln_pair(ax);
  Extended magnitude;
  if (Abs(y) >= 0x1p80L) {
    // The exponential's own overflow (with its flag) or silent underflow.
    magnitude = Exp((ln.hi > 0) == (y > 0) ? 0x1p20L : -0x1p20L);
  } else {
    const Extended_pair product = Two_product(y, ln.hi);
    magnitude = Exp_of_pair(product.hi, product.lo + y * ln.lo);
  }
  return negative_result ? -magnitude : magnitude;
}
