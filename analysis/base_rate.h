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

// The standard normal quantile by Wichura's rational approximation
// (1988, algorithm AS 241, PPND16): relative error about 1e-16 for p from
// 1e-300 to 1 - 1e-16, at the cost of one logarithm and one square root.
// p in (0, 1); throws EArgumentError otherwise.
Extended StandardNormalQuantile(Extended p);
