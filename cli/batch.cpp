// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/batch.h"

#ifdef __linux__
#include <sched.h>
#endif

#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "cli/batch_columns.h"
#include "cli/batch_input.h"
#include "cli/batch_pipeline.h"
#include "cli/batch_row.h"
#include "cli/batch_writer.h"
#include "cli/csv_table.h"
#include "cli/messages.h"
#include "cli/stop_request.h"

namespace cli {

// Runs a batch of cases from a delimited text input: the first record becomes the header, and each
// later one is checked and handed to a pipeline that works with the result writer. The header
// fixes the columns, the separator and the decimal sign, so writer and pipeline are created only
// once it has been accepted. Reading ends with the input, a failed read, a stopped pipeline or a
// signal. The pipeline is then finished before the outcome is judged, and the first condition that
// applies decides the messages and the exit code.
std::size_t Default_jobs() {
#ifdef __linux__
  // The processors this process may run on (taskset, a container's CPU
  // set), which may be fewer than the machine has.
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  // The call fails if the kernel's processor mask is larger than cpu_set_t; the count then comes
  // from hardware_concurrency. A process bound to 2 of 8 processors gets 2 here.
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
    const int count = CPU_COUNT(&allowed);
    if (count > 0) return static_cast<std::size_t>(count);
  }
#endif
  return std::max(1u, std::thread::hardware_concurrency());
}

namespace {

// Bytes asked of the input at a time.
constexpr std::size_t Read_size = 64 * 1024;

}  // namespace

int Run_batch(const Batch_options& options, std::ostream& output, std::ostream& errors) {
  std::optional<Input_stream> input;
  try {
    input.emplace(options.file);
  } catch (const Input_failure& failure) {
    errors << Message_line(failure.what());
    return Exit_unusable;
  }
  return Run_batch(options, *input, output, errors);
}

int Run_batch(const Batch_options& options, Batch_input& input, std::ostream& output, std::ostream& errors) {
  const std::string& name = input.Name();

  Csv_reader reader;
  std::vector<Csv_row> rows;
  std::vector<char> buffer(Read_size);
  std::optional<Csv_record> header;
  Batch_columns columns;
  std::optional<Result_writer> writer;
  // Declared after the writer it is given, so it is destroyed first on every return. Once set, it
  // also implies that the header, columns and writer are set, which the row loop relies on.
  std::optional<Ordered_pipeline> pipeline;
  std::optional<std::string> read_failure;
  bool decimal_comma = false;
  bool more = true;
  while (more && !(pipeline && pipeline->Stopped()) && Stop_signal() == 0) {
    try {
      more = Read_records(input, reader, buffer, rows);
    } catch (const Input_failure& failure) {
      // Kept rather than reported at once, so that rows already taken in are still finished; the
      // message follows after the pipeline is done.
      read_failure = failure.what();
      more = false;
    }
    for (Csv_row& row : rows) {
      if (pipeline) {
        // The signal is tested for each row because one read can yield many. The break leaves only
        // this loop; the outer condition then decides whether reading goes on.
        if (Stop_signal() != 0 ||
            !pipeline->Add(Check_row(std::move(row), columns, *header, options.default_kind, decimal_comma))) {
          break;
        }
        continue;
      }
      try {
        // Thrown to the handler just below, so that a malformed header and an unusable one are
        // reported in the same form, with input name and line.
        if (!row.problem.empty()) throw Header_error("malformed CSV in the header: " + row.problem);
        columns = Map_batch_columns(row.fields);
      } catch (const Header_error& failure) {
        // What the reader took the line for, in case it was not that.
        std::string text = failure.what();
        if (failure.Lacks_columns()) {
          const std::size_t count = row.fields.size();
          text = "the header lacks the column(s) " + failure.Missing() + " (" +
                 (failure.Kind().empty() ? "" : failure.Kind() + "; ") + "the line read as " + std::to_string(count) +
                 (count == 1 ? " field" : " fields") + " separated by " + Separator_name(reader.Separator()) + ")";
        }
        errors << Message_line(name + ":" + std::to_string(row.line) + ": " + text);
        return Exit_unusable;
      }
      // Moved only after the handler above, which still needs the fields for its count. Later rows
      // from the same read go on to the pipeline.
      header = std::move(row.fields);
      // With a comma between fields, a comma cannot also be the decimal sign; any other separator
      // turns decimal commas on.
      decimal_comma = reader.Separator() != ',';
      writer.emplace(options, name, *header, columns, reader.Separator(), output, errors);
      AssessmentSettings settings;
      settings.heading.notes = options.notes;
      settings.report = options.format == Batch_format::Report;
      settings.plot = false;
      pipeline.emplace(options.jobs, *writer, std::move(settings));
    }
    rows.clear();
  }
  // Read once, so that the cancelling, the message and the exit code below agree even if a signal
  // arrives later.
  const int stop_signal = Stop_signal();
  if (pipeline) {
    if (stop_signal != 0) pipeline->Cancel();
    pipeline->Finish();
  }

  // Asked again after each Pass_on, since that step may be what makes the output fail.
  const auto output_failed = [&] {
    if (!writer || writer->Output_failure().empty()) return false;
    errors << Message_line("cannot write the results: " + writer->Output_failure());
    return true;
  };
  // A failed write stopped the batch: the rest of the input is not read.
  if (output_failed()) return Exit_unusable;
  if (stop_signal != 0) {
    if (writer) writer->Pass_on();
    if (output_failed()) return Exit_unusable;
    errors << Message_line(name + ": stopped by " + Stop_signal_name(stop_signal) +
                           (writer ? "; the rows finished before it are written" : ""));
    return Exit_signal_base + stop_signal;
  }
  if (read_failure) {
    errors << Message_line(*read_failure);
    return Exit_unusable;
  }
  // The header and the writer are set together, so past this check the writer can be used without
  // a test.
  if (!header) {
    const auto& fault = reader.Fault();
    errors << Message_line(fault ? name + ":" + std::to_string(fault->line) + ": " + fault->message
                                 : name + ": the input is empty: no header line");
    return Exit_unusable;
  }
  bool refused = writer->Refused();
  // A fault after the header does not discard the rows before it: it is passed to the writer ahead
  // of Pass_on, and the batch ends as refused.
  if (const auto& fault = reader.Fault()) {
    writer->Stopped_at(fault->line, fault->message);
    refused = true;
  }
  writer->Pass_on();
  if (output_failed()) return Exit_unusable;
  return refused ? Exit_refused : Exit_done;
}

}  // namespace cli

