// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/result_columns.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>

namespace cli {

namespace {

// A field of the case's results as a column's value.
template <auto Field>
Extended Result(const Computed_row& row) {
  return static_cast<Extended>(row.results.*Field);
}

// The correlation that the analysis used, for a row that gave a paired t.
Extended Derived_r(const Computed_row& row) {
  return row.from_paired_t ? static_cast<Extended>(row.checked.inputs.RXY) : CaseResults::NotComputed;
}

constexpr Result_column Table[] = {
    {"Slope", "slope of the regression equation of Y on X: r_xy * sd_y / sd_x", Result<&CaseResults::Slope>},
    {"Intercept", "intercept of the equation: mean_y - Slope * mean_x", Result<&CaseResults::Intercept>},
    {"PredictedY", "the case's predicted score on Y: Slope * case_x + Intercept", Result<&CaseResults::PredictedY>},
    {"Discrepancy", "obtained minus predicted score: case_y - PredictedY", Result<&CaseResults::Discrepancy>},
    {"SEest", "standard error of estimate of the equation", Result<&CaseResults::SEest>},
    {"SEnewCase", "standard error of the discrepancy for a new case", Result<&CaseResults::SEnewCase>},
    {"t", "t statistic of the discrepancy: Discrepancy / SEnewCase", Result<&CaseResults::t>},
    {"df", "degrees of freedom of t: n - 2", Result<&CaseResults::df>, true},
    {"OneTailedP", "one-tailed probability of t", Result<&CaseResults::OneTailedP>},
    {"TwoTailedP", "two-tailed probability of t", Result<&CaseResults::TwoTailedP>},
    {"Percentage", "estimated percentage of the population with a more extreme discrepancy",
     Result<&CaseResults::Percentage>},
    {"theta",
     "(case_x - mean_x)^2 / (sd_x^2 (n - 1)) + 1 / n; sqrt(theta) turns a non-centrality parameter into Z-OP",
     Result<&CaseResults::theta>},
    {"cdivtheta", "-|Discrepancy| / SEest / sqrt(theta): the observed value for the limits on Percentage",
     Result<&CaseResults::cdivtheta>},
    {"ZOP", "effect size Z-OP: Discrepancy / (sd_y sqrt(1 - r_xy^2))", Result<&CaseResults::ZOP>},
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

std::vector<const Result_column*> Output_columns(bool paired_t_column) {
  std::vector<const Result_column*> columns;
  for (const Result_column& column : Result_columns) {
    if (column.presence == Column_presence::Always || paired_t_column) columns.push_back(&column);
  }
  return columns;
}

void Append_csv_value(std::string& line, const Result_column& column, Extended value) {
  if (std::isnan(value)) return;
  char text[32];
  const auto written = column.integer
                           ? std::to_chars(std::begin(text), std::end(text), static_cast<std::int64_t>(value))
                           : std::to_chars(std::begin(text), std::end(text), static_cast<double>(value));
  line.append(text, written.ptr);
}

}  // namespace cli
