// SPDX-License-Identifier: GPL-3.0-or-later
// The report of one case against a regression on k predictors; see
// regression_report.h.  The case's analysis and its limits are worded and
// formatted exactly as in the single-predictor report, so that a reader
// moving between the two finds every figure where it was.
#include "analysis/regression_report.h"

#include <cstdint>
#include <string>
#include <vector>

#include "distrib/number_format.h"

namespace {

// Predictor names are shown in a column this wide.
constexpr std::size_t Name_width = 20;

// What the method lines say is ours to word: a description of each method,
// naming no one.
const char* const Citation_lines[] = {
    " Method 1: significance test and point estimate of the abnormality of the discrepancy between a case's",
    " obtained score and the score predicted by a regression equation on several predictors, built from a",
    " normative sample's summary statistics or taken as published, with confidence limits on the estimate.",
    " Method 2: the effect size Z-OP for the discrepancy between the obtained and predicted scores, with",
    " interval estimates (confidence limits) on Z-OP found from the non-central t distribution.",
};

// A text already at or over the width comes back whole, so a long predictor name pushes the
// columns after it to the right and loses nothing. The width counts bytes, not characters.
std::string Padded(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

// The number of predictors k is taken from the case's scores. Append_inputs indexes the means, SDs
// and weights or criterion correlations with it, so each of those must hold at least k entries.
int Count(const RegressionReportInputs& inputs) {
  return static_cast<int>(inputs.case_scores.Scores.size());
}

// The reference points into `inputs` and is good only as long as `inputs` lives.
const PredictorSample& Predictors(const RegressionReportInputs& inputs) {
  if (const auto* summary = std::get_if<RegressionSummary>(&inputs.source)) return summary->Predictors;
  return std::get<PublishedEquation>(inputs.source).Predictors;
}

// The predictors' correlations as a lower triangle under their numbers.
void Append_correlations(std::vector<std::string>& lines, const PredictorSample& p, int k) {
  // One predictor has no pair to show. A matrix of another size than k * k is left out whole,
  // which keeps the index i * k + j below inside it.
  if (k < 2 || static_cast<int>(p.Correlations.size()) != k * k) return;
  lines.push_back(" Correlations between the predictors:");
  std::string heading = "      ";
  // The diagonal is not shown, so the columns run from 1 to k - 1 and the rows from 2 to k. For k
  // = 3 the heading has 1 and 2, row 2 holds one correlation and row 3 two. The heading's six
  // spaces match the six characters of the row number's pattern.
  for (int j = 0; j < k - 1; ++j) heading += Format_pattern("%7d", {Integer(j + 1)});
  lines.push_back(heading);
  for (int i = 1; i < k; ++i) {
    std::string line = Format_pattern(" %4d ", {Integer(i + 1)});
    // The matrix is stored row by row and only its part below the diagonal is read: with k = 3,
    // row i = 2 and column j = 1 take element 7.
    for (int j = 0; j < i; ++j)
      line += Format_pattern("%7.3f", {Real(p.Correlations[static_cast<std::size_t>(i * k + j)])});
    lines.push_back(line);
  }
}

// A published figure: as typed when its text is known, else formatted by
// "%<width>.<decimals>f".
std::string Figure(const std::string* typed, Extended value, int width, int decimals) {
  // A text that TypedFigure cannot read gives an empty figure, and the computed value is then
  // formatted as if nothing had been typed.
  if (typed != nullptr) {
    std::string figure = TypedFigure(*typed, decimals, static_cast<std::size_t>(width));
    if (!figure.empty()) return figure;
  }
  // The pattern is put together from the arguments: width 7 and 3 decimals give "%7.3f".
  return Format_pattern("%" + std::to_string(width) + "." + std::to_string(decimals) + "f", {Real(value)});
}

// Null tells Figure to format the number instead. The bounds check lets the typed list be shorter
// than the equation's weights. The pointer goes into `inputs`, so no text is copied.
const std::string* Typed_weight(const RegressionReportInputs& inputs, std::size_t i) {
  if (!inputs.typed || i >= inputs.typed->weights.size()) return nullptr;
  return &inputs.typed->weights[i];
}

void Append_inputs(std::vector<std::string>& lines, const RegressionReportInputs& inputs,
                   const std::vector<std::string>& names) {
  const int k = Count(inputs);
  const PredictorSample& p = Predictors(inputs);
  // One of these two pointers is set and the other is null, so each test of `summary` below also
  // decides whether `equation` may be dereferenced.
  const auto* summary = std::get_if<RegressionSummary>(&inputs.source);
  const auto* equation = std::get_if<PublishedEquation>(&inputs.source);
  lines.push_back(" INPUTS:");
  if (summary != nullptr) {
    lines.push_back(Format_pattern(" Mean for the criterion variable (Y) in sample =                        %7.3f",
                                   {Real(summary->MeanY)}));
    lines.push_back(Format_pattern(" Standard deviation for the criterion variable (Y) in sample =          %7.3f",
                                   {Real(summary->SdY)}));
  } else {
    const TypedEquation* typed = inputs.typed ? &*inputs.typed : nullptr;
    lines.push_back(" Intercept of the published regression equation =                      " +
                    Figure(typed ? &typed->intercept : nullptr, equation->Intercept, 7, 3));
    lines.push_back(" Standard error of estimate of the published equation =                " +
                    Figure(typed ? &typed->see : nullptr, equation->SEest, 7, 3));
  }
  lines.push_back(Format_pattern(" Sample size =                                                      %7d",
                                 {Integer(summary != nullptr ? summary->N : equation->N)}));
  lines.push_back(Format_pattern(" Number of predictors =                                             %7d", {Integer(k)}));
  lines.push_back(summary != nullptr
                      ? " Predictors:            Mean       SD  r with Y  Case's score"
                      : " Predictors:            Mean       SD    Weight  Case's score");
  for (int i = 0; i < k; ++i) {
    const auto at = static_cast<std::size_t>(i);
    // This column must agree with the heading chosen above: the correlation with Y for summary
    // data, the weight for a published equation. Both are nine wide, but a typed weight with more
    // digits is not cut and widens its line.
    const std::string third =
        summary != nullptr ? Format_pattern("%9.3f", {Real(summary->CriterionCorrelations[at])})
                           : Figure(Typed_weight(inputs, at), equation->Weights[at], 9, 3);
    // The number's pattern takes four characters, so the name is padded to Name_width - 4 and the
    // two together fill the 20 of the column.
    lines.push_back(Format_pattern(" %2d ", {Integer(i + 1)}) + Padded(PredictorName(names, i), Name_width - 4) +
                    Format_pattern("%8.3f %8.3f ", {Real(p.Means[at]), Real(p.Sds[at])}) + third +
                    Format_pattern(" %13.3f", {Real(inputs.case_scores.Scores[at])}));
  }
  Append_correlations(lines, p, k);
  lines.push_back(Format_pattern(" Case's OBTAINED score on Y =                                           %7.3f",
                                 {Real(inputs.case_scores.CaseY)}));
  lines.push_back("");
  lines.push_back("");
}

}  // namespace

// One pass sorts the characters into sign, whole digits and fraction digits, and the figure is
// rebuilt from these. The text never goes through a floating-point number, so no typed digit is
// rounded. With four decimals asked for, "-.2857" gives an empty whole part and "2857", and
// becomes "-0.2857"; "1.5" becomes "1.5000".
std::string TypedFigure(const std::string& text, int min_decimals, std::size_t width) {
  std::string whole, fraction;
  bool negative = false, point = false, digit = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    if (ch == ' ') continue;
    // The index counts spaces too, so a minus is taken only as the very first character. Anywhere
    // else it ends in the empty result.
    if (ch == '-' && i == 0) {
      negative = true;
    } else if (ch == '.' && !point) {
      // A second point fails this test and the digit test, and so reaches the refusal below.
      point = true;
    } else if (ch >= '0' && ch <= '9') {
      digit = true;
      (point ? fraction : whole) += ch;
    } else {
      return "";
    }
  }
  // A lone "-" or "." passes the loop but is no number.
  if (!digit) return "";
  // For "000" or an empty whole part the search finds nothing and returns npos; the minimum turns
  // that into the full length, everything is erased, and the next line puts one zero back. "007"
  // becomes "7".
  whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
  if (whole.empty()) whole = "0";
  // `min_decimals` must not be negative, since the cast would turn it into a huge count.
  if (fraction.size() < static_cast<std::size_t>(min_decimals)) fraction.append(min_decimals - fraction.size(), '0');
  // Without fraction digits the point goes too: "5." with no decimals asked for gives "5".
  std::string figure = (negative ? "-" : "") + whole + (fraction.empty() ? "" : "." + fraction);
  if (figure.size() < width) figure.insert(0, width - figure.size(), ' ');
  return figure;
}

// The list may be shorter than the number of predictors, or empty: an index outside it and a blank
// name both give the numbered form, so 0 becomes "X1".
std::string PredictorName(const std::vector<std::string>& names, int i) {
  if (i >= 0 && static_cast<std::size_t>(i) < names.size() && !names[static_cast<std::size_t>(i)].empty())
    return names[static_cast<std::size_t>(i)];
  return "X" + std::to_string(i + 1);
}

void AppendRegressionReport(std::vector<std::string>& lines, const RegressionReportHeading& heading,
                            const RegressionReportInputs& inputs, const std::vector<std::string>& names,
                            const RegressionResults& results_k, LimitsKind kind) {
  // The point results have the type the case's analysis takes, so AppendCaseAnalysis can word them
  // unchanged at the end; only the weights and R squared are read from `results_k` itself.
  const CaseResults& results = results_k.Point;
  const bool from_summary = std::holds_alternative<RegressionSummary>(inputs.source);
  AppendReportHead(lines, heading.title, Citation_lines, heading.notes, heading.notes_caption);

  Append_inputs(lines, inputs, names);

  lines.push_back(" OUTPUTS:");
  // A published equation's figures are echoed as typed (at least four
  // decimals); an equation built here is given to four.
  const TypedEquation* typed = !from_summary && inputs.typed ? &*inputs.typed : nullptr;
  // Any figure with four decimals is at least six characters long, so the width of 3 adds no
  // spaces and the numbers sit close in the sentence.
  std::string equation = (from_summary ? std::string(" Regression equation built from the summary data:  Predicted Y =  ")
                                       : std::string(" Published regression equation:  Predicted Y =  ")) +
                         Figure(typed ? &typed->intercept : nullptr, results.Intercept, 3, 4);
  // The weights come from the results, so an equation built from summary data shows the computed
  // ones. A negative weight keeps its sign inside the brackets, as in "+ (-0.2857 * X1)".
  for (std::size_t i = 0; i < results_k.Weights.size(); ++i)
    equation += " + (" + Figure(typed ? Typed_weight(inputs, i) : nullptr, results_k.Weights[i], 3, 4) + " * " +
                PredictorName(names, static_cast<int>(i)) + ")";
  lines.push_back(equation);
  if (from_summary) lines.push_back(Format_pattern(" R squared for the equation =  %1.4f", {Real(results_k.RSquared)}));
  lines.push_back(" Standard error of estimate for regression equation =  " +
                  Figure(typed ? &typed->see : nullptr, results.SEest, 3, 4) + " ");
  lines.push_back("");
  AppendCaseAnalysis(lines, inputs.case_scores.CaseY, results, kind);
}

std::string RegressionReportText(const RegressionReportHeading& heading, const RegressionReportInputs& inputs,
                                 const std::vector<std::string>& names, const RegressionResults& results,
                                 LimitsKind kind) {
  // The list starts empty, so the report begins without a separator line.
  std::vector<std::string> lines;
  AppendRegressionReport(lines, heading, inputs, names, results, kind);
  std::string text;
  for (const std::string& line : lines) text += line + '\n';
  return text;
}
