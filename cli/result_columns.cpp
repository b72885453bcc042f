// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/result_columns.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>

#include "distrib/shortest_double.h"

namespace cli {

namespace {

// A field of the case's results as a column's value.
template <auto Field>
Extended Result(const Computed_row& row) {
  // The member pointer is a template argument rather than a run-time one, so each use in the table
  // becomes an ordinary function whose address fits Result_column::value.
  return static_cast<Extended>(row.results.*Field);
}

// The correlation that the analysis used, for a row that gave a paired t.
Extended Derived_r(const Computed_row& row) {
  // In a file with a paired_t column, a row that gave r_xy instead still reaches this function;
  // NaN leaves its cell empty.
  return row.from_paired_t ? row.r_derived : CaseResults::NotComputed;
}

// Read per predictor by Output_column::Value.
Extended Per_predictor(const Computed_row&) { return CaseResults::NotComputed; }

// R squared sits in the row itself, not in CaseResults, so Result<> cannot read it.
Extended R_squared(const Computed_row& row) { return row.r_squared; }

// The order here is the order of the output. An entry that stops after its function is written as
// a floating-point value and is present for every input. Output_column keeps pointers to these
// entries, which stay valid because the array lives as long as the program.
constexpr Result_column Table[] = {
    {"Slope", "slope of the regression equation of Y on X: r_xy * sd_y / sd_x", Result<&CaseResults::Slope>, false,
     Column_presence::Single_predictor},
    {"Weight_x",
     "with k predictors, Weight_x1 ... Weight_xk: the equation's weight of each predictor (from summary data "
     "sd_y / sd_xi times the standardised weight, R^-1 r_y; from a published equation its b_xi)",
     Per_predictor, false, Column_presence::Weight_per_predictor},
    {"Intercept", "intercept of the equation: mean_y - Slope * mean_x (with k predictors mean_y less each weight "
     "times its predictor's mean, or the published intercept)", Result<&CaseResults::Intercept>},
    {"R2", "with k predictors from summary data: R squared of the equation, r_y' R^-1 r_y (empty for a published "
     "equation)", R_squared, false, Column_presence::With_predictors},
    {"PredictedY", "the case's predicted score on Y: Slope * case_x + Intercept", Result<&CaseResults::PredictedY>},
    {"Discrepancy", "obtained minus predicted score: case_y - PredictedY", Result<&CaseResults::Discrepancy>},
    {"SEest", "standard error of estimate of the equation", Result<&CaseResults::SEest>},
    {"SEnewCase", "standard error of the discrepancy for a new case", Result<&CaseResults::SEnewCase>},
    {"t", "t statistic of the discrepancy: Discrepancy / SEnewCase", Result<&CaseResults::t>},
    {"df", "degrees of freedom of t: n - 2 (n - k - 1 with k predictors)", Result<&CaseResults::df>, true},
    {"OneTailedP", "one-tailed probability of t", Result<&CaseResults::OneTailedP>},
    {"TwoTailedP", "two-tailed probability of t", Result<&CaseResults::TwoTailedP>},
    {"Percentage", "estimated percentage of the population with a more extreme discrepancy",
     Result<&CaseResults::Percentage>},
    {"theta",
     "(case_x - mean_x)^2 / (sd_x^2 (n - 1)) + 1 / n; sqrt(theta) turns a non-centrality parameter into Z-OP",
     Result<&CaseResults::theta>},
    {"cdivtheta", "-|Discrepancy| / SEest / sqrt(theta): the observed value for the limits on Percentage",
     Result<&CaseResults::cdivtheta>},
    {"ZOP", "effect size Z-OP: Discrepancy / (sd_y sqrt(1 - r_xy^2)); for a control sample Z-CC, Discrepancy / sd_y",
     Result<&CaseResults::ZOP>},
    {"par_l", "non-centrality parameter that gives PercentageLower", Result<&CaseResults::par_l>},
    {"par_u", "non-centrality parameter that gives PercentageUpper", Result<&CaseResults::par_u>},
    {"PercentageLower", "lower 95% limit on Percentage", Result<&CaseResults::PercentageLower>},
    {"PercentageUpper", "upper 95% limit on Percentage", Result<&CaseResults::PercentageUpper>},
    {"ZOPLower", "lower 95% limit on ZOP", Result<&CaseResults::ZOPLower>},
    {"ZOPUpper", "upper 95% limit on ZOP", Result<&CaseResults::ZOPUpper>},
    {"r_derived",
     "the correlation derived from the row's paired t; only when the input has a paired_t column, and empty "
     "(null in JSON) for a row that gave r_xy",
     Derived_r, false, Column_presence::With_paired_t_column},
};

}  // namespace

const std::span<const Result_column> Result_columns = Table;

// A predictor of -1 marks an ordinary column, read by its table function; from 0 up it is an index
// into the row's weights, and the table function is not called.
Extended Output_column::Value(const Computed_row& row) const {
  if (predictor < 0) return column->value(row);
  // A row without weights, or with fewer than the header has columns for, gives NaN instead of a
  // read past the end: index 2 with two weights is not computed. The cast to an unsigned type
  // relies on negative indexes having returned above.
  if (row.weights == nullptr || static_cast<std::size_t>(predictor) >= row.weights->size()) {
    return CaseResults::NotComputed;
  }
  return (*row.weights)[static_cast<std::size_t>(predictor)];
}

// Walks the table once and keeps its order. With two predictors the list begins Weight_x1,
// Weight_x2, Intercept, R2, PredictedY; with none, and no control sample, it begins Slope,
// Intercept, PredictedY.
std::vector<Output_column> Output_columns(bool paired_t_column, int predictors, bool control_sample) {
  std::vector<Output_column> columns;
  for (const Result_column& column : Result_columns) {
    switch (column.presence) {
      case Column_presence::Always:
        columns.push_back({&column, -1, column.name});
        break;
      case Column_presence::With_paired_t_column:
        // A k-predictor output leaves r_derived out even when the caller reports a paired_t
        // column.
        if (paired_t_column && predictors == 0) columns.push_back({&column, -1, column.name});
        break;
      case Column_presence::Single_predictor:
        if (predictors == 0 && !control_sample) columns.push_back({&column, -1, column.name});
        break;
      case Column_presence::With_predictors:
        if (predictors > 0) columns.push_back({&column, -1, column.name});
        break;
      case Column_presence::Weight_per_predictor:
        // The stored index counts from 0 and the name from 1, so index 0 is Weight_x1. With no
        // predictors the loop adds nothing.
        for (int i = 0; i < predictors; ++i) columns.push_back({&column, i, column.name + std::to_string(i + 1)});
        break;
    }
  }
  return columns;
}

void Append_csv_value(std::string& line, const Result_column& column, Extended value) {
  // This must come before the integer branch, since converting NaN to an integer is undefined.
  if (Is_nan(value)) return;
  // Also enough for the integer branch: a 64-bit integer takes at most 20 characters with its
  // sign, so to_chars cannot run out of room and its error code is not looked at.
  char text[32];
  static_assert(sizeof text >= Shortest_double_max_chars);
  // The integer branch drops any fraction. The other narrows to double first, so the digits
  // identify the double and not the wider Extended value.
  char* end = column.integer
                  ? std::to_chars(std::begin(text), std::end(text), static_cast<std::int64_t>(value)).ptr
                  : Write_shortest_double(static_cast<double>(value), text);
  // to_chars writes no terminating null, so the text is bounded by the end pointer.
  line.append(text, end);
}

}  // namespace cli
