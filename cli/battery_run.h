// SPDX-License-Identifier: GPL-3.0-or-later
// One patient of a battery from a row of the patients' file: the row's
// texts handed to the core's battery (analysis/battery_patient.h), which
// every front end shares.  Keeps no state of its own, so any thread may
// compute patients.
#pragma once

#include <cstddef>
#include <string>
#include <variant>

#include "analysis/battery_patient.h"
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
  bool base_rate_if_known = false;         // BatterySettings' own
};

using Battery_test = BatteryTest;

struct Battery_patient : BatteryPatient {
  std::size_t line = 0;
  Csv_record fields;
  std::string refusal;  // the row itself cannot be read
};

// The core's settings and the patient's texts from the row's fields.
BatterySettings Core_settings(const Battery_settings& settings);
BatteryPatientScores Patient_scores(const Battery_settings& settings, const Csv_record& fields);

// The cut-off's percentage, above 0 and below 100, or why the text is none.
std::variant<std::string, Extended> Read_cutoff(const std::string& text);

Battery_patient Assess_patient(const Battery_settings& settings, Csv_row&& row);

}  // namespace cli
