// SPDX-License-Identifier: GPL-3.0-or-later
// Program-wide strings: the title shown as the worksheet's caption, the
// report's first line and part of the results window's caption, and the name
// of the summary-data file kept beside the program.
#include "analysis/case_analysis.h"

const std::string ProgramTitle =
    "Quillmar_ES.EXE: Builds a regression equation from summary data and applies it to an individual's scores";
const std::string DataFileName = "quillmar_es.txt";
