// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/case_fields.h"

#include "cli/batch_columns.h"

namespace cli {

std::optional<LimitsKind> Limits_kind_from_name(const std::string& typed) {
  // As a column's name is matched: letter case and surrounding spaces aside.
  const std::string name = Column_key(typed);
  if (name == "two-sided") return LimitsKind::TwoSided;
  if (name == "lower") return LimitsKind::OneSidedLower;
  if (name == "upper") return LimitsKind::OneSidedUpper;
  return std::nullopt;
}

}  // namespace cli
