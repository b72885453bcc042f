// Timing of the non-central t distribution function, density and quantile at
// the degrees of freedom and non-centralities a confidence-limit search meets:
// df 98 with delta -16, -1 and 0.5, and df 19 with delta 10.  The point of
// evaluation is near the middle of each distribution, where the series runs
// longest on both sides of its starting index.
#include <benchmark/benchmark.h>

#include <string>

#include "distrib/distrib.h"

namespace {

struct Setting {
  Extended df;
  Extended delta;
};

constexpr Setting Settings[] = {{98, -16}, {98, -1}, {98, 0.5L}, {19, 10}};

void Apply_setting(benchmark::State& state, Setting& setting) {
  setting = Settings[state.range(0)];
  state.SetLabel("df " + std::to_string(static_cast<int>(setting.df)) + ", delta " +
                 std::to_string(static_cast<double>(setting.delta)));
}

void BM_Distribution_function(benchmark::State& state) {
  Setting s{};
  Apply_setting(state, s);
  tNon_central_t_distribution t(s.df, s.delta);
  Extended x = s.delta + 0.5L;
  for (auto _ : state) {
    benchmark::DoNotOptimize(x);
    benchmark::DoNotOptimize(t.Distribution_function(x));
  }
}

void BM_Density(benchmark::State& state) {
  Setting s{};
  Apply_setting(state, s);
  tNon_central_t_distribution t(s.df, s.delta);
  Extended x = s.delta + 0.5L;
  for (auto _ : state) {
    benchmark::DoNotOptimize(x);
    benchmark::DoNotOptimize(t.Density(x));
  }
}

void BM_Quantile(benchmark::State& state) {
  Setting s{};
  Apply_setting(state, s);
  tNon_central_t_distribution t(s.df, s.delta);
  Extended p = 0.975L;
  for (auto _ : state) {
    benchmark::DoNotOptimize(p);
    benchmark::DoNotOptimize(t.Quantile(p));
  }
}

BENCHMARK(BM_Distribution_function)->DenseRange(0, 3);
BENCHMARK(BM_Density)->DenseRange(0, 3);
BENCHMARK(BM_Quantile)->DenseRange(0, 3);

}  // namespace

BENCHMARK_MAIN();
