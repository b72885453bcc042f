// SPDX-License-Identifier: GPL-3.0-or-later
// A case computed with its refusal or failure kept for the caller, and the
// notes' lines, as the command line and the browser edition use them.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "analysis/case_outcome.h"

namespace cli {

// The core's (analysis/case_outcome.h), under the command line's names.
using Case_outcome = CaseOutcome;

inline Case_outcome Compute_captured(ReadAssessment read, const AssessmentSettings& settings) {
  return ComputeCaptured(std::move(read), settings);
}

inline std::string Refusal_text(const Refusal& refusal, bool upper_case_column = false) {
  return RefusalText(refusal, upper_case_column);
}

// The lines of a notes text: split at each "\n" (a final empty line is left
// for the report to drop, as a memo shows it), each safe to print
// (messages.h: Printable).
std::vector<std::string> Notes_lines(const std::string& text);

}  // namespace cli
