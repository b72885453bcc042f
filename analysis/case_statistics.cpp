// SPDX-License-Identifier: GPL-3.0-or-later
/*  Point statistics of one case against a regression equation built from a
 *  normative sample's summary statistics.
 *
 *  The equation of Y on X comes from the sample's means, standard deviations
 *  and correlation; the case's discrepancy (obtained minus predicted) is
 *  tested with t = discrepancy / SE(new case) on N - 2 degrees of freedom,
 *  where SE(new case) widens the standard error of estimate by the
 *  uncertainty of the equation at the case's X.  The effect size Z-OP is the
 *  discrepancy in units of the population residual standard deviation
 *  sqrt(1 - r^2) * sd_Y, and theta and cdivtheta are what the limit searches
 *  of case_limits.cpp start from.
 *
 *  Precision: every step is carried out in extended precision; N, N - 1 and
 *  N - 2 enter as exact integers.  The t distribution function takes |t|
 *  rounded to double, as it is a double-precision routine.
 *
 *  Floating-point faults: an overflow, a division by zero or an
 *  invalid operation in this arithmetic (only possible with inputs the
 *  worksheet's checks cannot see, such as an infinite score) is raised as
 *  the library's EMathError rather than carried on as an infinity or a NaN.
 */
#include <cmath>

#include "analysis/case_analysis.h"
#include "Metrics_Papers/distribution_functions.h"

void ComputeCaseStatistics(const CaseInputs& inputs, CaseResults& results) {
  Fp_clear();

  const Extended mean_x = inputs.MeanX;
  const Extended sd_x = inputs.SdX;
  const Extended mean_y = inputs.MeanY;
  const Extended sd_y = inputs.SdY;
  const Extended r = inputs.RXY;
  const Extended n = inputs.N;
  const Extended n_less_1 = static_cast<Extended>(inputs.N - 1);
  const Extended n_less_2 = static_cast<Extended>(inputs.N - 2);
  const Extended case_x = inputs.CaseX;
  const Extended case_y = inputs.CaseY;

  results.Slope = (sd_y / sd_x) * r;
  results.Intercept = mean_y - results.Slope * mean_x;
  results.PredictedY = results.Slope * case_x + results.Intercept;
  results.Discrepancy = case_y - results.PredictedY;
  results.SEest = std::sqrt((1 - r * r) * (n_less_1 / n_less_2)) * sd_y;

  const Extended from_mean = case_x - mean_x;
  // The equation's own uncertainty at the case's X, relative to the residual
  // variance: the leverage term of a new observation.
  const Extended leverage = (from_mean * from_mean) / (sd_x * sd_x * n_less_1);
  results.SEnewCase = std::sqrt(leverage + ((1 / n) + 1)) * results.SEest;
  results.t = results.Discrepancy / results.SEnewCase;
  results.df = inputs.N - 2;

  const double abs_t = static_cast<double>(std::fabs(results.t));
  // One evaluation serves both tails: its series has df/2 terms.
  const Extended below_abs_t = StudentTCdf(results.df, abs_t);
  results.TwoTailedP = (1 - below_abs_t) * 2;
  results.OneTailedP = 1 - below_abs_t;
  results.Percentage = results.OneTailedP * 100;

  results.theta = (from_mean * from_mean) / (sd_x * sd_x * n_less_1) + 1 / n;
  results.cdivtheta = (-std::fabs(results.Discrepancy) / results.SEest) / std::sqrt(results.theta);
  // Population residual SD: no (N - 1)/(N - 2) factor, unlike SEest.
  results.ZOP = results.Discrepancy / (std::sqrt(1 - r * r) * sd_y);

  Fp_check();
}
