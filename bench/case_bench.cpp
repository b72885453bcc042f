// SPDX-License-Identifier: GPL-3.0-or-later
// Cost of one case: the point statistics plus the limit searches, for the
// two worked examples with two-sided limits (four searches) and one-sided
// lower limits (three searches), and one search on its own.
#include <benchmark/benchmark.h>

#include "analysis/case_analysis.h"

namespace {

const CaseInputs Example_even{100, 15, 50, 10, 0.6, 100, 110, 41};
const CaseInputs Example_odd{50, 10, 50, 10, 0.5, 21, 60, 75};

void Case(benchmark::State& state, const CaseInputs& inputs, LimitsKind kind) {
  for (auto _ : state) {
    CaseResults results;
    ComputeCaseStatistics(inputs, results);
    ComputeCaseLimits(inputs, kind, results);
    benchmark::DoNotOptimize(results);
  }
}

void Statistics_only(benchmark::State& state) {
  for (auto _ : state) {
    CaseResults results;
    ComputeCaseStatistics(Example_even, results);
    benchmark::DoNotOptimize(results);
  }
}

void One_search(benchmark::State& state) {
  // The even example's lower limit on the percentage: bracket [-32, -16], 24 bisections.
  for (auto _ : state) benchmark::DoNotOptimize(FindNoncentrality(98, -13.4315006287533406L, 0.975L));
}

}  // namespace

BENCHMARK_CAPTURE(Case, even_two_sided, Example_even, LimitsKind::TwoSided)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Case, even_one_sided, Example_even, LimitsKind::OneSidedLower)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Case, odd_two_sided, Example_odd, LimitsKind::TwoSided)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Case, odd_one_sided, Example_odd, LimitsKind::OneSidedLower)->Unit(benchmark::kMicrosecond);
BENCHMARK(Statistics_only);
BENCHMARK(One_search)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
