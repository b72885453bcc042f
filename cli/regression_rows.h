// SPDX-License-Identifier: GPL-3.0-or-later
// Batch files on k predictors: the header that names them, and a row's
// texts as the entry's request.
//
// Summary data: mean_x1 ... mean_xk, sd_x1 ... sd_xk, mean_y, sd_y, one
// r_xi_xj for each pair i < j, r_xi_y for each predictor, n, case_x1 ...
// case_xk, case_y.  A published equation names intercept, b_x1 ... b_xk and
// see in place of the r_xi_y columns, mean_y and sd_y.  The optional limits
// column and the columns of one's own are as in a single-predictor file;
// optional name_x1 ... name_xk columns name the predictors in reports.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "analysis/assessment.h"
#include "cli/csv_table.h"

namespace cli {

struct Regression_columns {
  int k = 0;
  bool equation = false;  // intercept, weights and see instead of the criterion's description
  std::vector<std::size_t> mean_x, sd_x, case_x;
  std::vector<std::size_t> r_xx;  // pairs (1,2), (1,3), ..., (2,3), ...: i < j by rows
  std::vector<std::size_t> r_y;   // summary data
  std::vector<std::size_t> b;     // equation
  std::size_t mean_y = 0, sd_y = 0;  // summary data
  std::size_t intercept = 0, see = 0;  // equation
  std::size_t n = 0, case_y = 0;
  // The optional name_x1 ... name_xk: the predictors' names in the report
  // (x1 ... xk where a column is missing or its field blank).
  std::vector<std::optional<std::size_t>> name;

  // Every position that holds one of the case's values.
  std::vector<std::size_t> Positions() const;
};

// The k-predictor columns, when the header names mean_x1; nothing for a
// single-predictor header (Map_batch_columns asks only when the header does
// not name mean_x).  `find` gives a column's place in the header by
// its key (Column_key), or nothing; it throws Header_error when two columns
// name it.  Throws Header_error when a column is missing
// (all of them named), the predictors are numbered with a gap or past 10,
// or the header names both summary data's columns and an equation's.
std::optional<Regression_columns> Map_regression_columns(
    const std::function<std::optional<std::size_t>(const std::string&)>& find);

// The entry's request for one row: its texts where the columns put them
// (the predictors named by their name_xi fields, or x1 ... xk); the entry
// reads and checks them.
AssessmentRequest Regression_request(const Csv_record& fields, const Regression_columns& columns);

}  // namespace cli
