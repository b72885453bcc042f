// SPDX-License-Identifier: GPL-3.0-or-later
// One patient of a battery, as every front end computes it: each test taken
// through the core's entry (the one every single case takes), its figures in
// the norm's abnormal direction, the count of abnormal results and its base
// rate.  Keeps no state of its own, so any thread may compute patients.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "analysis/battery_figures.h"
#include "analysis/case_outcome.h"

// Every predictor the library names, matched by name across norms
// (NormNameKey), in the order of first appearance and with the first
// spelling: the patient gives each one once.
std::vector<std::string> BatteryPredictorNames(const NormLibrary& library);

// A patient's texts: a score per predictor, in BatteryPredictorNames' order,
// and an obtained score per norm, in the library's order (blank: not
// tested).
struct BatteryPatientScores {
  std::vector<std::string> predictors;
  std::vector<std::string> obtained;
};

struct BatterySettings {
  LimitsKind limits = LimitsKind::TwoSided;
  Extended cutoff_percent = 5;            // in (0, 100), one-tailed
  bool report = false;                    // the tests' single-case reports
  BatteryBaseRates* base_rates = nullptr;  // null without the library's correlations
  // Only a base rate known at once (BatteryBaseRates::Known): a front end
  // that answers each key computes a new set of tests apart.
  bool base_rate_if_known = false;
};

struct BatteryTest {
  std::size_t norm = 0;  // in the library
  CaseOutcome outcome;
  // Why the test is not computed: "input: rule", the input named as the
  // patient's own (a predictor's name or the norm's, for the obtained
  // score), or the library's failure with its full stop.  Empty when
  // computed.
  std::string refusal;
  // Which of the patient's texts the refusal is about, when it is one.
  std::optional<std::size_t> refused_predictor;  // in BatteryPredictorNames' order
  bool refused_obtained = false;
  AbnormalDirectionFigures figures;
};

struct BatteryPatient {
  std::vector<BatteryTest> tests;  // those taken, in the library's order
  int abnormal_count = 0;
  std::vector<std::size_t> computed;  // the norms of the tests computed
  Extended base_rate = CaseResults::NotComputed;
  std::string base_rate_failure;
  bool base_rate_pending = false;  // base_rate_if_known, and the set is new
};

// The entry's request of the patient's test on norm `norm`.
AssessmentRequest BatteryRequest(const NormLibrary& library, const std::vector<std::string>& predictor_names,
                                 const BatteryPatientScores& scores, std::size_t norm, const BatterySettings& settings);

// `scores` must hold as many texts as the library has predictor names and
// norms.
BatteryPatient AssessBatteryPatient(const NormLibrary& library, const BatteryPatientScores& scores,
                                    const BatterySettings& settings);
