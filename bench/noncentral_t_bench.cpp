// SPDX-License-Identifier: GPL-3.0-or-later
// Timing of the non-central t distribution function, density and quantile at
// the degrees of freedom and non-centralities a confidence-limit search meets:
// df 98 with delta -16, -1 and 0.5, and df 19 with delta 10.  The point of
// evaluation is near the middle of each distribution, where the series runs
// longest on both sides of its starting index.
//
// The everyday benchmarks cycle through a fixed pseudo-random set of
// parameters (df 5 to 10000, |delta| below 10), as a limit search meets them:
// a new non-centrality, then a quantile or a few distribution-function calls.
// The worst-case benchmarks time the largest non-centralities the library
// accepts, where the series runs longest.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "distrib/distrib.h"

namespace {

struct Setting {
  Extended df;
  Extended delta;
};

constexpr Setting Settings[] = {{98, -16}, {98, -1}, {98, 0.5L}, {19, 10}};

// Times `evaluate(t, argument)` over and over; the argument goes through
// DoNotOptimize each time so that the call is not hoisted out of the loop.
template <typename Evaluate>
void Time_at(benchmark::State& state, const Setting& s, const std::string& label, Extended argument,
             Evaluate evaluate) {
  state.SetLabel(label);
  tNon_central_t_distribution t(s.df, s.delta);
  for (auto _ : state) {
    benchmark::DoNotOptimize(argument);
    benchmark::DoNotOptimize(evaluate(t, argument));
  }
}

// Where the functions are evaluated: the distribution function and the
// density near the middle of the distribution, the quantile at its upper
// 2.5% point.
Extended Middle(const Setting& s) { return s.delta + 0.5L; }
Extended Upper_point(const Setting&) { return 0.975L; }

template <typename Evaluate>
void Time_setting(benchmark::State& state, Extended (*argument)(const Setting&), Evaluate evaluate) {
  const Setting& s = Settings[state.range(0)];
  Time_at(state, s,
          "df " + std::to_string(static_cast<int>(s.df)) + ", delta " + std::to_string(static_cast<double>(s.delta)),
          argument(s), evaluate);
}

void BM_Distribution_function(benchmark::State& state) {
  Time_setting(state, Middle,
               [](const tNon_central_t_distribution& t, Extended x) { return t.Distribution_function(x); });
}

void BM_Density(benchmark::State& state) {
  Time_setting(state, Middle, [](const tNon_central_t_distribution& t, Extended x) { return t.Density(x); });
}

void BM_Quantile(benchmark::State& state) {
  Time_setting(state, Upper_point, [](const tNon_central_t_distribution& t, Extended p) { return t.Quantile(p); });
}

struct Everyday_point {
  Extended df, delta, x, p;
};

std::vector<Everyday_point> Everyday_points() {
  std::mt19937_64 random(20261216);
  std::uniform_real_distribution<double> unit(0, 1);
  std::vector<Everyday_point> points;
  for (int i = 0; i < 256; ++i) {
    const Extended df = static_cast<Extended>(std::round(std::exp(std::log(5.0) + unit(random) * std::log(2000.0))));
    const Extended delta = static_cast<Extended>(unit(random) * 20 - 10);
    const Extended spread = Sqrt(1 + delta * delta / (2 * df));
    const Extended x = delta + static_cast<Extended>(unit(random) * 6 - 3) * spread;
    const Extended p = static_cast<Extended>(0.01 + unit(random) * 0.98);
    points.push_back({df, delta, x, p});
  }
  return points;
}

// Cycles through the everyday points, one per iteration; `evaluate(t, point)`
// sets the parameters and makes the calls that the benchmark times.
template <typename Evaluate>
void Time_everyday(benchmark::State& state, Evaluate evaluate) {
  const std::vector<Everyday_point> points = Everyday_points();
  tNon_central_t_distribution t(10, 1);
  std::size_t i = 0;
  for (auto _ : state) evaluate(t, points[i++ % points.size()]);
}

// A new parameter set on every call: nothing is reused from the call before.
void BM_Everyday_distribution_function(benchmark::State& state) {
  Time_everyday(state, [](tNon_central_t_distribution& t, const Everyday_point& e) {
    t.Set_parameters(e.df, e.delta, 0);
    benchmark::DoNotOptimize(t.Distribution_function(e.x));
  });
}

// Eight points per parameter set, spread over the bulk.
void BM_Everyday_distribution_function_8(benchmark::State& state) {
  Time_everyday(state, [](tNon_central_t_distribution& t, const Everyday_point& e) {
    t.Set_parameters(e.df, e.delta, 0);
    for (int j = 0; j < 8; ++j) benchmark::DoNotOptimize(t.Distribution_function(e.x + (j - 4) * 0.25L));
  });
}

// A root search on delta at a fixed x: eight nearby deltas per point.
void BM_Everyday_fixed_x(benchmark::State& state) {
  Time_everyday(state, [](tNon_central_t_distribution& t, const Everyday_point& e) {
    for (int j = 0; j < 8; ++j) {
      t.Set_parameters(e.df, e.delta + j * 0.01L, 0);
      benchmark::DoNotOptimize(t.Distribution_function(e.x));
    }
  });
}

void BM_Everyday_quantile(benchmark::State& state) {
  Time_everyday(state, [](tNon_central_t_distribution& t, const Everyday_point& e) {
    t.Set_parameters(e.df, e.delta, 0);
    benchmark::DoNotOptimize(t.Quantile(e.p));
  });
}

// The largest non-centralities: the series sums about 16 sqrt(lambda) terms.
constexpr Setting Worst_settings[] = {{98, -16384}, {98, 65000}, {1, 65000}, {1000000, -40000}};

void BM_Worst_distribution_function(benchmark::State& state) {
  const Setting& s = Worst_settings[state.range(0)];
  Time_at(state, s,
          "df " + std::to_string(static_cast<long>(s.df)) + ", delta " + std::to_string(static_cast<long>(s.delta)),
          s.delta, [](const tNon_central_t_distribution& t, Extended x) { return t.Distribution_function(x); });
}

BENCHMARK(BM_Everyday_distribution_function);
BENCHMARK(BM_Everyday_distribution_function_8);
BENCHMARK(BM_Everyday_fixed_x);
BENCHMARK(BM_Everyday_quantile);
BENCHMARK(BM_Worst_distribution_function)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Distribution_function)->DenseRange(0, 3);
BENCHMARK(BM_Density)->DenseRange(0, 3);
BENCHMARK(BM_Quantile)->DenseRange(0, 3);

}  // namespace

BENCHMARK_MAIN();
