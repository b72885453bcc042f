// SPDX-License-Identifier: GPL-3.0-or-later
// One case against one norm: the single entry that every front end calls
// (the programs' windows, the command line's one case, each batch row on one
// or several predictors, the tests).  The norm and the case come in as the
// texts the user typed; every input rule lives in analysis/input_rules.h and
// is applied here, in the worksheet's order; what comes out is a refusal
// naming the input, or the outcome as values.  Nothing is shown and no
// global state is read or written, so any thread may assess.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "analysis/case_analysis.h"
#include "analysis/case_plot.h"
#include "analysis/multiple_regression.h"
#include "analysis/norm_inputs.h"
#include "analysis/regression_report.h"

// Where a refused text sits, in every front end's terms: the worksheet's
// input (from 0), or a predictor's grid cell (row from 0, column a
// RegressionGridColumn), or a correlation (variables from 1 in the kept
// matrix's layout: the criterion variable 1, the predictors 2..k+1); and the
// batch column that holds it ("" when none).
struct InputPlace {
  int input = -1;
  int row = -1;
  int column = -1;
  int matrix_row = -1;
  int matrix_column = -1;
  std::string csv_column;  // "mean_x", "sd_x2", "r_x1_x2", ...
};

// A refusal: where, the caption its warning quotes, the rule's sentence
// ("Enter numeric data only.") and the whole warning as the worksheet shows
// it ("INPUT ERROR\r(  caption  value  )\r" and the rule).  A refusal of the
// analysis (a matrix that is not positive definite) points to the input most
// involved; its warning is the analysis's own sentence.
struct Refusal {
  InputPlace place;
  std::string caption;
  std::string rule;
  std::string warning;
};

// The texts of a predictor's row (the weight only for a published equation).
struct PredictorTexts {
  std::string name, mean, sd, weight;
};

// A norm as typed.
struct NormTexts {
  NormKind kind = NormKind::OnePredictor;
  // OnePredictor, PairedT: mean_x, sd_x, mean_y, sd_y, r_xy (or the paired
  // t), n.  ControlSample: mean_y, sd_y, n (the case's score is the
  // obtained score, and it has no predictor scores).  SeveralPredictors, PublishedEquation: the RegressionInput
  // texts mean_y, sd_y, n, intercept, see (those the kind does not use are
  // not read).
  std::vector<std::string> texts;
  std::vector<PredictorTexts> predictors;
  // The predictors' correlations among themselves for each pair i < j by
  // rows ((1,2), (1,3), ..., (2,3), ...) and, for summary data, each
  // predictor's with the criterion.  A front end that has read them with
  // its own entry (the matrix window) gives their values instead; they
  // still pass the range rule.
  std::vector<std::string> pair_correlation_texts;
  std::vector<std::string> criterion_correlation_texts;
  std::optional<std::vector<double>> pair_correlation_values;
  std::optional<std::vector<double>> criterion_correlation_values;
};

// The case as typed: its score on each predictor (one for a single
// predictor) and its obtained score.
struct CaseScoreTexts {
  std::vector<std::string> scores;
  std::string obtained;
};

struct ReportHeading {
  std::string title;               // the report's first line
  std::vector<std::string> notes;  // the user's notes
  std::string notes_caption = "User's Notes:";
};

// What to make of a case that passes.
struct AssessmentSettings {
  LimitsKind limits = LimitsKind::TwoSided;
  ReportHeading heading;
  bool memo_has_lines = false;  // the report then starts with a separator
  bool report = true;           // the report's lines
  bool plot = true;             // the latest-case picture
};

struct AssessmentRequest {
  NormTexts norm;
  CaseScoreTexts case_scores;
  AssessmentSettings settings;
  // One predictor: inputs from this one on are not read (their values are
  // 0), for a worksheet that shows fewer.
  int input_count = CaseFieldCount;
};

// A control sample and the case's score, as read.
struct ControlSampleInputs {
  ControlSample sample;
  double CaseY = 0;
};

// The norm and case as read and checked.
struct ReadAssessment {
  NormKind kind = NormKind::OnePredictor;
  // CaseInputs for one predictor (with a paired t, RXY the derived r),
  // RegressionReportInputs for k, ControlSampleInputs for a control sample.
  std::variant<CaseInputs, RegressionReportInputs, ControlSampleInputs> read;
  std::optional<double> paired_t;
  std::vector<std::string> names;  // the predictors' names (k predictors)
};

// The outcome.
struct Assessment {
  ReadAssessment read;
  RegressionResults results;              // Point, the weights (one predictor: the slope), R squared
  std::vector<std::string> report_lines;  // the lines to append to the results memo
  CasePlot plot;                          // the latest-case picture's geometry
};

// Reads and checks every text in the worksheet's order (the first refusal
// wins), then computes the statistics, the limits of settings.limits, the
// report and the plot.  The analysis's refusals come back as a Refusal, and
// so does a case whose statistics leave the range of numbers
// (analysis/statistics_range.h), naming the input most likely at fault; the
// library's failures of the limits (ELimitsError, EArgumentError) propagate.
std::variant<Refusal, Assessment> Assess(const AssessmentRequest& request);

// One predictor's request from the worksheet's eight texts in input order.
using CaseTexts = std::array<std::string, CaseFieldCount>;
AssessmentRequest OnePredictorRequest(NormKind kind, const CaseTexts& texts);

// The two halves, for callers that run them apart: reading and checking
// (cheap), then the computation.
std::variant<Refusal, ReadAssessment> ReadRequest(const AssessmentRequest& request);
std::variant<Refusal, Assessment> Compute(ReadAssessment read, const AssessmentSettings& settings);
