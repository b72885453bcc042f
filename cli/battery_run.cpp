// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/battery_run.h"

#include <exception>
#include <utility>
#include <variant>

#include "cli/batch_columns.h"

namespace cli {

namespace {

bool Blank(const std::string& text) { return text.find_first_not_of(" \t") == std::string::npos; }

// The patients' column that holds what a refusal names: a predictor's
// score or the obtained score; the entry's own column name otherwise.
std::string Refused_column(const Refusal& refusal, const LibraryNorm& norm) {
  const InputPlace& place = refusal.place;
  const auto predictor = [&](int i) { return norm.norm.predictors[static_cast<std::size_t>(i)].name; };
  switch (norm.norm.kind) {
    case NormKind::OnePredictor:
    case NormKind::PairedT:
      if (place.input == 6) return predictor(0);
      if (place.input == 7) return norm.name;
      break;
    case NormKind::ControlSample:
      if (place.input == ControlCaseInput) return norm.name;
      break;
    case NormKind::SeveralPredictors:
    case NormKind::PublishedEquation:
      if (place.input == CaseYInput) return norm.name;
      if (place.row >= 0 && place.column == ScoreColumn) return predictor(place.row);
      break;
  }
  return place.csv_column;
}

}  // namespace

AssessmentRequest Battery_request(const Battery_settings& settings, const Csv_record& fields, std::size_t norm) {
  const LibraryNorm& library_norm = settings.library->norms[norm];
  const Battery_columns& columns = *settings.columns;
  std::vector<std::string> scores;
  for (const PredictorTexts& predictor : library_norm.norm.predictors) {
    const std::string key = Column_key(predictor.name);
    for (std::size_t i = 0; i < columns.predictor_names.size(); ++i) {
      if (Column_key(columns.predictor_names[i]) == key) scores.push_back(fields[columns.predictors[i]]);
    }
  }
  AssessmentRequest request = LibraryRequest(library_norm, std::move(scores), fields[columns.norms[norm]]);
  request.settings.limits = settings.limits;
  request.settings.report = settings.report;
  request.settings.plot = false;
  request.settings.heading.title = library_norm.name + (library_norm.source.empty() ? "" : " (" + library_norm.source + ")");
  return request;
}

Battery_patient Assess_patient(const Battery_settings& settings, Csv_row&& row) {
  Battery_patient patient;
  patient.line = row.line;
  patient.fields = std::move(row.fields);
  if (!row.problem.empty()) {
    patient.refusal = "malformed CSV: " + row.problem;
    return patient;
  }
  if (patient.fields.size() != settings.header_size) {
    patient.refusal = std::to_string(patient.fields.size()) + " fields where the header has " +
                      std::to_string(settings.header_size);
    return patient;
  }
  const NormLibrary& library = *settings.library;
  for (std::size_t n = 0; n < library.norms.size(); ++n) {
    if (Blank(patient.fields[settings.columns->norms[n]])) continue;
    Battery_test test;
    test.norm = n;
    const AssessmentRequest request = Battery_request(settings, patient.fields, n);
    auto read = ReadRequest(request);
    if (const auto* refusal = std::get_if<Refusal>(&read)) {
      test.refusal = Refused_column(*refusal, library.norms[n]) + ": " + refusal->rule;
    } else {
      test.outcome = Compute_captured(std::get<ReadAssessment>(std::move(read)), request.settings);
      if (test.outcome.refusal) {
        test.refusal = Refusal_text(*test.outcome.refusal);
      } else if (!test.outcome.assessment) {
        test.refusal = test.outcome.error + ".";
      } else {
        test.figures = InAbnormalDirection(test.outcome.assessment->results.Point, library.norms[n].abnormal,
                                           settings.cutoff_percent);
        patient.abnormal_count += test.figures.Abnormal;
        patient.computed.push_back(n);
      }
    }
    patient.tests.push_back(std::move(test));
  }
  if (settings.base_rates) {
    try {
      patient.base_rate = settings.base_rates->AtLeast(patient.computed, patient.abnormal_count);
    } catch (const std::exception& failure) {
      patient.base_rate_failure = failure.what();
    }
  }
  return patient;
}

}  // namespace cli
