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
 *  The arithmetic is that of the analysis on k predictors
 *  (multiple_regression.cpp) with k = 1, whose expressions reduce to these
 *  operation for operation.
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
#include "analysis/multiple_regression.h"

void ComputeCaseStatistics(const CaseInputs& inputs, CaseResults& results) {
  // The single-predictor case of the analysis on k predictors, operation for
  // operation the same arithmetic (multiple_regression.cpp).
  RegressionSummary sample;
  sample.Predictors.Means = {inputs.MeanX};
  sample.Predictors.Sds = {inputs.SdX};
  sample.Predictors.Correlations = {1};
  sample.CriterionCorrelations = {inputs.RXY};
  sample.MeanY = inputs.MeanY;
  sample.SdY = inputs.SdY;
  sample.N = inputs.N;
  results = ComputeRegressionStatistics(sample, RegressionCase{{inputs.CaseX}, inputs.CaseY}).Point;
}
