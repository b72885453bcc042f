// SPDX-License-Identifier: GPL-3.0-or-later
// One patient of a battery: each test taken through the core's entry (the
// one every single case takes), its figures in the norm's abnormal
// direction, the count of abnormal results and its base rate.  Keeps no
// state of its own, so any thread may compute patients.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "analysis/battery_figures.h"
#include "cli/battery_columns.h"
#include "cli/case_run.h"

namespace cli {

struct Battery_settings {
  const NormLibrary* library = nullptr;
  const Battery_columns* columns = nullptr;
  std::size_t header_size = 0;
  LimitsKind limits = LimitsKind::TwoSided;
  Extended cutoff_percent = 5;
  bool report = false;                   // the tests' single-case reports
  BatteryBaseRates* base_rates = nullptr;  // null without the library's correlations
};

struct Battery_test {
  std::size_t norm = 0;  // in the library
  Case_outcome outcome;
  std::string refusal;  // "column: rule" when not computed
  AbnormalDirectionFigures figures;
};

struct Battery_patient {
  std::size_t line = 0;
  Csv_record fields;
  std::string refusal;  // the row itself cannot be read
  std::vector<Battery_test> tests;  // those taken, in the library's order
  int abnormal_count = 0;
  std::vector<std::size_t> computed;   // the norms of the tests computed
  Extended base_rate = CaseResults::NotComputed;
  std::string base_rate_failure;
};

// The request of the patient's test on norm `norm`: the predictors' scores
// from their columns and the obtained score.
AssessmentRequest Battery_request(const Battery_settings& settings, const Csv_record& fields, std::size_t norm);

Battery_patient Assess_patient(const Battery_settings& settings, Csv_row&& row);

}  // namespace cli
