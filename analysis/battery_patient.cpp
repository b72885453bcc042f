// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/battery_patient.h"

#include <exception>
#include <set>
#include <utility>
#include <variant>

#include "analysis/norm_inputs.h"

namespace {

// Empty text counts as blank too: the search then finds nothing and gives npos. Only spaces and
// tabs are skipped, so a line break makes the text non-blank.
bool Blank(const std::string& text) { return text.find_first_not_of(" \t") == std::string::npos; }

// Where the predictor `name` sits among the patient's predictors.
std::size_t Patient_predictor(const std::vector<std::string>& names, const std::string& name) {
  const std::string key = NormNameKey(name);
  for (std::size_t i = 0; i < names.size(); ++i)
    if (NormNameKey(names[i]) == key) return i;
  // No match gives names.size(), one past the end, so a caller that indexes with the result must
  // know the name is in the list.
  return names.size();
}

// The patient's text that a refusal of the entry names: a predictor's score
// or the obtained score; neither when the entry refuses the norm itself.
struct Refused_place {
  std::string column;
  std::optional<std::size_t> predictor;
  bool obtained = false;
};

// Maps the place of a refusal, which is in the norm's own terms, to the patient's texts. Which
// input numbers mean a score depends on the norm's kind, hence the switch.
Refused_place Refused_input(const Refusal& refusal, const LibraryNorm& norm, const std::vector<std::string>& names) {
  const InputPlace& place = refusal.place;
  const auto predictor = [&](int i) {
    const std::string& name = norm.norm.predictors[static_cast<std::size_t>(i)].name;
    // The index i counts within this norm's predictors; the stored one counts within the patient's
    // list, which spans the whole library.
    return Refused_place{name, Patient_predictor(names, name), false};
  };
  const Refused_place obtained{norm.name, std::nullopt, true};
  switch (norm.norm.kind) {
    case NormKind::OnePredictor:
    case NormKind::PairedT:
      if (place.input == 6) return predictor(0);
      if (place.input == 7) return obtained;
      break;
    case NormKind::ControlSample:
      if (place.input == ControlCaseInput) return obtained;
      break;
    case NormKind::SeveralPredictors:
    case NormKind::PublishedEquation:
      if (place.input == CaseYInput) return obtained;
      // The row doubles as the index into the norm's predictors, so a negative row must not get
      // past this test.
      if (place.row >= 0 && place.column == ScoreColumn) return predictor(place.row);
      break;
  }
  return {place.csv_column, std::nullopt, false};
}

}  // namespace

// Names are compared by their NormNameKey, and the first spelling met is kept. Norms with
// predictors A, B and then B, C give A, B, C.
std::vector<std::string> BatteryPredictorNames(const NormLibrary& library) {
  std::vector<std::string> names;
  std::set<std::string> seen;
  for (const LibraryNorm& norm : library.norms)
    for (const std::string& name : norm.PredictorNames())
      if (seen.insert(NormNameKey(name)).second) names.push_back(name);
  return names;
}

// scores.predictors must run parallel to predictor_names, and scores.obtained to library.norms;
// neither is checked here.
AssessmentRequest BatteryRequest(const NormLibrary& library, const std::vector<std::string>& predictor_names,
                                 const BatteryPatientScores& scores, std::size_t norm, const BatterySettings& settings) {
  const LibraryNorm& library_norm = library.norms[norm];
  std::vector<std::string> texts;
  for (const PredictorTexts& predictor : library_norm.norm.predictors)
    texts.push_back(scores.predictors[Patient_predictor(predictor_names, predictor.name)]);
  AssessmentRequest request = LibraryRequest(library_norm, std::move(texts), scores.obtained[norm]);
  request.settings.limits = settings.limits;
  request.settings.report = settings.report;
  request.settings.plot = false;
  request.settings.heading.title = library_norm.name + (library_norm.source.empty() ? "" : " (" + library_norm.source + ")");
  return request;
}

// Each norm with an obtained score is read, computed and turned to its abnormal direction; the
// base rate follows from the count.
BatteryPatient AssessBatteryPatient(const NormLibrary& library, const BatteryPatientScores& scores,
                                    const BatterySettings& settings) {
  const std::vector<std::string> names = BatteryPredictorNames(library);
  BatteryPatient patient;
  for (std::size_t n = 0; n < library.norms.size(); ++n) {
    // A skipped norm leaves no entry in tests, so a test is matched to its norm by test.norm, not
    // by its position.
    if (Blank(scores.obtained[n])) continue;
    BatteryTest test;
    test.norm = n;
    const AssessmentRequest request = BatteryRequest(library, names, scores, n, settings);
    auto read = ReadRequest(request);
    if (const auto* refusal = std::get_if<Refusal>(&read)) {
      const Refused_place place = Refused_input(*refusal, library.norms[n], names);
      test.refusal = place.column + ": " + refusal->rule;
      test.refused_predictor = place.predictor;
      test.refused_obtained = place.obtained;
    } else {
      test.outcome = ComputeCaptured(std::get<ReadAssessment>(std::move(read)), request.settings);
      if (test.outcome.refusal) {
        test.refusal = RefusalText(*test.outcome.refusal);
      } else if (!test.outcome.assessment) {
        test.refusal = test.outcome.error + ".";
      } else {
        test.figures = InAbnormalDirection(test.outcome.assessment->results.Point, library.norms[n].abnormal,
                                           settings.cutoff_percent);
        patient.abnormal_count += test.figures.Abnormal;
        // Refused tests stay out of both the count and this set. The loop runs upwards, so the
        // indices are in the increasing order that BatteryBaseRates expects.
        patient.computed.push_back(n);
      }
    }
    patient.tests.push_back(std::move(test));
  }
  if (settings.base_rates && settings.base_rate_if_known) {
    const std::optional<Extended> known = settings.base_rates->Known(patient.computed, patient.abnormal_count);
    if (known) patient.base_rate = *known;
    // Pending tells the caller that the rate still has to be computed with AtLeast.
    patient.base_rate_pending = !known;
  } else if (settings.base_rates) {
    try {
      patient.base_rate = settings.base_rates->AtLeast(patient.computed, patient.abnormal_count);
    } catch (const std::exception& failure) {
      // A failed base rate is kept as text, so the patient's test results are still returned.
      patient.base_rate_failure = failure.what();
    }
  }
  return patient;
}
