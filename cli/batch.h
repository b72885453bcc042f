// SPDX-License-Identifier: GPL-3.0-or-later
// Batch mode: many cases from a comma-separated file, one per data row,
// computed by several workers and written in input order as CSV, JSON lines
// or the accumulated report.  The input is read as a stream and each result
// written as soon as it and every row before it are done, so the output
// starts at once and memory stays the same however long the input is.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "analysis/case_analysis.h"

namespace cli {

enum class Batch_format { Csv, Json, Report };

struct Batch_options {
  std::string file;  // "-" for standard input
  LimitsKind default_kind = LimitsKind::TwoSided;
  Batch_format format = Batch_format::Csv;
  std::vector<std::string> notes;  // for the report format
  std::size_t jobs = 1;            // workers computing cases
};

// Runs the batch.  Results go to `output`; every message goes to `errors`,
// one line each, naming the file and line of its row.  Returns the exit
// status (messages.h): a refused row, a failed case or a warning gives
// Exit_refused and the other rows are still computed; an input that cannot
// be opened or read, or whose header does not give the case's columns, gives
// Exit_unusable.  A malformed input (a quote never closed, bytes that are
// not UTF-8) stops the batch with Exit_refused after the rows before it.
int Run_batch(const Batch_options& options, std::ostream& output, std::ostream& errors);

// The worker count when none is asked for: one per processor.
std::size_t Default_jobs();

// The result columns, in output order, each with what it holds.
struct Result_column {
  const char* name;
  const char* meaning;
};
extern const std::vector<Result_column> Result_columns;

}  // namespace cli
