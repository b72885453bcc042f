// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/regression_rows.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "Metrics_Papers/numeric_entry.h"
#include "analysis/multiple_regression.h"
#include "cli/batch_columns.h"
#include "platform/ui.h"

namespace cli {

namespace {

// Takes an index from 0 and writes a number from 1: Indexed("mean_x", 0) is "mean_x1".
std::string Indexed(const char* stem, int i) { return stem + std::to_string(i + 1); }

// Both indexes count from 0, so Pair_name(0, 2) is "r_x1_x3". The callers keep i below j.
std::string Pair_name(int i, int j) { return "r_x" + std::to_string(i + 1) + "_x" + std::to_string(j + 1); }

// The sentences of the worksheet's own refusals.
constexpr const char* Not_entered = "Data has not been entered in this field.";
constexpr const char* Not_numeric = "Enter numeric data only.";

}  // namespace

std::vector<std::size_t> Regression_columns::Positions() const {
  std::vector<std::size_t> all;
  for (const auto* group : {&mean_x, &sd_x, &case_x, &r_xx, &r_y, &b}) all.insert(all.end(), group->begin(), group->end());
  // Only the columns of the file's own form are added. The other form's positions still have their
  // initial 0 and would bring in the first column of the header by mistake; its lists are empty
  // and add nothing.
  if (equation) {
    all.insert(all.end(), {intercept, see});
  } else {
    all.insert(all.end(), {mean_y, sd_y});
  }
  all.insert(all.end(), {n, case_y});
  return all;
}

std::optional<Regression_columns> Map_regression_columns(
    const std::function<std::optional<std::size_t>(const std::string&)>& find) {
  if (!find("mean_x1")) return std::nullopt;
  Regression_columns columns;
  while (columns.k < Max_predictors && find(Indexed("mean_x", columns.k))) ++columns.k;
  // The loop above stops at a missing name or at the limit. If the next name exists all the same,
  // it was the limit that stopped it, so there are too many predictors.
  if (find(Indexed("mean_x", columns.k))) {
    throw Header_error("the analysis takes at most " + std::to_string(Max_predictors) + " predictors (mean_x1 to mean_x" +
                       std::to_string(Max_predictors) + ")");
  }
  // Looks beyond the first missing number, up to mean_x100. With mean_x1 and mean_x3 in the
  // header, k is 1 and later = 2 finds mean_x3, so the message says that mean_x2 is absent.
  for (int later = columns.k + 1; later < 100; ++later) {
    if (find(Indexed("mean_x", later))) {
      throw Header_error("the predictors must be numbered from 1 without a gap: there is " + Indexed("mean_x", later) +
                         " but no " + Indexed("mean_x", columns.k));
    }
  }
  const int k = columns.k;
  // The intercept column alone decides the form. A header that has it but lacks see is reported as
  // an incomplete equation, not as summary data.
  columns.equation = find("intercept").has_value();

  std::string missing;
  // Notes a missing name and goes on, so that one message can list them all. The 0 it returns is
  // only a filler: the throw below keeps such a position from reaching a caller.
  const auto need = [&](const std::string& name) -> std::size_t {
    if (const auto position = find(name)) return *position;
    missing += missing.empty() ? "" : ", ";
    missing += name;
    return 0;
  };
  for (int i = 0; i < k; ++i) columns.mean_x.push_back(need(Indexed("mean_x", i)));
  for (int i = 0; i < k; ++i) columns.sd_x.push_back(need(Indexed("sd_x", i)));
  if (columns.equation) {
    columns.intercept = need("intercept");
    for (int i = 0; i < k; ++i) columns.b.push_back(need(Indexed("b_x", i)));
    columns.see = need("see");
  } else {
    columns.mean_y = need("mean_y");
    columns.sd_y = need("sd_y");
  }
  for (int i = 0; i < k; ++i) {
    // For three predictors this gives (1,2), (1,3), (2,3). Read_regression_row takes the pairs
    // back in the same order by a running count, so the two loops must stay alike.
    for (int j = i + 1; j < k; ++j) columns.r_xx.push_back(need(Pair_name(i, j)));
  }
  if (!columns.equation) {
    for (int i = 0; i < k; ++i) columns.r_y.push_back(need("r_x" + std::to_string(i + 1) + "_y"));
  }
  columns.n = need("n");
  for (int i = 0; i < k; ++i) columns.case_x.push_back(need(Indexed("case_x", i)));
  columns.case_y = need("case_y");
  if (!missing.empty()) {
    throw Header_error("the header lacks the column(s) " + missing +
                       (columns.equation ? " (a published equation with " : " (summary data with ") +
                       std::to_string(k) + (k == 1 ? " predictor)" : " predictors)"));
  }
  return columns;
}

// The positions index both the row and the header without a check, so the row must have a field
// for each column that the header names. Columns outside the case's values are not looked at.
std::variant<std::string, RegressionReportInputs> Read_regression_row(const Csv_record& fields,
                                                                      const Regression_columns& columns,
                                                                      const Csv_record& header) {
  // Every value is read first, and the first refusal in the header's order
  // is the one reported, as a single-predictor row reports its first.
  std::vector<std::size_t> order = columns.Positions();
  // Positions groups the columns by meaning; sorting turns that into their order in the header.
  std::sort(order.begin(), order.end());
  for (const std::size_t position : order) {
    const std::string& text = fields[position];
    if (text.find_first_not_of(' ') == std::string::npos) return header[position] + ": " + Not_entered;
    // Every needed field passes this test before any is used, which is why the value helper below
    // can read numbers without testing them again.
    if (!ScanNumber(text).valid) return header[position] + ": " + Not_numeric;
  }
  const auto value = [&](std::size_t position) { return ScanNumber(fields[position]).value; };
  const double n = value(columns.n);
  // Written as a negated condition so that a value that is not a number would fail it too. 24
  // passes, 24.5 and 0 do not. The upper bound keeps the later casts to int32_t within range.
  if (!(n == std::floor(n) && n >= 1 && n <= std::numeric_limits<std::int32_t>::max())) {
    return header[columns.n] + ": The value for sample size must be a whole number.";
  }

  const int k = columns.k;
  PredictorSample predictors;
  RegressionCase case_scores;
  for (int i = 0; i < k; ++i) {
    predictors.Means.push_back(value(columns.mean_x[static_cast<std::size_t>(i)]));
    predictors.Sds.push_back(value(columns.sd_x[static_cast<std::size_t>(i)]));
    case_scores.Scores.push_back(value(columns.case_x[static_cast<std::size_t>(i)]));
  }
  case_scores.CaseY = value(columns.case_y);
  // A k by k matrix stored by rows. Starting from 1.0 everywhere sets the diagonal; the loop below
  // overwrites all the other cells.
  predictors.Correlations.assign(static_cast<std::size_t>(k * k), 1.0);
  std::size_t pair = 0;
  for (int i = 0; i < k; ++i) {
    for (int j = i + 1; j < k; ++j) {
      const double r = value(columns.r_xx[pair++]);
      // Each correlation is given once in the file and stored on both sides of the diagonal. For k
      // = 3, the pair (1,3) has i = 0 and j = 2 and goes to cells 2 and 6.
      predictors.Correlations[static_cast<std::size_t>(i * k + j)] = r;
      predictors.Correlations[static_cast<std::size_t>(j * k + i)] = r;
    }
  }
  RegressionReportInputs inputs;
  inputs.case_scores = std::move(case_scores);
  if (columns.equation) {
    PublishedEquation equation;
    equation.Predictors = std::move(predictors);
    equation.Intercept = value(columns.intercept);
    for (const std::size_t position : columns.b) equation.Weights.push_back(value(position));
    equation.SEest = value(columns.see);
    equation.N = static_cast<std::int32_t>(n);
    // The type stored in source is what later tells Compute_regression which of the two
    // computations to run.
    inputs.source = std::move(equation);
  } else {
    RegressionSummary summary;
    summary.Predictors = std::move(predictors);
    for (const std::size_t position : columns.r_y) summary.CriterionCorrelations.push_back(value(position));
    summary.MeanY = value(columns.mean_y);
    summary.SdY = value(columns.sd_y);
    summary.N = static_cast<std::int32_t>(n);
    inputs.source = std::move(summary);
  }
  return inputs;
}

// Turns any standard exception into an error text in the outcome, so one failing row need not end
// the batch.
Case_outcome Compute_regression(const RegressionReportInputs& inputs, LimitsKind kind) {
  Case_outcome outcome;
  platform::Scoped_capture capture(outcome.warnings);
  try {
    RegressionResults results =
        std::holds_alternative<RegressionSummary>(inputs.source)
            ? ComputeRegressionStatistics(std::get<RegressionSummary>(inputs.source), inputs.case_scores)
            : ComputeEquationStatistics(std::get<PublishedEquation>(inputs.source), inputs.case_scores);
    // The limits work from the point statistics alone.
    ComputeCaseLimits(CaseInputs{}, kind, results.Point);
    // The outcome is filled only after both the statistics and the limits have succeeded, with ok
    // set last. If the limits throw, the error is recorded and no half-finished results are passed
    // on.
    outcome.results = results.Point;
    outcome.weights = std::move(results.Weights);
    outcome.r_squared = results.RSquared;
    outcome.ok = true;
  } catch (const std::exception& failure) {
    outcome.error = failure.what();
    // The analysis's own sentences end with a full stop; the batch adds one.
    while (!outcome.error.empty() && outcome.error.back() == '.') outcome.error.pop_back();
  }
  return outcome;
}

std::vector<std::string> Regression_names(int k) {
  std::vector<std::string> names;
  for (int i = 0; i < k; ++i) names.push_back(Indexed("x", i));
  return names;
}

}  // namespace cli
