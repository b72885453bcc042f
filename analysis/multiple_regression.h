// SPDX-License-Identifier: GPL-3.0-or-later
// One case against a regression equation on k predictors (1 <= k <= 10),
// built from a normative sample's summary statistics or taken from a
// published equation.  The point statistics fill the same CaseResults as the
// single-predictor analysis (whose ComputeCaseStatistics is the k = 1 case of
// this one), so that ComputeCaseLimits and the report serve both.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "analysis/case_analysis.h"

inline constexpr int Max_predictors = 10;

// The predictors as the norms describe them: means, SDs and their
// correlations (k x k, by rows, ones on the diagonal).  A published
// equation with one predictor needs no correlations (an empty Correlations
// stands for the 1 x 1 matrix).
struct PredictorSample {
  std::vector<double> Means;
  std::vector<double> Sds;
  std::vector<double> Correlations;
};

// Summary data: the predictors, the criterion's mean and SD, each
// predictor's correlation with the criterion, N.
struct RegressionSummary {
  PredictorSample Predictors;
  std::vector<double> CriterionCorrelations;
  double MeanY = 0;
  double SdY = 0;
  std::int32_t N = 0;
};

// A published equation: intercept, one weight per predictor, the standard
// error of estimate and N, with the predictors' description, which the
// equation's uncertainty at the case's scores needs.
struct PublishedEquation {
  PredictorSample Predictors;
  double Intercept = 0;
  std::vector<double> Weights;
  double SEest = 0;
  std::int32_t N = 0;
};

// The case: one score per predictor, and the obtained criterion score.
struct RegressionCase {
  std::vector<double> Scores;
  double CaseY = 0;
};

struct RegressionResults {
  CaseResults Point;  // Slope is the first weight
  std::vector<Extended> Weights;
  Extended RSquared = CaseResults::NotComputed;  // not known from an equation
};

// Why the analysis refuses its inputs: an argument that breaks its own
// check (a missing value, a matrix of the wrong size: what a caller that
// applies the input rules never passes), or correlations that the analysis
// cannot take although each lies in (-1, 1).
enum class RegressionDefect {
  Argument,
  Contradictory,       // the predictors' correlations cannot all hold together
  Singular,            // a predictor is almost exactly a weighted sum of the others
  NoResidualVariance,  // R squared of 1 or more
};

// The inputs cannot be analysed; the message names the cause in the user's
// terms (which predictor, which number, what is needed), and the defect and
// the predictor it concerns (from 0; -1 for none) say it as values.
class ERegressionRefused : public std::runtime_error {
 public:
  explicit ERegressionRefused(const std::string& message, RegressionDefect defect = RegressionDefect::Argument,
                              int predictor = -1)
      : std::runtime_error(message), defect_(defect), predictor_(predictor) {}
  RegressionDefect Defect() const { return defect_; }
  int Predictor() const { return predictor_; }

 private:
  RegressionDefect defect_;
  int predictor_;
};

// The sentence of a defect of the correlations, naming the predictor it
// concerns as `predictor` ("predictor 2", "x2").
std::string RegressionDefectSentence(RegressionDefect defect, const std::string& predictor);

// A control sample alone (no predictor): its mean, SD and N.  The case is
// compared with it by the modified t for a case against a small control
// sample, t = (case - mean) / (SD sqrt((N + 1) / N)) on N - 1 degrees of
// freedom: the analysis on k predictors with k = 0, whose prediction is the
// mean and whose leverage is 0.  ZOP is then Z-CC, (case - mean) / SD.
struct ControlSample {
  double Mean = 0;
  double Sd = 0;
  std::int32_t N = 0;
};

RegressionResults ComputeRegressionStatistics(const RegressionSummary& sample, const RegressionCase& case_scores);
RegressionResults ComputeEquationStatistics(const PublishedEquation& equation, const RegressionCase& case_scores);
// Weights stay empty and RSquared not computed.
RegressionResults ComputeControlSampleStatistics(const ControlSample& sample, double case_y);
