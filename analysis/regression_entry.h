// SPDX-License-Identifier: GPL-3.0-or-later
// The worksheet on k predictors as the entry's request: its inputs, one grid
// row per predictor, and the correlations from the kept matrix, which the
// matrix entry window shows in between (analysis/assessment.h reads and
// checks them all).
#pragma once

#include <array>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "analysis/assessment.h"
#include "analysis/program_description.h"

// Where the equation comes from: the item index of the worksheet's switch.
enum class RegressionForm : int { SummaryData = 0, PublishedEquation = 1 };
NormKind NormKindOf(RegressionForm form);

using RegressionRowTexts = std::array<std::string, RegressionGridColumns>;

// Whether a form reads the input (the criterion's mean and SD only for
// summary data, the intercept and SEE only for a published equation).
bool RegressionInputUsed(RegressionForm form, int input);

// The request from the worksheet's eight input texts and its grid's rows.
// The predictors are the rows down to the last one with anything in it; no
// predictor, or an empty row among them, is refused at that row's first
// cell.  The correlations are zeros until SetRegressionCorrelations.
std::variant<Refusal, AssessmentRequest> RegressionWorksheetRequest(RegressionForm form, const CaseTexts& texts,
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
void SetRegressionCorrelations(AssessmentRequest& request, const std::function<double(int, int)>& at);
