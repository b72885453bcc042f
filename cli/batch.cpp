#include "cli/batch.h"

#include <array>
#include <atomic>
#include <cmath>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "cli/case_fields.h"
#include "cli/case_run.h"
#include "cli/csv_table.h"
#include "distrib/number_format.h"
#include "platform/ui.h"

namespace cli {

const std::vector<std::string> Result_columns = {
    "Slope",  "Intercept",  "PredictedY", "Discrepancy", "SEest",           "SEnewCase",       "t",
    "df",     "OneTailedP", "TwoTailedP", "Percentage",  "theta",           "cdivtheta",       "ZOP",
    "par_l",  "par_u",      "PercentageLower", "PercentageUpper", "ZOPLower", "ZOPUpper"};

namespace {

constexpr const char* Limits_column = "limits";
// Cases per unit of work handed to a worker; small enough to balance cases
// of very different cost, large enough to keep the hand-out cheap.
constexpr std::size_t Chunk_size = 16;

struct Column_map {
  std::array<std::size_t, Case_field_count> case_fields{};
  std::optional<std::size_t> limits;
};

struct Row_job {
  std::size_t row = 0;  // 1-based data row
  CheckedCase checked;
  LimitsKind kind = LimitsKind::TwoSided;
  Case_outcome outcome;
};

// One data row's fate: either a job or the lines that say why not.
struct Row_entry {
  std::optional<std::size_t> job;
  std::string diagnostic;
};

std::string Read_all(const std::string& file) {
  if (file == "-") {
    std::ostringstream text;
    text << std::cin.rdbuf();
    return text.str();
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) throw Input_error("cannot open " + file);
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) throw Input_error("cannot read " + file);
  return text.str();
}

Column_map Map_columns(const Csv_record& header) {
  std::map<std::string, std::size_t> position;
  for (std::size_t i = 0; i < header.size(); ++i) {
    if (!position.emplace(header[i], i).second) {
      throw Header_error("column \"" + header[i] + "\" appears more than once in the header");
    }
  }
  Column_map map;
  std::string missing;
  for (int f = 0; f < Case_field_count; ++f) {
    const auto found = position.find(Case_field_columns[f]);
    if (found == position.end()) {
      missing += missing.empty() ? "" : ", ";
      missing += Case_field_columns[f];
    } else {
      map.case_fields[f] = found->second;
    }
  }
  if (!missing.empty()) throw Header_error("the header lacks the column(s) " + missing);
  if (const auto found = position.find(Limits_column); found != position.end()) map.limits = found->second;
  return map;
}

std::string Row_prefix(std::size_t row) { return "row " + std::to_string(row); }

void Compute_all(std::vector<Row_job>& jobs) {
  const std::size_t chunk_count = (jobs.size() + Chunk_size - 1) / Chunk_size;
  std::atomic<std::size_t> next_chunk{0};
  auto worker = [&] {
    for (;;) {
      const std::size_t chunk = next_chunk.fetch_add(1);
      if (chunk >= chunk_count) return;
      const std::size_t end = std::min(jobs.size(), (chunk + 1) * Chunk_size);
      for (std::size_t i = chunk * Chunk_size; i < end; ++i) {
        jobs[i].outcome = Compute_case(jobs[i].checked, jobs[i].kind);
      }
    }
  };
  if (chunk_count < 2) {
    worker();
    return;
  }
  std::thread second(worker);
  worker();
  second.join();
}

bool Computed(Extended value) { return !std::isnan(value); }

std::vector<Extended> Result_values(const CaseResults& r) {
  return {r.Slope,      r.Intercept,  r.PredictedY, r.Discrepancy, r.SEest, r.SEnewCase,       r.t,
          Extended(r.df), r.OneTailedP, r.TwoTailedP, r.Percentage,  r.theta, r.cdivtheta,       r.ZOP,
          r.par_l,      r.par_u,      r.PercentageLower, r.PercentageUpper, r.ZOPLower, r.ZOPUpper};
}

constexpr std::size_t Df_index = 7;

std::string Csv_number(Extended value, std::size_t index) {
  if (!Computed(value)) return "";
  if (index == Df_index) return Format_pattern("%1d", {static_cast<std::int64_t>(value)});
  return Format_pattern("%1.17g", {static_cast<long double>(value)});
}

std::string Csv_output_row(const Csv_record& record, const CaseResults& results) {
  std::vector<std::string> fields = record;
  const std::vector<Extended> values = Result_values(results);
  for (std::size_t i = 0; i < values.size(); ++i) fields.push_back(Csv_number(values[i], i));
  return Csv_line(fields);
}

std::string Json_output_row(const Csv_record& header, const Csv_record& record, const CaseResults& results) {
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  for (std::size_t i = 0; i < header.size(); ++i) object[header[i]] = record[i];
  const std::vector<Extended> values = Result_values(results);
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (!Computed(values[i])) {
      object[Result_columns[i]] = nullptr;
    } else if (i == Df_index) {
      object[Result_columns[i]] = static_cast<std::int64_t>(values[i]);
    } else {
      object[Result_columns[i]] = static_cast<double>(values[i]);
    }
  }
  // Input text that is not UTF-8 is written with replacement characters
  // rather than failing the whole batch.
  return object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

}  // namespace

int Run_batch(const Batch_options& options, std::ostream& output, std::ostream& errors) {
  std::vector<Csv_record> records;
  try {
    records = Read_csv(Read_all(options.file));
  } catch (const Csv_error& failure) {
    throw Input_error(failure.what());
  }
  if (records.empty()) throw Input_error("the input has no header line");
  const Csv_record& header = records.front();
  const Column_map columns = Map_columns(header);

  // Reading and checking: one thread, in row order, as the worksheet does.
  std::vector<Row_entry> rows(records.size() - 1);
  std::vector<Row_job> jobs;
  jobs.reserve(rows.size());
  for (std::size_t r = 1; r < records.size(); ++r) {
    const Csv_record& record = records[r];
    Row_entry& entry = rows[r - 1];
    if (record.size() != header.size()) {
      entry.diagnostic = Row_prefix(r) + ": " + std::to_string(record.size()) + " fields where the header has " +
                         std::to_string(header.size());
      continue;
    }
    LimitsKind kind = options.default_kind;
    if (columns.limits && !record[*columns.limits].empty()) {
      const auto named = Limits_kind_from_name(record[*columns.limits]);
      if (!named) {
        entry.diagnostic = Row_prefix(r) + ", column limits: The limits must be two-sided, lower or upper.";
        continue;
      }
      kind = *named;
    }
    std::array<std::string, Case_field_count> texts;
    for (int f = 0; f < Case_field_count; ++f) texts[f] = record[columns.case_fields[f]];
    Row_job job;
    job.row = r;
    job.kind = kind;
    auto read = CheckCaseTexts(QuillmarEsProgram(), texts);
    if (const auto* refusal = std::get_if<FieldRefusal>(&read)) {
      entry.diagnostic = Row_prefix(r) + ", column " + Case_field_columns[refusal->field] + ": " +
                         Rule_sentence(refusal->warning);
      continue;
    }
    job.checked = std::get<CheckedCase>(read);
    entry.job = jobs.size();
    jobs.push_back(std::move(job));
  }

  Compute_all(jobs);

  // Writing: input order.
  bool all_computed = true;
  bool memo_has_lines = false;  // whether the report format has written a report
  if (options.format == Batch_format::Csv) {
    std::vector<std::string> names = header;
    names.insert(names.end(), Result_columns.begin(), Result_columns.end());
    output << Csv_line(names);
  }
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const Row_entry& entry = rows[r];
    if (!entry.job) {
      errors << entry.diagnostic << '\n';
      all_computed = false;
      continue;
    }
    const Row_job& job = jobs[*entry.job];
    for (const std::string& warning : job.outcome.warnings) {
      errors << Row_prefix(job.row) << ": warning: " << platform::Console_text(warning) << '\n';
    }
    if (!job.outcome.ok) {
      errors << Row_prefix(job.row) << ": " << job.outcome.error << ".\n";
      all_computed = false;
      continue;
    }
    const Csv_record& record = records[job.row];
    switch (options.format) {
      case Batch_format::Csv:
        output << Csv_output_row(record, job.outcome.results);
        break;
      case Batch_format::Json:
        output << Json_output_row(header, record, job.outcome.results);
        break;
      case Batch_format::Report: {
        for (const std::string& line : CaseReportLines(QuillmarEsProgram(), job.checked, job.outcome.results,
                                                        job.kind, {options.notes}, memo_has_lines))
          output << line << '\n';
        memo_has_lines = true;
        break;
      }
    }
  }
  output.flush();
  errors.flush();
  return all_computed ? 0 : 1;
}

}  // namespace cli
