// SPDX-License-Identifier: GPL-3.0-or-later
/*  The exponential of the extended format.
 *
 *  Method: Tang's table-driven exponential (P. T. P. Tang, "Table-driven
 *  implementation of the exponential function in IEEE floating-point
 *  arithmetic", ACM Trans. Math. Software 15 (1989), 144-157), with 256
 *  table points.  x = (256 m + j) ln2/256 + r with |r| <= ln2/512; the
 *  reduction takes ln2/256 in two parts (Cody and Waite, Software Manual for
 *  the Elementary Functions, 1980), the first with 41 bits so that its
 *  product by the whole number n = 256 m + j is exact, and x - n * part1 is
 *  then exact too.  e^r - 1 by its Taylor polynomial to r^6 (truncation
 *  below 2^-79 relative), and e^x = 2^m (S_hi + (S_lo + S e^r - S)) with
 *  S = 2^(j/256) held as an extended pair.
 *
 *  Departures: the polynomial is the Taylor one rather than a minimax fit,
 *  which costs one more term and keeps the coefficients plain; the
 *  argument may be a pair hi + lo (for the power function), whose lo is
 *  taken into r.
 *
 *  Accuracy: everything before the last addition is within about 2^-72 of
 *  the result relative, so the result is within 0.51 units in the last
 *  place (most results correctly rounded); exact at x = 0.  Results in the
 *  subnormal range are rounded twice (to 64 bits, then to the subnormal's
 *  precision), within one unit there.  Beyond about 11356.52 the result
 *  overflows with the overflow flag; below about -11399 it is 0.
 */
#include <cmath>

#include "distrib/elementary.h"
#include "distrib/fp_faults.h"
#include "distrib/extended_pair.h"
#include "distrib/quad_constants.h"

namespace {

constexpr int Table_size = 256;

struct Exp_table {
  Extended s_hi[Table_size];  // 2^(j/256) = s_hi + s_lo
  Extended s_lo[Table_size];
};

constexpr Exp_table Make_exp_table() {
  Exp_table table{};
  const Quad ln_2 = Quad_ln_2();
  for (int j = 0; j < Table_size; ++j) {
    const Extended_pair s = Pair_of(Quad_exp(ln_2 * j / Table_size));
    table.s_hi[j] = s.hi;
    table.s_lo[j] = s.lo;
  }
  return table;
}

constexpr Exp_table Table = Make_exp_table();

// ln2/256 = Step_1 + Step_2; Step_1 has 41 significant bits, so n * Step_1 is
// exact for |n| < 2^23, which covers every x that does not overflow.
constexpr Extended Step_1 = Leading_bits(Quad_ln_2() / Table_size, 41);
constexpr Extended Step_2 = Extended_of(Quad_ln_2() / Table_size - Quad_of(Step_1));
constexpr Extended Steps_per_unit = Extended_of(Table_size / Quad_ln_2());

// Past these e^x is infinite or zero in the format (e^11356.5234 is the
// largest finite value, e^-11399.5 half the smallest subnormal).
constexpr Extended Overflow_bound = 11357;
constexpr Extended Underflow_bound = -11400;

// 2^e times v, for e beyond the normal range as well: two exact steps, the
// second rounding once.
Extended Scale(Extended v, int e) {
  if (e >= -16382 && e <= 16383) return v * Power_of_two(e);
  const int first = e / 2;
  return (v * Power_of_two(first)) * Power_of_two(e - first);
}

Extended Exp_reduced(Extended hi, Extended lo) {
  if (Is_nan(hi)) return hi + hi;
  if (!(hi < Overflow_bound)) {
    if (Is_inf(hi)) return hi;
    const Extended huge = Opaque(1e4000L);
    return huge * huge;  // raises the overflow flag, as the C library does
  }
  if (!(hi > Underflow_bound)) {
    if (Is_inf(hi)) return 0;
    const Extended tiny = Opaque(1e-4000L);
    return tiny * tiny;  // underflows to 0, silently
  }
  const Extended n_real = Round_to_whole(hi * Steps_per_unit);
  const auto n = static_cast<int>(n_real);
  // hi - n Step_1 is exact; the second part and lo are small.
  const Extended_pair r = Two_sum(hi - n_real * Step_1, lo - n_real * Step_2);
  // e^r - 1 = r + r_err + r^2 (1/2 + r (1/6 + ...)); r^7/7! is below 2^-79 r.
  const Extended x = r.hi;
  const Extended polynomial =
      x * x * (0.5L + x * (1.0L / 6 + x * (1.0L / 24 + x * (1.0L / 120 + x * (1.0L / 720)))));
  const Extended rest = r.lo + polynomial;
  const int j = n & (Table_size - 1);
  const int m = (n - j) / Table_size;
  const Extended s_hi = Table.s_hi[j];
  const Extended s_lo = Table.s_lo[j];
  const Extended sum = s_hi + (s_hi * x + (s_lo + (s_hi * rest + s_lo * (x + rest))));
  return Scale(sum, m);
}

}  // namespace

Extended Exp(Extended x) { return Exp_reduced(x, 0); }

Extended Exp_of_pair(Extended hi, Extended lo) { return Exp_reduced(hi, lo); }
