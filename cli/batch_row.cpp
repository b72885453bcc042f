// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/batch_row.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <variant>

#include "cli/case_fields.h"
#include "cli/regression_rows.h"

namespace cli {

namespace {

// The row's texts as the entry reads them: in a field that is a number
// written with a decimal comma (digits, a sign, spaces and one comma) the
// comma made a point.  Other fields, such as a predictor's name "Smith, A.",
// stay as they are.
Csv_record With_decimal_points(const Csv_record& fields) {
  Csv_record texts = fields;
  for (std::string& text : texts) {
    const bool number = text.find_first_not_of("0123456789-, ") == std::string::npos &&
                        std::count(text.begin(), text.end(), ',') == 1;
    if (number) std::replace(text.begin(), text.end(), ',', '.');
  }
  return texts;
}

}  // namespace

Row_slot Check_row(Csv_row&& row, const Batch_columns& columns, const Csv_record& header, LimitsKind default_kind,
                   bool decimal_comma) {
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
  const std::optional<Csv_record> pointed =
      decimal_comma ? std::optional<Csv_record>(With_decimal_points(slot.fields)) : std::nullopt;
  const Csv_record& texts_of_row = pointed ? *pointed : slot.fields;
  AssessmentRequest request;
  if (columns.control) {
    request = Control_request(texts_of_row, *columns.control);
  } else if (columns.regression) {
    request = Regression_request(texts_of_row, *columns.regression);
  } else {
    // Exactly one of r_xy and paired_t when the header has both.
    const bool gives_r = columns.r_xy && !slot.fields[*columns.r_xy].empty();
    const bool gives_t = columns.paired_t && !slot.fields[*columns.paired_t].empty();
    if (columns.r_xy && columns.paired_t && gives_r == gives_t) {
      slot.refusal = "r_xy and paired_t: Give exactly one of r_xy and paired_t.";
      return slot;
    }
    const bool paired = gives_t || !columns.r_xy;
    CaseTexts texts;
    for (int f = 0; f < Case_field_count; ++f) texts[f] = texts_of_row[columns.case_fields[f]];
    texts[Correlation_field] = texts_of_row[paired ? *columns.paired_t : *columns.r_xy];
    request = OnePredictorRequest(paired ? NormKind::PairedT : NormKind::OnePredictor, texts);
  }
  auto read = ReadRequest(request);
  if (const auto* refusal = std::get_if<Refusal>(&read)) {
    slot.refusal = Refusal_text(*refusal);
  } else {
    slot.read = std::get<ReadAssessment>(std::move(read));
  }
  return slot;
}

}  // namespace cli
