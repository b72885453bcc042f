// SPDX-License-Identifier: GPL-3.0-or-later
// The eight values of one case as the command line names them: the columns
// of a batch file (the core's table, analysis/norm_inputs.h) and the kind of
// limits by name.  Reading and checking are the core's entry
// (analysis/assessment.h).
#pragma once

#include <array>
#include <optional>
#include <string>

#include "analysis/case_analysis.h"
#include "analysis/norm_inputs.h"

namespace cli {

inline constexpr int Case_field_count = CaseFieldCount;
// The fifth value: the correlation, or the paired t it is derived from.
inline constexpr int Correlation_field = CorrelationField;

// Column names of a batch file, in the worksheet's order.
inline const std::array<const char*, Case_field_count>& Case_field_columns = OnePredictorColumns;

// "two-sided", "lower", "upper", in any letter case and with spaces around.
std::optional<LimitsKind> Limits_kind_from_name(const std::string& name);

}  // namespace cli
