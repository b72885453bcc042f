// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/batch_writer.h"

#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "cli/messages.h"

namespace cli {

namespace {

// Output is passed on in pieces of about this size, at the latest after this
// long, and whenever the workers have nothing left to do.
constexpr std::size_t Output_piece = 64 * 1024;
constexpr std::chrono::milliseconds Output_delay{100};

// The results memo's separator line: the batch report sets its rows apart
// as the results window sets its reports apart.
constexpr const char* Entry_separator = "------------------------------------";

// The columns of a row that are its own, not the case's: those the report
// heads it with.
std::vector<std::size_t> Own_columns(const Batch_columns& columns, std::size_t header_size) {
  std::vector<bool> of_case(header_size, false);
  if (columns.control) {
    for (const std::size_t position : columns.control->Positions()) of_case[position] = true;
  } else if (columns.regression) {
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

}  // namespace

Result_writer::Result_writer(const Batch_options& options, std::string input_name, Csv_record header,
                             const Batch_columns& columns, std::ostream& output, std::ostream& errors)
    : options_(options),
      result_columns_(Output_columns(columns.paired_t.has_value(), columns.regression ? columns.regression->k : 0,
                                     columns.control.has_value())),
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

void Result_writer::Write(const Row_slot& row) {
  // Why the row has no results; empty when it has them.
  std::string reason;
  if (!row.refusal.empty()) {
    reason = row.refusal;
  } else {
    for (const std::string& warning : row.outcome.warnings) {
      Message(row.line, "warning: " + warning);
      warned_ = true;
    }
    if (row.outcome.refusal) {
      reason = Refusal_text(*row.outcome.refusal);
    } else if (!row.outcome.assessment) {
      reason = row.outcome.error + ".";
    }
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

void Result_writer::Stopped_at(std::size_t line, const std::string& text) {
  if (options_.format == Batch_format::Report) {
    Start_entry(line, nullptr);
    (pending_ += " Reading stopped here: " + One_line(text)) += "\n\n";
  }
  Message(line, text);
}

void Result_writer::Message(std::optional<std::size_t> line, const std::string& text) {
  Pass_on();  // results before the message, as a terminal shows both
  std::string place = input_name_;
  if (line) place += ":" + std::to_string(*line);
  errors_ << Message_line(place + ": " + text) << std::flush;
}

void Result_writer::Pass_on() {
  last_pass_ = std::chrono::steady_clock::now();
  if (pending_.empty()) return;
  output_.write(pending_.data(), static_cast<std::streamsize>(pending_.size()));
  output_.flush();
  pending_.clear();
  // errno is this thread's, so the reason is taken here.
  if (!output_ && output_failure_.empty()) output_failure_ = System_reason();
}

Computed_row Result_writer::Computed(const Row_slot& row) {
  const Assessment& assessment = *row.outcome.assessment;
  const bool paired = assessment.read.kind == NormKind::PairedT;
  return {assessment.results.Point, paired, &assessment.results.Weights, assessment.results.RSquared,
          paired ? static_cast<Extended>(std::get<CaseInputs>(assessment.read.read).RXY) : CaseResults::NotComputed};
}

void Result_writer::Append_csv_row(const Row_slot& row) {
  for (const std::string& field : row.fields) (pending_ += Csv_field(field)) += ',';
  const Computed_row computed = Computed(row);
  for (std::size_t i = 0; i < result_columns_.size(); ++i) {
    if (i > 0) pending_ += ',';
    Append_csv_value(pending_, *result_columns_[i].column, result_columns_[i].Value(computed));
  }
  pending_ += '\n';
}

void Result_writer::Append_json_row(const Row_slot& row) {
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  for (std::size_t i = 0; i < header_.size(); ++i) object[header_[i]] = row.fields[i];
  const Computed_row computed = Computed(row);
  for (const Output_column& column : result_columns_) {
    const Extended value = column.Value(computed);
    if (std::isnan(value)) {
      object[column.name] = nullptr;
    } else if (column.column->integer) {
      object[column.name] = static_cast<std::int64_t>(value);
    } else {
      object[column.name] = static_cast<double>(value);
    }
  }
  pending_ += object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

void Result_writer::Append_report_entry(const Row_slot& row, const std::string& reason) {
  Start_entry(row.line, &row.fields);
  if (!reason.empty()) {
    (pending_ += " Not computed: " + One_line(reason)) += "\n\n";
    return;
  }
  for (const std::string& warning : row.outcome.warnings) (pending_ += " Warning: " + One_line(warning)) += '\n';
  for (const std::string& line : row.outcome.assessment->report_lines) (pending_ += line) += '\n';
}

void Result_writer::Start_entry(std::size_t line, const Csv_record* fields) {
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

}  // namespace cli
