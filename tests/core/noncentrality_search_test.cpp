// SPDX-License-Identifier: GPL-3.0-or-later
// The non-centrality search that answers from the crossing of the
// distribution function gives, bit for bit, what the search that asks
// Quantile at every step gives wherever its crossing lies within 2048 in size
// (beyond, the crossing decides alone and may differ in the last bisection
// steps): over a seeded random table, at near-ties (observed values that are
// the p-quantile at a delta the search visits, and their neighbours), and in
// the errors it raises.
#include <cmath>
#include <cstdint>
#include <functional>
#include <iomanip>
#include <limits>
#include <random>
#include <string>
#include <typeinfo>

#include <gtest/gtest.h>

#include "analysis/case_analysis.h"
#include "analysis/noncentrality_search.h"
#include "core/test_support.h"

namespace {

// The probabilities the limits use: the literals, and Z-OP's as computed
// from the confidence level.
const Extended Probabilities[] = {0.975L, 0.025L, 0.95L, 0.05L, (1 - 0.95L) / 2 + 0.95L, (1 - 0.95L) / 2, 1 - 0.95L};

void Expect_same_search(Extended df, Extended observed, Extended p) {
  NoncentralitySearchTrace fast_trace;
  NoncentralitySearchTrace stepwise_trace;
  const Extended fast = FindNoncentralityTraced(df, observed, p, &fast_trace);
  const Extended stepwise = FindNoncentralityStepwise(df, observed, p, &stepwise_trace);
  EXPECT_EQ(fast, stepwise) << std::setprecision(21) << "df " << df << ", observed " << observed << ", p " << p;
  EXPECT_EQ(fast_trace.bracket_lower, stepwise_trace.bracket_lower);
  EXPECT_EQ(fast_trace.bisection_steps, stepwise_trace.bisection_steps);
}

class SameSearchTable : public testing::TestWithParam<int> {};

TEST_P(SameSearchTable, SeededRandomSearches) {
  // Sample sizes log-uniform from 4 to 10,000 (and one in ten up to 10^6),
  // observed values log-uniform in size from 0.01 to about 120 (a
  // discrepancy of up to 3 SEest with the case's X anywhere), every
  // probability.  Four seeds of 500 searches, run in parallel.
  std::mt19937_64 random(static_cast<std::uint64_t>(GetParam()));
  std::uniform_real_distribution<double> uniform(0, 1);
  for (int i = 0; i < 500; ++i) {
    const double top = uniform(random) < 0.1 ? 1e6 : 1e4;
    const Extended n = std::round(std::exp(std::log(4.0) + uniform(random) * std::log(top / 4)));
    const Extended observed = (uniform(random) < 0.5 ? -1 : 1) * std::pow(10.0L, -2 + 4.1L * uniform(random));
    const Extended p = Probabilities[random() % std::size(Probabilities)];
    Expect_same_search(n - 2, observed, p);
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, SameSearchTable, testing::Values(1, 2, 3, 4));

TEST(SameSearch, AtNearTies) {
  // The observed value is the p-quantile at a delta the search visits (an
  // expansion end, a bisection midpoint, 0 where the central t answers), or
  // one of its neighbours: the answer there is a tie or as near one as the
  // quantile's accuracy allows, which the crossing alone cannot settle.
  const Extended visited[] = {2, -1, -16, -16.5L, 3.25L, 0.5L, 0};
  const Extended dfs[] = {2, 19, 98, 3000};
  const Extended probabilities[] = {0.975L, 0.05L};
  for (const Extended df : dfs) {
    for (const Extended delta : visited) {
      for (const Extended p : probabilities) {
        tNon_central_t_distribution distribution(df, delta);
        const Extended q = distribution.Quantile(p);
        constexpr Extended Infinity = std::numeric_limits<Extended>::infinity();
        for (const Extended observed :
             {q, test_support::Next_toward(q, -Infinity), test_support::Next_toward(q, Infinity), q - 1e-11L,
              q + 1e-11L, q - 1e-9L, q + 1e-9L}) {
          Expect_same_search(df, observed, p);
        }
      }
    }
  }
}

// The class and message of what `action` raises, or "(no error)".
std::string Outcome(const std::function<void()>& action) {
  try {
    action();
  } catch (const std::exception& error) {
    return std::string(typeid(error).name()) + ": " + error.what();
  }
  return "(no error)";
}

TEST(SameSearch, RaisesWhatAskingQuantileRaises) {
  // Degrees of freedom the library refuses; probabilities outside [0, 1];
  // observed values whose limit lies beyond the largest non-centrality the
  // library accepts, where the bracket's expansion ends (-7e4 at 20 df; and
  // beyond the support itself, where F is 0 or 1 whatever delta).
  struct Row {
    Extended df, observed, p;
  };
  const Row rows[] = {{0, 1, 0.5L},          {-3, 1, 0.975L},      {10, 1, 1.5L},
                      {10, 1, -0.1L},        {20, -7e4L, 0.975L},  {2, -3.7e13L, 0.975L}};
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "df " << row.df << ", observed " << row.observed << ", p " << row.p);
    const std::string stepwise = Outcome([&] { FindNoncentralityStepwise(row.df, row.observed, row.p); });
    EXPECT_NE(stepwise, "(no error)");
    EXPECT_EQ(Outcome([&] { FindNoncentrality(row.df, row.observed, row.p); }), stepwise);
  }
}

}  // namespace
