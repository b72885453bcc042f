// SPDX-License-Identifier: GPL-3.0-or-later
// The eight values of one case as the command line names them: the columns
// of a batch file, the kind of limits by name, and the rule's sentence that a
// refusal is reported by.  Reading and checking are the core's
// (analysis/case_entry.h), the worksheet's rules.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "analysis/case_analysis.h"
#include "analysis/program_description.h"

namespace cli {

inline constexpr int Case_field_count = CaseFieldCount;
// The fifth value: the correlation, or the paired t it is derived from.
inline constexpr int Correlation_field = 4;

// Column names of a batch file, in the worksheet's order.
extern const std::array<const char*, Case_field_count> Case_field_columns;

// The rule's sentence of a refusal message: its last line, without trailing
// spaces.
std::string Rule_sentence(const std::string& message);

// "two-sided", "lower", "upper".
std::optional<LimitsKind> Limits_kind_from_name(const std::string& name);

}  // namespace cli
