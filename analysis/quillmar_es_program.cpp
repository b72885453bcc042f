// SPDX-License-Identifier: GPL-3.0-or-later
// The main program's description: a regression equation built from the
// means and SDs of X and Y and their correlation, applied to one case.
#include "analysis/about_text.h"
#include "analysis/case_analysis.h"
#include "analysis/program_description.h"

// The title and the data file's name are also the core's defaults
// (analysis/case_analysis.h).
const std::string ProgramTitle =
    "Quillmar_ES.EXE: Builds a regression equation from summary data and applies it to an individual's scores";
const std::string DataFileName = "quillmar_es.txt";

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

}  // namespace

const ProgramDescription& QuillmarEsProgram() {
  static const ProgramDescription program = [] {
    ProgramDescription description;
    description.kind = NormKind::OnePredictor;
    description.title = ProgramTitle;
    description.description = Description();
    description.about = RegressionMethodsText();
    // All eight inputs, the first six (the sample's statistics) kept; no
    // grid, no matrix.
    description.switches = TemplateSwitches{};
    for (int i = 0; i < CaseFieldCount; ++i) description.captions.emplace_back(OnePredictorCaption(description.kind, i));
    description.data_file_name = DataFileName;
    return description;
  }();
  return program;
}
