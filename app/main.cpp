// SPDX-License-Identifier: GPL-3.0-or-later
// Quillmar_ES: the desktop program.  Starts straight into the worksheet, with
// the results window created hidden beside it, and runs until the user
// leaves.  The summary-data file "quillmar_es.txt" lies beside the
// executable when that folder takes files, else in the user's data folder.
#include "app/desktop_start.h"

int main(int argc, char* argv[]) {
  // --smoke-test: the worked example, mean 100 (SD 15) on X, 50 (SD 10) on Y,
  // r .6, N 100; the case scores 110 on X and 41 on Y.
  return StartDesktopProgram(argc, argv,
                             {QuillmarEsProgram(), "Quillmar_ES", "org.quillmar.Quillmar_ES",
                              "--limits two-sided 100 15 50 10 .6 100 110 41",
                              {"100", "15", "50", "10", ".6", "100", "110", "41"}});
}
