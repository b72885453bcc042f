// SPDX-License-Identifier: GPL-3.0-or-later
// The base rate of abnormal results against tests/reference/base_rate_reference.txt
// (base_rate_reference.py: exact integrals over the common factor or
// factors, mpmath), within 0.05 percentage points; and the rules it holds
// its arguments to.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "analysis/base_rate.h"
#include "tests/reference/base_rate_reference.h"
#include "test_support.h"

namespace {

constexpr long double Tolerance_points = 0.05L;

TEST(BaseRate, AgreesWithTheExactIntegralsWithinFiveHundredthsOfAPoint) {
  const auto batteries =
      ReadBaseRateReference((std::filesystem::path(QUILLMAR_REFERENCE_DIR) / "base_rate_reference.txt").string());
  ASSERT_EQ(batteries.size(), 18u) << "16 equicorrelated batteries and 2 unequal ones";
  for (const ReferenceBattery& battery : batteries) {
    const std::string& name = battery.name;
    const std::vector<Extended> got = AbnormalCountPercentages(battery.r, battery.high, 0.05L);
    ASSERT_EQ(got.size(), battery.expected.size()) << name;
    for (std::size_t c = 0; c < got.size(); ++c) {
      EXPECT_NEAR(static_cast<double>(got[c]), static_cast<double>(battery.expected[c]), static_cast<double>(Tolerance_points))
          << name << ", " << c << " or more abnormal";
    }
  }
}

TEST(BaseRate, ReversingATestsDirectionAndItsCorrelationsChangesNothing) {
  // Test 2 low with r = .5 against test 1 is test 2 high with r = -.5.
  const auto same = AbnormalCountPercentages({1, 0.5, 0.5, 1}, {false, false}, 0.05L);
  const auto flipped = AbnormalCountPercentages({1, -0.5, -0.5, 1}, {false, true}, 0.05L);
  EXPECT_EQ(same, flipped);
  // Independent tests: the binomial count, exact for one test.
  EXPECT_NEAR(static_cast<double>(AbnormalCountPercentages({1}, {true}, 0.05L)[1]), 5.0, 1e-4);
}

TEST(BaseRate, RefusesArgumentsOutsideItsRules) {
  const struct {
    std::vector<double> r;
    std::vector<bool> high;
    long double cutoff;
    const char* says;
  } cases[] = {
      {{1, 0.5, 0.4, 1}, {false, false}, 0.05L, "symmetric"},
      {{1, 0.5, 0.5}, {false, false}, 0.05L, "2 by 2"},
      {{1, 1, 1, 1}, {false, false}, 0.05L, "not a valid correlation matrix"},
      {{0.9}, {false}, 0.05L, "itself must be 1"},
      {{1}, {false}, 0, "cut-off"},
      {{}, {}, 0.05L, "from 1 to"},
  };
  for (const auto& c : cases) {
    EXPECT_NE(test_support::Error_text([&] { AbnormalCountPercentages(c.r, c.high, c.cutoff); }).find(c.says),
              std::string::npos)
        << c.says;
  }
}

TEST(BaseRate, NormalQuantileAgreesWithThirtyDigits) {
  // Phi^-1(p) from mpmath at 60 digits (a root of ncdf(x) = p), over each
  // of the rational approximation's three pieces: the centre
  // |p - 1/2| <= 0.425, r = sqrt(-ln p) up to 5, and the far tail.
  const struct {
    long double p, x;
  } cases[] = {
      {0.3L, -0.52440051270804078404L},       {0.0751L, -1.4388253927525399831L},
      {0.07L, -1.4757910281791707352L},       {0.05L, -1.64485362695147271L},
      {0.975L, 1.9599639845400542355L},       {1.9073486328125e-6L, -4.6212310014992471566L},
      {1e-6L, -4.7534243088228989482L},       {1e-12L, -7.0344838253011319298L},
      {1e-30L, -11.464024688443615727L},      {1e-100L, -21.273453560965324295L},
      {0.5L, 0},
  };
  for (const auto& c : cases) {
    const long double x = static_cast<long double>(StandardNormalQuantile(c.p));
    EXPECT_LE(std::fabs(x - c.x), 1e-15L * std::max(1.0L, std::fabs(c.x))) << c.p << ": " << x;
    // The upper tail by symmetry, where 1 - p is exact enough to tell.
    if (c.p != 0.5L && c.p > 1e-3L) {
      const long double mirrored = static_cast<long double>(StandardNormalQuantile(1 - c.p));
      EXPECT_LE(std::fabs(mirrored + c.x), 1e-15L * std::max(1.0L, std::fabs(c.x))) << "1 - " << c.p;
    }
  }
}

}  // namespace
