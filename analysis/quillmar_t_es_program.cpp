// SPDX-License-Identifier: GPL-3.0-or-later
// The companion program's description: the regression equation from the
// means and SDs of X and Y and the t value of a paired-samples t test on them,
// for studies that do not report the correlation.  The worksheet, the
// analysis and the report are the main program's; the fifth input is the
// paired t, from which the entry derives the correlation once every input
// has been read.
#include "TemplateForm/description_text.h"
#include "analysis/program_description.h"

const ProgramDescription& QuillmarTEsProgram() {
  static const ProgramDescription program = [] {
    ProgramDescription companion{
        "Quillmar_t_ES.EXE: Builds a regression equation from summary data and a paired t value and applies it "
        "to an individual's scores",
        PairedTDescriptionText,
        {},
        "quillmar_t_es.txt",
        NormKind::PairedT};
    for (int i = 0; i < CaseFieldCount; ++i)
      companion.inputs[static_cast<std::size_t>(i)] = {OnePredictorCaption(NormKind::PairedT, i)};
    return companion;
  }();
  return program;
}
