// SPDX-License-Identifier: GPL-3.0-or-later
// The companion program's description: the regression equation from the
// means and SDs of X and Y and the t value of a paired-samples t test on them,
// for studies that do not report the correlation.  The worksheet, the
// analysis and the report are the main program's; the fifth input is the
// paired t, from which the entry derives the correlation once every input
// has been read.
#include "analysis/about_text.h"
#include "analysis/program_description.h"

namespace {

std::string Description() {
  return
      "Quillmar_t_ES.exe is the companion of Quillmar_ES.exe for studies that report the means and SDs of a predictor (X) and a criterion (Y) and the t value of a paired samples t-test on them, but not the correlation between the two."
      "  "
      "It recovers the correlation from that t value (the SD of the differences between X and Y follows from the difference between the means, the sample size and t; the correlation then follows from the three SDs), builds the (bivariate) regression equation and applies it to a case's data."
      "  "
      "The report is that of Quillmar_ES.exe, with the paired t among the inputs and the correlation derived from it: the regression equation with its accompanying statistics, a significance test (one-tailed and two-tailed) on the difference between the case's obtained and predicted score, a point and interval estimate of the effect size (z_OP) for that discrepancy, and a point and interval estimate of the percentage of the control population that would exhibit a larger discrepancy."
      "  "
      "Enter the t value with the sign of the mean of X minus the mean of Y."
      "  "
      "The summary statistics entered are saved to file and read back in to the program for use with additional individuals."
      "  "
      "If you want to enter statistics to build a new equation then click on \"Clear Data\"."
      "  "
      "When a study reports the correlation itself, use Quillmar_ES.exe instead.";
}

}  // namespace

const ProgramDescription& QuillmarTEsProgram() {
  static const ProgramDescription program = [] {
    ProgramDescription companion;
    companion.kind = NormKind::PairedT;
    companion.title =
        "Quillmar_t_ES.EXE: Builds a regression equation from summary data and a paired t value and applies it "
        "to an individual's scores";
    companion.description = Description();
    companion.about = RegressionMethodsText();
    companion.switches = TemplateSwitches{};
    for (int i = 0; i < CaseFieldCount; ++i) companion.captions.emplace_back(OnePredictorCaption(companion.kind, i));
    companion.data_file_name = "quillmar_t_es.txt";
    return companion;
  }();
  return program;
}
