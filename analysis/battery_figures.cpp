// SPDX-License-Identifier: GPL-3.0-or-later
// A patient's battery; see battery_figures.h.
#include "analysis/battery_figures.h"

#include "analysis/base_rate.h"

AbnormalDirectionFigures InAbnormalDirection(const CaseResults& results, AbnormalDirection direction,
                                             Extended cutoff_percent) {
  AbnormalDirectionFigures figures;
  // The case's one-tailed figures are of the tail on the discrepancy's side.
  const bool abnormal_side =
      direction == AbnormalDirection::Low ? results.Discrepancy <= 0 : results.Discrepancy >= 0;
  if (abnormal_side) {
    figures.OneTailedP = results.OneTailedP;
    figures.Percentage = results.Percentage;
    figures.PercentageLower = results.PercentageLower;
    figures.PercentageUpper = results.PercentageUpper;
  } else {
    figures.OneTailedP = 1 - results.OneTailedP;
    figures.Percentage = 100 - results.Percentage;
    figures.PercentageLower = 100 - results.PercentageUpper;
    figures.PercentageUpper = 100 - results.PercentageLower;
  }
  figures.Abnormal = figures.OneTailedP * 100 < cutoff_percent;
  return figures;
}

BatteryBaseRates::BatteryBaseRates(const NormLibrary& library, Extended cutoff_percent)
    : library_(library), cutoff_(cutoff_percent / 100) {}

Extended BatteryBaseRates::AtLeast(const std::vector<std::size_t>& taken, int count) {
  // No abnormal result, or no test: everyone shows as many.  (The
  // library's whole matrix has been checked, so each set's is valid.)
  if (taken.empty() || count == 0) return 100;
  {
    std::lock_guard lock(mutex_);
    const auto found = known_.find(taken);
    if (found != known_.end()) return found->second[static_cast<std::size_t>(count)];
  }
  const std::size_t m = library_.norms.size();
  const std::vector<double>& all = *library_.battery_correlations;
  std::vector<double> r;
  std::vector<bool> high;
  for (const std::size_t i : taken) {
    high.push_back(library_.norms[i].abnormal == AbnormalDirection::High);
    for (const std::size_t j : taken) r.push_back(all[i * m + j]);
  }
  // Two threads may compute the same set at once; both get the same digits.
  std::vector<Extended> percentages = AbnormalCountPercentages(r, high, cutoff_);
  const Extended value = percentages[static_cast<std::size_t>(count)];
  std::lock_guard lock(mutex_);
  // Patients who take sets of their own would otherwise grow the store
  // without end: it starts again when full.
  if (known_.size() >= Max_known_sets) known_.clear();
  known_.emplace(taken, std::move(percentages));
  return value;
}

std::optional<Extended> BatteryBaseRates::Known(const std::vector<std::size_t>& taken, int count) {
  if (taken.empty() || count == 0) return Extended(100);
  std::lock_guard lock(mutex_);
  const auto found = known_.find(taken);
  if (found == known_.end()) return std::nullopt;
  return found->second[static_cast<std::size_t>(count)];
}

std::optional<std::string> NoBaseRateReason(const NormLibrary& library) {
  if (library.battery_correlations) return std::nullopt;
  return "No base rate is given: the norm library gives no correlations among its tests (battery.correlations), "
         "and how often healthy people show several abnormal results depends on them.";
}
