// SPDX-License-Identifier: GPL-3.0-or-later
// A worksheet's norm and a library norm, each into the other; see
// worksheet_norm.h.
#include "analysis/worksheet_norm.h"

#include "analysis/norm_library_writer.h"

namespace {

// A list may be shorter than its form's fields; a missing text reads as an empty one.
std::string At(const std::vector<std::string>& texts, std::size_t i) { return i < texts.size() ? texts[i] : std::string(); }

}  // namespace

// The predictors must already be in `norm`, since their number decides which cells are asked for.
// All earlier correlations are replaced.
void SetRegressionCorrelationTexts(NormTexts& norm, const std::function<std::string(int, int)>& text_at) {
  const int k = static_cast<int>(norm.predictors.size());
  // The numeric values are dropped along with the old texts, so that they cannot stay behind and
  // disagree with the new texts.
  norm.pair_correlation_values.reset();
  norm.criterion_correlation_values.reset();
  norm.pair_correlation_texts.clear();
  norm.criterion_correlation_texts.clear();
  // Variable 1 is the criterion, so predictor i, counted from 0, is variable i + 2. Each pair is
  // read once, below the diagonal: three predictors give (3,2), (4,2), (4,3).
  // RegressionWorksheetTextsOf relies on this order.
  for (int i = 0; i < k; ++i)
    for (int j = i + 1; j < k; ++j) norm.pair_correlation_texts.push_back(text_at(j + 2, i + 2));
  // The criterion's correlations stand in column 1. For a published equation the list stays empty.
  if (norm.kind == NormKind::SeveralPredictors)
    for (int i = 0; i < k; ++i) norm.criterion_correlation_texts.push_back(text_at(i + 2, 1));
}

// Each kind has its own layout of texts, so the kinds with a simple list return early and the grid
// forms go on. Every number passes through JsonNumberText, while names and label texts are copied
// as they are.
LibraryNorm WorksheetLibraryNorm(const NormTexts& worksheet, const NormLabel& label) {
  LibraryNorm out;
  out.name = label.name;
  out.source = label.source;
  out.abnormal = label.abnormal;
  NormTexts& norm = out.norm;
  const auto number = [](const std::string& text) { return JsonNumberText(text); };
  const std::size_t k = worksheet.predictors.size();
  if (worksheet.kind == NormKind::OnePredictor || worksheet.kind == NormKind::PairedT) {
    norm.kind = worksheet.kind;
    for (std::size_t i = 0; i <= SampleSizeField; ++i) norm.texts.push_back(number(At(worksheet.texts, i)));
    // This worksheet has no grid to name its predictor in, so the name comes from the label. The
    // mean and SD, texts 0 and 1, are held both in the list and in the predictor's entry.
    norm.predictors = {{label.predictor_name, norm.texts[0], norm.texts[1], ""}};
    return out;
  }
  if (worksheet.kind == NormKind::ControlSample) {
    norm.kind = worksheet.kind;
    for (std::size_t i = 0; i <= ControlNInput; ++i) norm.texts.push_back(number(At(worksheet.texts, i)));
    return out;
  }
  for (const PredictorTexts& p : worksheet.predictors) {
    norm.predictors.push_back({p.name, number(p.mean), number(p.sd),
                               worksheet.kind == NormKind::PublishedEquation ? number(p.weight) : std::string()});
  }
  for (const std::string& r : worksheet.pair_correlation_texts) norm.pair_correlation_texts.push_back(number(r));
  if (worksheet.kind == NormKind::SeveralPredictors && k == 1) {
    // The file's one-predictor norm.
    norm.kind = NormKind::OnePredictor;
    // The grid form is rearranged into the single-predictor order: the predictor's mean and SD,
    // the criterion's mean and SD, their correlation, the sample size. The first two were
    // converted in the loop above and are not converted again. A published equation with one
    // predictor does not come here and keeps its kind.
    norm.texts = {norm.predictors[0].mean, norm.predictors[0].sd, number(At(worksheet.texts, MeanYInput)),
                  number(At(worksheet.texts, SdYInput)), number(At(worksheet.criterion_correlation_texts, 0)),
                  number(At(worksheet.texts, NInput))};
    return out;
  }
  norm.kind = worksheet.kind;
  // The list gets its full size first because the texts are then set by index; inputs that the
  // form does not use stay empty.
  norm.texts.assign(RegressionInputCount - 1, "");
  norm.texts[NInput] = number(At(worksheet.texts, NInput));
  if (worksheet.kind == NormKind::SeveralPredictors) {
    norm.texts[MeanYInput] = number(At(worksheet.texts, MeanYInput));
    norm.texts[SdYInput] = number(At(worksheet.texts, SdYInput));
    for (const std::string& r : worksheet.criterion_correlation_texts) norm.criterion_correlation_texts.push_back(number(r));
  } else {
    norm.texts[InterceptInput] = number(At(worksheet.texts, InterceptInput));
    norm.texts[SeeInput] = number(At(worksheet.texts, SeeInput));
  }
  return out;
}

bool WorksheetShows(NormKind program, const LibraryNorm& norm) {
  const NormKind kind = norm.norm.kind;
  switch (program) {
    case NormKind::OnePredictor:
    case NormKind::PairedT:
      return kind == program;
    case NormKind::SeveralPredictors:
    case NormKind::PublishedEquation:
      // Either form of the regression worksheet can show both forms, and a one-predictor norm fits
      // it as a grid of one row. The reverse does not hold: the one-predictor programs show only
      // their own kind.
      return kind == NormKind::OnePredictor || kind == NormKind::SeveralPredictors ||
             kind == NormKind::PublishedEquation;
    case NormKind::ControlSample:
      return kind == NormKind::ControlSample;
  }
  return false;
}

std::string NormKindText(const NormTexts& norm) {
  const std::size_t k = norm.predictors.size();
  const std::string predictors = std::to_string(k) + (k == 1 ? " predictor" : " predictors");
  switch (norm.kind) {
    case NormKind::ControlSample:
      return "control sample";
    case NormKind::OnePredictor:
      return "1 predictor";
    case NormKind::PairedT:
      return "paired t";
    case NormKind::SeveralPredictors:
      return predictors;
    case NormKind::PublishedEquation:
      return "published equation, " + predictors;
  }
  return {};
}

// Only a text too long for its field is changed, and only by the zero before its point: with a
// length of 6, "0.12345" becomes ".12345". No digit that counts is cut, so the result can still be
// longer than the field.
std::string WorksheetText(const std::string& text, std::size_t length) {
  if (text.size() <= length) return text;
  if (text.rfind("0.", 0) == 0) return text.substr(1);
  // Skipping two characters drops the minus and the zero, and the minus is put back: "-0.12345"
  // becomes "-.12345".
  if (text.rfind("-0.", 0) == 0) return "-" + text.substr(2);
  return text;
}

std::array<std::string, SampleSizeField + 1> OnePredictorWorksheetTexts(const LibraryNorm& norm, std::size_t length) {
  std::array<std::string, SampleSizeField + 1> texts;
  for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = WorksheetText(At(norm.norm.texts, i), length);
  return texts;
}

RegressionWorksheetTexts RegressionWorksheetTextsOf(const LibraryNorm& norm, std::size_t length) {
  RegressionWorksheetTexts out;
  const NormTexts& t = norm.norm;
  const auto fit = [length](const std::string& text) { return WorksheetText(text, length); };
  // The single-predictor list is spread over the regression worksheet: texts 2 and 3 become the
  // criterion's inputs, texts 0 and 1 the only grid row, and the correlation goes to row 2, column
  // 1 of the matrix.
  if (t.kind == NormKind::OnePredictor) {
    out.inputs[MeanYInput] = fit(At(t.texts, 2));
    out.inputs[SdYInput] = fit(At(t.texts, 3));
    out.inputs[NInput] = fit(At(t.texts, SampleSizeField));
    const std::string name = t.predictors.empty() ? std::string() : t.predictors[0].name;
    out.rows.push_back({name, fit(At(t.texts, 0)), fit(At(t.texts, 1)), "", ""});
    out.correlations.push_back({2, 1, fit(At(t.texts, CorrelationField))});
    return out;
  }
  const bool equation = t.kind == NormKind::PublishedEquation;
  out.form = equation ? RegressionForm::PublishedEquation : RegressionForm::SummaryData;
  // Inputs that the form does not read are skipped, so any text the norm holds for them does not
  // reach the worksheet.
  for (int i = 0; i < RegressionInputCount - 1; ++i)
    if (RegressionInputUsed(out.form, i)) out.inputs[static_cast<std::size_t>(i)] = fit(At(t.texts, static_cast<std::size_t>(i)));
  for (const PredictorTexts& p : t.predictors) out.rows.push_back({p.name, fit(p.mean), fit(p.sd), "", equation ? fit(p.weight) : ""});
  const int k = static_cast<int>(t.predictors.size());
  std::size_t at = 0;
  // `at` walks the pair texts in the order SetRegressionCorrelationTexts writes them, so the two
  // loops must stay alike. With three predictors the third text goes to row 4, column 3.
  for (int i = 0; i < k; ++i)
    for (int j = i + 1; j < k; ++j) out.correlations.push_back({j + 2, i + 2, fit(At(t.pair_correlation_texts, at++))});
  if (!equation)
    for (int i = 0; i < k; ++i) out.correlations.push_back({i + 2, 1, fit(At(t.criterion_correlation_texts, static_cast<std::size_t>(i)))});
  return out;
}
