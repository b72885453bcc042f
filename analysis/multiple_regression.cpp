// SPDX-License-Identifier: GPL-3.0-or-later
/*  Point statistics of one case against a regression on k predictors.
 *
 *  The summary-data method for one predictor, extended to several: the
 *  standardised weights solve R beta = r_y (R the predictors' correlation
 *  matrix, r_y their correlations with the criterion), R^2 = beta' r_y, the
 *  weights are b_i = beta_i sd_Y / sd_i, and the standard error of estimate
 *  is sd_Y sqrt((1 - R^2)(N - 1)/(N - k - 1)).  The case's discrepancy d is
 *  tested with t = d / (SEest sqrt(1 + theta)) on N - k - 1 degrees of
 *  freedom, where theta = 1/N + z' R^-1 z / (N - 1) and z holds the case's
 *  predictor scores standardised on the sample: the variance of the
 *  equation's prediction at the case, relative to the residual variance.
 *  Z-OP = d / (sd_Y sqrt(1 - R^2)), and theta and c = (d / SEest) / sqrt(theta)
 *  are what the limit searches start from, as for one predictor.  A
 *  published equation gives the weights, the intercept and SEest directly;
 *  theta still needs the predictors' means, SDs and correlations, and
 *  sd_Y sqrt(1 - R^2) is SEest sqrt((N - k - 1)/(N - 1)).  A control sample
 *  alone is k = 0: the prediction is the sample's mean, SEest its SD, theta
 *  = 1/N, so that t = d / (SD sqrt(1 + 1/N)) on N - 1 degrees of freedom is
 *  the modified t for a case against a small control sample, Z-OP is Z-CC
 *  = d / SD, and c = sqrt(N) d / SD follows a non-central t on N - 1 degrees
 *  of freedom whose non-centrality is sqrt(N) times the population's Z-CC.
 *
 *  Linear algebra: the Cholesky factor L of R, its inverse by forward
 *  substitution, R^-1 = L^-T L^-1 (k is at most 10).  A pivot below -1e-8
 *  means the correlations cannot all hold together; a pivot below 1e-8 or a
 *  variance inflation factor (R^-1)_ii above 1e8, i.e. a predictor whose
 *  squared multiple correlation with the others is within 1e-8 of 1, is
 *  refused as singular: its weight would then rest on the inputs' last
 *  digits.
 *
 *  Departures: with one predictor every expression reduces to the
 *  single-predictor arrangement operation for operation (R^-1 = 1 and sums
 *  that start from 0 add nothing inexact), so ComputeCaseStatistics is this
 *  function with k = 1 and its results are unchanged to the last bit.
 *
 *  Accuracy: extended precision throughout; the point statistics agree with
 *  a 30-digit computation to about 1e-15 relative for well-conditioned
 *  matrices, losing about the variance inflation factor's digits otherwise.
 */
#include "analysis/multiple_regression.h"

#include <array>
#include <cmath>
#include <string>

#include "Metrics_Papers/distribution_functions.h"
#include "distrib/number_format.h"

namespace {

// Above this, a predictor is (nearly) a linear combination of the others.
constexpr Extended Max_variance_inflation = 1e8L;

[[noreturn]] void Refuse(const std::string& message) { throw ERegressionRefused(message); }
[[noreturn]] void Refuse(RegressionDefect defect, int i) {
  throw ERegressionRefused(RegressionDefectSentence(defect, "predictor " + std::to_string(i + 1)), defect, i);
}

std::string Predictor(int i) { return "predictor " + std::to_string(i + 1); }
std::string Predictors(int i, int j) { return "predictors " + std::to_string(i + 1) + " and " + std::to_string(j + 1); }

// A missing entry is a NaN.  An infinite value (a batch file's 400-digit
// number) is not refused here: the arithmetic raises the library's EMathError
// for it, as the single-predictor analysis always has.
bool Missing(double v) { return std::isnan(v); }

// A k x k matrix by rows, k at most Max_predictors; kept on the stack, as
// the single-predictor analysis runs through here for every case.
using Matrix = std::array<Extended, Max_predictors * Max_predictors>;

// The arguments' checks, before any arithmetic: each names the argument and
// says what it must be.

void Check_predictors(const PredictorSample& p, const RegressionCase& c, std::int32_t n) {
  const int k = static_cast<int>(p.Means.size());
  if (k < 1 || k > Max_predictors) {
    Refuse("The analysis takes from 1 to " + std::to_string(Max_predictors) + " predictors, not " +
           std::to_string(k) + ".");
  }
  if (static_cast<int>(p.Sds.size()) != k || static_cast<int>(c.Scores.size()) != k) {
    Refuse("Each predictor needs its mean, its SD and the case's score.");
  }
  for (int i = 0; i < k; ++i) {
    if (Missing(p.Means[i])) Refuse("The mean of " + Predictor(i) + " is missing.");
    if (!(p.Sds[i] > 0)) Refuse("The SD of " + Predictor(i) + " must be above 0.");
    if (Missing(c.Scores[i])) Refuse("The case's score on " + Predictor(i) + " is missing.");
  }
  if (Missing(c.CaseY)) Refuse("The case's obtained score is missing.");
  if (n <= k + 1) {
    Refuse("N must be above " + std::to_string(k + 1) + ": the equation's " + std::to_string(k) +
           (k == 1 ? " weight" : " weights") + " and intercept take that many degrees of freedom.");
  }
}

// The predictors' correlation matrix, checked: ones on the diagonal, every
// other entry given, inside (-1, 1) and the same on both sides.
Matrix Correlation_matrix(const PredictorSample& p, bool correlations_optional_for_one) {
  const int k = static_cast<int>(p.Means.size());
  Matrix r{};
  if (p.Correlations.empty() && k == 1 && correlations_optional_for_one) {
    r[0] = 1;
  } else if (p.Correlations.empty()) {
    Refuse("The predictors' correlations with one another are needed: the uncertainty of the equation at the "
           "case's scores depends on them. A published equation does not give them; take them from the "
           "norms' table of correlations.");
  } else if (static_cast<int>(p.Correlations.size()) != k * k) {
    Refuse("The predictors' correlations must form a " + std::to_string(k) + " by " + std::to_string(k) +
           " matrix.");
  } else {
    for (int i = 0; i < k; ++i) {
      for (int j = 0; j < k; ++j) {
        const double v = p.Correlations[static_cast<std::size_t>(i * k + j)];
        if (i == j) {
          if (v != 1) Refuse("The correlation of " + Predictor(i) + " with itself must be 1.");
        } else if (Missing(v)) {
          Refuse("The correlation of " + Predictors(std::min(i, j), std::max(i, j)) + " is missing.");
        } else if (!(std::fabs(v) < 1)) {
          Refuse("The correlation of " + Predictors(std::min(i, j), std::max(i, j)) +
                 " must lie between -1 and 1.");
        } else if (v != p.Correlations[static_cast<std::size_t>(j * k + i)]) {
          Refuse("The correlation of " + Predictors(std::min(i, j), std::max(i, j)) +
                 " is given twice with different values.");
        }
        r[static_cast<std::size_t>(i * k + j)] = v;
      }
    }
  }
  return r;
}

Extended& At(Matrix& m, int k, int i, int j) { return m[static_cast<std::size_t>(i * k + j)]; }

// Cholesky factor L (lower), R = L L'.
Matrix Cholesky_factor(Matrix& r, int k) {
  Matrix l{};
  const auto at = [k](Matrix& m, int i, int j) -> Extended& { return At(m, k, i, j); };
  for (int j = 0; j < k; ++j) {
    Extended pivot = at(r, j, j);
    for (int m = 0; m < j; ++m) pivot -= at(l, j, m) * at(l, j, m);
    // The pivot is 1 - R^2 of predictor j on those before it: clearly
    // negative, the correlations contradict one another; near 0, predictor j
    // is a weighted sum of those before it.
    if (!(pivot > -1 / Max_variance_inflation)) Refuse(RegressionDefect::Contradictory, j);
    if (!(pivot >= 1 / Max_variance_inflation)) Refuse(RegressionDefect::Singular, j);
    at(l, j, j) = Sqrt(pivot);
    for (int i = j + 1; i < k; ++i) {
      Extended sum = at(r, i, j);
      for (int m = 0; m < j; ++m) sum -= at(l, i, m) * at(l, j, m);
      at(l, i, j) = sum / at(l, j, j);
    }
  }
  return l;
}

// L^-1 (lower) by forward substitution, then R^-1 = L^-T L^-1.
Matrix Inverse_from_factor(Matrix& l, int k) {
  const auto at = [k](Matrix& m, int i, int j) -> Extended& { return At(m, k, i, j); };
  Matrix li{};
  for (int j = 0; j < k; ++j) {
    at(li, j, j) = 1 / at(l, j, j);
    for (int i = j + 1; i < k; ++i) {
      Extended sum = 0;
      for (int m = j; m < i; ++m) sum += at(l, i, m) * at(li, m, j);
      at(li, i, j) = -sum / at(l, i, i);
    }
  }
  Matrix inverse{};
  for (int i = 0; i < k; ++i) {
    for (int j = 0; j < k; ++j) {
      Extended sum = 0;
      for (int m = std::max(i, j); m < k; ++m) sum += at(li, m, i) * at(li, m, j);
      at(inverse, i, j) = sum;
    }
  }
  return inverse;
}

// The largest variance inflation factor (R^-1)_ii must stay below the cap.
void Check_inflation(Matrix& inverse, int k) {
  const auto at = [k](Matrix& m, int i, int j) -> Extended& { return At(m, k, i, j); };
  int worst = 0;
  for (int i = 1; i < k; ++i) {
    if (at(inverse, i, i) > at(inverse, worst, worst)) worst = i;
  }
  if (!(at(inverse, worst, worst) <= Max_variance_inflation)) Refuse(RegressionDefect::Singular, worst);
}

// The predictors' description and the case's scores, checked; the inverse
// of the correlation matrix by rows.
Matrix Checked_inverse(const PredictorSample& p, const RegressionCase& c, std::int32_t n,
                       bool correlations_optional_for_one) {
  Check_predictors(p, c, n);
  const int k = static_cast<int>(p.Means.size());
  Matrix r = Correlation_matrix(p, correlations_optional_for_one);
  Matrix l = Cholesky_factor(r, k);
  Matrix inverse = Inverse_from_factor(l, k);
  Check_inflation(inverse, k);
  return inverse;
}

// theta's quadratic form over N - 1: sum of (d_i d_j) (R^-1)_ij / (sd_i sd_j (N - 1))
// with d the case's scores less the means.
Extended Leverage(const PredictorSample& p, const RegressionCase& c, const Matrix& inverse,
                  Extended n_less_1) {
  const int k = static_cast<int>(p.Means.size());
  Extended sum = 0;
  for (int i = 0; i < k; ++i) {
    const Extended from_mean_i = static_cast<Extended>(c.Scores[i]) - static_cast<Extended>(p.Means[i]);
    for (int j = 0; j < k; ++j) {
      const Extended from_mean_j = static_cast<Extended>(c.Scores[j]) - static_cast<Extended>(p.Means[j]);
      const Extended sd_i = p.Sds[i];
      const Extended sd_j = p.Sds[j];
      sum += ((from_mean_i * from_mean_j) * inverse[static_cast<std::size_t>(i * k + j)]) /
             (sd_i * sd_j * n_less_1);
    }
  }
  return sum;
}

// What follows from the discrepancy, SEest and the leverage, in the
// single-predictor arrangement.
void Finish(CaseResults& results, Extended leverage, Extended n, std::int32_t df, int k) {
  // The t test's probability sums df/2 terms; more degrees of freedom than
  // it takes are refused here, in terms of the sample size the user gave.
  constexpr std::int32_t Max_t_test_df = 10000000;
  if (df > Max_t_test_df) {
    throw EArgumentError("The sample size must not be greater than " + std::to_string(Max_t_test_df + k + 1) +
                         ": the t test is computed for at most " + std::to_string(Max_t_test_df) +
                         " degrees of freedom (N - " + std::to_string(k + 1) + ")");
  }
  results.SEnewCase = Sqrt(leverage + ((1 / n) + 1)) * results.SEest;
  results.t = results.Discrepancy / results.SEnewCase;
  results.df = df;
  const double abs_t = static_cast<double>(Abs(results.t));
  // One evaluation serves both tails: its series has df/2 terms.
  const Extended above_abs_t = StudentTUpperTail(results.df, abs_t);
  results.TwoTailedP = above_abs_t * 2;
  results.OneTailedP = above_abs_t;
  results.Percentage = results.OneTailedP * 100;
  results.theta = leverage + 1 / n;
  results.cdivtheta = (-Abs(results.Discrepancy) / results.SEest) / Sqrt(results.theta);
}

}  // namespace

std::string RegressionDefectSentence(RegressionDefect defect, const std::string& predictor) {
  switch (defect) {
    case RegressionDefect::Contradictory:
      return "The predictors' correlations are not a valid correlation matrix: those of " + predictor +
             " with the predictors before it cannot all hold together.";
    case RegressionDefect::Singular:
      return "The predictors' correlations make the matrix singular: " + predictor +
             " is almost exactly a weighted sum of the others, so its weight cannot be told from theirs.";
    case RegressionDefect::NoResidualVariance:
      return "The correlations are not a valid correlation matrix: the criterion's correlations with the "
             "predictors leave it no variance of its own (R squared of 1 or more).";
    case RegressionDefect::Argument:
      break;
  }
  return "The analysis cannot take these inputs.";
}

RegressionResults ComputeRegressionStatistics(const RegressionSummary& sample, const RegressionCase& case_scores) {
  const PredictorSample& p = sample.Predictors;
  const Matrix inverse = Checked_inverse(p, case_scores, sample.N, false);
  const int k = static_cast<int>(p.Means.size());
  if (static_cast<int>(sample.CriterionCorrelations.size()) != k) {
    Refuse("Each predictor needs its correlation with the criterion.");
  }
  for (int i = 0; i < k; ++i) {
    const double v = sample.CriterionCorrelations[i];
    if (Missing(v)) Refuse("The correlation of " + Predictor(i) + " with the criterion is missing.");
    if (!(std::fabs(v) < 1)) {
      Refuse("The correlation of " + Predictor(i) + " with the criterion must lie between -1 and 1.");
    }
  }
  if (Missing(sample.MeanY)) Refuse("The criterion's mean is missing.");
  if (!(sample.SdY > 0)) Refuse("The criterion's SD must be above 0.");

  Fp_clear();
  RegressionResults out;
  CaseResults& results = out.Point;
  const Extended mean_y = sample.MeanY;
  const Extended sd_y = sample.SdY;
  const Extended n = sample.N;
  const Extended n_less_1 = static_cast<Extended>(sample.N - 1);
  const Extended n_less_k1 = static_cast<Extended>(sample.N - k - 1);

  // Standardised weights beta = R^-1 r_y and R^2 = beta' r_y.
  std::array<Extended, Max_predictors> beta{};
  Extended r_squared = 0;
  for (int i = 0; i < k; ++i) {
    Extended sum = 0;
    for (int j = 0; j < k; ++j) {
      sum += inverse[static_cast<std::size_t>(i * k + j)] * static_cast<Extended>(sample.CriterionCorrelations[j]);
    }
    beta[i] = sum;
  }
  for (int i = 0; i < k; ++i) r_squared += beta[i] * static_cast<Extended>(sample.CriterionCorrelations[i]);
  // Only an R^2 of 1 or more is refused: with one predictor every |r| < 1
  // leaves 1 - r^2 > 0 in the extended format, and is computed as before.
  if (!(1 - r_squared > 0)) Refuse(RegressionDefect::NoResidualVariance, -1);
  out.RSquared = r_squared;

  Extended weighted_means = 0;
  Extended weighted_scores = 0;
  out.Weights.resize(static_cast<std::size_t>(k));
  for (int i = 0; i < k; ++i) {
    const Extended sd_x = p.Sds[i];
    out.Weights[i] = (sd_y / sd_x) * beta[i];
    weighted_means += out.Weights[i] * static_cast<Extended>(p.Means[i]);
  }
  results.Slope = out.Weights[0];
  results.Intercept = mean_y - weighted_means;
  for (int i = 0; i < k; ++i) weighted_scores += out.Weights[i] * static_cast<Extended>(case_scores.Scores[i]);
  results.PredictedY = weighted_scores + results.Intercept;
  results.Discrepancy = static_cast<Extended>(case_scores.CaseY) - results.PredictedY;
  results.SEest = Sqrt((1 - r_squared) * (n_less_1 / n_less_k1)) * sd_y;
  Finish(results, Leverage(p, case_scores, inverse, n_less_1), n, sample.N - k - 1, k);
  // Population residual SD: no (N - 1)/(N - k - 1) factor, unlike SEest.
  results.ZOP = results.Discrepancy / (Sqrt(1 - r_squared) * sd_y);
  Fp_check();
  return out;
}

RegressionResults ComputeEquationStatistics(const PublishedEquation& equation, const RegressionCase& case_scores) {
  const PredictorSample& p = equation.Predictors;
  const Matrix inverse = Checked_inverse(p, case_scores, equation.N, true);
  const int k = static_cast<int>(p.Means.size());
  if (static_cast<int>(equation.Weights.size()) != k) Refuse("Each predictor needs its weight in the equation.");
  for (int i = 0; i < k; ++i) {
    if (Missing(equation.Weights[i])) Refuse("The weight of " + Predictor(i) + " is missing.");
  }
  if (Missing(equation.Intercept)) Refuse("The equation's intercept is missing.");
  if (!(equation.SEest > 0)) {
    Refuse("The equation's standard error of estimate must be above 0.");
  }

  Fp_clear();
  RegressionResults out;
  CaseResults& results = out.Point;
  const Extended n = equation.N;
  const Extended n_less_1 = static_cast<Extended>(equation.N - 1);
  const Extended n_less_k1 = static_cast<Extended>(equation.N - k - 1);
  out.Weights.assign(equation.Weights.begin(), equation.Weights.end());
  Extended weighted_scores = 0;
  for (int i = 0; i < k; ++i) weighted_scores += out.Weights[i] * static_cast<Extended>(case_scores.Scores[i]);
  results.Slope = out.Weights[0];
  results.Intercept = equation.Intercept;
  results.PredictedY = weighted_scores + results.Intercept;
  results.Discrepancy = static_cast<Extended>(case_scores.CaseY) - results.PredictedY;
  results.SEest = equation.SEest;
  Finish(results, Leverage(p, case_scores, inverse, n_less_1), n, equation.N - k - 1, k);
  // sd_Y sqrt(1 - R^2) = SEest sqrt((N - k - 1)/(N - 1)).
  results.ZOP = results.Discrepancy / (results.SEest * Sqrt(n_less_k1 / n_less_1));
  Fp_check();
  return out;
}

RegressionResults ComputeControlSampleStatistics(const ControlSample& sample, double case_y) {
  if (Missing(sample.Mean)) Refuse("The control sample's mean is missing.");
  if (!(sample.Sd > 0)) Refuse("The control sample's SD must be above 0.");
  if (Missing(case_y)) Refuse("The case's obtained score is missing.");
  if (sample.N < 2) Refuse("N must be above 1: the t test takes N - 1 degrees of freedom.");

  Fp_clear();
  RegressionResults out;
  CaseResults& results = out.Point;
  const Extended n = sample.N;
  results.Slope = CaseResults::NotComputed;
  results.Intercept = CaseResults::NotComputed;
  results.PredictedY = sample.Mean;
  results.Discrepancy = static_cast<Extended>(case_y) - results.PredictedY;
  results.SEest = sample.Sd;
  Finish(results, 0, n, sample.N - 1, 0);
  results.ZOP = results.Discrepancy / static_cast<Extended>(sample.Sd);
  Fp_check();
  return out;
}
