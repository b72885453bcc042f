// SPDX-License-Identifier: GPL-3.0-or-later
// The inputs of every kind of norm as each front end names them: the
// worksheet's captions (which its warnings quote) and the batch file's
// columns (which the command line's messages name).
#pragma once

#include <array>
#include <string>

// What a norm is.
enum class NormKind : int {
  OnePredictor,       // means and SDs of X and Y, r_xy, N
  PairedT,            // the same with the paired t in r_xy's place
  SeveralPredictors,  // summary data on k = 1..10 predictors
  PublishedEquation,  // intercept, weights, SEE, N, the predictors' means, SDs and correlations
  ControlSample,      // no predictor: a control sample's mean, SD and N
};

// One predictor: the eight inputs in the worksheet's order.
inline constexpr int CaseFieldCount = 8;
// The fifth: the correlation, or the paired t it is derived from.
inline constexpr int CorrelationField = 4;
inline constexpr int SampleSizeField = 5;
extern const std::array<const char*, CaseFieldCount> OnePredictorCaptions;
extern const char* const PairedTCaption;
extern const std::array<const char*, CaseFieldCount> OnePredictorColumns;  // mean_x ... case_y
extern const char* const PairedTColumn;                                     // "paired_t"
// The caption or column of input `field` of a norm of `kind` (OnePredictor
// or PairedT).
const char* OnePredictorCaption(NormKind kind, int field);
const char* OnePredictorColumn(NormKind kind, int field);

// A control sample alone: its mean, SD and N, then the case's score.
enum ControlSampleInput : int { ControlMeanInput = 0, ControlSdInput, ControlNInput, ControlCaseInput };
inline constexpr int ControlSampleInputCount = 4;
extern const std::array<const char*, ControlSampleInputCount> ControlSampleCaptions;
extern const std::array<const char*, ControlSampleInputCount> ControlSampleColumns;  // mean_y, sd_y, n, case_y

// k predictors: the worksheet's inputs, 0-based.
enum RegressionInput : int { MeanYInput = 0, SdYInput, NInput, InterceptInput, SeeInput, CaseYInput };
inline constexpr int RegressionInputCount = 6;
extern const std::array<const char*, RegressionInputCount> RegressionInputCaptions;
extern const std::array<const char*, RegressionInputCount> RegressionInputColumns;  // mean_y, sd_y, n, ...

// The grid's columns, one row per predictor.
enum RegressionGridColumn : int { NameColumn = 0, MeanColumn, SdColumn, ScoreColumn, WeightColumn };
inline constexpr int RegressionGridColumns = 5;
// The columns' names as the worksheet labels them.
extern const std::array<const char*, RegressionGridColumns> RegressionColumnNames;

// A grid cell's caption: the predictor's row (from 0) and name and the
// column ("Predictor 2 (Education): SD").
std::string PredictorCellCaption(int row, const std::string& name, int column);
// Its batch column: mean_x2, sd_x2, case_x2, b_x2.
std::string PredictorCellColumn(int row, int column);
// A correlation's caption and column: of predictors i < j (from 0), r_x1_x2;
// of predictor i with the criterion, r_x1_y.
std::string PairCaption(int i, const std::string& name_i, int j, const std::string& name_j);
std::string PairColumn(int i, int j);
std::string CriterionCaption(int i, const std::string& name);
std::string CriterionColumn(int i);
