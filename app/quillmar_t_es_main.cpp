// SPDX-License-Identifier: GPL-3.0-or-later
// Quillmar_t_ES: the companion desktop program, for studies that report a
// paired t in place of the correlation.  The same worksheet and results
// window as Quillmar_ES; its summary-data file is "quillmar_t_es.txt", kept
// by the same folder rule.
#include "app/desktop_start.h"

int main(int argc, char* argv[]) {
  // --smoke-test: X 100 (SD 15), Y 95 (SD 14), N 40 and a paired t of 3.2
  // (r = 0.7699); the case scores 110 on X and 90 on Y.
  return StartDesktopProgram(argc, argv,
                             {QuillmarTEsProgram(), "Quillmar_t_ES", "org.quillmar.Quillmar_t_ES",
                              "--paired-t 100 15 95 14 3.2 40 110 90",
                              {"100", "15", "95", "14", "3.2", "40", "110", "90"}});
}
