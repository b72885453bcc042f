// SPDX-License-Identifier: GPL-3.0-or-later
// Time per operation of SoftExtended and, where long double is the x87
// format, of the processor: add, multiply, divide, square root, compare and
// conversion to double, over 1024 normal operands of moderate exponent (the
// everyday case: the short path of each operation).  Each iteration runs one
// operation on the next pair, so the figure is throughput, not latency.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "distrib/soft_extended.h"

namespace {

constexpr int Pool_size = 1024;

// Normal numbers with exponents within +-32 and random significands
// (splitmix64), positive for the square root.
std::vector<SoftExtended> Pool(std::uint64_t seed) {
  std::vector<SoftExtended> pool;
  for (int i = 0; i < Pool_size; ++i) {
    std::uint64_t z = (seed += 0x9e3779b97f4a7c15);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9;
    z = (z ^ (z >> 27)) * 0x94d049bb133111eb;
    z ^= z >> 31;
    const int exponent = 16383 + static_cast<int>(z % 65) - 32;
    pool.push_back(Soft_from_bits(z | (std::uint64_t{1} << 63), static_cast<std::uint16_t>(exponent)));
  }
  return pool;
}

const std::vector<SoftExtended>& A() {
  static const std::vector<SoftExtended> pool = Pool(1);
  return pool;
}
const std::vector<SoftExtended>& B() {
  static const std::vector<SoftExtended> pool = Pool(2);
  return pool;
}

template <class Op>
void Run_soft(benchmark::State& state, Op op) {
  const std::vector<SoftExtended>& a = A();
  const std::vector<SoftExtended>& b = B();
  int i = 0;
  for (auto _ : state) {
    auto r = op(a[i], b[i]);
    benchmark::DoNotOptimize(r);
    i = (i + 1) & (Pool_size - 1);
  }
}

void Soft_add(benchmark::State& s) { Run_soft(s, [](SoftExtended x, SoftExtended y) { return x + y; }); }
void Soft_mul(benchmark::State& s) { Run_soft(s, [](SoftExtended x, SoftExtended y) { return x * y; }); }
void Soft_div(benchmark::State& s) { Run_soft(s, [](SoftExtended x, SoftExtended y) { return x / y; }); }
void Soft_sqrt(benchmark::State& s) { Run_soft(s, [](SoftExtended x, SoftExtended) { return Sqrt(x); }); }
void Soft_less(benchmark::State& s) { Run_soft(s, [](SoftExtended x, SoftExtended y) { return x < y; }); }
void Soft_to_double(benchmark::State& s) {
  Run_soft(s, [](SoftExtended x, SoftExtended) { return static_cast<double>(x); });
}
BENCHMARK(Soft_add);
BENCHMARK(Soft_mul);
BENCHMARK(Soft_div);
BENCHMARK(Soft_sqrt);
BENCHMARK(Soft_less);
BENCHMARK(Soft_to_double);

#if __LDBL_MANT_DIG__ == 64
template <class Op>
void Run_hardware(benchmark::State& state, Op op) {
  static const std::vector<long double> a = [] {
    std::vector<long double> v;
    for (SoftExtended x : A()) v.push_back(static_cast<long double>(x));
    return v;
  }();
  static const std::vector<long double> b = [] {
    std::vector<long double> v;
    for (SoftExtended x : B()) v.push_back(static_cast<long double>(x));
    return v;
  }();
  int i = 0;
  for (auto _ : state) {
    auto r = op(a[i], b[i]);
    benchmark::DoNotOptimize(r);
    i = (i + 1) & (Pool_size - 1);
  }
}

void X87_add(benchmark::State& s) { Run_hardware(s, [](long double x, long double y) { return x + y; }); }
void X87_mul(benchmark::State& s) { Run_hardware(s, [](long double x, long double y) { return x * y; }); }
void X87_div(benchmark::State& s) { Run_hardware(s, [](long double x, long double y) { return x / y; }); }
void X87_sqrt(benchmark::State& s) { Run_hardware(s, [](long double x, long double) { return std::sqrt(x); }); }
void X87_less(benchmark::State& s) { Run_hardware(s, [](long double x, long double y) { return x < y; }); }
void X87_to_double(benchmark::State& s) {
  Run_hardware(s, [](long double x, long double) { return static_cast<double>(x); });
}
BENCHMARK(X87_add);
BENCHMARK(X87_mul);
BENCHMARK(X87_div);
BENCHMARK(X87_sqrt);
BENCHMARK(X87_less);
BENCHMARK(X87_to_double);
#endif

}  // namespace

BENCHMARK_MAIN();
