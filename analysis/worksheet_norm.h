// SPDX-License-Identifier: GPL-3.0-or-later
// A worksheet's statistics as a norm of the library, and a norm of the
// library as the texts a worksheet shows: what the desktop programs' "Save
// as norm" and "Fill from norm" commands hand between the windows and the
// library file, without a toolkit.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "analysis/norm_library.h"
#include "analysis/regression_entry.h"

// What the user says of a norm being saved: its name and source, which
// scores are abnormal, and for a worksheet on one predictor that
// predictor's name (the worksheet's grid names its own predictors).
struct NormLabel {
  std::string name;
  std::string source;
  AbnormalDirection abnormal = AbnormalDirection::Low;
  std::string predictor_name;
};

// The correlations of a worksheet's norm on several predictors from the
// kept matrix's texts, `text_at(i, j)` in its layout (the criterion
// variable 1, the predictors 2..k+1): the texts replace any values, so that
// the entry reads them as typed.
void SetRegressionCorrelationTexts(NormTexts& norm, const std::function<std::string(int, int)>& text_at);

// The worksheet's norm (a request's NormTexts: one predictor's six texts,
// or the inputs and rows of several predictors with their correlations'
// texts) as the library keeps it, each number as its JSON number.  Summary
// data on one predictor is the one-predictor kind, as the file gives it
// back.  The texts must have passed NormStatisticsRefusal.
LibraryNorm WorksheetLibraryNorm(const NormTexts& worksheet, const NormLabel& label);

// Whether the worksheet of a program of `program` kind (OnePredictor,
// PairedT, SeveralPredictors) shows `norm`: one predictor, a paired t, or
// summary data and published equations on 1 to 10 predictors.
bool WorksheetShows(NormKind program, const LibraryNorm& norm);

// The kind as a list of norms names it: "control sample", "1 predictor",
// "paired t", "3 predictors", "published equation, 2 predictors".
std::string NormKindText(const NormTexts& norm);

// A number's text as an input of `length` characters holds it: "0.xxx" and
// "-0.xxx" without the zero when the text is longer (the scan reads both
// alike); otherwise as it is.
std::string WorksheetText(const std::string& text, std::size_t length);

// A one-predictor or paired-t norm as the worksheet's inputs 1..6.
std::array<std::string, SampleSizeField + 1> OnePredictorWorksheetTexts(const LibraryNorm& norm, std::size_t length);

// A norm on several predictors (or one) as that worksheet's texts: the
// equation's source, inputs 1..6 (the case's score empty), one grid row per
// predictor (the case's score empty) and the kept matrix's correlations.
struct RegressionWorksheetTexts {
  struct Correlation {
    int row, column;  // variables from 1 in the kept matrix's layout, row > column
    std::string text;
  };
  RegressionForm form = RegressionForm::SummaryData;
  std::array<std::string, RegressionInputCount> inputs;
  std::vector<RegressionRowTexts> rows;
  std::vector<Correlation> correlations;
};
RegressionWorksheetTexts RegressionWorksheetTextsOf(const LibraryNorm& norm, std::size_t length);
