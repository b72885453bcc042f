// SPDX-License-Identifier: GPL-3.0-or-later
// The worksheet on k predictors as the entry's request; see regression_entry.h.
#include "analysis/regression_entry.h"

#include <algorithm>

namespace {

// Only spaces count as blank: an empty text is blank, one holding a tab is not.
bool Blank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

// `row` counts from 0, while the sentences give it from 1. The sentence is copied into the rule
// before it is moved into the warning; the other order would leave the rule empty.
Refusal Grid_refusal(int row, std::string sentence) {
  Refusal refusal;
  refusal.place.row = row;
  refusal.place.column = NameColumn;
  refusal.rule = sentence;
  refusal.warning = std::move(sentence);
  return refusal;
}

}  // namespace

NormKind NormKindOf(RegressionForm form) {
  return form == RegressionForm::PublishedEquation ? NormKind::PublishedEquation : NormKind::SeveralPredictors;
}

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

std::variant<Refusal, AssessmentRequest> RegressionWorksheetRequest(RegressionForm form, const CaseTexts& texts,
                                                                    const std::vector<RegressionRowTexts>& rows) {
  // k ends as the number of the last row holding any text, so blank rows below it are ignored but
  // gaps above it still count: with rows 1 and 3 filled, k is 3 and row 2 is refused below.
  int k = 0;
  for (int r = 0; r < static_cast<int>(rows.size()); ++r)
    for (const std::string& text : rows[static_cast<std::size_t>(r)])
      if (!Blank(text)) k = r + 1;
  if (k == 0) {
    return Grid_refusal(0, "Type the predictors in the grid, one row each: its name, mean, SD and the case's score" +
                               std::string(form == RegressionForm::PublishedEquation ? ", and its weight." : "."));
  }
  AssessmentRequest request;
  request.norm.kind = NormKindOf(form);
  // Takes the texts up to and including SeeInput; the case's obtained score travels apart from the
  // norm.
  request.norm.texts.assign(texts.begin(), texts.begin() + SeeInput + 1);
  request.case_scores.obtained = texts[CaseYInput];
  for (int r = 0; r < k; ++r) {
    const RegressionRowTexts& row = rows[static_cast<std::size_t>(r)];
    if (std::all_of(row.begin(), row.end(), Blank)) {
      return Grid_refusal(r, "Row " + std::to_string(r + 1) +
                                 " of the predictors is empty: fill the rows from the top, one predictor each.");
    }
    request.norm.predictors.push_back(
        {Blank(row[NameColumn]) ? std::string() : row[NameColumn], row[MeanColumn], row[SdColumn], row[WeightColumn]});
    // Scores are pushed in step with the predictors, so both lists share one order.
    request.case_scores.scores.push_back(row[ScoreColumn]);
  }
  // Zeros stand in, one per pair (k = 4 gives 6), until SetRegressionCorrelations replaces them
  // with the matrix's entries.
  const std::size_t pairs = static_cast<std::size_t>(k * (k - 1) / 2);
  request.norm.pair_correlation_values = std::vector<double>(pairs, 0.0);
  if (form == RegressionForm::SummaryData)
    request.norm.criterion_correlation_values = std::vector<double>(static_cast<std::size_t>(k), 0.0);
  return request;
}

// Summary data add the criterion as a variable of the matrix; a published equation on one
// predictor has nothing to correlate, and 0 says so.
int RegressionMatrixOrder(RegressionForm form, int k) {
  if (form == RegressionForm::SummaryData) return k + 1;
  return k >= 2 ? k : 0;
}

int RegressionMatrixOffset(RegressionForm form) { return form == RegressionForm::SummaryData ? 0 : 1; }

// `at` takes variable numbers from 1, the criterion being 1 and predictor i being i + 2. The
// request must already hold its predictors, as their count sets how many entries are read.
void SetRegressionCorrelations(AssessmentRequest& request, const std::function<double(int, int)>& at) {
  NormTexts& norm = request.norm;
  const int k = static_cast<int>(norm.predictors.size());
  std::vector<double> pairs;
  // The larger number is passed first, so only entries below the diagonal are read: k = 3 asks for
  // (3,2), (4,2) and (4,3), the order in which the pairs are stored.
  for (int i = 0; i < k; ++i)
    for (int j = i + 1; j < k; ++j) pairs.push_back(at(j + 2, i + 2));
  norm.pair_correlation_values = std::move(pairs);
  if (norm.kind == NormKind::SeveralPredictors) {
    std::vector<double> criterion;
    for (int i = 0; i < k; ++i) criterion.push_back(at(i + 2, 1));
    norm.criterion_correlation_values = std::move(criterion);
  }
}
