// SPDX-License-Identifier: GPL-3.0-or-later
// The exact 18-digit decimal form: pinned values at the edges of the
// extended range and at exact halves, and agreement with glibc's
// printf("%.17Le") on random values of every exponent where long double is
// the x87 format.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>

#include "distrib/decimal_digits.h"
#include "test_support.h"

namespace {

// The form as "%.17Le" writes it: d.ddddddddddddddddde+XX.
std::string Printf_style(const Decimal_digits& d) {
  std::string text = std::to_string(d.digits);
  text.insert(1, ".");
  const int e = d.exponent < 0 ? -d.exponent : d.exponent;
  text += d.exponent < 0 ? "e-" : "e+";
  if (e < 10) text += '0';
  return text + std::to_string(e);
}

std::string Form_of(std::uint64_t significand, int exponent) {
  return Printf_style(Eighteen_digits(significand, exponent));
}

// The binary parts of a long double through frexp, as the formatter takes them.
std::string Form_of(long double v) {
  int e = 0;
  const long double f = std::frexp(std::fabs(v), &e);
  return Form_of(static_cast<std::uint64_t>(std::ldexp(f, 64)), e - 64);
}

constexpr std::uint64_t Top_bit = std::uint64_t{1} << 63;

TEST(EighteenDigits, EdgesOfTheRangeAndExactHalves) {
  struct Case {
    std::uint64_t significand;
    int exponent;
    const char* expected;  // glibc's printf("%.17Le") of the same value
  };
  const Case cases[] = {
      {Top_bit, -63, "1.00000000000000000e+00"},
      {1, 0, "1.00000000000000000e+00"},  // the same value, significand not normalised
      {3, -1, "1.50000000000000000e+00"},
      {1, -16445, "3.64519953188247460e-4951"},          // smallest subnormal
      {3, -16400, "3.84762170003367635e-4937"},          // a subnormal
      {Top_bit, -16445, "3.36210314311209351e-4932"},    // smallest normal
      {~std::uint64_t{0}, 16320, "1.18973149535723177e+4932"},  // largest
      {0xcccccccccccccccdu, -67, "1.00000000000000000e-01"},    // 0.1L
      {0xaaaaaaaaaaaaaaabu, -65, "3.33333333333333333e-01"},    // 1/3
      // Exact halves at the 18th digit exist only from 10^17 to 2^64: the
      // even digit is kept, an odd one raised, and a raise may carry.
      {200000000000000001, -1, "1.00000000000000000e+17"},
      {200000000000000003, -1, "1.00000000000000002e+17"},
      {200000000000000002, -1, "1.00000000000000001e+17"},  // no half: exact
      {1999999999999999999, -1, "1.00000000000000000e+18"},
      {1000000000000000005, 0, "1.00000000000000000e+18"},
      {1000000000000000015, 0, "1.00000000000000002e+18"},
      {1000000000000000006, 0, "1.00000000000000001e+18"},  // just above a half
      {2000000000000000009, -1, "1.00000000000000000e+18"},  // just below a half
      {2000000000000000011, -1, "1.00000000000000001e+18"},  // a half and a bit
      {9999999999999999995u, 0, "1.00000000000000000e+19"},  // carry into a new digit
      {9999999999999999994u, 0, "9.99999999999999999e+18"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Form_of(c.significand, c.exponent), c.expected) << c.significand << " * 2^" << c.exponent;
  }
}

TEST(EighteenDigits, RefusesZeroAndValuesOutsideTheExtendedRange) {
  const auto error = [](std::uint64_t significand, int exponent) {
    return test_support::Error_of<std::invalid_argument>([&] { Eighteen_digits(significand, exponent); });
  };
  EXPECT_EQ(error(0, 0), "Eighteen_digits: zero significand");
  EXPECT_EQ(error(1, -16446), "Eighteen_digits: value outside the extended range");
  EXPECT_EQ(error(Top_bit, 16321), "Eighteen_digits: value outside the extended range");
  EXPECT_EQ(error(1, 16383), "(no error)");  // 2^16383, still in range
}

// Random values against glibc's exact conversion.  The C library's own
// long double printf is the reference only where long double is the x87
// format and the library is glibc (exact, halves to even in the default
// rounding mode).
class EighteenDigitsAgainstPrintf : public ::testing::Test {
 protected:
  void SetUp() override {
#if !defined(__GLIBC__)
    GTEST_SKIP() << "the reference is glibc's printf";
#endif
    if (std::numeric_limits<long double>::digits != 64 || LDBL_MAX_EXP != 16384) {
      GTEST_SKIP() << "long double is not the x87 extended format";
    }
  }

  // Compares one value; returns whether it agreed (the first few
  // disagreements are reported in full).
  void Check(long double v) {
    if (!(std::isfinite(v)) || v == 0) return;
    char expected[64];
    std::snprintf(expected, sizeof expected, "%.17Le", std::fabs(v));
    const std::string actual = Form_of(v);
    if (actual != expected && ++failures_ <= 10) {
      ADD_FAILURE() << "value " << std::hexfloat << v << ": " << actual << ", printf " << expected;
    }
  }

  std::mt19937_64 random_{20240611};
  int failures_ = 0;
};

TEST_F(EighteenDigitsAgainstPrintf, RandomValuesOfEveryExponent) {
  constexpr int Values = 1000000;
  std::uniform_int_distribution<int> exponent(LDBL_MIN_EXP - 64, LDBL_MAX_EXP - 1);
  for (int i = 0; i < Values; ++i) {
    const std::uint64_t significand = random_() | Top_bit;
    Check(std::ldexp(static_cast<long double>(significand), exponent(random_) - 63));
  }
  EXPECT_EQ(failures_, 0);
}

TEST_F(EighteenDigitsAgainstPrintf, HalvesAndTheirNeighbours) {
  // (2q + 1) 5^j 2^(j-1) is q + 1/2 units of the 18th digit of a value with
  // decimal exponent 17 + j; only j = 0, 1, 2 fit a 64-bit significand.
  constexpr int Per_exponent = 100000;
  for (int j = 0; j <= 2; ++j) {
    const std::uint64_t five = j == 0 ? 1 : j == 1 ? 5 : 25;
    const std::uint64_t q_end = std::min<std::uint64_t>(1000000000000000000, (~std::uint64_t{0} / five - 2) / 2);
    std::uniform_int_distribution<std::uint64_t> q(100000000000000000, q_end - 1);
    for (int i = 0; i < Per_exponent; ++i) {
      const std::uint64_t half = (2 * q(random_) + 1) * five;
      for (const std::uint64_t s : {half - 1, half, half + 1}) Check(std::ldexp(static_cast<long double>(s), j - 1));
    }
  }
  EXPECT_EQ(failures_, 0);
}

TEST_F(EighteenDigitsAgainstPrintf, SubnormalsPowersAndNeighboursOfPowersOfTen) {
  const long double largest = LDBL_MAX;
  for (const long double v : {LDBL_TRUE_MIN, LDBL_MIN, largest, std::nextafter(largest, 0.0L),
                              std::nextafter(LDBL_MIN, 0.0L), std::nextafter(LDBL_MIN, 1.0L)}) {
    Check(v);
  }
  // Subnormals: every significand width.
  std::uniform_int_distribution<int> width(1, 63);
  for (int i = 0; i < 100000; ++i) {
    const std::uint64_t significand = random_() >> (64 - width(random_));
    Check(std::ldexp(static_cast<long double>(significand), -16445));
  }
  // Every power of two.
  for (int e = LDBL_MIN_EXP - 64; e < LDBL_MAX_EXP; ++e) Check(std::ldexp(1.0L, e));
  // Every power of ten and its neighbours, where the digits roll over.
  for (int k = -4950; k <= 4932; ++k) {
    char text[16];
    std::snprintf(text, sizeof text, "1e%d", k);
    const long double p = std::strtold(text, nullptr);
    Check(p);
    Check(std::nextafter(p, 0.0L));
    Check(std::nextafter(p, largest));
  }
  EXPECT_EQ(failures_, 0);
}

}  // namespace
