// SPDX-License-Identifier: GPL-3.0-or-later
// One data row on its way through the batch: read and checked by the core's
// entry, computed by a worker, written in its turn.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "analysis/assessment.h"
#include "cli/batch_columns.h"
#include "cli/case_run.h"
#include "cli/csv_table.h"

namespace cli {

struct Row_slot {
  std::size_t line = 0;
  Csv_record fields;
  std::size_t cost = 0;  // its share of the pipeline's window in bytes
  std::string refusal;   // why the row is not computed; empty when it is
  std::optional<ReadAssessment> read;  // the case as the entry read it
  LimitsKind kind = LimitsKind::TwoSided;
  Case_outcome outcome;
  bool done = false;
};

// Reads and checks one row with the entry: the row's shape and limits name,
// then the case's texts where the header puts them (with `decimal_comma`, as
// a file separated by semicolons or tabs writes them: a comma is the decimal
// point).  Keeps no state, so any thread may check rows.
Row_slot Check_row(Csv_row&& row, const Batch_columns& columns, const Csv_record& header, LimitsKind default_kind,
                   bool decimal_comma = false);

}  // namespace cli
