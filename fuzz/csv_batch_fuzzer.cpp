// Fuzz target: the command-line tool's reading of a batch file, up to the
// point where the cases would be computed (the limit searches are left out:
// they are slow and not a parser).
//
// The input's bytes are the CSV text.  Each run:
//   * reads the table; the only failure allowed is cli::Csv_error;
//   * writes the records back with Csv_line and reads them again, which must
//     give the same records (a record of one empty field is left out: it is
//     written as a blank line, which the reader skips);
//   * maps the header as the batch does (each case column once, an optional
//     "limits" column); when the header does not map, every record of at
//     least eight fields is taken as a case by position instead, so that
//     mutated headers still reach the row checks;
//   * reads each row's limits name and case fields as the batch does, with
//     the core capturing the messages, and compares the
//     outcome with the rules: the first field that is empty, not a number or
//     out of its range is the one refused, with that rule's sentence, and an
//     accepted case holds the scanned values.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "Metrics_Papers/numeric_entry.h"
#include "analysis/case_entry.h"
#include "cli/case_fields.h"
#include "cli/csv_table.h"
#include "fuzz/fuzz_check.h"
#include "platform/ui.h"

namespace {

using fuzz::Quoted;
using fuzz::Real_text;

enum class Rule { None, Standard_deviation, Correlation, Sample_size };

// The range rule of each field, in Case_field_columns order.
constexpr Rule Field_rules[cli::Case_field_count] = {
    Rule::None, Rule::Standard_deviation, Rule::None, Rule::Standard_deviation,
    Rule::Correlation, Rule::Sample_size, Rule::None, Rule::None};

const char* const Not_entered = "Data has not been entered in this field.";
const char* const Not_numeric = "Enter numeric data only.";

const char* Rule_sentence_of(Rule rule) {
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

void Check_round_trip(const std::vector<cli::Csv_record>& records) {
  std::vector<cli::Csv_record> kept;
  std::string written;
  for (const cli::Csv_record& record : records) {
    if (record.size() == 1 && record[0].empty()) continue;
    kept.push_back(record);
    written += cli::Csv_line(record);
  }
  std::vector<cli::Csv_record> reread;
  try {
    reread = cli::Read_csv(written);
  } catch (const cli::Csv_error& error) {
    FUZZ_REQUIRE(false, std::string("written table refused: ") + error.what() + " " + Quoted(written));
  }
  FUZZ_REQUIRE(reread.size() == kept.size(), "written " + std::to_string(kept.size()) + " records, read " +
                                                 std::to_string(reread.size()) + " from " + Quoted(written));
  for (std::size_t i = 0; i < kept.size(); ++i)
    FUZZ_REQUIRE(reread[i] == kept[i], "record " + std::to_string(i) + " " + Record_text(kept[i]) + " read back as " +
                                           Record_text(reread[i]));
}

// The header's case columns and limits column, as the batch maps them; no
// value when the batch would refuse the header.
struct Column_map {
  std::size_t fields[cli::Case_field_count] = {};
  std::optional<std::size_t> limits;
};

std::optional<Column_map> Map_header(const cli::Csv_record& header) {
  std::map<std::string, std::size_t> position;
  for (std::size_t i = 0; i < header.size(); ++i)
    if (!position.emplace(header[i], i).second) return std::nullopt;
  Column_map map;
  for (int f = 0; f < cli::Case_field_count; ++f) {
    const auto found = position.find(cli::Case_field_columns[f]);
    if (found == position.end()) return std::nullopt;
    map.fields[f] = found->second;
  }
  if (const auto found = position.find("limits"); found != position.end()) map.limits = found->second;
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
      sentence = Rule_sentence_of(Field_rules[f]);
    }
  }

  const auto outcome = CheckCaseTexts(QuillmarEsProgram(), texts);
  const FieldRefusal* refusal = std::get_if<FieldRefusal>(&outcome);
  const std::string row = Record_text(cli::Csv_record(texts.begin(), texts.end()));
  FUZZ_REQUIRE((refusal != nullptr) == refused_field.has_value(), row + (refusal ? " refused" : " accepted"));
  if (refusal) {
    FUZZ_REQUIRE(refusal->field == *refused_field,
                 row + " refused at " + std::to_string(refusal->field) + ", expected " + std::to_string(*refused_field));
    FUZZ_REQUIRE(cli::Rule_sentence(refusal->warning) == sentence,
                 row + ": " + Quoted(refusal->warning) + " gives sentence " +
                     Quoted(cli::Rule_sentence(refusal->warning)));
    return;
  }
  const CaseInputs& inputs = std::get<CheckedCase>(outcome).inputs;
  const double read[cli::Case_field_count] = {inputs.MeanX, inputs.SdX,  inputs.MeanY,
                                              inputs.SdY,   inputs.RXY,  static_cast<double>(inputs.N),
                                              inputs.CaseX, inputs.CaseY};
  for (int f = 0; f < cli::Case_field_count; ++f)
    FUZZ_REQUIRE(read[f] == values[f],
                 row + " field " + std::to_string(f) + " read as " + Real_text(read[f]) + ", scanned " +
                     Real_text(values[f]));
}

void Check_row(const cli::Csv_record& record, const Column_map& columns) {
  if (columns.limits && !record[*columns.limits].empty()) {
    const std::string& name = record[*columns.limits];
    const std::optional<LimitsKind> kind = cli::Limits_kind_from_name(name);
    const bool known = name == "two-sided" || name == "lower" || name == "upper";
    FUZZ_REQUIRE(kind.has_value() == known, "limits " + Quoted(name));
    if (!kind) return;  // the batch skips the row
  }
  std::array<std::string, cli::Case_field_count> texts;
  for (int f = 0; f < cli::Case_field_count; ++f) texts[f] = record[columns.fields[f]];
  Check_case(texts);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Refusals are captured by the reading itself; anything else shown goes to
  // the console.

  std::vector<cli::Csv_record> records;
  try {
    records = cli::Read_csv(std::string(reinterpret_cast<const char*>(data), size));
  } catch (const cli::Csv_error&) {
    return 0;
  }
  Check_round_trip(records);
  if (records.empty()) return 0;

  if (const std::optional<Column_map> columns = Map_header(records.front())) {
    for (std::size_t r = 1; r < records.size(); ++r) {
      if (records[r].size() != records.front().size()) continue;  // the batch reports and skips the row
      Check_row(records[r], *columns);
    }
  } else {
    Column_map by_position;
    for (int f = 0; f < cli::Case_field_count; ++f) by_position.fields[f] = static_cast<std::size_t>(f);
    for (const cli::Csv_record& record : records)
      if (record.size() >= cli::Case_field_count) Check_row(record, by_position);
  }
  return 0;
}
