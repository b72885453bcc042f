// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/regression_rows.h"

#include "analysis/multiple_regression.h"
#include "cli/batch_columns.h"
#include "cli/messages.h"

namespace cli {

namespace {

// Finds the columns of a file on several predictors from its header, then turns each row into an
// AssessmentRequest. Map_regression_columns settles k and equation first, because they decide
// which other columns are needed, and Regression_request reads a row at the positions found. Names
// count from 1 and the code from 0, so Indexed("sd_x", 0) is "sd_x1". Both functions rely on each
// vector being in predictor order.
std::string Indexed(const char* stem, int i) { return stem + std::to_string(i + 1); }


}  // namespace

// Lists the positions in use. Of r_y and b one is empty, depending on equation, so two predictors
// give 13 positions in either form, plus one for each name column present.
std::vector<std::size_t> Regression_columns::Positions() const {
  std::vector<std::size_t> all;
  for (const auto* group : {&mean_x, &sd_x, &case_x, &r_xx, &r_y, &b}) all.insert(all.end(), group->begin(), group->end());
  if (equation) {
    all.insert(all.end(), {intercept, see});
  } else {
    all.insert(all.end(), {mean_y, sd_y});
  }
  all.insert(all.end(), {n, case_y});
  for (const auto& position : name) {
    if (position) all.push_back(*position);
  }
  return all;
}

std::optional<Regression_columns> Map_regression_columns(
    const std::function<std::optional<std::size_t>(const std::string&)>& find) {
  // Not an error: the header is simply not of this kind. One predictor written as mean_x1 is
  // accepted, with k = 1.
  if (!find("mean_x1")) return std::nullopt;
  Regression_columns columns;
  while (columns.k < Max_predictors && find(Indexed("mean_x", columns.k))) ++columns.k;
  // The count above stops at a missing name or at the maximum, so a name found here means one
  // predictor too many.
  if (find(Indexed("mean_x", columns.k))) {
    throw Header_error("the analysis takes at most " + std::to_string(Max_predictors) + " predictors (mean_x1 to mean_x" +
                       std::to_string(Max_predictors) + ")");
  }
  // With mean_x1, mean_x2 and mean_x4, k is 2 and mean_x3 is known to be absent; the search starts
  // one further on and finds mean_x4. Without it that predictor would be left out silently.
  for (int later = columns.k + 1; later < 100; ++later) {
    if (find(Indexed("mean_x", later))) {
      throw Header_error("the predictors must be numbered from 1 without a gap: there is " + Indexed("mean_x", later) +
                         " but no " + Indexed("mean_x", columns.k));
    }
  }
  const int k = columns.k;
  columns.equation = find("intercept").has_value();
  if (columns.equation) {
    // Both kinds of norm: which one the file means cannot be told.
    std::string summary;
    for (const std::string& name : {std::string("mean_y"), std::string("sd_y")}) {
      if (find(name)) summary += (summary.empty() ? "" : ", ") + name;
    }
    for (int i = 0; i < k; ++i) {
      if (find(CriterionColumn(i))) summary += (summary.empty() ? "" : ", ") + CriterionColumn(i);
    }
    if (!summary.empty()) {
      throw Header_error("the header names both a published equation (intercept) and summary data (" + summary +
                         "): give the columns of one of them");
    }
  }
  for (int i = 0; i < k; ++i) columns.name.push_back(find(Indexed("name_x", i)));

  std::string missing;
  // Gathers every missing name so that one message can list them all. The 0 returned is a filler
  // that cannot be used, because the check after the last need throws.
  const auto need = [&](const std::string& name) -> std::size_t {
    if (const auto position = find(name)) return *position;
    missing += missing.empty() ? "" : ", ";
    missing += name;
    return 0;
  };
  for (int i = 0; i < k; ++i) columns.mean_x.push_back(need(Indexed("mean_x", i)));
  for (int i = 0; i < k; ++i) columns.sd_x.push_back(need(Indexed("sd_x", i)));
  if (columns.equation) {
    columns.intercept = need("intercept");
    for (int i = 0; i < k; ++i) columns.b.push_back(need(Indexed("b_x", i)));
    columns.see = need("see");
  } else {
    columns.mean_y = need("mean_y");
    columns.sd_y = need("sd_y");
  }
  // Each pair once, the lower number first: three predictors give 1-2, 1-3, 2-3, and one gives
  // none. Regression_request passes them on in this order.
  for (int i = 0; i < k; ++i) {
    for (int j = i + 1; j < k; ++j) columns.r_xx.push_back(need(PairColumn(i, j)));
  }
  if (!columns.equation) {
    for (int i = 0; i < k; ++i) columns.r_y.push_back(need(CriterionColumn(i)));
  }
  columns.n = need("n");
  for (int i = 0; i < k; ++i) columns.case_x.push_back(need(Indexed("case_x", i)));
  columns.case_y = need("case_y");
  if (!missing.empty()) {
    throw Header_error(missing, (columns.equation ? "a published equation with " : "summary data with ") +
                                    std::to_string(k) + (k == 1 ? " predictor" : " predictors"));
  }
  return columns;
}

// Expects a record with a field at each mapped position. Texts are passed on unread, so a bad
// number is not noticed here.
AssessmentRequest Regression_request(const Csv_record& fields, const Regression_columns& columns) {
  const int k = columns.k;
  const auto text = [&](std::size_t position) { return fields[position]; };
  AssessmentRequest request;
  NormTexts& norm = request.norm;
  norm.kind = columns.equation ? NormKind::PublishedEquation : NormKind::SeveralPredictors;
  // The entry reads only the texts its kind uses.
  norm.texts.assign(RegressionInputCount - 1, std::string());
  norm.texts[NInput] = text(columns.n);
  if (columns.equation) {
    norm.texts[InterceptInput] = text(columns.intercept);
    norm.texts[SeeInput] = text(columns.see);
  } else {
    norm.texts[MeanYInput] = text(columns.mean_y);
    norm.texts[SdYInput] = text(columns.sd_y);
  }
  for (int i = 0; i < k; ++i) {
    const auto at = static_cast<std::size_t>(i);
    // Points into fields and not at the result of text, a copy that would be gone after this
    // statement.
    const std::string* given = columns.name[at] ? &fields[*columns.name[at]] : nullptr;
    // A cell of only spaces or tabs counts as no name, and the predictor is then called x1, x2 and
    // so on.
    const bool named = given != nullptr && given->find_first_not_of(" \t") != std::string::npos;
    norm.predictors.push_back({named ? Printable(One_line(*given)) : Indexed("x", i), text(columns.mean_x[at]),
                               text(columns.sd_x[at]),
                               columns.equation ? text(columns.b[at]) : std::string()});
    request.case_scores.scores.push_back(text(columns.case_x[at]));
  }
  for (const std::size_t position : columns.r_xx) norm.pair_correlation_texts.push_back(text(position));
  // Adds nothing for a published equation, where r_y is empty.
  for (const std::size_t position : columns.r_y) norm.criterion_correlation_texts.push_back(text(position));
  request.case_scores.obtained = text(columns.case_y);
  return request;
}

}  // namespace cli
