// SPDX-License-Identifier: GPL-3.0-or-later
// Reading and checking a norm and a case, in the worksheet's order; see
// assessment.h.  One predictor: the eight inputs in turn.  k predictors: the
// inputs the kind uses, then the grid's rows (mean, SD, the case's score,
// the weight), then the correlations.  Each text is read with the
// program's number scan and then held to its range rule; the first breach
// is the refusal.
#include <cstdint>

#include "analysis/assessment.h"
#include "analysis/input_rules.h"
#include "distrib/distrib.h"

namespace {

using Reading = std::variant<Refusal, double>;

// Turns the typed texts of a norm and a case into checked numbers, or into the refusal of the
// first text that breaks a rule. ReadRequest picks one of three readers by the norm's kind. Each
// reader first checks the sizes of the lists it was given, then sends its texts one by one through
// Read, returns at once on a refusal, and parks the values by input number before copying them
// into the structures that the computation takes. A wrong list size is the caller's mistake and is
// thrown; a bad text is the user's and is returned.
Refusal Refused(InputPlace place, const std::string& caption, RuleBreach breach) {
  return Refusal{std::move(place), caption, std::move(breach.rule), std::move(breach.warning)};
}

// A text read and held to `rule` (none for a value that takes any number).
template <typename Rule>
Reading Read(const std::string& text, const std::string& caption, const InputPlace& place, Rule rule) {
  // The scan comes first, so the rule is called with a number and not with raw text. A breach from
  // either step leaves through Refused, which adds the place and the caption to it.
  auto read = ReadNumericField(text, caption);
  if (auto* breach = std::get_if<RuleBreach>(&read)) return Refused(place, caption, std::move(*breach));
  const double value = std::get<double>(read);
  if (std::optional<RuleBreach> breach = rule(caption, value)) return Refused(place, caption, std::move(*breach));
  return value;
}

// An empty optional means no breach. Passing this rule keeps unrestricted values on the same path
// as the others, so their texts must still scan as numbers.
const auto Any_number = [](const std::string&, double) { return std::optional<RuleBreach>(); };

// The arguments a front end passes, checked before any text is read.
void Check_count(const char* what, std::size_t given, std::size_t needed) {
  // The readers index these lists with unchecked [] afterwards, so a short list would be read past
  // its end without this test. A list that is too long is turned down as well.
  if (given != needed) {
    throw EArgumentError(std::string(what) + " must hold " + std::to_string(needed) + " entries, not " +
                         std::to_string(given));
  }
}

std::variant<Refusal, ReadAssessment> Read_one_predictor(const AssessmentRequest& request) {
  const NormTexts& norm = request.norm;
  const NormKind kind = norm.kind;
  Check_count("The norm's texts", norm.texts.size(), SampleSizeField + 1);
  Check_count("The case's scores", request.case_scores.scores.size(), 1);
  // Starts as zeros because the loop may end early: with input_count = 6 it reads inputs 0 to 5,
  // and the case's two scores stay 0 without being read or checked.
  std::array<double, CaseFieldCount> values{};
  for (int i = 0; i < CaseFieldCount && i < request.input_count; ++i) {
    const std::string& text = i <= SampleSizeField ? norm.texts[static_cast<std::size_t>(i)]
                              : i == 6             ? request.case_scores.scores[0]
                                                   : request.case_scores.obtained;
    InputPlace place;
    place.input = i;
    place.csv_column = OnePredictorColumn(kind, i);
    const std::string caption = OnePredictorCaption(kind, i);
    // The lambda is called on the spot so that the switch can choose the rule for each input.
    // Inputs 1 and 3 are the two standard deviations. The last argument of CheckSampleSize is the
    // number of predictors, here 1.
    Reading read = [&]() -> Reading {
      switch (i) {
        case 1:
        case 3:
          return Read(text, caption, place, CheckStandardDeviation);
        case CorrelationField:
          // The paired t may be of either sign; what it must agree with is
          // checked once every input is read.
          if (kind == NormKind::PairedT) return Read(text, caption, place, Any_number);
          return Read(text, caption, place, CheckCorrelation);
        case SampleSizeField:
          return Read(text, caption, place, [](const std::string& c, double v) { return CheckSampleSize(c, v, 1); });
        default:
          return Read(text, caption, place, Any_number);
      }
    }();
    if (auto* refusal = std::get_if<Refusal>(&read)) return std::move(*refusal);
    values[static_cast<std::size_t>(i)] = std::get<double>(read);
  }

  CaseInputs inputs;
  inputs.MeanX = values[0];
  inputs.SdX = values[1];
  inputs.MeanY = values[2];
  inputs.SdY = values[3];
  // For a paired t this still holds the t as typed; the derived correlation replaces it below,
  // before the inputs are returned.
  inputs.RXY = values[CorrelationField];
  // The sample size's rule has made sure that it is whole and fits.
  inputs.N = static_cast<std::int32_t>(values[SampleSizeField]);
  inputs.CaseX = values[6];
  inputs.CaseY = values[7];
  ReadAssessment read;
  read.kind = kind;
  if (kind == NormKind::PairedT) {
    const double paired_t = values[CorrelationField];
    // This check involves several inputs together, so it waits until each has passed its own rule.
    // If no correlation can be derived, the refusal points to the t, whichever input is at odds
    // with it. If one can, RXY takes the correlation, and the typed t is kept beside it for the
    // report.
    const PairedTCorrelation correlation = CorrelationFromPairedT(inputs, paired_t);
    if (!correlation.derived) {
      InputPlace place;
      place.input = CorrelationField;
      place.csv_column = PairedTColumn;
      return Refusal{place, PairedTCaption, correlation.refusal,
                     FieldValueMessage(PairedTCaption, paired_t, correlation.refusal)};
    }
    inputs.RXY = static_cast<double>(correlation.r);
    read.paired_t = paired_t;
  }
  read.read = inputs;
  return read;
}

std::variant<Refusal, ReadAssessment> Read_control_sample(const AssessmentRequest& request) {
  const NormTexts& norm = request.norm;
  Check_count("The norm's texts", norm.texts.size(), ControlNInput + 1);
  Check_count("The case's scores", request.case_scores.scores.size(), 0);
  std::array<double, ControlSampleInputCount> values{};
  for (int i = 0; i < ControlSampleInputCount; ++i) {
    // The input numbers of the mean, the SD and the sample size double as positions in norm.texts,
    // which is why the list must hold ControlNInput + 1 entries. The case's score comes from the
    // obtained score instead.
    const std::string& text = i == ControlCaseInput ? request.case_scores.obtained : norm.texts[static_cast<std::size_t>(i)];
    InputPlace place;
    place.input = i;
    place.csv_column = ControlSampleColumns[static_cast<std::size_t>(i)];
    const std::string caption = ControlSampleCaptions[static_cast<std::size_t>(i)];
    Reading read = i == ControlSdInput  ? Read(text, caption, place, CheckStandardDeviation)
                   : i == ControlNInput ? Read(text, caption, place, CheckControlSampleSize)
                                        : Read(text, caption, place, Any_number);
    if (auto* refusal = std::get_if<Refusal>(&read)) return std::move(*refusal);
    values[static_cast<std::size_t>(i)] = std::get<double>(read);
  }
  ControlSampleInputs inputs;
  inputs.sample.Mean = values[ControlMeanInput];
  inputs.sample.Sd = values[ControlSdInput];
  // The sample size's rule has made sure that it is whole and fits.
  inputs.sample.N = static_cast<std::int32_t>(values[ControlNInput]);
  inputs.CaseY = values[ControlCaseInput];
  ReadAssessment read;
  read.kind = NormKind::ControlSample;
  read.read = inputs;
  return read;
}

// Summary data use the criterion's mean and SD, a published equation its intercept and standard
// error; the sample size and the case's score serve both. A skipped input keeps the value 0 and
// its text is not looked at, but its entry must still be present in norm.texts.
bool Uses_input(NormKind kind, int input) {
  switch (input) {
    case MeanYInput:
    case SdYInput:
      return kind == NormKind::SeveralPredictors;
    case InterceptInput:
    case SeeInput:
      return kind == NormKind::PublishedEquation;
    default:
      return true;
  }
}

// A correlation given as a text or as a value already read.
Reading Read_correlation(const std::vector<std::string>& texts, const std::optional<std::vector<double>>& values,
                         std::size_t index, const std::string& caption, const InputPlace& place) {
  // When values are given, the texts are ignored. The index counts in whichever list is used, and
  // that same list is the one whose size was checked beforehand.
  if (!values) return Read(texts[index], caption, place, CheckCorrelation);
  const double value = (*values)[index];
  if (std::optional<RuleBreach> breach = CheckCorrelation(caption, value))
    return Refused(place, caption, std::move(*breach));
  return value;
}

std::variant<Refusal, ReadAssessment> Read_several_predictors(const AssessmentRequest& request) {
  const NormTexts& norm = request.norm;
  const bool equation = norm.kind == NormKind::PublishedEquation;
  const int k = static_cast<int>(norm.predictors.size());
  // Tested before the list sizes, since those are worked out from k. No single input is to blame,
  // so the refusal has an empty caption and a place left at -1, and its warning is the bare rule.
  if (k < 1 || k > Max_predictors) {
    Refusal refusal;
    refusal.rule = "The analysis takes from 1 to " + std::to_string(Max_predictors) + " predictors, not " +
                   std::to_string(k) + ".";
    refusal.warning = refusal.rule;
    return refusal;
  }
  Check_count("The norm's texts", norm.texts.size(), SeeInput + 1);
  Check_count("The case's scores", request.case_scores.scores.size(), static_cast<std::size_t>(k));
  // Each pair is counted once: 4 predictors give 4 * 3 / 2 = 6 correlations, and 1 predictor gives
  // none.
  const std::size_t pairs = static_cast<std::size_t>(k * (k - 1) / 2);
  Check_count("The predictors' correlations",
              norm.pair_correlation_values ? norm.pair_correlation_values->size() : norm.pair_correlation_texts.size(),
              pairs);
  if (!equation) {
    Check_count("The predictors' correlations with the criterion",
                norm.criterion_correlation_values ? norm.criterion_correlation_values->size()
                                                  : norm.criterion_correlation_texts.size(),
                static_cast<std::size_t>(k));
  }

  std::array<double, RegressionInputCount> values{};
  for (int i = 0; i < RegressionInputCount; ++i) {
    if (!Uses_input(norm.kind, i)) continue;
    const std::string& text = i == CaseYInput ? request.case_scores.obtained : norm.texts[static_cast<std::size_t>(i)];
    InputPlace place;
    place.input = i;
    place.csv_column = RegressionInputColumns[static_cast<std::size_t>(i)];
    const std::string caption = RegressionInputCaptions[static_cast<std::size_t>(i)];
    Reading read = [&]() -> Reading {
      switch (i) {
        case SdYInput:
        case SeeInput:
          return Read(text, caption, place, CheckStandardDeviation);
        case NInput:
          return Read(text, caption, place, [k](const std::string& c, double v) { return CheckSampleSize(c, v, k); });
        default:
          return Read(text, caption, place, Any_number);
      }
    }();
    if (auto* refusal = std::get_if<Refusal>(&read)) return std::move(*refusal);
    values[static_cast<std::size_t>(i)] = std::get<double>(read);
  }

  ReadAssessment read;
  read.kind = norm.kind;
  PredictorSample p;
  RegressionReportInputs inputs;
  std::vector<double> weights;
  for (int r = 0; r < k; ++r) {
    const PredictorTexts& row = norm.predictors[static_cast<std::size_t>(r)];
    // Indexed by grid column, so the order name, mean, SD, score, weight must match the column
    // constants. The pointers refer to strings inside the request, which outlives them.
    const std::string* texts[RegressionGridColumns] = {&row.name, &row.mean, &row.sd,
                                                       &request.case_scores.scores[static_cast<std::size_t>(r)],
                                                       &row.weight};
    std::array<double, RegressionGridColumns> value{};
    // Starts after the name, which is not a number. For summary data the loop ends at the score,
    // so the weight stays 0 and the collected weights go unused.
    for (int column = MeanColumn; column <= (equation ? WeightColumn : ScoreColumn); ++column) {
      InputPlace place;
      place.row = r;
      place.column = column;
      place.csv_column = PredictorCellColumn(r, column);
      const std::string caption = PredictorCellCaption(r, row.name, column);
      Reading cell = column == SdColumn ? Read(*texts[column], caption, place, CheckStandardDeviation)
                                        : Read(*texts[column], caption, place, Any_number);
      if (auto* refusal = std::get_if<Refusal>(&cell)) return std::move(*refusal);
      value[static_cast<std::size_t>(column)] = std::get<double>(cell);
    }
    // A name that is empty or made up of spaces is stored as an empty one; any other is kept
    // exactly as typed, outer spaces included.
    read.names.push_back(row.name.find_first_not_of(' ') == std::string::npos ? std::string() : row.name);
    p.Means.push_back(value[MeanColumn]);
    p.Sds.push_back(value[SdColumn]);
    inputs.case_scores.Scores.push_back(value[ScoreColumn]);
    weights.push_back(value[WeightColumn]);
  }
  inputs.case_scores.CaseY = values[CaseYInput];

  // The correlations, pairs by rows, then each predictor's with the
  // criterion; the matrix by rows with ones on its diagonal (none for one
  // predictor of a published equation).
  if (!(equation && k == 1)) p.Correlations.assign(static_cast<std::size_t>(k * k), 1.0);
  // Runs on through both loops without a reset, in step with the order of the list. For k = 3,
  // entries 0, 1 and 2 are the pairs (0,1), (0,2) and (1,2).
  std::size_t pair = 0;
  for (int i = 0; i < k; ++i) {
    for (int j = i + 1; j < k; ++j, ++pair) {
      InputPlace place;
      // Row and column 1 belong to the criterion, so predictor 0 is at 2. The pair (0,2) is
      // therefore placed at row 4, column 2, below the diagonal.
      place.matrix_row = j + 2;
      place.matrix_column = i + 2;
      place.csv_column = PairColumn(i, j);
      Reading r = Read_correlation(norm.pair_correlation_texts, norm.pair_correlation_values, pair,
                                   PairCaption(i, read.names[static_cast<std::size_t>(i)], j,
                                               read.names[static_cast<std::size_t>(j)]),
                                   place);
      if (auto* refusal = std::get_if<Refusal>(&r)) return std::move(*refusal);
      // Both halves are filled to keep the matrix symmetric: with k = 3, the pair (0,2) sets
      // elements 2 and 6. A single predictor has no pair, so this line is not reached when the
      // matrix was left empty.
      p.Correlations[static_cast<std::size_t>(i * k + j)] = p.Correlations[static_cast<std::size_t>(j * k + i)] =
          std::get<double>(r);
    }
  }
  // The sample size's rule has made sure that it is whole and fits.
  const auto n = static_cast<std::int32_t>(values[NInput]);
  if (equation) {
    PublishedEquation published;
    published.Predictors = std::move(p);
    published.Intercept = values[InterceptInput];
    published.SEest = values[SeeInput];
    published.Weights = std::move(weights);
    published.N = n;
    inputs.source = std::move(published);
    // The texts travel beside the numbers because a double does not keep the way a value was
    // typed: 0.5 and 0.50 read as the same number.
    TypedEquation typed{norm.texts[static_cast<std::size_t>(InterceptInput)],
                        norm.texts[static_cast<std::size_t>(SeeInput)], {}};
    for (const PredictorTexts& row : norm.predictors) typed.weights.push_back(row.weight);
    inputs.typed = std::move(typed);
  } else {
    RegressionSummary summary;
    // Read after the predictors' own correlations, so a breach among those is reported first. The
    // criterion is column 1, which puts predictor 0 at row 2.
    for (int i = 0; i < k; ++i) {
      InputPlace place;
      place.matrix_row = i + 2;
      place.matrix_column = 1;
      place.csv_column = CriterionColumn(i);
      Reading r = Read_correlation(norm.criterion_correlation_texts, norm.criterion_correlation_values,
                                   static_cast<std::size_t>(i),
                                   CriterionCaption(i, read.names[static_cast<std::size_t>(i)]), place);
      if (auto* refusal = std::get_if<Refusal>(&r)) return std::move(*refusal);
      summary.CriterionCorrelations.push_back(std::get<double>(r));
    }
    summary.Predictors = std::move(p);
    summary.MeanY = values[MeanYInput];
    summary.SdY = values[SdYInput];
    summary.N = n;
    inputs.source = std::move(summary);
  }
  read.read = std::move(inputs);
  return read;
}

}  // namespace

// Each reader stores the alternative that belongs to its kind, and Compute relies on that match
// when it takes the inputs out again. The two kinds that leave the switch share the reader for k
// predictors, which tells them apart itself.
std::variant<Refusal, ReadAssessment> ReadRequest(const AssessmentRequest& request) {
  switch (request.norm.kind) {
    case NormKind::OnePredictor:
    case NormKind::PairedT:
      return Read_one_predictor(request);
    case NormKind::ControlSample:
      return Read_control_sample(request);
    case NormKind::SeveralPredictors:
    case NormKind::PublishedEquation:
      break;
  }
  return Read_several_predictors(request);
}
