// SPDX-License-Identifier: GPL-3.0-or-later
// Cost of the decimal conversions: the formatter's "%7.3f" and "%1.6g" on a
// report's values, the exact 18-digit form on everyday values and at the
// ends of the extended range, and the shortest text of a double on a batch
// row's values; each beside the C library's conversion that it replaces
// (printf("%.17Le"), std::to_chars where the library has it).
#include <benchmark/benchmark.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

#include "distrib/decimal_digits.h"
#include "distrib/number_format.h"
#include "distrib/shortest_double.h"

namespace {

// Values of the sizes a report prints: statistics, probabilities, limits.
const std::vector<long double> Report_values = {100.0L,     15.0L,        0.6L,      -1.6052123456L, 5.583547123L,
                                                2.61134L,   9.89066L,     -1.9405L,  0.0625L,        123456.789L,
                                                0.000512L, 41.0L / 3,     1e-7L,     0.98765432L,    -0.5L};

// Random values of every exponent of the extended range.
std::vector<long double> Extreme_values() {
  std::mt19937_64 random(7);
  std::uniform_int_distribution<int> exponent(-16445, 16383);
  std::vector<long double> values(1024);
  for (long double& v : values) v = std::ldexp(static_cast<long double>(random() | 1ull << 63), exponent(random) - 63);
  return values;
}

struct Parts {
  std::uint64_t significand;
  int exponent;
};
Parts Parts_of(long double v) {
  int e = 0;
  const long double f = std::frexp(std::fabs(v), &e);
  return {static_cast<std::uint64_t>(std::ldexp(f, 64)), e - 64};
}

void Fixed_pattern(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Format_pattern("%7.3f", {Report_values[i]}));
    i = (i + 1) % Report_values.size();
  }
}

void General_pattern(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Format_pattern("%1.6g", {Report_values[i]}));
    i = (i + 1) % Report_values.size();
  }
}

void Eighteen_digits_everyday(benchmark::State& state) {
  std::vector<Parts> parts;
  for (const long double v : Report_values) parts.push_back(Parts_of(v));
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Eighteen_digits(parts[i].significand, parts[i].exponent));
    i = (i + 1) % parts.size();
  }
}

void Eighteen_digits_every_exponent(benchmark::State& state) {
  std::vector<Parts> parts;
  for (const long double v : Extreme_values()) parts.push_back(Parts_of(v));
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Eighteen_digits(parts[i].significand, parts[i].exponent));
    i = (i + 1) % parts.size();
  }
}

void Printf_everyday(benchmark::State& state) {
  char text[64];
  std::size_t i = 0;
  for (auto _ : state) {
    std::snprintf(text, sizeof text, "%.17Le", Report_values[i]);
    benchmark::DoNotOptimize(text);
    i = (i + 1) % Report_values.size();
  }
}

void Printf_every_exponent(benchmark::State& state) {
  const std::vector<long double> values = Extreme_values();
  char text[64];
  std::size_t i = 0;
  for (auto _ : state) {
    std::snprintf(text, sizeof text, "%.17Le", values[i]);
    benchmark::DoNotOptimize(text);
    i = (i + 1) % values.size();
  }
}

// A batch row's values as doubles, and random doubles of every exponent.
std::vector<double> Row_values() {
  std::vector<double> values;
  for (const long double v : Report_values) values.push_back(static_cast<double>(v));
  return values;
}
std::vector<double> Random_doubles() {
  std::mt19937_64 random(11);
  std::vector<double> values;
  while (values.size() < 1024) {
    const double v = std::bit_cast<double>(random());
    if (std::isfinite(v)) values.push_back(v);
  }
  return values;
}

void Shortest(benchmark::State& state, std::vector<double> (*values_of)()) {
  const std::vector<double> values = values_of();
  char text[Shortest_double_max_chars];
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Write_shortest_double(values[i], text));
    i = (i + 1) % values.size();
  }
}

#if defined(__cpp_lib_to_chars)
void To_chars(benchmark::State& state, std::vector<double> (*values_of)()) {
  const std::vector<double> values = values_of();
  char text[64];
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(std::to_chars(text, text + sizeof text, values[i]).ptr);
    i = (i + 1) % values.size();
  }
}
BENCHMARK_CAPTURE(To_chars, row_values, Row_values);
BENCHMARK_CAPTURE(To_chars, every_exponent, Random_doubles);
#endif

}  // namespace

BENCHMARK(Fixed_pattern);
BENCHMARK(General_pattern);
BENCHMARK(Eighteen_digits_everyday);
BENCHMARK(Printf_everyday);
BENCHMARK(Eighteen_digits_every_exponent);
BENCHMARK(Printf_every_exponent);
BENCHMARK_CAPTURE(Shortest, row_values, Row_values);
BENCHMARK_CAPTURE(Shortest, every_exponent, Random_doubles);

BENCHMARK_MAIN();
