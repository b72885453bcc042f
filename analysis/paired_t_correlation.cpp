// SPDX-License-Identifier: GPL-3.0-or-later
/*  The correlation of X and Y recovered from a paired-samples t test.
 *
 *  A paired t test on the same N people gives
 *      t = (mean_X - mean_Y) / (s_D / sqrt(N)),
 *      s_D^2 = s_X^2 + s_Y^2 - 2 r s_X s_Y,
 *  where s_D is the SD of the differences X - Y.  So the differences' SD is
 *      s_D = |mean_X - mean_Y| sqrt(N) / |t|
 *  and the correlation
 *      r = (s_X^2 + s_Y^2 - s_D^2) / (2 s_X s_Y).
 *
 *  What gives no correlation is refused: a t of 0 or equal means (s_D is then
 *  undetermined), a t whose sign is not that of mean_X - mean_Y, and inputs
 *  whose r falls outside (-1, 1), which no sample can have.
 *
 *  Precision: extended throughout.  The analysis takes the correlation as a
 *  double, like a typed one, so the range test is made on r rounded to double:
 *  an r within 2^-54 of +-1 would otherwise pass here and become exactly +-1
 *  there, leaving no residual variance to divide by.  Extended range holds
 *  every square of a double, so no step can overflow.
 */
#include <cmath>

#include "analysis/case_analysis.h"
#include "distrib/number_format.h"

namespace {

// Significant digits of a correlation quoted in a refusal: enough to show how
// far outside (-1, 1) it lies, and short whatever its size.
constexpr int Quoted_r_digits = 4;

PairedTCorrelation Refused(std::string why) {
  PairedTCorrelation outcome;
  outcome.refusal = std::move(why);
  return outcome;
}

}  // namespace

PairedTCorrelation CorrelationFromPairedT(const CaseInputs& sample, double paired_t) {
  const Extended mean_x = sample.MeanX;
  const Extended mean_y = sample.MeanY;
  const Extended sd_x = sample.SdX;
  const Extended sd_y = sample.SdY;
  const Extended n = sample.N;
  const Extended t = paired_t;
  const Extended difference = mean_x - mean_y;

  if (t == 0 || difference == 0) {
    return Refused("A paired t of 0, or equal means of X and Y (here " + Fixed_text(mean_x, 3) + " and " +
                   Fixed_text(mean_y, 3) + "), leaves the correlation undetermined.");
  }
  if ((t > 0) != (difference > 0)) {
    return Refused("The paired t (" + Fixed_text(t, 3) + ") and the difference between the means of X and Y (" +
                   Fixed_text(mean_x, 3) + " - " + Fixed_text(mean_y, 3) + " = " + Fixed_text(difference, 3) +
                   ") have opposite signs; the t of X paired with Y has the sign of mean X minus mean Y.");
  }

  const Extended sd_difference = Abs(difference) * Sqrt(n) / Abs(t);
  const Extended r =
      (sd_x * sd_x + sd_y * sd_y - sd_difference * sd_difference) / (2 * sd_x * sd_y);
  if (!(std::fabs(static_cast<double>(r)) < 1)) {
    return Refused("These inputs are inconsistent: the means and SDs of X and Y, the sample size and the paired t "
                   "give a correlation of " +
                   General_text(r, Quoted_r_digits) + ", and a correlation must lie between -1 and 1.");
  }
  PairedTCorrelation outcome;
  outcome.derived = true;
  outcome.r = r;
  return outcome;
}
