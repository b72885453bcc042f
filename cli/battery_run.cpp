// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/battery_run.h"

#include <utility>

#include "analysis/input_rules.h"

namespace cli {

// Turns one row of the patients' file into an assessed patient. Assess_patient refuses a malformed
// row or one of the wrong length; only then are the scores picked by column position and the
// settings copied for the core's call.
BatterySettings Core_settings(const Battery_settings& settings) {
  BatterySettings core;
  core.limits = settings.limits;
  core.cutoff_percent = settings.cutoff_percent;
  core.report = settings.report;
  core.base_rates = settings.base_rates;
  core.base_rate_if_known = settings.base_rate_if_known;
  return core;
}

BatteryPatientScores Patient_scores(const Battery_settings& settings, const Csv_record& fields) {
  BatteryPatientScores scores;
  for (const std::size_t column : settings.columns->predictors) scores.predictors.push_back(fields[column]);
  for (const std::size_t column : settings.columns->norms) scores.obtained.push_back(fields[column]);
  return scores;
}

std::variant<std::string, Extended> Read_cutoff(const std::string& text) {
  auto read = ReadNumericField(text, "--cutoff");
  // Written as a negated range so that NaN, which fails both comparisons, is refused too; so are 0
  // and 100 themselves.
  if (!std::holds_alternative<double>(read) || !(std::get<double>(read) > 0 && std::get<double>(read) < 100)) {
    return "\"" + text + "\" is not a percentage above 0 and below 100";
  }
  return Extended(std::get<double>(read));
}

Battery_patient Assess_patient(const Battery_settings& settings, Csv_row&& row) {
  Battery_patient patient;
  patient.line = row.line;
  patient.fields = std::move(row.fields);
  if (!row.problem.empty()) {
    patient.refusal = "malformed CSV: " + row.problem;
    return patient;
  }
  // Must precede Patient_scores, which indexes the fields by the header's positions and would run
  // past the end of a short row.
  if (patient.fields.size() != settings.header_size) {
    patient.refusal = std::to_string(patient.fields.size()) + " fields where the header has " +
                      std::to_string(settings.header_size);
    return patient;
  }
  // Assigns only the base part, keeping the line and fields set above.
  static_cast<BatteryPatient&>(patient) =
      AssessBatteryPatient(*settings.library, Patient_scores(settings, patient.fields), Core_settings(settings));
  return patient;
}

}  // namespace cli
