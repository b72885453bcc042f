// SPDX-License-Identifier: GPL-3.0-or-later
// The base rate against its exact reference: for each battery of
// tests/reference/base_rate_reference.txt the largest error in percentage
// points over the counts 1 .. k and the time of one computation (the first
// call also builds the tables, timed apart).  Run from the source tree's
// root, or give the reference file's path.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "analysis/base_rate.h"
#include "tests/reference/base_rate_reference.h"

int main(int argc, char** argv) {
  const std::string path = argc > 1 ? argv[1] : "tests/reference/base_rate_reference.txt";
  const std::vector<ReferenceBattery> batteries = ReadBaseRateReference(path);
  if (batteries.empty()) {
    std::fprintf(stderr, "no batteries in %s\n", path.c_str());
    return 1;
  }
  using Clock = std::chrono::steady_clock;
  const auto first = Clock::now();
  AbnormalCountPercentages({1}, {false}, 0.05L);
  std::printf("tables built in %.3f s\n", std::chrono::duration<double>(Clock::now() - first).count());
  std::printf("%-16s %3s %12s %9s  %s\n", "battery", "k", "max error", "seconds", "percentages (c = 1 .. k), reference / computed");
  for (const ReferenceBattery& battery : batteries) {
    const std::string& name = battery.name;
    const auto start = Clock::now();
    const std::vector<Extended> got = AbnormalCountPercentages(battery.r, battery.high, 0.05L);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    long double worst = 0;
    std::string values;
    for (std::size_t c = 1; c < got.size(); ++c) {
      worst = std::max(worst, static_cast<long double>(Abs(got[c] - battery.expected[c])));
      char text[64];
      std::snprintf(text, sizeof text, " %.4Lf/%.4Lf", static_cast<long double>(battery.expected[c]), static_cast<long double>(got[c]));
      values += text;
    }
    std::printf("%-16s %3zu %12.2Le %9.3f %s\n", name.c_str(), battery.high.size(), worst, seconds, values.c_str());
  }
  return 0;
}
