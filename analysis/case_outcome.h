// SPDX-License-Identifier: GPL-3.0-or-later
// A case that has passed the entry's reading, computed by the entry with the
// analysis's refusal and the library's failure kept for the caller instead of
// being shown.  Safe to call from several threads at once.
#pragma once

#include <optional>
#include <string>

#include "analysis/assessment.h"

struct CaseOutcome {
  std::optional<Assessment> assessment;  // when computed
  std::optional<Refusal> refusal;        // the analysis's refusal
  std::string error;                     // the library's failure, without a final full stop
};

CaseOutcome ComputeCaptured(ReadAssessment read, const AssessmentSettings& settings);

// How a refusal reads on one line: "column: rule", or the rule alone when no
// column holds what it refuses.
std::string RefusalText(const Refusal& refusal, bool upper_case_column = false);
