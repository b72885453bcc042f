// SPDX-License-Identifier: GPL-3.0-or-later
// The base rate of abnormal results on a battery: the percentage of the
// healthy population expected to show c or more abnormal results on a set
// of tests whose discrepancies are multivariate normal with a known
// correlation matrix, each test abnormal when its discrepancy lies beyond
// the cut-off in the test's abnormal direction.
#pragma once

#include <vector>

#include "distrib/distrib.h"

// The tests: their correlations (k x k by rows, ones on the diagonal,
// positive definite) and whether each one's abnormal scores are high (true)
// or low.  cutoff is the share of the healthy population that each test
// calls abnormal, in (0, 1).  Returns P(count >= c) for c = 0 .. k, as
// percentages (the first is 100).  Deterministic: the same digits on every
// run and machine.  Throws EArgumentError for arguments outside these rules
// or more than Max_base_rate_tests tests.
inline constexpr int Max_base_rate_tests = 64;
std::vector<Extended> AbnormalCountPercentages(const std::vector<double>& correlations,
                                               const std::vector<bool>& abnormal_high, Extended cutoff);

// The standard normal quantile, to the extended format's precision save
// for the far tails' last digits (Halley's iteration on the library's
// normal distribution function); p in (0, 1).
Extended StandardNormalQuantile(Extended p);
