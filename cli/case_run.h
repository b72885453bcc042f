// SPDX-License-Identifier: GPL-3.0-or-later
// One checked case computed on the core's path, with the library's failures
// and the messages shown while computing kept for the caller instead of being
// shown.  Safe to call from several threads at once.
#pragma once

#include <string>
#include <vector>

#include "analysis/case_entry.h"

namespace cli {

struct Case_outcome {
  bool ok = false;
  CaseResults results;
  std::string error;                  // the failure's text, when not ok
  std::vector<std::string> warnings;  // messages shown while computing ("Too many steps")
  // With k predictors: the equation's weights, and R squared when the
  // equation was built from summary data.
  std::vector<Extended> weights;
  Extended r_squared = CaseResults::NotComputed;
};

Case_outcome Compute_case(const CheckedCase& checked, LimitsKind kind);

// The lines of a notes text: split at each "\n" (a final empty line is left
// for the report to drop, as a memo shows it).
std::vector<std::string> Notes_lines(const std::string& text);

}  // namespace cli
