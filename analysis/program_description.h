// SPDX-License-Identifier: GPL-3.0-or-later
// What makes one program on the worksheet template, all in one place: the
// kind of norm it assesses, its title, its description paragraph and About
// text, the worksheet's switches, the captions of its inputs (from the
// norm's caption table, analysis/norm_inputs.h) and the name of its
// summary-data file.
//
// The worksheet and its Compute command take a description and know nothing
// else about the program they serve; reading, checking and computing a case
// are the entry's (analysis/assessment.h), by the norm's kind.
#pragma once

#include <string>
#include <vector>

#include "analysis/norm_inputs.h"
#include "analysis/template_switches.h"

// The caption of the notes label, which also heads the notes in the report.
inline constexpr const char* NotesCaption = "User's Notes:";

struct ProgramDescription {
  // OnePredictor, PairedT or SeveralPredictors; on several predictors the
  // worksheet's own switch chooses between summary data and a published
  // equation (PublishedEquation).
  NormKind kind = NormKind::OnePredictor;
  std::string title;        // window caption, report heading
  std::string description;  // the worksheet's description paragraph
  // What the About box says of the program's methods, after its name,
  // version, licence and data file.
  std::string about;
  // The worksheet it runs on.
  TemplateSwitches switches;
  // The labels of inputs 1..switches.InputCount, which the refusals quote.
  std::vector<std::string> captions;
  std::string data_file_name;
};

// The main program: the regression equation from means, SDs and the
// correlation.
const ProgramDescription& QuillmarEsProgram();
// The companion: the same, with the correlation derived from the t value of a
// paired-samples t test on X and Y.
const ProgramDescription& QuillmarTEsProgram();
// The program on several predictors: the equation from summary data or as
// published, the predictors in the worksheet's grid, their correlations in
// the matrix entry window.
const ProgramDescription& QuillmarMrEsProgram();
