// SPDX-License-Identifier: GPL-3.0-or-later
// Dumps a seeded random table of non-central t results at everyday
// parameters (df 5 to 10000, |delta| below 10), every value as a hexadecimal
// float, so that two builds of the library can be compared bit for bit:
//
//   noncentral_t_table ROWS SEED > table.txt
//
// One line per row: "df delta x p F(x) f(x) Quantile(p)".  The rows share one
// distribution object moved by Set_parameters, as the limit search uses it;
// successive rows often keep the degrees of freedom or the non-centrality, so
// that results cached for a parameter set are exercised as well as fresh ones.
// A call that raises writes "error" in place of its value.
// tests/reference/noncentral_t_bits.txt is a sample of this output, checked
// by tests/core/noncentral_t_test.cpp.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <random>

#include "distrib/distrib.h"

namespace {

// Through long double, which printf takes (the x87 format on x86-64).
void Print_value(Extended v) { std::printf(" %La", static_cast<long double>(v)); }

template <class Call>
void Print_result(Call call) {
  try {
    Print_value(call());
  } catch (const std::exception&) {
    std::printf(" error");
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s ROWS SEED\n", argv[0]);
    return 2;
  }
  const long rows = std::atol(argv[1]);
  std::mt19937_64 random(std::strtoull(argv[2], nullptr, 10));
  std::uniform_real_distribution<double> unit(0, 1);

  Extended df = 10;
  Extended delta = 1;
  tNon_central_t_distribution t(df, delta);
  for (long row = 0; row < rows; ++row) {
    if (row == 0 || unit(random) < 0.3) {
      // Log-uniform over 5 to 10000; mostly whole numbers, as N - 2 is.
      df = static_cast<Extended>(std::exp(std::log(5.0) + unit(random) * std::log(2000.0)));
      if (unit(random) < 0.8) df = static_cast<Extended>(std::round(static_cast<double>(df)));  // df is a double
    }
    if (row == 0 || unit(random) < 0.5) {
      const double u = unit(random);
      if (u < 0.02) {
        delta = static_cast<Extended>((unit(random) - 0.5) * 2e-11);  // at and around the central t
      } else if (u < 0.04) {
        delta = 0;
      } else {
        delta = static_cast<Extended>(unit(random) * 20 - 10);
      }
    }
    t.Set_parameters(df, delta, 0);
    const Extended spread = Sqrt(1 + delta * delta / (2 * df));
    Extended x = delta + static_cast<Extended>(unit(random) * 12 - 6) * spread;
    if (unit(random) < 0.02) x = 0;
    const Extended p = static_cast<Extended>(0.0005 + unit(random) * 0.999);
    std::printf("%La", static_cast<long double>(df));
    Print_value(delta);
    Print_value(x);
    Print_value(p);
    Print_result([&] { return t.Distribution_function(x); });
    Print_result([&] { return t.Density(x); });
    Print_result([&] { return t.Quantile(p); });
    std::printf("\n");
  }
  return 0;
}
