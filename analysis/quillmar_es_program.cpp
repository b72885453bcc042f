// SPDX-License-Identifier: GPL-3.0-or-later
// This program's description: a regression equation built from the means and
// SDs of X and Y and their correlation, applied to one case.
#include <cstdint>

#include "Metrics_Papers/numeric_entry.h"
#include "analysis/about_text.h"
#include "analysis/program_description.h"

CaseInputs CaseInputsFromValues(const std::array<double, CaseFieldCount>& values) {
  CaseInputs inputs;
  inputs.MeanX = values[0];
  inputs.SdX = values[1];
  inputs.MeanY = values[2];
  inputs.SdY = values[3];
  inputs.RXY = values[4];
  // The sample size's check has made sure that it is whole and fits.
  inputs.N = static_cast<std::int32_t>(values[5]);
  inputs.CaseX = values[6];
  inputs.CaseY = values[7];
  return inputs;
}

namespace {

// One paragraph without line breaks; the sentences are joined by the spaces
// written between them (two as a rule, one before the fourth and seventh
// sentences, three before the fifth).
std::string Description() {
  return
      "Quillmar_ES.exe accompanies a published account of methods for comparing one case's obtained score with the score that a regression equation, built from a normative sample's summary statistics, predicts for that case."
      "  "
      "It is an upgraded version of an earlier, simpler program written for the same purpose."
      "  "
      "It builds a (bivariate) regression equation from sample summary statistics (means, SDs, and correlaton between predictor and criterion variables)."
      " "
      "The equation is then applied to a case's data."
      "   "
      "The program, (a) reports the regression equation with its accompanying statistics, (b) tests whether there is a significant difference (one-tailed and two-tailed) between the case's obtained and predicted score, (c) provides a point and interval estimate of the effect size (z_OP) for the discrepancy between the obtained and predicted scores (the earlier version of the program did not provide these results), and (d) provides a point and interval estimates of the percentage of the control population that would exhibit a larger discrepancy, The summary statistics entered by the user are saved to file and read back in to the program for use with additional individuals."
      "  "
      "If you want to enter statistics to build a new equation then click on \"Clear Data\"."
      " "
      "Note that, if the correlation between the two variables is not reported, a regression equation can still be built if the t value from a paired samples t-test is available."
      "  "
      "A companion program, Quillmar_t_ES.exe, performs the necessary calculations."
      "  "
      + BuildSentence();
}

std::variant<FieldRefusal, CaseInputs> Case_from_values(const std::array<double, CaseFieldCount>& values) {
  return CaseInputsFromValues(values);
}

void Append_report(std::vector<std::string>& memo, const CheckedCase& checked, const CaseResults& results,
                   LimitsKind kind, const ReportNotes& notes) {
  AppendCaseReport(memo, checked.inputs, results, kind, notes.lines, notes.caption);
}

}  // namespace

const ProgramDescription& QuillmarEsProgram() {
  static const ProgramDescription program{
      ProgramTitle,
      Description(),
      RegressionMethodsText(),
      // All eight inputs, the first six (the sample's statistics) kept; no
      // grid, no matrix.
      TemplateSwitches{},
      {{
          {"Mean for predictor variable (X) in sample used to build the equation:", nullptr},
          {"Standard deviation for predictor variable (X) in sample:", CheckStandardDeviation},
          {"Mean for the criterion variable (Y) in sample:", nullptr},
          {"Standard deviation for the criterion variable (Y) in sample:", CheckStandardDeviation},
          {"Correlation between predictor and criterion variable:", CheckCorrelation},
          {"Sample size:", CheckSampleSize},
          {"Case's score on the predictor (X) variable :", nullptr},
          {"Case's OBTAINED score on Y :", nullptr},
      }},
      DataFileName,
      Case_from_values,
      Append_report,
  };
  return program;
}
