// SPDX-License-Identifier: GPL-3.0-or-later
// One case on k predictors from the worksheet's texts to its report: the
// path that a worksheet with its data grid and correlation matrix on takes
// (the inputs, one grid row per predictor, the matrix entry window).
//
// The inputs and the grid's cells are read with the program's own number
// scan and checks; the first refusal comes back with the warning to show and
// the place to focus.  The correlations then come from the matrix (the
// caller shows the matrix entry window in between), and the analysis, the
// limits and the report follow; the analysis refuses what it cannot take
// with ERegressionRefused, whose message names the numbers needed.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "analysis/case_entry.h"
#include "analysis/case_plot.h"
#include "analysis/regression_report.h"

// Where the equation comes from: the item index of the worksheet's switch.
enum class RegressionForm : int { SummaryData = 0, PublishedEquation = 1 };

// The grid's columns, one row per predictor.
enum RegressionGridColumn : int { NameColumn = 0, MeanColumn, SdColumn, ScoreColumn, WeightColumn };
inline constexpr int RegressionGridColumns = 5;
using RegressionRowTexts = std::array<std::string, RegressionGridColumns>;
// The columns' names as the worksheet labels them.
extern const std::array<const char*, RegressionGridColumns> RegressionColumnNames;

// The inputs of a program on k predictors, 0-based.
enum RegressionInput : int { MeanYInput = 0, SdYInput, NInput, InterceptInput, SeeInput, CaseYInput };
inline constexpr int RegressionInputCount = 6;
// Whether a form reads the input (the criterion's mean and SD only for
// summary data, the intercept and SEE only for a published equation).
bool RegressionInputUsed(RegressionForm form, int input);

// A refusal on reading: an input (field from 0) or a grid cell (row from 0,
// column a RegressionGridColumn), and the warning to show.
struct RegressionRefusal {
  int field = -1;
  int row = -1;
  int column = -1;
  std::string warning;
};

// Everything but the correlations, read and checked.
struct RegressionEntry {
  RegressionForm form = RegressionForm::SummaryData;
  std::vector<std::string> names;
  RegressionReportInputs inputs;
};

std::variant<RegressionRefusal, RegressionEntry> ReadRegressionEntry(
    const std::array<InputField, CaseFieldCount>& fields, RegressionForm form, const CaseTexts& texts,
    const std::vector<RegressionRowTexts>& rows);

// The correlation matrix the worksheet keeps holds the criterion as variable
// 1 and the predictors as variables 2..k+1 in the grid's order, so that
// adding a predictor moves nothing already typed.  Summary data show it
// whole (order k + 1); a published equation shows only the predictors'
// block (order k, none for one predictor), its variable w being variable
// w + 1 of the whole.
int RegressionMatrixOrder(RegressionForm form, int k);
int RegressionMatrixOffset(RegressionForm form);

// Takes the correlations from the whole matrix, `at(i, j)` (row i, column j,
// from 1, in the layout above).
void SetRegressionCorrelations(RegressionEntry& entry, const std::function<double(int, int)>& at);

struct ComputedRegression {
  RegressionResults results;
  std::vector<std::string> report_lines;
  CasePlot plot;
};

// The statistics, the limits of `kind`, the report (a separator first when
// the memo has lines) and the picture.  Throws ERegressionRefused and the
// limits' ELimitsError.
ComputedRegression ComputeRegressionEntry(const RegressionEntry& entry, LimitsKind kind,
                                          const RegressionReportHeading& heading, bool memo_has_lines);

// The program on several predictors.
struct ProgramDescription;
const ProgramDescription& QuillmarMrEsProgram();
