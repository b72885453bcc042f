// SPDX-License-Identifier: GPL-3.0-or-later
// Batch mode: many cases from a comma-separated file (or one separated by
// semicolons or tabs, whose numbers may have decimal commas), one per data row,
// computed by several workers and written in input order as CSV, JSON lines
// or the accumulated report.  The input is read as a stream and each result
// written as soon as it and every row before it are done, so the output
// starts at once and memory stays the same however long the input is.
#pragma once

#include <cstddef>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/case_analysis.h"

namespace cli {

enum class Batch_format { Csv, Json, Report };

struct Batch_options {
  std::string file;  // "-" for standard input
  LimitsKind default_kind = LimitsKind::TwoSided;
  Batch_format format = Batch_format::Csv;
  std::vector<std::string> notes;  // for the report format
  std::size_t jobs = 1;            // workers computing cases; 0: none, the caller's thread computes them
  // CSV output in the input's own separator, with decimal commas when that
  // is a semicolon or a tab; otherwise commas and decimal points.
  bool input_dialect = false;
};

// Where a batch's bytes come from: a file, standard input, or a test's
// own source.
class Batch_input {
 public:
  virtual ~Batch_input() = default;
  // The next bytes of the input, at most `size` of them, in `buffer`; none
  // at the end.  Throws Input_failure.
  virtual std::string_view Read(char* buffer, std::size_t size) = 0;
  // How messages name the input ("cases.csv", "<stdin>").
  virtual const std::string& Name() const = 0;
};

// An input that cannot be opened or read.
class Input_failure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Runs the batch.  Results go to `output`; every message goes to `errors`,
// one line each, naming the file and line of its row.  Returns the exit
// status (messages.h): a refused row or a failed case gives Exit_refused and
// the other rows are still computed; an input that cannot be opened or read,
// or whose header does not give the case's columns, gives Exit_unusable.  A malformed input (a quote never closed, bytes that are
// not UTF-8) stops the batch with Exit_refused after the rows before it.
//
// In the report format each row has its place in the output, in input
// order and after the separator when one comes before it: a heading with
// its line and its own columns (those that are not the case's), then its
// report, or the reason it was refused.
int Run_batch(const Batch_options& options, std::ostream& output, std::ostream& errors);
// The same on an input already open; options.file is not read.
int Run_batch(const Batch_options& options, Batch_input& input, std::ostream& output, std::ostream& errors);

// Rows read but not yet written, at most: how far reading runs ahead of a
// slow output.  Rows long enough to hold more than Batch_window_bytes
// between them stop it sooner.
inline constexpr std::size_t Batch_window_rows = 4096;
inline constexpr std::size_t Batch_window_bytes = std::size_t{64} << 20;

// The worker count when none is asked for: one per processor.
std::size_t Default_jobs();

}  // namespace cli
