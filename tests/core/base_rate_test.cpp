// SPDX-License-Identifier: GPL-3.0-or-later
// The base rate of abnormal results against tests/reference/base_rate_reference.txt
// (base_rate_reference.py: exact integrals over the common factor or
// factors, mpmath), within 0.05 percentage points; and the rules it holds
// its arguments to.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/base_rate.h"
#include "test_support.h"

namespace {

constexpr long double Tolerance_points = 0.05L;

struct Battery {
  std::vector<bool> high;
  std::vector<double> r;
  std::vector<long double> expected;  // percentage with c or more, c = 0..k
};

std::map<std::string, Battery> Reference() {
  std::ifstream in(std::filesystem::path(QUILLMAR_REFERENCE_DIR) / "base_rate_reference.txt");
  std::map<std::string, Battery> batteries;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string first;
    fields >> first;
    if (first == "matrix") {
      std::string name, directions;
      int k = 0;
      fields >> name >> k >> directions;
      Battery& battery = batteries[name];
      std::istringstream each(directions);
      for (std::string d; std::getline(each, d, ',');) battery.high.push_back(d == "high");
      for (int i = 0; i < k * k; ++i) {
        std::string r;
        fields >> r;
        battery.r.push_back(std::stod(r));
      }
    } else {
      int k = 0, c = 0;
      std::string value;
      fields >> k >> c >> value;
      batteries[first].expected.push_back(std::stold(value));
    }
  }
  return batteries;
}

TEST(BaseRate, AgreesWithTheExactIntegralsWithinFiveHundredthsOfAPoint) {
  const auto batteries = Reference();
  ASSERT_EQ(batteries.size(), 18u) << "16 equicorrelated batteries and 2 unequal ones";
  for (const auto& [name, battery] : batteries) {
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

TEST(BaseRate, NormalQuantileInvertsTheDistributionFunction) {
  // Values from mpmath (30 digits): Phi^-1(p).
  const struct {
    long double p, x;
  } cases[] = {
      {0.05L, -1.64485362695147271L},
      {0.975L, 1.95996398454005423L},
      {1.9073486328125e-6L, -4.62123100149924716L},  // 2^-19
      {0.5L, 0},
  };
  for (const auto& c : cases) EXPECT_NEAR(static_cast<double>(StandardNormalQuantile(c.p)), static_cast<double>(c.x), 1e-10) << c.p;
}

}  // namespace
