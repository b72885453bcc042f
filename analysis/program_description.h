// SPDX-License-Identifier: GPL-3.0-or-later
// What makes one program on the worksheet template: its title, its
// description paragraph and About text, the worksheet's switches, the
// captions and checks of its inputs, the name of its summary-data file, and
// how its checked inputs become the case the analysis computes and the
// report it writes.
//
// The worksheet, its Compute command and the command-line tool take a
// description and know nothing else about the program they serve, so a
// second program on the same template is a second description.
#pragma once

#include <array>
#include <string>
#include <variant>
#include <vector>

#include "analysis/case_analysis.h"
#include "analysis/template_switches.h"

inline constexpr int CaseFieldCount = 8;

// The caption of the notes label, which also heads the notes in the report.
inline constexpr const char* NotesCaption = "User's Notes:";

// One numeric input: the caption of its label (which the refusal messages
// quote) and the range check that follows its reading, if any.  A check
// shows its own warning and returns false on refusal.
struct InputField {
  const char* caption = "";
  bool (*check)(const std::string& caption, double value) = nullptr;
};

// An input refused on reading, checking or making the case: which one, and
// the warning to show for it.
struct FieldRefusal {
  int field = 0;        // 0-based index of the input
  std::string warning;  // the warning as the check words it, carriage returns included
};

// A case whose eight texts have all been read and passed their checks.
struct CheckedCase {
  std::array<double, CaseFieldCount> values{};  // in input order, as read
  CaseInputs inputs;                             // what the analysis computes from
};

// The user's notes as the report shows them.
struct ReportNotes {
  std::vector<std::string> lines;
  std::string caption = NotesCaption;
};

struct ProgramDescription {
  std::string title;        // window caption, report heading
  std::string description;  // the worksheet's description paragraph
  // What the About box says of the program's methods, after its name,
  // version, licence and data file.
  std::string about;
  // The worksheet it runs on.
  TemplateSwitches switches;
  std::array<InputField, CaseFieldCount> inputs;
  std::string data_file_name;
  // The case the analysis takes from the eight checked values, or the input
  // that keeps them from making one (a refusal no single input's check can
  // see).
  std::variant<FieldRefusal, CaseInputs> (*case_from_values)(const std::array<double, CaseFieldCount>& values) =
      nullptr;
  // Appends the case's report to the results memo's lines; a separator
  // first when `memo` already holds lines.
  void (*append_report)(std::vector<std::string>& memo, const CheckedCase& checked, const CaseResults& results,
                        LimitsKind kind, const ReportNotes& notes) = nullptr;
};

// The eight values in input order as the analysis's fields; the sample size
// (already checked to be whole) as an integer.
CaseInputs CaseInputsFromValues(const std::array<double, CaseFieldCount>& values);

// This program: the regression equation from means, SDs and the correlation.
const ProgramDescription& QuillmarEsProgram();
// The companion: the same, with the correlation derived from the t value of a
// paired-samples t test on X and Y.
const ProgramDescription& QuillmarTEsProgram();
// The program on several predictors: the equation from summary data or as
// published, the predictors in the worksheet's grid, their correlations in
// the matrix entry window.
const ProgramDescription& QuillmarMrEsProgram();
