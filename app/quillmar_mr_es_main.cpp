// SPDX-License-Identifier: GPL-3.0-or-later
// Quillmar_MR_ES: the desktop program for a regression on several
// predictors.  The worksheet template with its grid (one row per predictor)
// and its correlation-matrix path on; its summary-data file is
// "quillmar_mr_es.txt", kept by the same folder rule as the other programs'.
#include "TemplateForm/widgets/regression_smoke_test.h"
#include "analysis/regression_entry.h"
#include "app/desktop_start.h"

int main(int argc, char* argv[]) {
  TemplateProgramOptions options;
  options.switches.InputCount = RegressionInputCount;
  // The criterion's statistics, N, the intercept and the SEE come back; the
  // case's obtained score does not.
  options.switches.StoredInputCount = RegressionInputCount - 1;
  options.switches.GridMode = true;
  options.switches.MatrixMode = true;
  options.switches.GridColumns = RegressionGridColumns;
  options.switches.GridRows = Max_predictors;
  options.switches.SelfSizedSections = true;
  // --smoke-test: three predictors (Age, Education, Reasoning) on a
  // criterion of mean 50 (SD 10), N 200; see regression_smoke_test.cpp.
  options.smoke_test = RunRegressionSmokeTest;
  return StartDesktopProgram(argc, argv,
                             {QuillmarMrEsProgram(), "Quillmar_MR_ES", "org.quillmar.Quillmar_MR_ES",
                              "--help", {}},
                             options);
}
