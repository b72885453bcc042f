// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: the command-line tool's reading of a batch file, up to the
// point where the cases would be computed (the limit searches are left out:
// they are slow and not a parser).
//
// The input's bytes are the CSV text.  Each run:
//   * reads the table whole and again in pieces of a size taken from the
//     input, which must give the same records, lines and fault;
//   * checks that records come in line order and a fault after them;
//   * writes each well-formed record back with Csv_line and reads the lot
//     again, which must give the same records (a record of one empty field
//     is left out: it is written as a blank line, which the reader skips);
//   * maps the header as the batch does and compares the outcome with the
//     rule (each case column named once, ignoring letter case and
//     surrounding spaces; an optional "limits" column); when the header does
//     not map, every record of at least eight fields is taken as a case by
//     position instead, so that mutated headers still reach the row checks;
//   * reads each row's limits name and case fields with the entry, as the
//     batch does, and compares the outcome with the rules: the first field
//     that is empty, not a number or out of its range is the one refused, in
//     its column, with that rule's sentence, and an accepted case holds the
//     scanned values.
#include <array>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "Metrics_Papers/numeric_entry.h"
#include "analysis/assessment.h"
#include "cli/batch_columns.h"
#include "cli/case_fields.h"
#include "cli/csv_table.h"
#include "fuzz/fuzz_check.h"

namespace {

using fuzz::Quoted;
using fuzz::Real_text;

enum class Rule { None, Standard_deviation, Correlation, Sample_size };

// The range rule of each field, in Case_field_columns order.
constexpr Rule Field_rules[cli::Case_field_count] = {
    Rule::None,        Rule::Standard_deviation, Rule::None, Rule::Standard_deviation,
    Rule::Correlation, Rule::Sample_size,        Rule::None, Rule::None};

const char* const Not_entered = "Data has not been entered in this field.";
const char* const Not_numeric = "Enter numeric data only.";

const char* Sentence_of(Rule rule) {
  switch (rule) {
    case Rule::Standard_deviation:
      return "Standard deviations must have a positive value.";
    case Rule::Correlation:
      return "The correlation must lie between  -1.0 and 1.0.";
    case Rule::Sample_size:
      return "The value for sample size must be an integer greater than 3.";
    case Rule::None:
      break;
  }
  return "";
}

bool Passes(Rule rule, double value) {
  switch (rule) {
    case Rule::None:
      return true;
    case Rule::Standard_deviation:
      return value > 0;
    case Rule::Correlation:
      return value > -1 && value < 1;
    case Rule::Sample_size:
      return std::isfinite(value) && value == std::trunc(value) && value > 3 &&
             value <= std::numeric_limits<std::int32_t>::max();
  }
  return false;
}

std::string Record_text(const cli::Csv_record& record) {
  std::string text = "[";
  for (const std::string& field : record) text += Quoted(field) + " ";
  return text + "]";
}

struct Read_result {
  std::vector<cli::Csv_row> rows;
  std::optional<cli::Csv_fault> fault;
};

Read_result Read(std::string_view text, std::size_t piece) {
  cli::Csv_reader reader;
  Read_result result;
  bool going = true;
  for (std::size_t at = 0; going && at < text.size(); at += piece)
    going = reader.Feed(text.substr(at, piece), result.rows);
  if (going) reader.Finish(result.rows);
  result.fault = reader.Fault();
  return result;
}

bool Same_rows(const std::vector<cli::Csv_row>& a, const std::vector<cli::Csv_row>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].line != b[i].line || a[i].fields != b[i].fields || a[i].problem != b[i].problem) return false;
  }
  return true;
}

void Check_pieces(std::string_view text, const Read_result& whole) {
  const std::size_t piece = text.empty() ? 1 : static_cast<unsigned char>(text.back()) % 7 + 1;
  const Read_result split = Read(text, piece);
  FUZZ_REQUIRE(Same_rows(whole.rows, split.rows), "records differ when read in pieces of " + std::to_string(piece));
  FUZZ_REQUIRE(
      whole.fault.has_value() == split.fault.has_value() &&
          (!whole.fault || (whole.fault->line == split.fault->line && whole.fault->message == split.fault->message)),
      "fault differs when read in pieces of " + std::to_string(piece));
  std::size_t line = 0;
  for (const cli::Csv_row& row : whole.rows) {
    FUZZ_REQUIRE(row.line > line, "record on line " + std::to_string(row.line) + " after line " + std::to_string(line));
    line = row.line;
  }
  if (whole.fault) FUZZ_REQUIRE(whole.fault->line >= line, "fault on line " + std::to_string(whole.fault->line));
}

void Check_round_trip(const std::vector<cli::Csv_row>& rows) {
  std::vector<cli::Csv_record> kept;
  std::string written;
  for (const cli::Csv_row& row : rows) {
    if (!row.problem.empty() || (row.fields.size() == 1 && row.fields[0].empty())) continue;
    kept.push_back(row.fields);
    written += cli::Csv_line(row.fields);
  }
  const Read_result reread = Read(written, written.size() + 1);
  FUZZ_REQUIRE(!reread.fault, "written table refused: " + reread.fault->message + " " + Quoted(written));
  FUZZ_REQUIRE(reread.rows.size() == kept.size(), "written " + std::to_string(kept.size()) + " records, read " +
                                                      std::to_string(reread.rows.size()) + " from " + Quoted(written));
  for (std::size_t i = 0; i < kept.size(); ++i) {
    FUZZ_REQUIRE(reread.rows[i].problem.empty(), "written record " + Record_text(kept[i]) + " read as malformed");
    FUZZ_REQUIRE(reread.rows[i].fields == kept[i], "record " + std::to_string(i) + " " + Record_text(kept[i]) +
                                                       " read back as " + Record_text(reread.rows[i].fields));
  }
}

// The header's case columns and limits column, mapped as the batch maps
// them and checked against the rule; no value when the batch refuses the
// header.
using Column_map = cli::Batch_columns;

std::optional<Column_map> Map_header(const cli::Csv_record& header) {
  // The rule, counted directly: names equal without case and spaces.
  const auto key = [](std::string name) {
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.pop_back();
    name.erase(0, name.find_first_not_of(" \t") == std::string::npos ? name.size() : name.find_first_not_of(" \t"));
    for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return name;
  };
  bool valid = true;
  for (std::size_t i = 0; i < header.size(); ++i) {
    FUZZ_REQUIRE(cli::Column_key(header[i]) == key(header[i]), "key of " + Quoted(header[i]));
    for (std::size_t j = i + 1; j < header.size(); ++j) valid = valid && header[i] != header[j];
  }
  const auto count = [&](const std::string& name) {
    std::size_t found = 0;
    for (const std::string& field : header) found += key(field) == name;
    return found;
  };
  // A header on several predictors (mean_x1 without mean_x) is mapped as
  // such or refused; its rows are the analysis's own, tested apart.
  if (count(cli::Case_field_columns[0]) == 0 && count("mean_x1") > 0) {
    try {
      const Column_map map = cli::Map_batch_columns(header);
      FUZZ_REQUIRE(map.regression.has_value(), Record_text(header) + " mapped as one predictor");
    } catch (const cli::Header_error&) {
    }
    return std::nullopt;
  }
  // A paired t may stand in for the correlation (or come beside it).
  const std::size_t paired = count(cli::Paired_t_column);
  valid = valid && paired <= 1;
  for (int f = 0; f < cli::Case_field_count; ++f) {
    const std::size_t found = count(cli::Case_field_columns[f]);
    valid = valid && (found == 1 || (f == cli::Correlation_field && found == 0 && paired == 1));
  }
  valid = valid && count(cli::Limits_column) <= 1;

  std::optional<Column_map> map;
  try {
    map = cli::Map_batch_columns(header);
  } catch (const cli::Header_error&) {
  }
  // A header with the criterion's columns alone is a control sample; its
  // rows are the analysis's own, tested apart.
  if (map && map->control) {
    FUZZ_REQUIRE(!valid && count(cli::Case_field_columns[0]) == 0 && count("mean_y") == 1 && count("sd_y") == 1 &&
                     count("n") == 1 && count("case_y") == 1,
                 Record_text(header) + " mapped as a control sample");
    return std::nullopt;
  }
  FUZZ_REQUIRE(map.has_value() == valid, Record_text(header) + (map ? " mapped" : " refused"));
  if (map) {
    FUZZ_REQUIRE(!map->regression.has_value(), Record_text(header) + " mapped as several predictors");
    for (int f = 0; f < cli::Case_field_count; ++f)
      FUZZ_REQUIRE((f == cli::Correlation_field && !map->r_xy) ||
                       key(header[map->case_fields[f]]) == cli::Case_field_columns[f],
                   Record_text(header));
    FUZZ_REQUIRE(map->r_xy.has_value() == (count(cli::Case_field_columns[cli::Correlation_field]) == 1),
                 Record_text(header));
    FUZZ_REQUIRE(map->paired_t.has_value() == (paired == 1), Record_text(header));
    FUZZ_REQUIRE(map->limits.has_value() == (count(cli::Limits_column) == 1), Record_text(header));
  }
  return map;
}

void Check_case(const std::array<std::string, cli::Case_field_count>& texts) {
  // What the rules decide: the first refused field and its sentence.
  std::optional<int> refused_field;
  std::string sentence;
  double values[cli::Case_field_count] = {};
  for (int f = 0; f < cli::Case_field_count && !refused_field; ++f) {
    const std::string& text = texts[f];
    const NumberScan scan = ScanNumber(text);
    bool has_digit = false;
    for (const char ch : text) has_digit = has_digit || (ch >= '0' && ch <= '9');
    values[f] = scan.value;
    if (text.empty()) {
      refused_field = f;
      sentence = Not_entered;
    } else if (!scan.valid || !has_digit) {
      refused_field = f;
      sentence = Not_numeric;
    } else if (!Passes(Field_rules[f], scan.value)) {
      refused_field = f;
      sentence = Sentence_of(Field_rules[f]);
      // A sample size of 0 or less is said as such in the message line.
      if (Field_rules[f] == Rule::Sample_size && scan.value <= 0)
        sentence = "The sample size is 0 or less; it must be an integer greater than 3.";
    }
  }

  const auto outcome = ReadRequest(OnePredictorRequest(NormKind::OnePredictor, texts));
  const Refusal* refusal = std::get_if<Refusal>(&outcome);
  const std::string row = Record_text(cli::Csv_record(texts.begin(), texts.end()));
  FUZZ_REQUIRE((refusal != nullptr) == refused_field.has_value(), row + (refusal ? " refused" : " accepted"));
  if (refusal) {
    FUZZ_REQUIRE(refusal->place.input == *refused_field, row + " refused at " + std::to_string(refusal->place.input) +
                                                             ", expected " + std::to_string(*refused_field));
    FUZZ_REQUIRE(refusal->place.csv_column == cli::Case_field_columns[*refused_field],
                 row + " refused in column " + Quoted(refusal->place.csv_column));
    FUZZ_REQUIRE(refusal->rule == sentence, row + ": rule " + Quoted(refusal->rule) + ", expected " + Quoted(sentence));
    return;
  }
  const CaseInputs& inputs = std::get<CaseInputs>(std::get<ReadAssessment>(outcome).read);
  const double read[cli::Case_field_count] = {inputs.MeanX, inputs.SdX,  inputs.MeanY,
                                              inputs.SdY,   inputs.RXY,  static_cast<double>(inputs.N),
                                              inputs.CaseX, inputs.CaseY};
  for (int f = 0; f < cli::Case_field_count; ++f)
    FUZZ_REQUIRE(read[f] == values[f], row + " field " + std::to_string(f) + " read as " + Real_text(read[f]) +
                                           ", scanned " + Real_text(values[f]));
}

void Check_row(const cli::Csv_record& record, const Column_map& columns) {
  if (columns.limits && !record[*columns.limits].empty()) {
    const std::string& name = record[*columns.limits];
    const std::optional<LimitsKind> kind = cli::Limits_kind_from_name(name);
    // In any letter case and with spaces and tabs around it, as the column
    // names.
    const std::size_t first = name.find_first_not_of(" \t");
    std::string lower = first == std::string::npos ? "" : name.substr(first, name.find_last_not_of(" \t") - first + 1);
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    const bool known = lower == "two-sided" || lower == "lower" || lower == "upper";
    FUZZ_REQUIRE(kind.has_value() == known, "limits " + Quoted(name));
    if (!kind) return;  // the batch skips the row
  }
  // Rows that take a paired t in place of the correlation are the
  // companion's, checked by its own tests.
  if (!columns.r_xy && columns.paired_t) return;
  std::array<std::string, cli::Case_field_count> texts;
  for (int f = 0; f < cli::Case_field_count; ++f) texts[f] = record[columns.case_fields[f]];
  Check_case(texts);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const Read_result whole = Read(text, text.size() + 1);
  Check_pieces(text, whole);
  Check_round_trip(whole.rows);
  if (whole.rows.empty() || !whole.rows.front().problem.empty()) return 0;

  const std::vector<cli::Csv_row>& rows = whole.rows;
  if (const std::optional<Column_map> columns = Map_header(rows.front().fields)) {
    for (std::size_t r = 1; r < rows.size(); ++r) {
      // The batch reports and skips a malformed row and one of another length.
      if (!rows[r].problem.empty() || rows[r].fields.size() != rows.front().fields.size()) continue;
      Check_row(rows[r].fields, *columns);
    }
  } else {
    Column_map by_position;
    for (int f = 0; f < cli::Case_field_count; ++f) by_position.case_fields[f] = static_cast<std::size_t>(f);
    for (const cli::Csv_row& row : rows)
      if (row.problem.empty() && row.fields.size() >= cli::Case_field_count) Check_row(row.fields, by_position);
  }
  return 0;
}
