// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/case_fields.h"

namespace cli {

// Positions matter: entry 4 must stay r_xy to agree with Correlation_field, and Map_batch_columns
// looks up entry 0 first.
const std::array<const char*, Case_field_count> Case_field_columns = {
    "mean_x", "sd_x", "mean_y", "sd_y", "r_xy", "n", "case_x", "case_y"};

std::string Rule_sentence(const std::string& message) {
  const std::size_t line_break = message.find_last_of("\r\n");
  // "Title\r\nOut of range. " gives "Out of range."; a message ending in a line break gives an
  // empty string.
  std::string sentence = line_break == std::string::npos ? message : message.substr(line_break + 1);
  while (!sentence.empty() && sentence.back() == ' ') sentence.pop_back();
  return sentence;
}

// The match is exact: "Lower" or " lower" gives nullopt.
std::optional<LimitsKind> Limits_kind_from_name(const std::string& name) {
  if (name == "two-sided") return LimitsKind::TwoSided;
  if (name == "lower") return LimitsKind::OneSidedLower;
  if (name == "upper") return LimitsKind::OneSidedUpper;
  return std::nullopt;
}

}  // namespace cli
