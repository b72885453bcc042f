// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/batch_columns.h"

#include <map>

namespace cli {

// Turns a header row into the positions of the columns a batch needs. Names are reduced to a
// trimmed, lower-case key, and one shared lookup by key serves each attempt to recognise the file:
// first as a control sample, then as a regression on several predictors, last as a
// single-predictor case. The first attempt that succeeds decides, and the limits column is looked
// up in each. A duplicate or missing name leaves as Header_error.
std::string Column_key(std::string_view name) {
  const std::size_t first = name.find_first_not_of(" \t");
  if (first == std::string_view::npos) return "";
  const std::size_t last = name.find_last_not_of(" \t");
  std::string key(name.substr(first, last - first + 1));
  for (char& ch : key) {
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  }
  return key;
}

Batch_columns Map_batch_columns(const Csv_record& header) {
  std::map<std::string, std::size_t> exact;
  std::map<std::string, std::size_t> by_key;
  for (std::size_t i = 0; i < header.size(); ++i) {
    if (!exact.emplace(header[i], i).second) {
      throw Header_error("column \"" + header[i] + "\" appears more than once in the header");
    }
    // Keeps the first position for a key, so two spellings of one name pass here: "Site" and
    // "site" are accepted, since nothing looks them up. "Mean_X" and "mean_x" are refused by find,
    // which scans on to the right from the kept position.
    by_key.emplace(Column_key(header[i]), i);
  }
  const auto find = [&](const std::string& name) -> std::optional<std::size_t> {
    const auto found = by_key.find(name);
    if (found == by_key.end()) return std::nullopt;
    for (std::size_t i = found->second + 1; i < header.size(); ++i) {
      if (Column_key(header[i]) == name) {
        throw Header_error("columns \"" + header[found->second] + "\" and \"" + header[i] + "\" both name " + name);
      }
    }
    return found->second;
  };

  Batch_columns columns;
  if (auto control = Map_control_columns(find)) {
    columns.control = control;
    columns.limits = find(Limits_column);
    return columns;
  }
  // A header that names mean_x is a single-predictor file whatever else it
  // names (a column of one's own may be called mean_x1).
  if (auto regression = find(Case_field_columns[0]) ? std::nullopt : Map_regression_columns(find)) {
    columns.regression = std::move(regression);
    columns.limits = find(Limits_column);
    return columns;
  }
  columns.paired_t = find(Paired_t_column);
  std::string missing;
  for (int f = 0; f < Case_field_count; ++f) {
    if (const auto position = find(Case_field_columns[f])) {
      columns.case_fields[f] = *position;
      if (f == Correlation_field) columns.r_xy = position;
    } else if (f != Correlation_field || !columns.paired_t) {
      missing += missing.empty() ? "" : ", ";
      missing += Case_field_columns[f];
      if (f == Correlation_field) missing += std::string(" (or ") + Paired_t_column + ")";
    }
  }
  // Thrown only after the loop, so that one message lists every absent column.
  if (!missing.empty()) throw Header_error(missing, "");
  columns.limits = find(Limits_column);
  return columns;
}

}  // namespace cli
