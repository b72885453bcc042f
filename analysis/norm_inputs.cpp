// SPDX-License-Identifier: GPL-3.0-or-later
// The inputs' captions and columns; see norm_inputs.h.
#include "analysis/norm_inputs.h"

// Supplies the wording and the batch column names for a norm's inputs, either from fixed tables
// indexed by field number or composed from a predictor's row and name. The caption table and the
// column table of a kind run in the same order, so one index picks the matching entry from both;
// an entry moved in one must move in the other and in the header's constants. One-predictor norms
// go through two lookups that swap in the paired t, while grid cells and correlations share two
// helpers that turn 0-based rows into 1-based labels.
const std::array<const char*, CaseFieldCount> OnePredictorCaptions = {
    "Mean for predictor variable (X) in sample used to build the equation:",
    "Standard deviation for predictor variable (X) in sample:",
    "Mean for the criterion variable (Y) in sample:",
    "Standard deviation for the criterion variable (Y) in sample:",
    "Correlation between predictor and criterion variable:",
    "Sample size:",
    "Case's score on the predictor (X) variable :",
    "Case's OBTAINED score on Y :",
};
const char* const PairedTCaption = "t value from a paired samples t-test on X and Y:";
const std::array<const char*, CaseFieldCount> OnePredictorColumns = {"mean_x", "sd_x", "mean_y", "sd_y",
                                                                     "r_xy",   "n",    "case_x", "case_y"};
const char* const PairedTColumn = "paired_t";

// The field must lie in 0..7, since the array index is not checked. For PairedT only field 4
// differs; the other seven entries are shared with OnePredictor.
const char* OnePredictorCaption(NormKind kind, int field) {
  if (kind == NormKind::PairedT && field == CorrelationField) return PairedTCaption;
  return OnePredictorCaptions[static_cast<std::size_t>(field)];
}

const char* OnePredictorColumn(NormKind kind, int field) {
  if (kind == NormKind::PairedT && field == CorrelationField) return PairedTColumn;
  return OnePredictorColumns[static_cast<std::size_t>(field)];
}

const std::array<const char*, ControlSampleInputCount> ControlSampleCaptions = {
    "Mean of the control sample:",
    "Standard deviation of the control sample:",
    "Size of the control sample:",
    "Case's score :",
};
const std::array<const char*, ControlSampleInputCount> ControlSampleColumns = {"mean_y", "sd_y", "n", "case_y"};

const std::array<const char*, RegressionInputCount> RegressionInputCaptions = {
    "Mean for the criterion variable (Y) in sample (summary data):",
    "Standard deviation for the criterion variable (Y) in sample (summary data):",
    "Sample size:",
    "Intercept of the published equation:",
    "Standard error of estimate of the published equation:",
    "Case's OBTAINED score on Y :",
};
const std::array<const char*, RegressionInputCount> RegressionInputColumns = {"mean_y",    "sd_y", "n",
                                                                              "intercept", "see",  "case_y"};

const std::array<const char*, RegressionGridColumns> RegressionColumnNames = {"Predictor", "Mean", "SD",
                                                                              "Case's score", "Weight"};

namespace {

// An empty string counts as blank, but a name made of tabs does not, because only the space
// character is looked for.
bool Blank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

// Row 1 with the name "Education" gives "Predictor 2 (Education)"; with a blank name it gives just
// "Predictor 2".
std::string Predictor_caption(int row, const std::string& name) {
  std::string caption = "Predictor " + std::to_string(row + 1);
  if (!Blank(name)) caption += " (" + name + ")";
  return caption;
}

std::string X(int i) { return "x" + std::to_string(i + 1); }

}  // namespace

std::string PredictorCellCaption(int row, const std::string& name, int column) {
  return Predictor_caption(row, name) + ": " + RegressionColumnNames[static_cast<std::size_t>(column)];
}

std::string PredictorCellColumn(int row, int column) {
  // NameColumn has no batch column, so it takes the default branch and yields an empty string.
  switch (column) {
    case MeanColumn:
      return "mean_" + X(row);
    case SdColumn:
      return "sd_" + X(row);
    case ScoreColumn:
      return "case_" + X(row);
    case WeightColumn:
      return "b_" + X(row);
    default:
      return "";
  }
}

std::string PairCaption(int i, const std::string& name_i, int j, const std::string& name_j) {
  return "Correlation of " + Predictor_caption(i, name_i) + " and " + Predictor_caption(j, name_j) + ":";
}

// The arguments go into the name in the order given: (0, 1) makes r_x1_x2 but (1, 0) makes
// r_x2_x1, so the lower index must come first.
std::string PairColumn(int i, int j) { return "r_" + X(i) + "_" + X(j); }

std::string CriterionCaption(int i, const std::string& name) {
  return "Correlation of " + Predictor_caption(i, name) + " and the criterion (Y):";
}

std::string CriterionColumn(int i) { return "r_" + X(i) + "_y"; }
