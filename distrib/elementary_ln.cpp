// SPDX-License-Identifier: GPL-3.0-or-later
/*  The natural and the common logarithm of the extended format.
 *
 *  Method: Tang's table-driven logarithm (P. T. P. Tang, "Table-driven
 *  implementation of the logarithm function in IEEE floating-point
 *  arithmetic", ACM Trans. Math. Software 16 (1990), 378-400), with 256
 *  table points.  x = 2^k y with 1 <= y < 2, F = 1 + j/256 the point
 *  nearest y, f = y - F (exact), u = f/F, and
 *      ln x = k ln2 + ln F + ln(1 + u),   |u| <= 2^-9,
 *  ln(1 + u) by its Taylor series to u^10 (truncation below 2^-90
 *  relative).  u is formed as a pair, u_hi = f (1/F) and u_lo from the
 *  exact remainder f - u_hi F (F has nine bits, so u_hi F splits into two
 *  exact products).  ln 2 and ln F are held as pairs whose leading parts
 *  lie on a grid of 2^-50, so that k ln2_hi + lnF_hi is exact, and u is
 *  added to that without error (Fast_two_sum); the rest is small.  The pair
 *  form adds -u^2/2 without error too.  Where y rounds to
 *  F = 2 the point is taken as 2^(k+1) times F = 1, so that just below 1
 *  nothing cancels.
 *
 *  The common logarithm is the pair ln x times the pair log10(e), with the
 *  product's error kept; it is within 2^-78 of the truth before its one
 *  rounding, so the powers of 10 that the format holds give exactly n.
 *
 *  Departures: the pair result (Ln_pair), within about 2^-80 relative,
 *  serves the power function; the polynomial is the Taylor one.
 *
 *  Accuracy: within 0.51 units in the last place; exact at 1.  ln 0 is -inf
 *  with the division-by-zero flag, a negative x gives NaN with the
 *  invalid-operation flag, as the C library's logl does.
 */
#include <cmath>

#include "distrib/elementary.h"
#include "distrib/extended_pair.h"
#include "distrib/quad_constants.h"

namespace {

constexpr int Table_size = 256;

struct Ln_table {
  Extended ln_hi[Table_size];  // ln(1 + j/256) = ln_hi + ln_lo
  Extended ln_lo[Table_size];
  Extended reciprocal[Table_size];  // 1 / (1 + j/256), rounded
};

// q rounded to a multiple of 2^-50.  ln 2 and each ln F so rounded have at
// most 50 bits after the point, so k ln2_hi + lnF_hi is exact for every
// exponent k of the format (|k| < 2^14.01: below 2^64 units of 2^-50).
constexpr Extended On_grid(Quad q) {
  constexpr Quad Grid = static_cast<Quad>(1ULL << 50);
  return Extended_of(static_cast<Quad>(static_cast<long long>(q * Grid + Quad{0.5})) / Grid);
}

constexpr Ln_table Make_ln_table() {
  Ln_table table{};
  for (int j = 0; j < Table_size; ++j) {
    const Quad f = 1 + Quad{1} * j / Table_size;
    const Quad ln = Quad_ln(f);
    table.ln_hi[j] = On_grid(ln);
    table.ln_lo[j] = Extended_of(ln - Quad_of(table.ln_hi[j]));
    table.reciprocal[j] = Extended_of(1 / f);
  }
  return table;
}

constexpr Ln_table Table = Make_ln_table();

// ln 2 = Ln_2_hi + Ln_2_lo, Ln_2_hi on the same grid.
constexpr Extended Ln_2_hi = On_grid(Quad_ln_2());
constexpr Extended Ln_2_lo = Extended_of(Quad_ln_2() - Quad_of(Ln_2_hi));

constexpr Extended_pair Log10_e = Pair_of(1 / Quad_ln_10());

// ln(1 + u) - u + u^2/2 for |u| <= 2^-9, to u^10.
Extended Series_rest(Extended u) {
  return u * u * u *
         (1.0L / 3 +
          u * (-1.0L / 4 +
               u * (1.0L / 5 + u * (-1.0L / 6 + u * (1.0L / 7 + u * (-1.0L / 8 + u * (1.0L / 9 - u / 10)))))));
}

// x = 2^k F (1 + u) with F = 1 + j/256 and u = u_hi + u_lo.
struct Reduced {
  int k;
  int j;
  Extended u_hi;
  Extended u_lo;
};

Reduced Reduce(Extended x) {
  // x = 2^k y, 1 <= y < 2, from the bits; a subnormal is first made normal.
  int k = 0;
  if (x < 0x1p-16382L) {
    x *= 0x1p64L;
    k = -64;
  }
  const Extended_bits bits = Bits_of(x);
  k += static_cast<int>(bits.sign_exponent & 0x7fff) - Exponent_bias;
  Extended y = From_bits(bits.significand, Exponent_bias);
  // The nearest table point: the eight bits after the leading one, rounded.
  int j = static_cast<int>(((bits.significand >> 54) + 1) >> 1) - Table_size;
  if (j == Table_size) {
    j = 0;
    ++k;
    y /= 2;
  }
  const Extended big_f = 1 + static_cast<Extended>(j) / Table_size;
  const Extended f = y - big_f;  // exact
  // u_hi = f (1/F) rounded; f - u_hi F is exact (F has nine bits, each
  // half of u_hi 32), and u_lo is that remainder over F.
  const Extended u_hi = f * Table.reciprocal[j];
  const Extended_pair halves = Split(u_hi);
  const Extended remainder = (f - halves.hi * big_f) - halves.lo * big_f;
  return {k, j, u_hi, remainder * Table.reciprocal[j]};
}

}  // namespace

Extended_pair Ln_pair(Extended x) {
  const Reduced r = Reduce(x);
  // k ln2_hi + lnF_hi is exact and, unless zero, at least 2^-9 in size, so
  // no smaller than u; then -u^2/2 is added without error as well.
  const Extended_pair b = Fast_two_sum(r.k * Ln_2_hi + Table.ln_hi[r.j], r.u_hi);
  const Extended_pair square = Two_product(r.u_hi, r.u_hi);
  const Extended_pair c = Two_sum(b.hi, -square.hi / 2);
  const Extended small =
      r.k * Ln_2_lo + Table.ln_lo[r.j] + (r.u_lo - r.u_lo * r.u_hi) - square.lo / 2 + Series_rest(r.u_hi);
  return Fast_two_sum(c.hi, (b.lo + c.lo) + small);
}

Extended Ln(Extended x) {
  // A quiet NaN raises no flag here: it is tested before any ordered
  // comparison, which would raise the invalid-operation flag.
  if (Is_nan(x)) return x + x;
  if (!(x > 0) || Is_inf(x)) {
    if (x > 0) return x;               // +inf
    if (x == 0) return -1 / (x * x);   // -inf, dividing by zero
    return (x - x) / (x - x);          // NaN, invalid
  }
  // As Ln_pair, with -u^2/2 among the small terms: it is below 2^-10 of the
  // result, so its rounding moves the result by less than 2^-74 of it.
  const Reduced r = Reduce(x);
  const Extended_pair b = Fast_two_sum(r.k * Ln_2_hi + Table.ln_hi[r.j], r.u_hi);
  const Extended u = r.u_hi;
  const Extended series =
      u * u *
      (-0.5L +
       u * (1.0L / 3 +
            u * (-1.0L / 4 +
                 u * (1.0L / 5 + u * (-1.0L / 6 + u * (1.0L / 7 + u * (-1.0L / 8 + u * (1.0L / 9 - u / 10))))))));
  return b.hi + (b.lo + (((r.k * Ln_2_lo + Table.ln_lo[r.j]) + r.u_lo) + series));
}

Extended Log10(Extended x) {
  if (Is_nan(x) || !(x > 0) || Is_inf(x)) return Ln(x);
  const Extended_pair ln = Ln_pair(x);
  const Extended_pair product = Two_product(ln.hi, Log10_e.hi);
  return product.hi + (product.lo + (ln.hi * Log10_e.lo + ln.lo * Log10_e.hi));
}
