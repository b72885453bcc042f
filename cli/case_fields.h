// The eight values of one case as the worksheet reads them: each text goes
// through the program's own number scan with the caption of its label, and
// the standard deviations, the correlation and the sample size through their
// range checks, in the worksheet's order; the first refusal ends the reading.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "analysis/case_analysis.h"
#include "analysis/case_fields.h"

namespace cli {

inline constexpr int Case_field_count = CaseFieldCount;

// Column names of a batch file, in the worksheet's order.
extern const std::array<const char*, Case_field_count> Case_field_columns;

struct Refusal {
  int field = 0;        // index into Case_field_columns
  std::string message;  // the warning as shown, carriage returns included
};

// The rule's sentence of a refusal message: its last line, without trailing
// spaces.
std::string Rule_sentence(const std::string& message);

// Reads and checks the texts (in Case_field_columns order).  Fills `inputs`
// and returns nothing, or returns the first refusal.  Runs on one thread at a
// time: the scan reports through the program-wide InvalidEntryFlag.
std::optional<Refusal> Read_case(const std::array<std::string, Case_field_count>& texts, CaseInputs& inputs);

// "two-sided", "lower", "upper".
std::optional<LimitsKind> Limits_kind_from_name(const std::string& name);

}  // namespace cli
