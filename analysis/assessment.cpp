// SPDX-License-Identifier: GPL-3.0-or-later
// The computation of a case that has passed its reading, and the whole
// entry; see assessment.h.
#include "analysis/assessment.h"

#include <cmath>

#include "analysis/control_sample_report.h"
#include "analysis/program_description.h"
#include "analysis/statistics_range.h"
#include "distrib/distrib.h"

namespace {

// Turns a norm and a case into either a refusal or a full outcome. Assess passes the typed texts
// to ReadRequest, stops at its refusal, and otherwise moves the checked reading into Compute,
// which picks a routine by the norm's kind. That routine works in a fixed order: statistics,
// limits, then the report and the plot if the settings ask for them. The reading moves into the
// outcome last, because the earlier steps still refer to its inputs.
const std::string& Default_title(NormKind kind) {
  switch (kind) {
    case NormKind::OnePredictor:
    case NormKind::ControlSample:
      return QuillmarEsProgram().title;
    case NormKind::PairedT:
      return QuillmarTEsProgram().title;
    case NormKind::SeveralPredictors:
    case NormKind::PublishedEquation:
      break;
  }
  return QuillmarMrEsProgram().title;
}

// The report's lines: it only asks whether the memo holds lines, which one
// stand-in line answers and is dropped again.
template <typename Append>
std::vector<std::string> Report_lines(bool memo_has_lines, Append append) {
  std::vector<std::string> memo;
  if (memo_has_lines) memo.emplace_back();
  append(memo);
  if (memo_has_lines) memo.erase(memo.begin());
  return memo;
}

// The analysis's refusal of correlations, pointed at the correlation most
// involved: of the predictor it names, the pair with the largest |r| (with a
// predictor before it when the defect is one of those before it), or the
// criterion's largest.
Refusal Refusal_of(const ERegressionRefused& refused, const RegressionReportInputs& inputs,
                   const std::vector<std::string>& names) {
  Refusal refusal;
  refusal.warning = refused.what();
  refusal.rule = refused.what();
  const int i = refused.Predictor();
  const PredictorSample& p = std::holds_alternative<RegressionSummary>(inputs.source)
                                 ? std::get<RegressionSummary>(inputs.source).Predictors
                                 : std::get<PublishedEquation>(inputs.source).Predictors;
  const int k = static_cast<int>(p.Means.size());
  const auto name = [&](int m) { return m < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(m)] : ""; };
  // This defect concerns the criterion's own correlations, so the place lies in column 1 of the
  // matrix. std::get throws for a published equation, so the branch rests on the defect arising
  // from summary data. A tie keeps the earlier predictor: 0.3, -0.8 and 0.8 leave worst at 1,
  // which gives row 3.
  if (refused.Defect() == RegressionDefect::NoResidualVariance) {
    const auto& r_y = std::get<RegressionSummary>(inputs.source).CriterionCorrelations;
    int worst = 0;
    for (int m = 1; m < k; ++m)
      if (std::fabs(r_y[static_cast<std::size_t>(m)]) > std::fabs(r_y[static_cast<std::size_t>(worst)])) worst = m;
    refusal.place.matrix_row = worst + 2;
    refusal.place.matrix_column = 1;
    refusal.place.csv_column = CriterionColumn(worst);
    refusal.caption = CriterionCaption(worst, name(worst));
  } else if (refused.Defect() != RegressionDefect::Argument && i >= 0 && k > 1) {
    // Correlations is stored by rows, so i * k + m is predictor i against predictor m. A
    // contradictory predictor is compared with those before it: k = 3 and i = 2 weigh elements 6
    // and 7. For the other defects the whole row counts except the diagonal, whose 1 would
    // outweigh the rest.
    const int last = refused.Defect() == RegressionDefect::Contradictory ? i : k;
    int other = -1;
    for (int m = 0; m < last; ++m) {
      if (m == i) continue;
      if (other < 0 || std::fabs(p.Correlations[static_cast<std::size_t>(i * k + m)]) >
                           std::fabs(p.Correlations[static_cast<std::size_t>(i * k + other)]))
        other = m;
    }
    // The smaller index becomes the column, so the cell and the column name are those the reading
    // uses for this pair. With i = 2 and other = 0, a is 0 and b is 2: matrix row 4, column 2.
    const int a = std::min(i, other);
    const int b = std::max(i, other);
    refusal.place.matrix_row = b + 2;
    refusal.place.matrix_column = a + 2;
    refusal.place.csv_column = PairColumn(a, b);
    refusal.caption = PairCaption(a, name(a), b, name(b));
    // The command line names the predictor as its columns do.
    refusal.rule = RegressionDefectSentence(refused.Defect(), "x" + std::to_string(i + 1));
  }
  return refusal;
}

std::variant<Refusal, Assessment> Compute_one_predictor(ReadAssessment read, const AssessmentSettings& settings) {
  Assessment outcome;
  const CaseInputs& inputs = std::get<CaseInputs>(read.read);
  CaseResults& point = outcome.results.Point;
  // An arithmetic failure in the statistics is put down to the inputs and becomes a refusal.
  // ComputeCaseLimits stands outside the try block, so what it throws goes on to the caller.
  try {
    ComputeCaseStatistics(inputs, point);
  } catch (const EMathError&) {
    return StatisticsFaultRefusal(read);
  }
  outcome.results.Weights = {point.Slope};
  if (std::optional<Refusal> refusal = CheckStatisticsRange(read, outcome.results)) return std::move(*refusal);
  ComputeCaseLimits(inputs, settings.limits, point);
  const ReportHeading& heading = settings.heading;
  if (settings.report) {
    const std::string& title = heading.title.empty() ? Default_title(read.kind) : heading.title;
    outcome.report_lines = Report_lines(settings.memo_has_lines, [&](std::vector<std::string>& memo) {
      AppendCaseReport(memo, title, inputs, point, settings.limits, heading.notes, heading.notes_caption,
                       read.paired_t);
    });
  }
  if (settings.plot) outcome.plot = ComputeCasePlot(inputs, point);
  // inputs refers to data inside read, so this move has to follow the report and the plot, the
  // last users of that reference.
  outcome.read = std::move(read);
  return outcome;
}

std::variant<Refusal, Assessment> Compute_several_predictors(ReadAssessment read, const AssessmentSettings& settings) {
  Assessment outcome;
  const RegressionReportInputs& in = std::get<RegressionReportInputs>(read.read);
  // ComputeCaseLimits takes a CaseInputs, so the norm's figures are carried over into one. A
  // published equation has no criterion mean or SD to give; MeanY and SdY then keep their initial
  // values, and N and CaseY are filled in.
  CaseInputs as_case;
  try {
    if (const auto* summary = std::get_if<RegressionSummary>(&in.source)) {
      outcome.results = ComputeRegressionStatistics(*summary, in.case_scores);
      as_case.MeanY = summary->MeanY;
      as_case.SdY = summary->SdY;
      as_case.N = summary->N;
    } else {
      const auto& equation = std::get<PublishedEquation>(in.source);
      outcome.results = ComputeEquationStatistics(equation, in.case_scores);
      as_case.N = equation.N;
    }
  } catch (const ERegressionRefused& refused) {
    return Refusal_of(refused, in, read.names);
  } catch (const EMathError&) {
    return StatisticsFaultRefusal(read);
  }
  if (std::optional<Refusal> refusal = CheckStatisticsRange(read, outcome.results)) return std::move(*refusal);
  as_case.CaseY = in.case_scores.CaseY;
  ComputeCaseLimits(as_case, settings.limits, outcome.results.Point);
  if (settings.report) {
    const ReportHeading& heading = settings.heading;
    const RegressionReportHeading report_heading{heading.title.empty() ? Default_title(read.kind) : heading.title,
                                                 heading.notes, heading.notes_caption};
    outcome.report_lines = Report_lines(settings.memo_has_lines, [&](std::vector<std::string>& memo) {
      AppendRegressionReport(memo, report_heading, in, read.names, outcome.results, settings.limits);
    });
  }
  if (settings.plot) {
    const std::size_t k = in.case_scores.Scores.size();
    const std::string caption = (k == 1 ? std::string("1 predictor") : std::to_string(k) + " predictors") +
                                "; N = " + std::to_string(as_case.N);
    outcome.plot = ComputePredictedScorePlot(outcome.results.Point, in.case_scores.CaseY, caption);
  }
  outcome.read = std::move(read);
  return outcome;
}

Assessment Compute_control_sample(ReadAssessment read, const AssessmentSettings& settings) {
  Assessment outcome;
  const ControlSampleInputs& in = std::get<ControlSampleInputs>(read.read);
  outcome.results = ComputeControlSampleStatistics(in.sample, in.CaseY);
  // The sample's mean, SD and N stand in the criterion's fields for the limits; the fields on X
  // and the correlation are left as constructed, since a control sample has no predictor.
  CaseInputs as_case;
  as_case.MeanY = in.sample.Mean;
  as_case.SdY = in.sample.Sd;
  as_case.N = in.sample.N;
  as_case.CaseY = in.CaseY;
  ComputeCaseLimits(as_case, settings.limits, outcome.results.Point);
  if (settings.report) {
    const ReportHeading& heading = settings.heading;
    const std::string& title = heading.title.empty() ? Default_title(read.kind) : heading.title;
    outcome.report_lines = Report_lines(settings.memo_has_lines, [&](std::vector<std::string>& memo) {
      AppendControlSampleReport(memo, title, in.sample, in.CaseY, outcome.results.Point, settings.limits,
                                heading.notes, heading.notes_caption);
    });
  }
  if (settings.plot) {
    outcome.plot = ComputePredictedScorePlot(outcome.results.Point, in.CaseY,
                                             "control sample; N = " + std::to_string(in.sample.N));
  }
  outcome.read = std::move(read);
  return outcome;
}

}  // namespace

// read.kind and the alternative held in read.read must agree, as ReadRequest leaves them;
// otherwise the std::get in the chosen routine throws std::bad_variant_access.
std::variant<Refusal, Assessment> Compute(ReadAssessment read, const AssessmentSettings& settings) {
  switch (read.kind) {
    case NormKind::OnePredictor:
    case NormKind::PairedT:
      return Compute_one_predictor(std::move(read), settings);
    case NormKind::ControlSample:
      return Compute_control_sample(std::move(read), settings);
    case NormKind::SeveralPredictors:
    case NormKind::PublishedEquation:
      break;
  }
  return Compute_several_predictors(std::move(read), settings);
}

AssessmentRequest OnePredictorRequest(NormKind kind, const CaseTexts& texts) {
  AssessmentRequest request;
  request.norm.kind = kind;
  // The texts up to and including the sample size describe the norm; texts 6 and 7 belong to the
  // case. Read_one_predictor joins them again by the same positions. input_count keeps its default
  // here, so a caller that shows fewer inputs has to lower it afterwards.
  request.norm.texts.assign(texts.begin(), texts.begin() + SampleSizeField + 1);
  request.case_scores.scores = {texts[6]};
  request.case_scores.obtained = texts[7];
  return request;
}

std::variant<Refusal, Assessment> Assess(const AssessmentRequest& request) {
  auto read = ReadRequest(request);
  if (auto* refusal = std::get_if<Refusal>(&read)) return std::move(*refusal);
  return Compute(std::get<ReadAssessment>(std::move(read)), request.settings);
}
