// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/case_fields.h"

namespace cli {

std::optional<LimitsKind> Limits_kind_from_name(const std::string& name) {
  if (name == "two-sided") return LimitsKind::TwoSided;
  if (name == "lower") return LimitsKind::OneSidedLower;
  if (name == "upper") return LimitsKind::OneSidedUpper;
  return std::nullopt;
}

}  // namespace cli
