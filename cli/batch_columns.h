// SPDX-License-Identifier: GPL-3.0-or-later
// The columns of a batch file: which of the header's columns hold the eight
// case values and the optional limits column.  Names match without regard
// to letter case or the spaces around them ("Mean_X", " sd_x").
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "cli/case_fields.h"
#include "cli/control_rows.h"
#include "cli/csv_table.h"
#include "cli/regression_rows.h"

namespace cli {

inline constexpr const char* Limits_column = "limits";
// A paired t may stand in for the correlation; such a row goes to the
// companion program, which derives r from it.
inline const char* const& Paired_t_column = PairedTColumn;

struct Batch_columns {
  std::array<std::size_t, Case_field_count> case_fields{};  // in Case_field_columns order; r_xy's unused
  std::optional<std::size_t> r_xy;                           // the header may give r_xy, paired_t or both
  std::optional<std::size_t> paired_t;
  std::optional<std::size_t> limits;
  // A file on k predictors (its header names mean_x1); case_fields, r_xy
  // and paired_t are then unused.
  std::optional<Regression_columns> regression;
  // A file on a control sample alone (mean_y, sd_y, n, case_y and no
  // predictor).
  std::optional<Control_columns> control;
};

// The header lacks a required column or names one twice: the input cannot
// give what the batch needs.
class Header_error : public std::runtime_error {
 public:
  explicit Header_error(const std::string& what) : std::runtime_error(what) {}
  // The header does not name a column the case needs (perhaps because its
  // fields were not split as the file meant): `missing` lists them, `kind`
  // says what kind of file the header was read as ("" when plain).
  Header_error(const std::string& missing, const std::string& kind)
      : std::runtime_error("the header lacks the column(s) " + missing + (kind.empty() ? "" : " (" + kind + ")")),
        missing_(missing),
        kind_(kind) {}
  bool Lacks_columns() const { return !missing_.empty(); }
  const std::string& Missing() const { return missing_; }
  const std::string& Kind() const { return kind_; }

 private:
  std::string missing_, kind_;
};

// The name as it is matched: without surrounding spaces and tabs, ASCII
// letters in lower case.
std::string Column_key(std::string_view name);

// Throws Header_error.  Other columns are not interpreted; each must still
// be named once, since the JSON output keys its objects by name.
Batch_columns Map_batch_columns(const Csv_record& header);

}  // namespace cli
