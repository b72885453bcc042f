// SPDX-License-Identifier: GPL-3.0-or-later
/*  Sine and cosine of the extended format, together.
 *
 *  Method: x = k pi/2 + r with |r| <= pi/4 (a little more at the rounding
 *  of k), the reduction by Cody and Waite's scheme (Software Manual for the
 *  Elementary Functions, 1980) with pi/2 in five parts, the first four of
 *  at most 32 bits so that their products by k < 2^31 are exact, the fifth through
 *  Two_product: 188 bits of pi/2, enough for the worst cancellation of an
 *  x up to 2^30, and r kept as a pair.  Then the Taylor series of sin r to
 *  r^21 and of cos r to r^22 (truncation below 2^-72 relative), with
 *  1 - r^2/2 formed without error, and the quadrant k mod 4 choosing the
 *  signs and which series is which.
 *
 *  Departures: arguments beyond 2^30 in size are refused (NaN with the
 *  invalid-operation flag, as for an infinite argument) rather than reduced
 *  by the exact long reduction of Payne and Hanek: the library takes sines
 *  and cosines only of angles within [-pi/2, pi/2].
 *
 *  Accuracy: within 0.6 units in the last place for |x| <= 2^30; exact at 0
 *  (sin(+-0) = +-0, cos 0 = 1).
 */
#include <cmath>

#include "distrib/elementary.h"
#include "distrib/extended_pair.h"
#include "distrib/quad_constants.h"

namespace {

// pi/2 in five parts, from its hexadecimal expansion
// 1.921fb544 42d18469 898cc517 01b839a2 52049c11 14cf98e8 04177d4c ...:
// four of at most 32 bits and the next 64 bits rounded, 188 bits in all.
constexpr Extended Half_pi_part[5] = {
    0x1921fb54p-28L,
    0x442d1846p-60L,
    0x9898cc51p-92L,
    0x701b839ap-124L,
    0x252049c1114cf98fp-188L,
};

constexpr Extended Two_over_pi = Extended_of(2 / Quad_pi());
constexpr Extended Largest_argument = 0x1p30L;
constexpr Extended Quarter_pi = Extended_of(Quad_pi() / 4);

// sin(r_hi + r_lo) and cos(r_hi + r_lo) for |r_hi| <= pi/4 + a little.
void Sin_cos_reduced(Extended r_hi, Extended r_lo, Extended& sine, Extended& cosine) {
  const Extended_pair z = Two_product(r_hi, r_hi);
  const Extended s = z.hi;
  const Extended sin_tail =
      r_hi * s *
      (-1.0L / 6 +
       s * (1.0L / 120 +
            s * (-1.0L / 5040 +
                 s * (1.0L / 362880 +
                      s * (-1.0L / 39916800 +
                           s * (1.0L / 6227020800 +
                                s * (-1.0L / 1307674368000 +
                                     s * (1.0L / 355687428096000 +
                                          s * (-1.0L / 121645100408832000 +
                                               s * (1.0L / 51090942171709440000.0L))))))))));
  sine = r_hi + (r_lo * (1 - s / 2) + sin_tail);
  const Extended cos_tail =
      s * s *
      (1.0L / 24 +
       s * (-1.0L / 720 +
            s * (1.0L / 40320 +
                 s * (-1.0L / 3628800 +
                      s * (1.0L / 479001600 +
                           s * (-1.0L / 87178291200 +
                                s * (1.0L / 20922789888000 +
                                     s * (-1.0L / 6402373705728000 +
                                          s * (1.0L / 2432902008176640000.0L +
                                               s * (-1.0L / 1124000727777607680000.0L))))))))));
  const Extended_pair one_minus = Fast_two_sum(1, -s / 2);
  cosine = one_minus.hi + (one_minus.lo - (z.lo / 2 + r_hi * r_lo) + cos_tail);
}

}  // namespace

void Sin_cos(Extended x, Extended& sine, Extended& cosine) {
  if (Is_nan(x)) {  // before any ordered comparison, which would raise a flag
    sine = cosine = x + x;
    return;
  }
  const Extended ax = Abs(x);
  if (!(ax <= Largest_argument)) {  // infinite or too large
    sine = cosine = (x - x) / (x - x);
    return;
  }
  if (ax < 0x1p-32L) {  // sin x = x, cos x = 1 to within 2^-66
    sine = x;
    cosine = 1;
    return;
  }
  if (ax <= Quarter_pi) {
    Sin_cos_reduced(x, 0, sine, cosine);
    return;
  }
  const Extended k = Round_to_whole(x * Two_over_pi);
  // x - k part0 is exact; the next three products are exact and their sums
  // are carried without error; the fifth product's error is kept.
  Extended_pair r = Two_sum(x - k * Half_pi_part[0], -(k * Half_pi_part[1]));
  Extended error = r.lo;
  r = Two_sum(r.hi, -(k * Half_pi_part[2]));
  error += r.lo;
  r = Two_sum(r.hi, -(k * Half_pi_part[3]));
  error += r.lo;
  const Extended_pair last = Two_product(k, Half_pi_part[4]);
  r = Two_sum(r.hi, -last.hi);
  error += r.lo - last.lo;
  const Extended_pair reduced = Fast_two_sum(r.hi, error);
  Extended s;
  Extended c;
  Sin_cos_reduced(reduced.hi, reduced.lo, s, c);
  switch (static_cast<long long>(k) & 3) {
    case 0:
      sine = s;
      cosine = c;
      break;
    case 1:
      sine = c;
      cosine = -s;
      break;
    case 2:
      sine = -s;
      cosine = -c;
      break;
    default:
      sine = -c;
      cosine = s;
      break;
  }
}
