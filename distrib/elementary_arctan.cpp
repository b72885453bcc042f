// SPDX-License-Identifier: GPL-3.0-or-later
/*  The arctangent of the extended format.
 *
 *  Method: a table-driven reduction in the manner of Tang's elementary
 *  functions.  For |x| > 1, arctan|x| = pi/2 - arctan t with t = 1/|x|,
 *  t formed as a pair from the exact remainder 1 - t_hi |x|.  For t in
 *  [0, 1], c = j/64 is the table point nearest t and
 *      arctan t = arctan c + arctan v,   v = (t - c) / (1 + t c),  |v| <= 2^-7,
 *  with t - c exact, 1 + t c and the quotient v formed as pairs (Dekker's
 *  Two_product), and arctan v by its Taylor series to v^11 (truncation
 *  below 2^-84 relative).  The table holds arctan(j/64) and pi/2 as pairs;
 *  the leading terms are added without error (Two_sum).
 *
 *  Departures: none.
 *
 *  Accuracy: within 0.52 units in the last place; odd, with arctan(+-0) =
 *  +-0 and arctan(+-inf) = +-pi/2 rounded.
 */
#include <cmath>

#include "distrib/elementary.h"
#include "distrib/extended_pair.h"
#include "distrib/quad_constants.h"

namespace {

constexpr int Table_points = 64;  // c = j/64, j = 0 to 64

struct Arctan_table {
  Extended hi[Table_points + 1];
  Extended lo[Table_points + 1];
};

constexpr Arctan_table Make_arctan_table() {
  Arctan_table table{};
  for (int j = 0; j <= Table_points; ++j) {
    const Extended_pair a = Pair_of(Quad_arctan(Quad{1} * j / Table_points));
    table.hi[j] = a.hi;
    table.lo[j] = a.lo;
  }
  return table;
}

constexpr Arctan_table Table = Make_arctan_table();
constexpr Extended_pair Half_pi = Pair_of(Quad_pi() / 2);

// arctan(t_hi + t_lo) as a pair, for 0 <= t_hi <= 1 and |t_lo| below a unit
// in the last place of t_hi.
Extended_pair Arctan_reduced(Extended t_hi, Extended t_lo) {
  const int j = static_cast<int>(t_hi * Table_points + 0.5L);
  const Extended c = static_cast<Extended>(j) / Table_points;
  const Extended_pair numerator = Two_sum(t_hi - c, t_lo);  // t_hi - c is exact
  const Extended_pair tc = Two_product(t_hi, c);
  const Extended_pair one_plus = Fast_two_sum(1, tc.hi);
  const Extended d_hi = one_plus.hi;
  const Extended d_lo = one_plus.lo + (tc.lo + t_lo * c);
  const Extended v_hi = numerator.hi / d_hi;
  const Extended_pair q = Two_product(v_hi, d_hi);
  const Extended v_lo = (((numerator.hi - q.hi) - q.lo) + numerator.lo - v_hi * d_lo) / d_hi;
  const Extended v2 = v_hi * v_hi;
  const Extended series =
      v_hi * v2 *
      (-1.0L / 3 + v2 * (1.0L / 5 + v2 * (-1.0L / 7 + v2 * (1.0L / 9 + v2 * (-1.0L / 11)))));
  const Extended_pair lead = Two_sum(Table.hi[j], v_hi);
  return Fast_two_sum(lead.hi, lead.lo + (Table.lo[j] + (v_lo + series)));
}

}  // namespace

Extended Arctan(Extended x) {
  if (Is_nan(x)) return x + x;
  const Extended ax = Abs(x);
  Extended result;
  if (ax <= 1) {
    const Extended_pair a = Arctan_reduced(ax, 0);
    result = a.hi + a.lo;
  } else if (ax < 0x1p66L) {
    // t = 1/|x| as a pair; 1 - t_hi |x| is exact after Two_product.
    const Extended t_hi = 1 / ax;
    const Extended_pair q = Two_product(t_hi, ax);
    const Extended t_lo = ((1 - q.hi) - q.lo) / ax;
    const Extended_pair a = Arctan_reduced(t_hi, t_lo);
    const Extended_pair lead = Two_sum(Half_pi.hi, -a.hi);
    result = lead.hi + (lead.lo + (Half_pi.lo - a.lo));
  } else {
    // arctan|x| = pi/2 - 1/|x| + ..., with 1/|x| below 2^-66.
    result = Half_pi.hi + (Half_pi.lo - 1 / ax);
  }
  return Sign_bit(x) ? -result : result;
}
