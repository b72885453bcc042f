// SPDX-License-Identifier: GPL-3.0-or-later
// The program on several predictors: one case against a regression on up to
// ten predictors, the equation built from the norms' summary data (the
// predictors' means, SDs and correlations, each one's correlation with the
// criterion, the criterion's mean and SD, N) or taken as published
// (intercept, weights, SEE, N, with the predictors' means, SDs and
// correlations).  The worksheet's grid holds one predictor per row and the
// matrix entry window their correlations; its inputs hold the rest.
#include "analysis/about_text.h"
#include "analysis/multiple_regression.h"
#include "analysis/program_description.h"

namespace {

const std::string Title =
    "Quillmar_MR_ES.EXE: Applies a regression equation on several predictors, built from summary data or as "
    "published, to an individual's scores";
const std::string Data_file_name = "quillmar_mr_es.txt";

const std::string Description =
    "Quillmar_MR_ES.exe compares one case's obtained score with the score that a regression equation on several "
    "predictors (up to ten) predicts for that case."
    "  "
    "Choose where the equation comes from.  Summary data: type the criterion's mean and SD and the sample size, "
    "and in the grid one row per predictor (its name, mean, SD and the case's score); Compute then opens the "
    "correlation matrix, variable 1 being the criterion and variables 2 onwards the predictors in the grid's "
    "order.  Published equation: type its intercept, its standard error of estimate and N, and in the grid each "
    "predictor's weight as well; with two or more predictors the matrix of their correlations is needed too."
    "  "
    "The program reports the equation with R squared, tests the discrepancy between the obtained and the "
    "predicted score, and gives the effect size Z-OP and the percentage of the population with a more extreme "
    "discrepancy, each with its 95% limits.  The statistics, the predictors and the matrix are kept for the next "
    "case; \"Clear Data\" starts afresh.  " +
    BuildSentence();

// The worksheet with its grid, one row per predictor, and its matrix path
// on; the sections of the data file sized by themselves.
TemplateSwitches Switches() {
  TemplateSwitches switches;
  switches.InputCount = RegressionInputCount;
  // The criterion's statistics, N, the intercept and the SEE come back; the
  // case's obtained score does not.
  switches.StoredInputCount = RegressionInputCount - 1;
  switches.GridMode = true;
  switches.MatrixMode = true;
  switches.GridColumns = RegressionGridColumns;
  switches.GridRows = Max_predictors;
  switches.SelfSizedSections = true;
  return switches;
}

}  // namespace

const ProgramDescription& QuillmarMrEsProgram() {
  static const ProgramDescription program = [] {
    ProgramDescription description;
    description.kind = NormKind::SeveralPredictors;
    description.title = Title;
    description.description = Description;
    description.about = RegressionMethodsText();
    description.switches = Switches();
    for (const char* caption : RegressionInputCaptions) description.captions.emplace_back(caption);
    description.data_file_name = Data_file_name;
    return description;
  }();
  return program;
}
