// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/battery_columns.h"

#include <map>

#include "analysis/battery_patient.h"
#include "cli/batch_columns.h"

namespace cli {

namespace {

// Maps the patients' header to column positions and holds the table of numeric output columns.
// Each table entry pairs a name and a meaning with a function made from one of the two templates
// here, so a writer can walk the table and ask each entry for its value without knowing which
// field lies behind it. The mapping must come first: its positions then index the fields of the
// patients' rows.
template <auto Field>
Extended Result(const Battery_row& row) {
  return row.results ? static_cast<Extended>(row.results->*Field) : CaseResults::NotComputed;
}
// Like Result, but reads the figures for the norm's abnormal direction; a null pointer gives the
// same NotComputed, so the writers need one test for both.
template <auto Field>
Extended Directed(const Battery_row& row) {
  return row.figures ? row.figures->*Field : CaseResults::NotComputed;
}

}  // namespace

// The order here is the output order, since heading and cells are both made by walking this table.
// An entry that stops early keeps the defaults: not an integer, shown with three decimals.
const std::vector<Battery_column> Battery_result_columns = {
    {"PredictedY", "the patient's predicted score on the test (the control mean for a control sample)",
     Result<&CaseResults::PredictedY>},
    {"Discrepancy", "obtained minus predicted score", Result<&CaseResults::Discrepancy>},
    {"t", "t statistic of the discrepancy (the modified t for a control sample)", Result<&CaseResults::t>, false, "%1.4f"},
    {"df", "degrees of freedom of t", Result<&CaseResults::df>, true, "%1.0f"},
    {"OneTailedP",
     "one-tailed probability of a discrepancy at least as far in the norm's abnormal direction",
     Directed<&AbnormalDirectionFigures::OneTailedP>, false, "%1.4f"},
    {"ZOP", "effect size Z-OP (Z-CC for a control sample)", Result<&CaseResults::ZOP>},
    {"ZOPLower", "lower 95% limit on ZOP", Result<&CaseResults::ZOPLower>},
    {"ZOPUpper", "upper 95% limit on ZOP", Result<&CaseResults::ZOPUpper>},
    {"Percentage", "estimated percentage of the population beyond the patient in the abnormal direction",
     Directed<&AbnormalDirectionFigures::Percentage>, false, "%1.4f"},
    {"PercentageLower", "lower 95% limit on Percentage", Directed<&AbnormalDirectionFigures::PercentageLower>, false, "%1.4f"},
    {"PercentageUpper", "upper 95% limit on Percentage", Directed<&AbnormalDirectionFigures::PercentageUpper>, false, "%1.4f"},
};

Battery_columns Map_battery_columns(const Csv_record& header, const NormLibrary& library) {
  std::map<std::string, std::size_t> by_key;
  std::map<std::string, std::size_t> exact;
  for (std::size_t i = 0; i < header.size(); ++i) {
    // Tested before the keys, because a literal repeat would collide there too and be reported as
    // two columns sharing a key.
    if (!exact.emplace(header[i], i).second) {
      throw Header_error("column \"" + header[i] + "\" appears more than once in the header");
    }
    // emplace leaves the earlier entry in place on a collision, so place->second is the first
    // column and the message can quote both spellings.
    const auto [place, added] = by_key.emplace(Column_key(header[i]), i);
    if (!added) {
      throw Header_error("columns \"" + header[place->second] + "\" and \"" + header[i] + "\" both name " +
                         place->first);
    }
  }
  Battery_columns columns;
  std::vector<bool> used(header.size(), false);
  std::string missing;
  // Gathers the missing names instead of stopping at the first, so that one message lists them
  // all, as in "id", "Age". The 0 returned for a missing name is only a placeholder: the throw
  // below keeps it from reaching a caller.
  const auto need = [&](const std::string& name) -> std::size_t {
    const auto found = by_key.find(Column_key(name));
    if (found == by_key.end()) {
      missing += (missing.empty() ? "\"" : ", \"") + name + "\"";
      return 0;
    }
    used[found->second] = true;
    return found->second;
  };
  columns.id = need("id");
  columns.predictor_names = BatteryPredictorNames(library);
  for (const std::string& name : columns.predictor_names) columns.predictors.push_back(need(name));
  // Follows the library's order, so norms[i] is the column of library.norms[i]; the report looks
  // up obtained scores that way.
  for (const LibraryNorm& norm : library.norms) columns.norms.push_back(need(norm.name));
  if (!missing.empty()) throw Header_error("the header lacks the column(s) " + missing);
  for (std::size_t i = 0; i < header.size(); ++i)
    if (!used[i]) columns.own.push_back(i);
  return columns;
}

std::string Battery_columns_text() {
  std::string text =
      "Columns of a battery's output (--norms with --battery; CSV, or the keys of each JSON object), one row\n"
      "per patient and test taken, then the patient's summary row:\n"
      "  id                the patient's id\n"
      "  test              the norm's name, or ALL for the summary row\n";
  for (const Battery_column& column : Battery_result_columns) {
    std::string entry = "  " + std::string(column.name);
    // Pads to the width of the hand-written lines: "  PredictedY" is 12 characters and gets 8
    // spaces. A name longer than 18 characters would be cut.
    entry.resize(20, ' ');
    text += entry + column.meaning + (column.integer ? "; a whole number" : "") + "\n";
  }
  text +=
      "  Abnormal          yes when OneTailedP is below the cut-off (--cutoff, 5% unless given), else no\n"
      "  AbnormalCount     summary row: the count of abnormal results among the tests taken; a whole number\n"
      "  BaseRate          summary row: the percentage of the healthy population expected to show that many\n"
      "                    or more abnormal results on the tests taken (empty without battery.correlations)\n"
      "then the patients' own columns.  A test's row is left out when its scores are refused (a message\n"
      "says why); the summary then counts the tests computed.\n";
  return text;
}

}  // namespace cli
