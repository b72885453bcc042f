// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/batch_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <variant>
#include <nlohmann/json.hpp>

#include "cli/messages.h"

namespace cli {

namespace {

// Output is passed on in pieces of about this size, at the latest after this
// long, and whenever the workers have nothing left to do.
constexpr std::size_t Output_piece = 64 * 1024;
// Compared only when a row is written, so it is no timer: during a pause in the input it is the
// idle worker's call to Pass_on that empties the buffer.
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
      // The correlation's slot stays 0 when the header gives only paired_t; marking it would hide
      // the file's first column from the headings. The loop below marks r_xy and paired_t from
      // their own optionals instead.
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
  // Made printable first, so the test for quoting sees the text as it will be shown. Smith, A.
  // becomes "Smith, A." in quotes, and an empty field becomes a pair of quotes.
  const std::string text = Printable(One_line(field));
  if (!text.empty() && text.find_first_of(",\"") == std::string::npos) return text;
  std::string quoted = "\"";
  for (const char ch : text) (quoted += ch) += ch == '"' ? "\"" : "";
  return quoted + "\"";
}

// The case's values where the header puts them, as the entry read them.
std::vector<std::pair<std::size_t, double>> Case_values(const Batch_columns& columns, const ReadAssessment& read) {
  std::vector<std::pair<std::size_t, double>> values;
  if (const auto* one = std::get_if<CaseInputs>(&read.read)) {
    // Must follow the order of Case_field_columns, because one index f picks both the value here
    // and its position in the header.
    const double in_order[] = {one->MeanX, one->SdX, one->MeanY, one->SdY, one->RXY,
                               static_cast<double>(one->N), one->CaseX, one->CaseY};
    for (int f = 0; f < Case_field_count; ++f) {
      if (f != Correlation_field) values.emplace_back(columns.case_fields[f], in_order[f]);
    }
    // Only the column the row really used gets a number. When the header has both, the other one
    // is empty in this row and keeps its empty text in the JSON object.
    if (read.kind == NormKind::PairedT && columns.paired_t && read.paired_t) {
      values.emplace_back(*columns.paired_t, *read.paired_t);
    } else if (read.kind == NormKind::OnePredictor && columns.r_xy) {
      values.emplace_back(*columns.r_xy, one->RXY);
    }
    return values;
  }
  // Without regression columns there is nothing to place: the caller then leaves the input fields
  // as the texts they were.
  if (!columns.regression) return values;
  const Regression_columns& at = *columns.regression;
  const auto& in = std::get<RegressionReportInputs>(read.read);
  const PredictorSample& p = std::holds_alternative<RegressionSummary>(in.source)
                                 ? std::get<RegressionSummary>(in.source).Predictors
                                 : std::get<PublishedEquation>(in.source).Predictors;
  const auto k = static_cast<std::size_t>(at.k);
  for (std::size_t i = 0; i < k; ++i) {
    values.emplace_back(at.mean_x[i], p.Means[i]);
    values.emplace_back(at.sd_x[i], p.Sds[i]);
    values.emplace_back(at.case_x[i], in.case_scores.Scores[i]);
  }
  // The header's r_xx columns list each pair once, while Correlations is a full k by k matrix by
  // rows. With k = 3, pairs 0, 1 and 2 are (0,1), (0,2) and (1,2), read from elements 1, 2 and 5.
  std::size_t pair = 0;
  for (std::size_t i = 0; i < k; ++i) {
    for (std::size_t j = i + 1; j < k; ++j, ++pair) values.emplace_back(at.r_xx[pair], p.Correlations[i * k + j]);
  }
  // The source is either a summary or a published equation, and each fills only its own columns; n
  // is in both.
  if (const auto* summary = std::get_if<RegressionSummary>(&in.source)) {
    for (std::size_t i = 0; i < k; ++i) values.emplace_back(at.r_y[i], summary->CriterionCorrelations[i]);
    values.emplace_back(at.mean_y, summary->MeanY);
    values.emplace_back(at.sd_y, summary->SdY);
    values.emplace_back(at.n, static_cast<double>(summary->N));
  } else {
    const auto& equation = std::get<PublishedEquation>(in.source);
    for (std::size_t i = 0; i < k; ++i) values.emplace_back(at.b[i], equation.Weights[i]);
    values.emplace_back(at.intercept, equation.Intercept);
    values.emplace_back(at.see, equation.SEest);
    values.emplace_back(at.n, static_cast<double>(equation.N));
  }
  values.emplace_back(at.case_y, in.case_scores.CaseY);
  return values;
}

}  // namespace

// The header's size must be taken before the header is moved from, and separator_ set before
// decimal_comma_ reads it. The order in which the class declares its members decides this, not the
// order of this list. The CSV heading is only buffered here and goes out with the first Pass_on.
Result_writer::Result_writer(const Batch_options& options, std::string input_name, Csv_record header,
                             const Batch_columns& columns, char separator, std::ostream& output,
                             std::ostream& errors)
    : options_(options),
      columns_(columns),
      result_columns_(Output_columns(columns.paired_t.has_value(), columns.regression ? columns.regression->k : 0,
                                     columns.control.has_value())),
      own_columns_(Own_columns(columns, header.size())),
      input_name_(std::move(input_name)),
      header_(std::move(header)),
      separator_(options.input_dialect ? separator : ','),
      decimal_comma_(separator_ != ','),
      output_(output),
      errors_(errors) {
  if (options_.format == Batch_format::Csv) {
    std::vector<std::string> names = header_;
    for (const Output_column& column : result_columns_) names.push_back(column.name);
    pending_ += Csv_line(names, separator_);
  }
}

// The pipeline calls this outside its lock but from one thread at a time, in input order, so the
// buffer needs no lock of its own.
void Result_writer::Write(const Row_slot& row) {
  // Why the row has no results; empty when it has them.
  std::string reason;
  if (!row.refusal.empty()) {
    reason = row.refusal;
  } else {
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
  // A refused row leaves no line in CSV or JSON and is known only from its message; the report
  // gives it an entry with the reason.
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
    // No fields are passed, so the heading has the line number alone. The entry is buffered before
    // Message, whose Pass_on then sends it out ahead of the error text.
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
  // Set even when nothing is pending, so the delay is counted from the last attempt and not from
  // the last bytes sent.
  last_pass_ = std::chrono::steady_clock::now();
  if (pending_.empty()) return;
  output_.write(pending_.data(), static_cast<std::streamsize>(pending_.size()));
  output_.flush();
  // Cleared whether or not the write succeeded. Only the first failure's reason is kept, and the
  // pipeline stops once it finds that text non-empty.
  pending_.clear();
  // errno is this thread's, so the reason is taken here.
  if (!output_ && output_failure_.empty()) output_failure_ = System_reason();
}

// Needs a row that has an assessment. The result points at the row's own weights, so it must not
// be used after the pipeline resets the slot. The correlation is filled in only for a paired t,
// where it was derived and is not among the input's columns.
Computed_row Result_writer::Computed(const Row_slot& row) {
  const Assessment& assessment = *row.outcome.assessment;
  const bool paired = assessment.read.kind == NormKind::PairedT;
  return {assessment.results.Point, paired, &assessment.results.Weights, assessment.results.RSquared,
          paired ? static_cast<Extended>(std::get<CaseInputs>(assessment.read.read).RXY) : CaseResults::NotComputed};
}

void Result_writer::Append_csv_row(const Row_slot& row) {
  for (const std::string& field : row.fields) (pending_ += Csv_field(field, separator_)) += separator_;
  const Computed_row computed = Computed(row);
  for (std::size_t i = 0; i < result_columns_.size(); ++i) {
    if (i > 0) pending_ += separator_;
    // Marks where this value begins, so that only its point becomes a comma (12.5 to 12,5) and the
    // input's fields before it stay untouched.
    const std::size_t start = pending_.size();
    Append_csv_value(pending_, *result_columns_[i].column, result_columns_[i].Value(computed));
    if (decimal_comma_) std::replace(pending_.begin() + static_cast<std::ptrdiff_t>(start), pending_.end(), '.', ',');
  }
  pending_ += '\n';
}

void Result_writer::Append_json_row(const Row_slot& row) {
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  // Every field goes in first as text. The ordered object keeps a key's place when it is assigned
  // again, so the numbers set below replace their texts without changing the column order.
  for (std::size_t i = 0; i < header_.size(); ++i) object[header_[i]] = row.fields[i];
  for (const auto& [position, value] : Case_values(columns_, row.outcome.assessment->read)) {
    // A sample size as the whole number it is.
    if (value == std::trunc(value) && std::fabs(value) < 9.0e15) {
      // Applies to any whole value, so a mean of 100.0 is written as 100. The bound lies below
      // 2^53, where a double still holds each integer exactly, and it keeps infinities out of the
      // cast.
      object[header_[position]] = static_cast<std::int64_t>(value);
    } else {
      object[header_[position]] = value;
    }
  }
  const Computed_row computed = Computed(row);
  for (const Output_column& column : result_columns_) {
    const Extended value = column.Value(computed);
    if (Is_nan(value)) {
      // JSON has no NaN, so a result without a value is written as null under its usual name.
      object[column.name] = nullptr;
    } else if (column.column->integer) {
      object[column.name] = static_cast<std::int64_t>(value);
    } else {
      object[column.name] = static_cast<double>(value);
    }
  }
  // Without indentation each object stays on one line. The replace handler substitutes invalid
  // UTF-8, where the default would throw.
  pending_ += object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

void Result_writer::Append_report_entry(const Row_slot& row, const std::string& reason) {
  Start_entry(row.line, &row.fields);
  if (!reason.empty()) {
    (pending_ += " Not computed: " + Printable(One_line(reason))) += "\n\n";
    return;
  }
  for (const std::string& line : row.outcome.assessment->report_lines) (pending_ += line) += '\n';
}

void Result_writer::Start_entry(std::size_t line, const Csv_record* fields) {
  // Written before each entry but the first, so the output does not end with a separator. Entries
  // from Stopped_at count too.
  if (entries_ > 0) (pending_ += Entry_separator) += '\n';
  ++entries_;
  pending_ += "Input line " + std::to_string(line);
  // A row with the wrong number of fields gets the line number only, since own_columns_ holds
  // header positions that might lie beyond its end.
  if (fields != nullptr && fields->size() == header_.size()) {
    const char* between = ": ";
    for (const std::size_t i : own_columns_) {
      ((pending_ += between) += Printable(One_line(header_[i])) + " = ") += Heading_value((*fields)[i]);
      between = ", ";
    }
  }
  pending_ += '\n';
}

}  // namespace cli
