// SPDX-License-Identifier: GPL-3.0-or-later
// A battery's files: the patients' header (an id column, one column per
// predictor name and one per norm name of the library, the patient's own
// columns), and the output's columns, each one entry of one table that the
// CSV, the JSON lines and --columns share.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "analysis/battery_figures.h"
#include "analysis/norm_library.h"
#include "cli/csv_table.h"

namespace cli {

struct Battery_columns {
  std::size_t id = 0;
  std::vector<std::string> predictor_names;  // every predictor the library names, first spelling, by key
  std::vector<std::size_t> predictors;       // their columns
  std::vector<std::size_t> norms;            // each norm's column, in the library's order
  std::vector<std::size_t> own;              // the other columns, passed through
};

// Throws Header_error (batch_columns.h) when a column is missing or named
// twice.
Battery_columns Map_battery_columns(const Csv_record& header, const NormLibrary& library);

// One output row of a test computed.
struct Battery_row {
  const std::string* id = nullptr;
  std::string test;
  const CaseResults* results = nullptr;
  const AbnormalDirectionFigures* figures = nullptr;
};

struct Battery_column {
  const char* name;
  const char* meaning;
  Extended (*value)(const Battery_row& row);  // NaN: empty in CSV, null in JSON
  bool integer = false;
  // How a table for the eye shows it (the profile report's decimals).
  const char* shown = "%1.3f";
};

// The numeric columns after id and test and before Abnormal, AbnormalCount
// and BaseRate (which the writers take from the row itself).
extern const std::vector<Battery_column> Battery_result_columns;

// The columns' names and meanings, for --columns.
std::string Battery_columns_text();

}  // namespace cli
