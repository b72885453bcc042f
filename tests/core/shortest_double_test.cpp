// SPDX-License-Identifier: GPL-3.0-or-later
// The shortest text of a double: pinned texts at the notation's turning
// points and the format's edges, every text reading back to its double, and
// the same text as the C++ library's std::to_chars on random doubles of
// every exponent where the library has that overload.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "distrib/shortest_double.h"

namespace {

std::string Text_of(double v) {
  char text[Shortest_double_max_chars];
  return {text, Write_shortest_double(v, text)};
}

TEST(ShortestDouble, NotationAndEdges) {
  struct Case {
    double value;
    const char* expected;  // libstdc++ 12's std::to_chars of the same value
  };
  const double infinity = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {0.0, "0"},
      {-0.0, "-0"},
      {infinity, "inf"},
      {-infinity, "-inf"},
      {std::numeric_limits<double>::quiet_NaN(), "nan"},
      {-std::numeric_limits<double>::quiet_NaN(), "-nan"},
      {0.1, "0.1"},
      {-2.5, "-2.5"},
      {1.0 / 3, "0.3333333333333333"},
      {123456, "123456"},
      {0.001, "0.001"},  // fixed: as short as "1e-03"
      {0.0001, "1e-04"},  // exponent notation once shorter
      {1.5e-5, "1.5e-05"},
      {1e16, "1e+16"},
      {1234567e10, "1.234567e+16"},
      {123456789012345680.0, "123456789012345680"},
      // A whole number in fixed notation is written exactly, not as its
      // shortest digits followed by zeros (2^70: fixed and exponent notation
      // equally long).
      {0x1p70, "1180591620717411303424"},
      {0x1p60, "1152921504606846976"},
      {1e22, "1e+22"},
      {0x3p75, "1.1333679558887149e+23"},
      {5e-324, "5e-324"},  // smallest subnormal
      {2.2250738585072014e-308, "2.2250738585072014e-308"},  // smallest normal
      {-2.2250738585072014e-308, "-2.2250738585072014e-308"},  // the longest text
      {1.7976931348623157e308, "1.7976931348623157e+308"},  // largest
      {9007199254740993.0, "9007199254740992"},
      {0x1p-1052, "2.0722615e-317"},  // a subnormal of one bit
  };
  for (const Case& c : cases) EXPECT_EQ(Text_of(c.value), c.expected);
}

// Random doubles of every exponent (uniform bit patterns) and the edges:
// subnormals, powers of two (whose gap below is half that above), whole
// numbers around 2^53 and beyond, powers of ten and their neighbours.
std::vector<double> Doubles_to_compare() {
  constexpr int Random_doubles = 1000000;
  std::mt19937_64 random(20240612);
  std::vector<double> values;
  for (int i = 0; i < Random_doubles; ++i) {
    const double v = __builtin_bit_cast(double, random());
    if (std::isfinite(v)) values.push_back(v);
  }
  for (int i = 0; i < 100000; ++i) values.push_back(__builtin_bit_cast(double, random() >> (12 + i % 52)));
  for (int e = -1074; e <= 1023; ++e) {
    const double p = std::ldexp(1.0, e);
    for (const double v : {p, std::nextafter(p, 0.0), std::nextafter(p, 2 * p)}) values.push_back(v);
  }
  for (int e = 53; e <= 80; ++e) {
    for (int i = 0; i < 1000; ++i) values.push_back(std::ldexp(static_cast<double>((random() >> 11) | 1), e - 52));
  }
  for (int k = -324; k <= 308; ++k) {
    const double p = std::strtod(("1e" + std::to_string(k)).c_str(), nullptr);
    for (const double v : {p, std::nextafter(p, 0.0), std::nextafter(p, 2 * p)}) values.push_back(v);
  }
  return values;
}

TEST(ShortestDouble, ReadsBackToTheSameDouble) {
#ifdef _WIN32
  GTEST_SKIP() << "the Windows C library's strtod is not correctly rounded for every text, so it cannot be the "
                  "reference here (the comparison with std::to_chars holds there)";
#endif
  int failures = 0;
  for (const double v : Doubles_to_compare()) {
    const std::string text = Text_of(v);
    if (std::strtod(text.c_str(), nullptr) != v && ++failures <= 10) {
      ADD_FAILURE() << std::hexfloat << v << " written " << text;
    }
  }
  EXPECT_EQ(failures, 0);
}

TEST(ShortestDouble, SameTextAsToChars) {
#if defined(__cpp_lib_to_chars)
  int failures = 0;
  for (const double v : Doubles_to_compare()) {
    char expected[64];
    const std::string reference(expected, std::to_chars(expected, expected + sizeof expected, v).ptr);
    const std::string text = Text_of(v);
    if (text != reference && ++failures <= 10) {
      ADD_FAILURE() << std::hexfloat << v << " written " << text << ", to_chars " << reference;
    }
  }
  EXPECT_EQ(failures, 0);
#else
  GTEST_SKIP() << "the C++ library has no std::to_chars(double)";
#endif
}

}  // namespace
