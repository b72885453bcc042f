// SPDX-License-Identifier: GPL-3.0-or-later
// A case that has passed the entry's reading, computed by the entry with the
// analysis's refusal and the library's failure kept for the caller instead of
// being shown.  Safe to call from several threads at once.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analysis/assessment.h"

namespace cli {

struct Case_outcome {
  std::optional<Assessment> assessment;  // when computed
  std::optional<Refusal> refusal;        // the analysis's refusal
  std::string error;                     // the library's failure, without a final full stop
};

Case_outcome Compute_captured(ReadAssessment read, const AssessmentSettings& settings);

// How a refusal reads on one line: "column: rule", or the rule alone when no
// column holds what it refuses.
std::string Refusal_text(const Refusal& refusal, bool upper_case_column = false);

// The lines of a notes text: split at each "\n" (a final empty line is left
// for the report to drop, as a memo shows it), each safe to print
// (messages.h: Printable).
std::vector<std::string> Notes_lines(const std::string& text);

}  // namespace cli
