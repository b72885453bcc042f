// SPDX-License-Identifier: GPL-3.0-or-later
// Cost of a case on five predictors against a case on one: the point
// statistics of each, and whole cases with two-sided limits.  The limits
// depend only on the point (df, the observed values and theta), so the
// single-predictor case is given the five-predictor case's point before its
// limits are searched: the two whole cases then differ only in the work
// before the searches.
#include <benchmark/benchmark.h>

#include "analysis/case_analysis.h"
#include "analysis/multiple_regression.h"

namespace {

const CaseInputs Example_even{100, 15, 50, 10, 0.6, 100, 110, 41};

// Five predictors (age, education, a premorbid estimate and two more), N 150.
RegressionSummary Five_predictors() {
  RegressionSummary s;
  s.Predictors.Means = {60, 12, 100, 50, 25};
  s.Predictors.Sds = {10, 3, 15, 10, 5};
  s.Predictors.Correlations = {1,   -.2, .1, .05, 0,    //
                               -.2, 1,   .4, .3,  .1,   //
                               .1,  .4,  1,  .5,  .2,   //
                               .05, .3,  .5, 1,   .25,  //
                               0,   .1,  .2, .25, 1};
  s.CriterionCorrelations = {-.35, .3, .45, .4, .2};
  s.MeanY = 50;
  s.SdY = 10;
  s.N = 150;
  return s;
}

const RegressionSummary Sample = Five_predictors();
const RegressionCase Case_scores{{75, 9, 95, 40, 30}, 32};

void Statistics_single(benchmark::State& state) {
  for (auto _ : state) {
    CaseResults results;
    ComputeCaseStatistics(Example_even, results);
    benchmark::DoNotOptimize(results);
  }
}

void Statistics_five(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ComputeRegressionStatistics(Sample, Case_scores));
}

void Case_five(benchmark::State& state) {
  for (auto _ : state) {
    RegressionResults results = ComputeRegressionStatistics(Sample, Case_scores);
    ComputeCaseLimits(CaseInputs{}, LimitsKind::TwoSided, results.Point);
    benchmark::DoNotOptimize(results);
  }
}

void Case_single_same_point(benchmark::State& state) {
  const CaseResults point = ComputeRegressionStatistics(Sample, Case_scores).Point;
  for (auto _ : state) {
    CaseResults results;
    ComputeCaseStatistics(Example_even, results);
    results.df = point.df;
    results.Discrepancy = point.Discrepancy;
    results.SEest = point.SEest;
    results.t = point.t;
    results.theta = point.theta;
    results.cdivtheta = point.cdivtheta;
    ComputeCaseLimits(Example_even, LimitsKind::TwoSided, results);
    benchmark::DoNotOptimize(results);
  }
}

}  // namespace

BENCHMARK(Statistics_single);
BENCHMARK(Statistics_five);
BENCHMARK(Case_single_same_point)->Unit(benchmark::kMicrosecond);
BENCHMARK(Case_five)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
