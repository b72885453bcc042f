// SPDX-License-Identifier: GPL-3.0-or-later
// One case on k predictors from the worksheet's texts; see regression_entry.h.
#include "analysis/regression_entry.h"

#include <cmath>

#include "Metrics_Papers/numeric_entry.h"
#include "platform/ui.h"

// Takes one case from typed texts to a finished report in three steps that share a
// RegressionEntry. ReadRegressionEntry parses and checks the inputs and grid rows,
// SetRegressionCorrelations adds the correlations, and ComputeRegressionEntry runs the statistics,
// limits, report and picture. The form chosen at reading decides which alternative of the source
// variant is filled, and the two later steps branch on that variant, not on the form. Reading
// leaves the correlations unset, so they have to be supplied before computing wherever the form
// has a matrix.
const std::array<const char*, RegressionGridColumns> RegressionColumnNames = {"Predictor", "Mean", "SD",
                                                                              "Case's score", "Weight"};

namespace {

// Only spaces count as blank, so an empty text is blank but one holding a tab is not.
bool Blank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

// The caption a grid cell's warning quotes: the predictor's row and name and
// the column.
std::string Cell_caption(int row, const std::string& name, int column) {
  // Rows count from 0 inside and from 1 on screen: row 1 named Age in the mean's column gives
  // "Predictor 2 (Age): Mean".
  std::string caption = "Predictor " + std::to_string(row + 1);
  if (!Blank(name)) caption += " (" + name + ")";
  return caption + ": " + RegressionColumnNames[static_cast<std::size_t>(column)];
}

}  // namespace

// Each form reads four of the six inputs, N and the case's Y being common to both. Any other
// index, such as the two spare slots 6 and 7, counts as unused.
bool RegressionInputUsed(RegressionForm form, int input) {
  switch (input) {
    case MeanYInput:
    case SdYInput:
      return form == RegressionForm::SummaryData;
    case InterceptInput:
    case SeeInput:
      return form == RegressionForm::PublishedEquation;
    case NInput:
    case CaseYInput:
      return true;
    default:
      return false;
  }
}

std::variant<RegressionRefusal, RegressionEntry> ReadRegressionEntry(
    const std::array<InputField, CaseFieldCount>& fields, RegressionForm form, const CaseTexts& texts,
    const std::vector<RegressionRowTexts>& rows) {
  // Each reading shows its warning itself; it is kept here for the caller,
  // who knows where the offending control is.
  std::vector<std::string> shown;
  // Declared after `shown`, so it is destroyed first and never outlives the vector it was given.
  platform::Scoped_capture capture(shown);
  // The last captured warning belongs to the reading that has just failed; the fixed text keeps a
  // refusal from coming back without words.
  const auto warning = [&shown] { return shown.empty() ? std::string("The value was refused.") : shown.back(); };

  // Inputs the form does not use stay 0 here. That zero goes nowhere, because the source built
  // below copies only the inputs of its own form.
  std::array<double, CaseFieldCount> values{};
  for (int i = 0; i < RegressionInputCount; ++i) {
    if (!RegressionInputUsed(form, i)) continue;
    const InputField& field = fields[static_cast<std::size_t>(i)];
    const double value = ReadNumericField(texts[static_cast<std::size_t>(i)], field.caption);
    // The flag is tested straight after the reading and before the check, so a range check never
    // runs on a text that gave no number.
    if (InvalidEntryFlag || (field.check != nullptr && !field.check(field.caption, value)))
      return RegressionRefusal{i, -1, -1, warning()};
    values[static_cast<std::size_t>(i)] = value;
  }

  // The predictors are the rows down to the last one with anything in it.
  int k = 0;
  // Any non-blank cell extends the count, even a weight that summary data ignore. With text in
  // rows 0 and 2 only, k becomes 3 and the gap at row 1 is refused in the loop below.
  for (int r = 0; r < static_cast<int>(rows.size()); ++r)
    for (const std::string& text : rows[static_cast<std::size_t>(r)])
      if (!Blank(text)) k = r + 1;
  if (k == 0) {
    return RegressionRefusal{-1, 0, NameColumn,
                             "Type the predictors in the grid, one row each: its name, mean, SD and the case's "
                             "score" +
                                 std::string(form == RegressionForm::PublishedEquation ? ", and its weight." : ".")};
  }
  RegressionEntry entry;
  entry.form = form;
  PredictorSample p;
  RegressionCase& scores = entry.inputs.case_scores;
  std::vector<double> weights;
  for (int r = 0; r < k; ++r) {
    const RegressionRowTexts& row = rows[static_cast<std::size_t>(r)];
    // A name is optional: one made of spaces is stored as empty, which makes PredictorName fall
    // back to X1, X2 and so on.
    const std::string name = Blank(row[NameColumn]) ? std::string() : row[NameColumn];
    bool empty = true;
    for (const std::string& text : row) empty = empty && Blank(text);
    if (empty) {
      return RegressionRefusal{-1, r, NameColumn,
                               "Row " + std::to_string(r + 1) +
                                   " of the predictors is empty: fill the rows from the top, one predictor each."};
    }
    // The weight stands last so that a count of 3 drops it for summary data. Its value then stays
    // 0, and whatever was typed in that cell is not read.
    std::array<int, 4> columns = {MeanColumn, SdColumn, ScoreColumn, WeightColumn};
    const int used = form == RegressionForm::PublishedEquation ? 4 : 3;
    std::array<double, RegressionGridColumns> value{};
    for (int c = 0; c < used; ++c) {
      const int column = columns[static_cast<std::size_t>(c)];
      const std::string caption = Cell_caption(r, name, column);
      value[static_cast<std::size_t>(column)] = ReadNumericField(row[static_cast<std::size_t>(column)], caption);
      // The SD is the one cell with a range check; a mean, score or weight may be any number the
      // reader accepts.
      if (InvalidEntryFlag ||
          (column == SdColumn && !CheckStandardDeviation(caption, value[static_cast<std::size_t>(column)])))
        return RegressionRefusal{-1, r, column, warning()};
    }
    // Names, means, SDs, scores and weights grow together, so index i means the same predictor in
    // each of them.
    entry.names.push_back(name);
    p.Means.push_back(value[MeanColumn]);
    p.Sds.push_back(value[SdColumn]);
    scores.Scores.push_back(value[ScoreColumn]);
    weights.push_back(value[WeightColumn]);
  }
  scores.CaseY = values[CaseYInput];
  // The sample size's check has made sure that it is whole and fits.
  const auto n = static_cast<std::int32_t>(values[NInput]);
  // Fills exactly one alternative of the variant. The zero weights gathered for summary data are
  // dropped here.
  if (form == RegressionForm::SummaryData) {
    RegressionSummary summary;
    summary.Predictors = p;
    summary.MeanY = values[MeanYInput];
    summary.SdY = values[SdYInput];
    summary.N = n;
    entry.inputs.source = summary;
  } else {
    PublishedEquation equation;
    equation.Predictors = p;
    equation.Intercept = values[InterceptInput];
    equation.SEest = values[SeeInput];
    equation.Weights = weights;
    equation.N = n;
    entry.inputs.source = equation;
  }
  return entry;
}

// Summary data need a matrix even for one predictor: k = 1 gives order 2, holding its correlation
// with the criterion. An order of 0 means there is no matrix to ask for.
int RegressionMatrixOrder(RegressionForm form, int k) {
  if (form == RegressionForm::SummaryData) return k + 1;
  return k >= 2 ? k : 0;
}

// Added to a variable number as shown, it gives the number in the whole matrix: a published
// equation's variable 1 is variable 2 there.
int RegressionMatrixOffset(RegressionForm form) { return form == RegressionForm::SummaryData ? 0 : 1; }

// Both lists are cleared before filling, so a second call with an edited matrix replaces the old
// values instead of adding to them.
void SetRegressionCorrelations(RegressionEntry& entry, const std::function<double(int, int)>& at) {
  const int k = static_cast<int>(entry.inputs.case_scores.Scores.size());
  PredictorSample* p = nullptr;
  if (auto* summary = std::get_if<RegressionSummary>(&entry.inputs.source)) {
    summary->CriterionCorrelations.clear();
    // Predictor i from 0 is variable i + 2, the criterion being variable 1, so the first predictor
    // reads at(2, 1).
    for (int i = 0; i < k; ++i) summary->CriterionCorrelations.push_back(at(i + 2, 1));
    p = &summary->Predictors;
  } else {
    p = &std::get<PublishedEquation>(entry.inputs.source).Predictors;
  }
  p->Correlations.clear();
  // One predictor of a published equation needs none.
  if (k == 1 && std::holds_alternative<PublishedEquation>(entry.inputs.source)) return;
  // Writes the full k by k block row by row, the layout the report indexes. Only cells below the
  // diagonal are asked for: i = 0, j = 2 and i = 2, j = 0 both read at(4, 2), so the block is
  // symmetric, and the diagonal is set to 1 whatever the matrix holds.
  for (int i = 0; i < k; ++i)
    for (int j = 0; j < k; ++j) p->Correlations.push_back(i == j ? 1.0 : at(std::max(i, j) + 2, std::min(i, j) + 2));
}

ComputedRegression ComputeRegressionEntry(const RegressionEntry& entry, LimitsKind kind,
                                          const RegressionReportHeading& heading, bool memo_has_lines) {
  ComputedRegression computed;
  const RegressionReportInputs& in = entry.inputs;
  // A single-predictor case that exists only to carry values to the limits and the caption. A
  // published equation has no criterion mean or SD, so those two keep their defaults.
  CaseInputs as_case;
  if (const auto* summary = std::get_if<RegressionSummary>(&in.source)) {
    computed.results = ComputeRegressionStatistics(*summary, in.case_scores);
    as_case.MeanY = summary->MeanY;
    as_case.SdY = summary->SdY;
    as_case.N = summary->N;
  } else {
    const auto& equation = std::get<PublishedEquation>(in.source);
    computed.results = ComputeEquationStatistics(equation, in.case_scores);
    as_case.N = equation.N;
  }
  as_case.CaseY = in.case_scores.CaseY;
  // Has to follow the statistics, which supply Point, and precede the report and the picture,
  // which both read it.
  ComputeCaseLimits(as_case, kind, computed.results.Point);
  std::vector<std::string> memo;
  // A placeholder line makes the memo look occupied, so the report begins with its separator. It
  // is erased afterwards, leaving the separator and the report for the caller to append.
  if (memo_has_lines) memo.emplace_back();
  AppendRegressionReport(memo, heading, in, entry.names, computed.results, kind);
  if (memo_has_lines) memo.erase(memo.begin());
  computed.report_lines = std::move(memo);
  // For three predictors and N = 120 the caption reads "3 predictors; N = 120".
  std::string caption = std::to_string(in.case_scores.Scores.size()) + " predictors";
  if (in.case_scores.Scores.size() == 1) caption = "1 predictor";
  caption += "; N = " + std::to_string(as_case.N);
  computed.plot = ComputePredictedScorePlot(computed.results.Point, in.case_scores.CaseY, caption);
  return computed;
}
