// SPDX-License-Identifier: GPL-3.0-or-later
// A case whose every input passes its rule can still have statistics that
// no output can carry: an SD of 1e-301 makes theta infinite, a 300-digit
// score makes t a 300-digit number, an SD below the smallest normal double
// overflows on the way.  Such a case is refused before its limits are
// searched, naming the input most likely at fault (the smallest SD or the
// largest mean, score or weight, by its decimal exponent) and what the
// value does, with every number in a short form.
#pragma once

#include <optional>

#include "analysis/assessment.h"

// Largest |t| a case may have.  Above it the limits cannot be found in any
// case: the observed value c of the search is at least |t| (it divides by
// sqrt(theta), t by sqrt(1 + theta)), and on 2 df, the fewest, c is the
// 97.5th percentile only of a non-central t whose non-centrality exceeds
// c / 6.3 (6.3 = sqrt(2 / 0.0506), 0.0506 the 2.5th percentile of chi-square
// on 2 df), beyond the library's 65536 once c passes 4.2e5.  The cap lies far
// above that, and above the largest t that the worksheets' six-character
// inputs can give (about 5e13: a discrepancy of 2e6 over an SD of 1e-5 with
// a correlation of .99999), so that every case a window can hold keeps the
// limits' own message; it keeps t in a message to 16 digits before its point.
inline constexpr double Max_case_t = 1e15;

// The refusal of a case whose statistics (results of the entry's reading
// `read`) are not finite doubles or whose t exceeds Max_case_t; nothing
// when they are fine.
std::optional<Refusal> CheckStatisticsRange(const ReadAssessment& read, const RegressionResults& results);

// The refusal of a case whose statistics raised a floating-point fault
// (EMathError) while being computed.
Refusal StatisticsFaultRefusal(const ReadAssessment& read);
