// SPDX-License-Identifier: GPL-3.0-or-later
// The plain-text report of one case against a regression on k predictors,
// in the single-predictor report's layout: the inputs (the predictors by
// name, their correlations), the equation with its k weights written with
// the predictors' names, R squared when the equation was built from summary
// data, then the case's analysis and its limits line for line as for one
// predictor.  Used by the desktop program and by the command-line tool.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "analysis/case_analysis.h"
#include "analysis/multiple_regression.h"

// A published equation's figures as the user typed them, for the report to
// echo: a weight typed as -.2857 is reported as -0.2857, not rounded to the
// report's usual decimals.  Each text is one the entry has read.
struct TypedEquation {
  std::string intercept;
  std::string see;
  std::vector<std::string> weights;
};

// What the case was computed from: the norms' summary data or a published
// equation (with the predictors' description), and the case's scores.
struct RegressionReportInputs {
  std::variant<RegressionSummary, PublishedEquation> source;
  RegressionCase case_scores;
  // A published equation's texts; without them its figures are formatted
  // as every other figure is.
  std::optional<TypedEquation> typed;
};

// A number's text as the entry reads it (spaces anywhere, a leading minus,
// one point, digits) in the report's form: spaces dropped, leading zeros of
// the whole part dropped (one kept), the fraction given at least
// `min_decimals` digits by trailing zeros and never cut, right-aligned in
// `width`.  Empty when the text is not of that form.
std::string TypedFigure(const std::string& text, int min_decimals, std::size_t width);

// The report's notes and heading.
struct RegressionReportHeading {
  std::string title;
  std::vector<std::string> notes;
  std::string notes_caption = "User's Notes:";
};

// The name the report gives predictor i (from 0): its own, or "X1", "X2", ...
// when it has none.
std::string PredictorName(const std::vector<std::string>& names, int i);

// Appends the report to `lines`; a separator line first when `lines` already
// holds at least one line.  `results` must hold the limits that `kind` asks
// for (ComputeCaseLimits on results.Point).
void AppendRegressionReport(std::vector<std::string>& lines, const RegressionReportHeading& heading,
                            const RegressionReportInputs& inputs, const std::vector<std::string>& names,
                            const RegressionResults& results, LimitsKind kind);

// The same report as one text, each line ended by a line feed.
std::string RegressionReportText(const RegressionReportHeading& heading, const RegressionReportInputs& inputs,
                                 const std::vector<std::string>& names, const RegressionResults& results,
                                 LimitsKind kind);
