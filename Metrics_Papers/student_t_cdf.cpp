// SPDX-License-Identifier: GPL-3.0-or-later
/*  Student t distribution function for whole degrees of freedom.
 *
 *  P(T <= t) in closed form from the angle theta = arctan(t / sqrt(df)):
 *    odd df:  1/2 + (theta + sin(theta) * (cos + (2/3) cos^3 + (2*4)/(3*5) cos^5
 *             + ... up to cos^(df-2))) / pi
 *    even df: 1/2 + sin(theta) * (1 + (1/2) cos^2 + (1*3)/(2*4) cos^4
 *             + ... up to cos^(df-2)) / 2
 *  the classical finite trigonometric series (e.g. Abramowitz and Stegun
 *  26.7.3-26.7.4).
 *
 *  Departures: the program's results are reproduced digit for digit, so 2/pi
 *  is the nine-digit 0.636619772, each formula is evaluated in extended
 *  precision and every intermediate (angle, sine, cosine, term, sum) is kept
 *  as a double between steps.
 *
 *  Decision of our own: the series has df/2 terms, so its cost is linear in
 *  df (some 20 to 50 ns a term: 23 to 57 s at df 2^31 - 3, depending on the
 *  machine).  More than 10^7 degrees of freedom are refused at once with
 *  identifier 1364 (EArgumentError), which bounds a call to 5 million terms:
 *  0.11 s where df 2^31 - 3 took 23 s, some 0.27 s where it took 57 s.  A
 *  worksheet's six-character sample size gives at most 999997.
 *
 *  Accuracy: about eight to nine significant digits near the centre (limited
 *  by the short 2/pi for odd df).  df >= 1 is the caller's precondition.
 */
#include "Metrics_Papers/distribution_functions.h"
#include "distrib/distrib.h"
#include "distrib/elementary.h"
#include "distrib/fp_faults.h"

double StudentTCdf(std::int32_t df, double t) {
  constexpr Extended Two_over_pi = 0.636619772L;
  // The most degrees of freedom taken (see the header).
  constexpr std::int32_t Max_df = 10000000;
  Check_bound(Msg_degrees_of_freedom_at_most, df, Max_df);

  const double df_real = static_cast<double>(df);
  const double theta =
      static_cast<double>(Arctan(static_cast<Extended>(t) / Sqrt(static_cast<Extended>(df_real))));
  Extended sine;
  Extended cosine;
  Sin_cos(static_cast<Extended>(theta), sine, cosine);
  const double s = static_cast<double>(sine);
  const double c = static_cast<double>(cosine);

  double sum = 0;
  if (df >= 2) {
    double term;
    std::int32_t i;
    if (df % 2 != 0) {
      term = c;
      i = 3;
    } else {
      term = 1;
      i = 2;
    }
    sum = term;
    while (i < df) {
      term = static_cast<double>(static_cast<Extended>(term) * c * c * (i - 1) / i);
      sum = static_cast<double>(static_cast<Extended>(sum) + term);
      i += 2;
    }
    sum = static_cast<double>(static_cast<Extended>(s) * sum);
  }
  if (df % 2 != 0) sum = static_cast<double>((static_cast<Extended>(sum) + theta) * Two_over_pi);
  return static_cast<double>((static_cast<Extended>(1.0L) + sum) * 0.5L);
}

Extended StudentTUpperTail(std::int32_t df, double t) {
  // Below this the closed form's 1 - F has lost its leading digits.
  constexpr Extended Cancellation_bound = 1e-6L;
  const Extended by_difference = 1.0L - static_cast<Extended>(StudentTCdf(df, t));
  if (by_difference >= Cancellation_bound) return by_difference;
  // P(T > t) = I_w(df/2, 1/2) / 2 with w = df / (df + t^2) (Abramowitz and
  // Stegun 26.7.1); w lies below the fraction's switch point here, so no
  // difference from 1 is formed.
  // The caller reads the fault flags after its whole computation (an
  // infinite t comes from an overflow there), and the incomplete beta starts
  // by clearing them: they are put back as they were.
  const int flags_before = Fp_raised();
  const Extended df_real = df;
  const Extended t_real = t;
  const Extended w = df_real / (df_real + t_real * t_real);
  Extended direct = -1;
  try {
    direct = Incomplete_beta(w, df_real / 2, 0.5L) / 2;
  } catch (const ENoConvergence&) {
    // Left as -1: the difference serves.
  }
  Fp_restore(flags_before);
  // A fault inside the incomplete beta comes back as 1/2 (and a fraction
  // that did not converge as -1 here); the difference, never negative, is
  // the better answer then.
  if (!(direct >= 0 && direct < 2 * Cancellation_bound)) return by_difference > 0 ? by_difference : Extended(0);
  return direct;
}
