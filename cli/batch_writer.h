// SPDX-License-Identifier: GPL-3.0-or-later
// The batch's output: finished rows written in input order as CSV, JSON
// lines or the report, and every message about a row on the errors.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/batch.h"
#include "cli/batch_columns.h"
#include "cli/batch_row.h"
#include "cli/result_columns.h"

namespace cli {

// Writes finished rows, in order; used by one thread at a time.
class Result_writer {
 public:
  // `separator` is the input's; CSV output uses it when the options ask for
  // the input's dialect.
  Result_writer(const Batch_options& options, std::string input_name, Csv_record header,
                const Batch_columns& columns, char separator, std::ostream& output, std::ostream& errors);

  void Write(const Row_slot& row);

  // Reading stopped at `line` (a malformed input): said on the errors and,
  // in the report, where the rows end.
  void Stopped_at(std::size_t line, const std::string& text);

  // A message about the input as a whole, or about one line of it.
  void Message(std::optional<std::size_t> line, const std::string& text);

  bool Has_pending() const { return !pending_.empty(); }

  // Hands what is written so far to the output stream and flushes it.
  void Pass_on();

  // Why the output could not be written; empty when it could.
  const std::string& Output_failure() const { return output_failure_; }

  bool Refused() const { return refused_; }

 private:
  static Computed_row Computed(const Row_slot& row);

  void Append_csv_row(const Row_slot& row);

  // The input's columns (the case's values as the numbers read, the others
  // as strings), then the results: numbers, null where not computed.
  void Append_json_row(const Row_slot& row);

  // The row's place in the report: its heading, then what the computation
  // showed and the report, or why there is none.
  void Append_report_entry(const Row_slot& row, const std::string& reason);

  // The separator after an earlier entry, then "Input line 3: id = b7": the
  // line the row starts on and its own columns, when it has the header's
  // columns to name them by.
  void Start_entry(std::size_t line, const Csv_record* fields);

  const Batch_options& options_;
  Batch_columns columns_;
  std::vector<Output_column> result_columns_;
  std::vector<std::size_t> own_columns_;  // header positions of the columns that are not the case's
  std::string input_name_;
  Csv_record header_;
  char separator_ = ',';        // of the CSV output
  bool decimal_comma_ = false;  // in its numbers
  std::ostream& output_;
  std::ostream& errors_;
  std::string pending_;
  std::size_t entries_ = 0;  // rows the report format has given a place
  std::chrono::steady_clock::time_point last_pass_ = std::chrono::steady_clock::now();
  std::string output_failure_;
  bool refused_ = false;
};

}  // namespace cli
