// SPDX-License-Identifier: GPL-3.0-or-later
// This program's description: a regression equation built from the means and
// SDs of X and Y and their correlation, applied to one case.
#include "TemplateForm/description_text.h"
#include "analysis/program_description.h"

const ProgramDescription& QuillmarEsProgram() {
  static const ProgramDescription program = [] {
    ProgramDescription description{ProgramTitle, DescriptionText, {}, DataFileName, NormKind::OnePredictor};
    for (int i = 0; i < CaseFieldCount; ++i)
      description.inputs[static_cast<std::size_t>(i)] = {OnePredictorCaption(NormKind::OnePredictor, i)};
    return description;
  }();
  return program;
}
