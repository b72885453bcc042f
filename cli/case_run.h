// One case computed as the Compute command does it (statistics, then
// limits), with the library's failures and the core's messages kept for the
// caller instead of being shown.  Safe to call from several threads at once
// while a thread-safe Ui is installed.
#pragma once

#include <string>
#include <vector>

#include "analysis/case_analysis.h"

namespace cli {

struct Case_outcome {
  bool ok = false;
  CaseResults results;
  std::string error;                  // the failure's text, when not ok
  std::vector<std::string> warnings;  // messages shown while computing ("Too many steps")
};

Case_outcome Compute_case(const CaseInputs& inputs, LimitsKind kind);

// The lines of a notes text: split at each "\n" (a final empty line is left
// for AppendCaseReport to drop, as a memo shows it).
std::vector<std::string> Notes_lines(const std::string& text);

}  // namespace cli
