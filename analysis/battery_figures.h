// SPDX-License-Identifier: GPL-3.0-or-later
// A patient's battery: each test's figures in its norm's abnormal
// direction, whether it is abnormal at the cut-off, and the base rate of the
// patient's count of abnormal results among the tests taken.
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "analysis/case_analysis.h"
#include "analysis/norm_library.h"

// The figures of one test in its norm's abnormal direction.  When the
// discrepancy lies on the abnormal side (below the prediction for a norm
// whose low scores are abnormal) they are the case's own values, bit for
// bit; on the other side their complements (1 - p, 100 - percentage, the
// limits exchanged).
struct AbnormalDirectionFigures {
  Extended OneTailedP = 0;  // p of a discrepancy at least as far in the abnormal direction
  Extended Percentage = 0;  // of the population beyond the case in the abnormal direction
  Extended PercentageLower = CaseResults::NotComputed;
  Extended PercentageUpper = CaseResults::NotComputed;
  bool Abnormal = false;  // OneTailedP below the cut-off
};

// cutoff_percent in (0, 100).
AbnormalDirectionFigures InAbnormalDirection(const CaseResults& results, AbnormalDirection direction,
                                             Extended cutoff_percent);

// The base rates of a library's battery for the sets of tests that
// patients take, each set computed once; any thread may ask.
class BatteryBaseRates {
 public:
  // The library must give battery_correlations.
  BatteryBaseRates(const NormLibrary& library, Extended cutoff_percent);

  // The percentage of the healthy population with `count` or more abnormal
  // results on the tests `taken` (indices into the library's norms, in
  // increasing order).  Throws EArgumentError as AbnormalCountPercentages.
  Extended AtLeast(const std::vector<std::size_t>& taken, int count);
  // The same when it is known without computing (no test, no abnormal
  // result, or a set asked for before), nothing otherwise.
  std::optional<Extended> Known(const std::vector<std::size_t>& taken, int count);

 private:
  // Sets kept at most: a few hundred kilobytes.  A battery given whole to
  // every patient needs one; each set costs up to 0.16 s to compute.
  static constexpr std::size_t Max_known_sets = 1024;
  const NormLibrary& library_;
  Extended cutoff_;
  std::mutex mutex_;
  std::map<std::vector<std::size_t>, std::vector<Extended>> known_;
};

// Why a battery has no base rate, or nothing when it has one.
std::optional<std::string> NoBaseRateReason(const NormLibrary& library);
