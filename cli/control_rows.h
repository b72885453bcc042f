// SPDX-License-Identifier: GPL-3.0-or-later
// A case against a control sample alone (no predictor) on the command line:
// the four values MEAN SD N CASE of one case, or the batch columns mean_y,
// sd_y, n and case_y, as the entry's request.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "analysis/assessment.h"
#include "cli/csv_table.h"

namespace cli {

struct Control_columns {
  std::size_t mean_y = 0, sd_y = 0, n = 0, case_y = 0;
  std::vector<std::size_t> Positions() const { return {mean_y, sd_y, n, case_y}; }
};

// The columns of a control-sample file: a header that names mean_y and no
// column of a predictor or an equation (mean_x, sd_x, r_xy, paired_t,
// case_x, mean_x1, sd_x1, case_x1, intercept, see).  `find` is as for Map_regression_columns.
// Throws Header_error when one of the four is missing.
std::optional<Control_columns> Map_control_columns(
    const std::function<std::optional<std::size_t>(const std::string&)>& find);

// The request from the texts of the mean, the SD, N and the case's score.
AssessmentRequest Control_sample_request(const std::vector<std::string>& texts);
AssessmentRequest Control_request(const Csv_record& fields, const Control_columns& columns);

}  // namespace cli
