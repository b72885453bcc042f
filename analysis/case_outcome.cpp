// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/case_outcome.h"

#include <exception>

CaseOutcome ComputeCaptured(ReadAssessment read, const AssessmentSettings& settings) {
  CaseOutcome outcome;
  try {
    auto computed = Compute(std::move(read), settings);
    if (auto* refusal = std::get_if<Refusal>(&computed)) {
      outcome.refusal = std::move(*refusal);
    } else {
      outcome.assessment = std::get<Assessment>(std::move(computed));
    }
  } catch (const std::exception& failure) {
    // EArgumentError and EMathError from the library; anything else that a
    // case can raise is reported the same way rather than ending the batch.
    outcome.error = failure.what();
    while (!outcome.error.empty() && outcome.error.back() == '.') outcome.error.pop_back();
  }
  return outcome;
}

std::string RefusalText(const Refusal& refusal, bool upper_case_column) {
  if (refusal.place.csv_column.empty()) return refusal.rule;
  std::string column = refusal.place.csv_column;
  if (upper_case_column) {
    for (char& ch : column)
      if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  }
  return column + ": " + refusal.rule;
}
