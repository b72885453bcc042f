// SPDX-License-Identifier: GPL-3.0-or-later
// What makes one program on the worksheet template: its title, its
// description paragraph, the kind of norm it assesses, the captions of its
// eight inputs (taken from the norm's caption table, analysis/norm_inputs.h)
// and the name of its summary-data file.
//
// The worksheet and its Compute command take a description and know nothing
// else about the program they serve; reading, checking and computing a case
// are the entry's (analysis/assessment.h), by the norm's kind.
#pragma once

#include <array>
#include <string>

#include "analysis/case_analysis.h"
#include "analysis/norm_inputs.h"

// The caption of the notes label, which also heads the notes in the report.
inline constexpr const char* NotesCaption = "User's Notes:";

// One numeric input: the caption of its label, which the refusals quote.
struct InputField {
  const char* caption = "";
};

struct ProgramDescription {
  std::string title;        // window caption, report heading
  std::string description;  // the worksheet's description paragraph
  std::array<InputField, CaseFieldCount> inputs;
  std::string data_file_name;
  NormKind kind = NormKind::OnePredictor;
};

// This program: the regression equation from means, SDs and the correlation.
const ProgramDescription& QuillmarEsProgram();
// The companion: the same, with the correlation derived from the t value of a
// paired-samples t test on X and Y.
const ProgramDescription& QuillmarTEsProgram();
// The program on several predictors (its kind SeveralPredictors; the
// worksheet's switch chooses a published equation instead).
const ProgramDescription& QuillmarMrEsProgram();
