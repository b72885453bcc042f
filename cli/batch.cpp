// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/batch.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <thread>
#include <utility>
#include <variant>

#include "analysis/case_entry.h"
#include "cli/batch_columns.h"
#include "cli/case_fields.h"
#include "cli/case_run.h"
#include "cli/csv_table.h"
#include "cli/messages.h"
#include "cli/regression_rows.h"
#include "analysis/regression_entry.h"
#include "cli/result_columns.h"
#include "platform/files.h"

namespace cli {

std::size_t Default_jobs() { return std::max(1u, std::thread::hardware_concurrency()); }

namespace {

// Bytes asked of the input at a time.
constexpr std::size_t Read_size = 64 * 1024;
// The reorder window: rows read but not yet written.  Its bounds keep memory
// flat; the row count is large enough that a slow row holds back the workers
// only after thousands of quick ones, the byte count keeps long records (up
// to the reader's limit each) from adding up.
constexpr std::size_t Window_rows = Batch_window_rows;
constexpr std::size_t Window_bytes = Batch_window_bytes;
// Rows a worker takes at a time: few enough to share out rows of very
// different cost, enough to keep the hand-out cheap.
constexpr std::size_t Claim_rows = 8;
// Once the window is full, reading resumes only when this many rows are
// written, not at every row, which would wake the reading thread as often.
constexpr std::size_t Refill_rows = Window_rows / 8;
// Output is passed on in pieces of about this size, at the latest after this
// long, and whenever the workers have nothing left to do.
constexpr std::size_t Output_piece = 64 * 1024;
constexpr std::chrono::milliseconds Output_delay{100};

// The results memo's separator line: the batch report sets its rows apart
// as the results window sets its reports apart.
constexpr const char* Entry_separator = "------------------------------------";

// A file, or standard input for "-".
class Input_stream final : public Batch_input {
 public:
  explicit Input_stream(const std::string& file) : name_(file == "-" ? "<stdin>" : file) {
    if (file == "-") {
      fd_ = platform::Standard_input();
      return;
    }
    fd_ = platform::Open_for_reading(file);
    if (fd_ < 0) throw Input_failure("cannot open " + file + ": " + System_reason());
  }
  ~Input_stream() override {
    if (fd_ != platform::Standard_input()) platform::Close(fd_);
  }
  Input_stream(const Input_stream&) = delete;
  Input_stream& operator=(const Input_stream&) = delete;

  std::string_view Read(char* buffer, std::size_t size) override {
    const long long count = platform::Read_some(fd_, buffer, size);
    if (count >= 0) return {buffer, static_cast<std::size_t>(count)};
    throw Input_failure("cannot read " + name_ + ": " + System_reason());
  }

  const std::string& Name() const override { return name_; }

 private:
  std::string name_;
  int fd_ = -1;
};

// One data row on its way through the batch.
struct Row_slot {
  std::size_t line = 0;
  Csv_record fields;
  std::size_t cost = 0;  // its share of Window_bytes
  std::string refusal;   // why the row is not computed; empty when it is
  const ProgramDescription* program = &QuillmarEsProgram();  // the companion's for a paired t
  CheckedCase checked;
  std::optional<RegressionReportInputs> regression;  // a row on k predictors
  LimitsKind kind = LimitsKind::TwoSided;
  Case_outcome outcome;
  bool done = false;
};

// Reads and checks one row as the worksheet would, on the reading thread
// (the number scan reports through a program-wide flag).
Row_slot Check_row(Csv_row&& row, const Batch_columns& columns, const Csv_record& header, LimitsKind default_kind) {
  const std::size_t header_size = header.size();
  Row_slot slot;
  slot.line = row.line;
  slot.cost = sizeof(Row_slot) + row.bytes + row.fields.size() * sizeof(std::string);
  slot.fields = std::move(row.fields);
  slot.kind = default_kind;
  if (!row.problem.empty()) {
    slot.refusal = "malformed CSV: " + row.problem;
    return slot;
  }
  if (slot.fields.size() != header_size) {
    slot.refusal = std::to_string(slot.fields.size()) + " fields where the header has " + std::to_string(header_size);
    return slot;
  }
  if (columns.limits && !slot.fields[*columns.limits].empty()) {
    const auto named = Limits_kind_from_name(slot.fields[*columns.limits]);
    if (!named) {
      slot.refusal = std::string(Limits_column) + ": The limits must be two-sided, lower or upper.";
      return slot;
    }
    slot.kind = *named;
  }
  if (columns.regression) {
    auto read = Read_regression_row(slot.fields, *columns.regression, header);
    if (auto* refusal = std::get_if<std::string>(&read)) {
      slot.refusal = std::move(*refusal);
    } else {
      slot.regression = std::move(std::get<RegressionReportInputs>(read));
    }
    return slot;
  }
  // Exactly one of r_xy and paired_t when the header has both.
  const bool gives_r = columns.r_xy && !slot.fields[*columns.r_xy].empty();
  const bool gives_t = columns.paired_t && !slot.fields[*columns.paired_t].empty();
  if (columns.r_xy && columns.paired_t && gives_r == gives_t) {
    slot.refusal = "r_xy and paired_t: Give exactly one of r_xy and paired_t.";
    return slot;
  }
  const bool paired = gives_t || !columns.r_xy;
  CaseTexts texts;
  for (int f = 0; f < Case_field_count; ++f) texts[f] = slot.fields[columns.case_fields[f]];
  texts[Correlation_field] = slot.fields[paired ? *columns.paired_t : *columns.r_xy];
  if (paired) slot.program = &QuillmarTEsProgram();
  auto read = CheckCaseTexts(*slot.program, texts);
  if (const auto* refusal = std::get_if<FieldRefusal>(&read)) {
    const char* column =
        paired && refusal->field == Correlation_field ? Paired_t_column : Case_field_columns[refusal->field];
    slot.refusal = std::string(column) + ": " + Rule_sentence(refusal->warning);
  } else {
    slot.checked = std::move(std::get<CheckedCase>(read));
  }
  return slot;
}

// The columns of a row that are its own, not the case's: those the report
// heads it with.
std::vector<std::size_t> Own_columns(const Batch_columns& columns, std::size_t header_size) {
  std::vector<bool> of_case(header_size, false);
  if (columns.regression) {
    for (const std::size_t position : columns.regression->Positions()) of_case[position] = true;
  } else {
    for (int f = 0; f < Case_field_count; ++f) {
      if (f != Correlation_field) of_case[columns.case_fields[f]] = true;
    }
  }
  for (const auto& position : {columns.r_xy, columns.paired_t, columns.limits}) {
    if (position) of_case[*position] = true;
  }
  std::vector<std::size_t> own;
  for (std::size_t i = 0; i < header_size; ++i) {
    if (!of_case[i]) own.push_back(i);
  }
  return own;
}

// A field as a heading shows it: on one line, and quoted (inner quotes
// doubled) when it is empty or holds a comma or a quote, so that where one
// value ends and the next begins stays plain.
std::string Heading_value(const std::string& field) {
  const std::string text = One_line(field);
  if (!text.empty() && text.find_first_of(",\"") == std::string::npos) return text;
  std::string quoted = "\"";
  for (const char ch : text) (quoted += ch) += ch == '"' ? "\"" : "";
  return quoted + "\"";
}

// Writes finished rows, in order; used by one thread at a time.
class Result_writer {
 public:
  Result_writer(const Batch_options& options, std::string input_name, Csv_record header,
                const Batch_columns& columns, std::ostream& output, std::ostream& errors)
      : options_(options),
        result_columns_(Output_columns(columns.paired_t.has_value(), columns.regression ? columns.regression->k : 0)),
        predictors_(columns.regression ? columns.regression->k : 0),
        own_columns_(Own_columns(columns, header.size())),
        input_name_(std::move(input_name)),
        header_(std::move(header)),
        output_(output),
        errors_(errors) {
    if (options_.format == Batch_format::Csv) {
      std::vector<std::string> names = header_;
      for (const Output_column& column : result_columns_) names.push_back(column.name);
      pending_ += Csv_line(names);
    }
  }

  void Write(const Row_slot& row) {
    // Why the row has no results; empty when it has them.
    std::string reason;
    if (!row.refusal.empty()) {
      reason = row.refusal;
    } else {
      for (const std::string& warning : row.outcome.warnings) {
        Message(row.line, "warning: " + warning);
        warned_ = true;
      }
      if (!row.outcome.ok) reason = row.outcome.error + ".";
    }
    if (!reason.empty()) {
      Message(row.line, reason);
      refused_ = true;
    }
    switch (options_.format) {
      case Batch_format::Csv:
        if (reason.empty()) Append_csv_row(row);
        break;
      case Batch_format::Json:
        if (reason.empty()) Append_json_row(row);
        break;
      case Batch_format::Report:
        Append_report_entry(row, reason);
        break;
    }
    if (pending_.size() >= Output_piece || std::chrono::steady_clock::now() - last_pass_ >= Output_delay) Pass_on();
  }

  // Reading stopped at `line` (a malformed input): said on the errors and,
  // in the report, where the rows end.
  void Stopped_at(std::size_t line, const std::string& text) {
    if (options_.format == Batch_format::Report) {
      Start_entry(line, nullptr);
      (pending_ += " Reading stopped here: " + One_line(text)) += "\n\n";
    }
    Message(line, text);
  }

  // A message about the input as a whole, or about one line of it.
  void Message(std::optional<std::size_t> line, const std::string& text) {
    Pass_on();  // results before the message, as a terminal shows both
    std::string place = input_name_;
    if (line) place += ":" + std::to_string(*line);
    errors_ << Message_line(place + ": " + text) << std::flush;
  }

  bool Has_pending() const { return !pending_.empty(); }

  // Hands what is written so far to the output stream and flushes it.
  void Pass_on() {
    last_pass_ = std::chrono::steady_clock::now();
    if (pending_.empty()) return;
    output_.write(pending_.data(), static_cast<std::streamsize>(pending_.size()));
    output_.flush();
    pending_.clear();
    // errno is this thread's, so the reason is taken here.
    if (!output_ && output_failure_.empty()) output_failure_ = System_reason();
  }

  // Why the output could not be written; empty when it could.
  const std::string& Output_failure() const { return output_failure_; }

  bool Refused() const { return refused_; }
  bool Warned() const { return warned_; }

 private:
  static Computed_row Computed(const Row_slot& row) {
    return {row.checked, row.outcome.results, row.program == &QuillmarTEsProgram(), &row.outcome.weights,
            row.outcome.r_squared};
  }

  void Append_csv_row(const Row_slot& row) {
    for (const std::string& field : row.fields) (pending_ += Csv_field(field)) += ',';
    const Computed_row computed = Computed(row);
    for (std::size_t i = 0; i < result_columns_.size(); ++i) {
      if (i > 0) pending_ += ',';
      Append_csv_value(pending_, *result_columns_[i].column, result_columns_[i].Value(computed));
    }
    pending_ += '\n';
  }

  // The input's columns as strings, then the results: numbers, null where
  // not computed.
  void Append_json_row(const Row_slot& row) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (std::size_t i = 0; i < header_.size(); ++i) object[header_[i]] = row.fields[i];
    const Computed_row computed = Computed(row);
    for (const Output_column& column : result_columns_) {
      const Extended value = column.Value(computed);
      if (Is_nan(value)) {
        object[column.name] = nullptr;
      } else if (column.column->integer) {
        object[column.name] = static_cast<std::int64_t>(value);
      } else {
        object[column.name] = static_cast<double>(value);
      }
    }
    pending_ += object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
  }

  // The row's place in the report: its heading, then what the computation
  // showed and the report, or why there is none.
  void Append_report_entry(const Row_slot& row, const std::string& reason) {
    Start_entry(row.line, &row.fields);
    if (!reason.empty()) {
      (pending_ += " Not computed: " + One_line(reason)) += "\n\n";
      return;
    }
    for (const std::string& warning : row.outcome.warnings) (pending_ += " Warning: " + One_line(warning)) += '\n';
    if (row.regression) {
      const RegressionReportHeading heading{QuillmarMrEsProgram().title, options_.notes};
      const RegressionResults results{row.outcome.results, row.outcome.weights, row.outcome.r_squared};
      std::vector<std::string> lines;
      AppendRegressionReport(lines, heading, *row.regression, Regression_names(predictors_), results, row.kind);
      for (const std::string& line : lines) (pending_ += line) += '\n';
      return;
    }
    for (const std::string& line :
         CaseReportLines(*row.program, row.checked, row.outcome.results, row.kind, {options_.notes}, false)) {
      (pending_ += line) += '\n';
    }
  }

  // The separator after an earlier entry, then "Input line 3: id = b7": the
  // line the row starts on and its own columns, when it has the header's
  // columns to name them by.
  void Start_entry(std::size_t line, const Csv_record* fields) {
    if (entries_ > 0) (pending_ += Entry_separator) += '\n';
    ++entries_;
    pending_ += "Input line " + std::to_string(line);
    if (fields != nullptr && fields->size() == header_.size()) {
      const char* between = ": ";
      for (const std::size_t i : own_columns_) {
        ((pending_ += between) += One_line(header_[i]) + " = ") += Heading_value((*fields)[i]);
        between = ", ";
      }
    }
    pending_ += '\n';
  }

  const Batch_options& options_;
  std::vector<Output_column> result_columns_;
  int predictors_ = 0;  // k of a file on k predictors; 0 for one predictor named x
  std::vector<std::size_t> own_columns_;  // header positions of the columns that are not the case's
  std::string input_name_;
  Csv_record header_;
  std::ostream& output_;
  std::ostream& errors_;
  std::string pending_;
  std::size_t entries_ = 0;  // rows the report format has given a place
  std::chrono::steady_clock::time_point last_pass_ = std::chrono::steady_clock::now();
  std::string output_failure_;
  bool refused_ = false;
  bool warned_ = false;
};

// The window's slots, allocated a block at a time when rows first reach
// them: a short input pays for the rows it has, not for the whole window.
class Slot_blocks {
 public:
  // Under the pipeline's lock, before the row at `index` is published.
  Row_slot& Prepare(std::size_t index) {
    std::unique_ptr<Row_slot[]>& block = blocks_[index / Block_rows];
    if (!block) block = std::make_unique<Row_slot[]>(Block_rows);
    return block[index % Block_rows];
  }
  Row_slot& operator[](std::size_t index) { return blocks_[index / Block_rows][index % Block_rows]; }

 private:
  static constexpr std::size_t Block_rows = 256;
  static_assert(Window_rows % Block_rows == 0);
  std::array<std::unique_ptr<Row_slot[]>, Window_rows / Block_rows> blocks_;
};

// Rows go in on the reading thread, are computed by the workers and come
// out through the writer in the order they went in.  Whichever worker
// finishes the oldest unwritten row writes it and every finished row after
// it; the others go on computing.  Once the output cannot be written (its
// reader has gone, the disk is full) the pipeline stops: nothing more is
// computed or written and no more rows are taken in.
class Ordered_pipeline {
 public:
  Ordered_pipeline(std::size_t workers, Result_writer& writer) : writer_(writer) {
    for (std::size_t i = 0; i < std::max<std::size_t>(1, workers); ++i) threads_.emplace_back([this] { Work(); });
  }
  ~Ordered_pipeline() { Finish(); }
  Ordered_pipeline(const Ordered_pipeline&) = delete;
  Ordered_pipeline& operator=(const Ordered_pipeline&) = delete;

  // Waits while the window is full.  False, with the row dropped, once the
  // pipeline has stopped.
  bool Add(Row_slot&& row) {
    {
      std::unique_lock lock(mutex_);
      if (stopped_) return false;
      if (!Room_for(row.cost, 1)) {
        reader_waiting_ = true;
        waiting_cost_ = row.cost;
        space_.wait(lock, [&] { return stopped_ || Room_for(row.cost, Refill_rows); });
        reader_waiting_ = false;
        if (stopped_) return false;
      }
      window_bytes_ += row.cost;
      ring_.Prepare(added_ % Window_rows) = std::move(row);
      ++added_;
    }
    work_.notify_one();
    return true;
  }

  // Whether the output failed, so that the batch should read no further.
  bool Stopped() const { return stopped_; }

  // Returns when every row added is written.
  void Finish() {
    {
      std::lock_guard lock(mutex_);
      if (closed_) return;
      closed_ = true;
    }
    work_.notify_all();
    for (std::thread& thread : threads_) thread.join();
    if (!stopped_) writer_.Pass_on();
  }

 private:
  // Whether the window has room for `rows` more rows and a row of `cost`
  // bytes; a window that holds nothing always has room.
  bool Room_for(std::size_t cost, std::size_t rows) const {
    return added_ == written_ || (added_ - written_ + rows <= Window_rows && window_bytes_ + cost <= Window_bytes);
  }

  void Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
      if (stopped_) return;
      if (claimed_ == added_) {
        if (closed_) return;
        if (!writing_ && writer_.Has_pending()) {
          // Nothing to compute: pass on what is written rather than let it
          // wait for more input.
          writing_ = true;
          lock.unlock();
          writer_.Pass_on();
          lock.lock();
          writing_ = false;
          if (Stop_if_output_failed()) return;
          Write_ready(lock);
          continue;
        }
        work_.wait(lock, [&] { return claimed_ < added_ || closed_ || stopped_; });
        continue;
      }
      const std::size_t first = claimed_;
      const std::size_t last = std::min(added_, first + Claim_rows);
      claimed_ = last;
      lock.unlock();
      for (std::size_t i = first; i < last && !stopped_; ++i) {
        Row_slot& row = ring_[i % Window_rows];
        if (row.refusal.empty()) {
          row.outcome = row.regression ? Compute_regression(*row.regression, row.kind) : Compute_case(row.checked, row.kind);
        }
      }
      lock.lock();
      for (std::size_t i = first; i < last; ++i) ring_[i % Window_rows].done = true;
      Write_ready(lock);
    }
  }

  // Writes the finished rows at the head of the window, unless another
  // thread is writing (it will see them before it stops).  Rows between
  // written_ and added_ are not touched by Add, so they are written outside
  // the lock.
  void Write_ready(std::unique_lock<std::mutex>& lock) {
    if (writing_ || stopped_) return;
    writing_ = true;
    for (;;) {
      const std::size_t begin = written_;
      std::size_t end = begin;
      while (end < claimed_ && ring_[end % Window_rows].done) ++end;
      if (end == begin) break;
      lock.unlock();
      std::size_t freed = 0;
      for (std::size_t i = begin; i < end && writer_.Output_failure().empty(); ++i) {
        Row_slot& row = ring_[i % Window_rows];
        writer_.Write(row);
        freed += row.cost;
        row = Row_slot{};
      }
      lock.lock();
      if (Stop_if_output_failed()) break;
      written_ = end;
      window_bytes_ -= freed;
      if (reader_waiting_ && Room_for(waiting_cost_, Refill_rows)) space_.notify_one();
    }
    writing_ = false;
  }

  // Under the lock, on the thread that has just written: stops everything
  // when that write failed.
  bool Stop_if_output_failed() {
    if (writer_.Output_failure().empty()) return false;
    stopped_ = true;
    work_.notify_all();
    space_.notify_all();
    return true;
  }

  Result_writer& writer_;
  Slot_blocks ring_;
  std::mutex mutex_;
  std::condition_variable work_;   // rows to compute, or closed
  std::condition_variable space_;  // room in the window
  std::size_t added_ = 0;          // rows added
  std::size_t claimed_ = 0;        // rows taken by a worker
  std::size_t written_ = 0;        // rows written
  std::size_t window_bytes_ = 0;
  bool writing_ = false;
  bool closed_ = false;
  // Set under the lock; read without it by a worker between rows and by the
  // reading thread between reads.
  std::atomic<bool> stopped_ = false;
  bool reader_waiting_ = false;
  std::size_t waiting_cost_ = 0;  // of the row that the reading thread waits to add
  std::vector<std::thread> threads_;
};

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
  std::optional<Ordered_pipeline> pipeline;
  std::optional<std::string> read_failure;
  bool more = true;
  while (more && !(pipeline && pipeline->Stopped())) {
    try {
      const std::string_view bytes = input.Read(buffer.data(), buffer.size());
      if (bytes.empty()) {
        reader.Finish(rows);
        more = false;
      } else {
        more = reader.Feed(bytes, rows);
      }
    } catch (const Input_failure& failure) {
      read_failure = failure.what();
      more = false;
    }
    for (Csv_row& row : rows) {
      if (pipeline) {
        if (!pipeline->Add(Check_row(std::move(row), columns, *header, options.default_kind))) break;
        continue;
      }
      try {
        if (!row.problem.empty()) throw Header_error("malformed CSV in the header: " + row.problem);
        columns = Map_batch_columns(row.fields);
      } catch (const Header_error& failure) {
        errors << Message_line(name + ":" + std::to_string(row.line) + ": " + failure.what());
        return Exit_unusable;
      }
      header = std::move(row.fields);
      writer.emplace(options, name, *header, columns, output, errors);
      pipeline.emplace(options.jobs, *writer);
    }
    rows.clear();
  }
  if (pipeline) pipeline->Finish();

  const auto output_failed = [&] {
    if (!writer || writer->Output_failure().empty()) return false;
    errors << Message_line("cannot write the results: " + writer->Output_failure());
    return true;
  };
  // A failed write stopped the batch: the rest of the input is not read.
  if (output_failed()) return Exit_unusable;
  if (read_failure) {
    errors << Message_line(*read_failure);
    return Exit_unusable;
  }
  if (!header) {
    const auto& fault = reader.Fault();
    errors << Message_line(fault ? name + ":" + std::to_string(fault->line) + ": " + fault->message
                                 : name + ": the input is empty: no header line");
    return Exit_unusable;
  }
  bool refused = writer->Refused();
  if (const auto& fault = reader.Fault()) {
    writer->Stopped_at(fault->line, fault->message);
    refused = true;
  }
  writer->Pass_on();
  if (output_failed()) return Exit_unusable;
  return refused || writer->Warned() ? Exit_refused : Exit_done;
}

}  // namespace cli
