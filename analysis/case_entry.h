// SPDX-License-Identifier: GPL-3.0-or-later
// One case from the texts of the eight inputs to its report: the single path
// that the worksheet's Compute command, the command-line tool and the tests
// all take.
//
// The texts are read with the program's own number scan and checked in input
// order; the first refusal ends the reading and is handed back with the
// warning to show.  Otherwise the caller's hook runs (the worksheet saves its
// data file there, before any statistic is computed, so that the file holds
// the inputs even if the computation fails), then the statistics, their
// limits and the report lines.  Errors of the probability library propagate.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "analysis/program_description.h"

using CaseTexts = std::array<std::string, CaseFieldCount>;

struct CaseRequest {
  CaseTexts texts;
  LimitsKind kind = LimitsKind::TwoSided;
  ReportNotes notes;
  // Whether the results memo already holds lines (the report then starts
  // with a separator).
  bool memo_has_lines = false;
  // Inputs beyond this count are not read (their values are 0).
  int input_count = CaseFieldCount;
};

struct ComputedCase {
  CheckedCase checked;
  CaseResults results;
  std::vector<std::string> report_lines;  // the lines to add to the memo
};

// The whole path.  `on_accepted` runs once every input has passed.
std::variant<FieldRefusal, ComputedCase> ComputeCase(const ProgramDescription& program, const CaseRequest& request,
                                                     const std::function<void()>& on_accepted = {});

// The path's three steps, for callers that run them apart (the batch reads on
// one thread and computes on several).  Reading reports through the
// program-wide InvalidEntryFlag, so one thread at a time reads.
std::variant<FieldRefusal, CheckedCase> CheckCaseTexts(const ProgramDescription& program, const CaseTexts& texts,
                                                       int input_count = CaseFieldCount);
CaseResults ComputeCheckedCase(const CheckedCase& checked, LimitsKind kind);
std::vector<std::string> CaseReportLines(const ProgramDescription& program, const CheckedCase& checked,
                                         const CaseResults& results, LimitsKind kind, const ReportNotes& notes,
                                         bool memo_has_lines);
