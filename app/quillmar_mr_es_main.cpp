// SPDX-License-Identifier: GPL-3.0-or-later
// Quillmar_MR_ES: the desktop program for a regression on several
// predictors.  Its description turns the worksheet's grid (one row per
// predictor) and its correlation-matrix path on; its summary-data file is
// "quillmar_mr_es.txt", kept by the same folder rule as the other programs'.
#include "TemplateForm/widgets/regression_smoke_test.h"
#include "app/desktop_start.h"

int main(int argc, char* argv[]) {
  TemplateProgramOptions options;
  // --smoke-test: three predictors (Age, Education, Reasoning) on a
  // criterion of mean 50 (SD 10), N 200; see regression_smoke_test.cpp.
  options.smoke_test = RunRegressionSmokeTest;
  return StartDesktopProgram(argc, argv,
                             {QuillmarMrEsProgram(), "Quillmar_MR_ES", "org.quillmar.Quillmar_MR_ES",
                              "--help", {}},
                             options);
}
