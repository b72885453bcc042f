// SPDX-License-Identifier: GPL-3.0-or-later
// The range of a case's statistics; see statistics_range.h.
#include "analysis/statistics_range.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "distrib/number_format.h"

namespace {

// An input that may have pushed the statistics out of range.
struct Suspect {
  // Either the input index is set, or the grid's row and column; the CSV column is set for both
  // kinds.
  InputPlace place;
  std::string caption;
  double value = 0;
  bool spread = false;  // an SD or standard error: suspect when tiny
};

// How far out a value lies: its binary exponent, of a spread negated.
int Extremity(const Suspect& suspect) {
  // Zero has no exponent to compare. A zero spread ranks above everything, as a divisor would; any
  // other zero ranks last, since it cannot make a statistic large.
  if (suspect.value == 0) return suspect.spread ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
  int exponent = 0;
  // frexp gives the exponent e of value = m * 2^e with |m| from 0.5 up to 1, so the sign plays no
  // part. A score of 300 gives 9, and an SD of 0.001 gives -9, negated to 9: the two count as
  // equally extreme.
  std::frexp(suspect.value, &exponent);
  return suspect.spread ? -exponent : exponent;
}

std::vector<Suspect> Suspects(const ReadAssessment& read) {
  std::vector<Suspect> suspects;
  if (const auto* one = std::get_if<CaseInputs>(&read.read)) {
    // The array is indexed by field number. Places 4 and 5, the correlation and the sample size,
    // hold 0 only to keep the later fields in position, and the loop skips them.
    const double values[CaseFieldCount] = {one->MeanX, one->SdX, one->MeanY, one->SdY, 0, 0, one->CaseX, one->CaseY};
    for (const int field : {0, 1, 2, 3, 6, 7}) {
      Suspect suspect;
      suspect.place.input = field;
      suspect.place.csv_column = OnePredictorColumn(read.kind, field);
      suspect.caption = OnePredictorCaption(read.kind, field);
      suspect.value = values[field];
      suspect.spread = field == 1 || field == 3;
      suspects.push_back(std::move(suspect));
    }
    return suspects;
  }
  // A reading that is not a CaseInputs must be a RegressionReportInputs; std::get throws
  // otherwise.
  const auto& in = std::get<RegressionReportInputs>(read.read);
  const auto* summary = std::get_if<RegressionSummary>(&in.source);
  const auto* equation = std::get_if<PublishedEquation>(&in.source);
  const PredictorSample& p = summary != nullptr ? summary->Predictors : equation->Predictors;
  // Adds one grid cell as a suspect. The list of names may be shorter than the grid, in which case
  // the caption is made from an empty name.
  const auto cell = [&](std::size_t i, int column, double value) {
    Suspect suspect;
    const int row = static_cast<int>(i);
    suspect.place.row = row;
    suspect.place.column = column;
    suspect.place.csv_column = PredictorCellColumn(row, column);
    suspect.caption = PredictorCellCaption(row, i < read.names.size() ? read.names[i] : std::string(), column);
    suspect.value = value;
    suspect.spread = column == SdColumn;
    suspects.push_back(std::move(suspect));
  };
  for (std::size_t i = 0; i < p.Means.size(); ++i) {
    cell(i, MeanColumn, p.Means[i]);
    cell(i, SdColumn, p.Sds[i]);
    cell(i, ScoreColumn, in.case_scores.Scores[i]);
    // Weights are inputs only in a published equation. With summary data they are computed, so
    // there is no cell to point the user to.
    if (equation != nullptr) cell(i, WeightColumn, equation->Weights[i]);
  }
  const auto input = [&](int index, double value, bool spread) {
    Suspect suspect;
    suspect.place.input = index;
    suspect.place.csv_column = RegressionInputColumns[static_cast<std::size_t>(index)];
    suspect.caption = RegressionInputCaptions[static_cast<std::size_t>(index)];
    suspect.value = value;
    suspect.spread = spread;
    suspects.push_back(std::move(suspect));
  };
  if (summary != nullptr) {
    input(MeanYInput, summary->MeanY, false);
    input(SdYInput, summary->SdY, true);
  } else {
    input(InterceptInput, equation->Intercept, false);
    input(SeeInput, equation->SEest, true);
  }
  input(CaseYInput, in.case_scores.CaseY, false);
  return suspects;
}

std::string Short(double value) { return General_text(static_cast<Extended>(value), 4); }
std::string Short(Extended value) { return General_text(value, 4); }

const std::string Out_of_range = "out of the range of numbers";

// The refusal, pinned on the most extreme input: what it takes where.
Refusal Refused(const ReadAssessment& read, const std::string& statistic, const std::string& amount) {
  const std::vector<Suspect> suspects = Suspects(read);
  // The list is never empty, as both branches of Suspects add entries. `worst` points into it, so
  // the list must not change while the pointer is in use.
  const Suspect* worst = &suspects.front();
  for (const Suspect& suspect : suspects) {
    // The comparison is strict, so of equally extreme inputs the one listed first is named.
    if (Extremity(suspect) > Extremity(*worst)) worst = &suspect;
  }
  Refusal refusal;
  refusal.place = worst->place;
  refusal.caption = worst->caption;
  refusal.rule = "At " + Short(worst->value) + " this value takes the case's " + statistic + " " + amount +
                 "; check it and the case's other values.";
  // The carriage returns split the warning into three lines: the title, the input with its value,
  // and the rule.
  refusal.warning = "INPUT ERROR\r(  " + worst->caption + "  " + Short(worst->value) + "  )\r" + refusal.rule;
  return refusal;
}

}  // namespace

// The checks run in order and the first failure is the one reported: the statistics, then the
// weights, then the size of t. By the last check t is known to be a finite number.
std::optional<Refusal> CheckStatisticsRange(const ReadAssessment& read, const RegressionResults& results) {
  const CaseResults& point = results.Point;
  struct Statistic {
    const char* name;  // as the batch's columns name it
    Extended value;
  };
  const Statistic statistics[] = {
      {"t", point.t},
      {"theta", point.theta},
      {"ZOP", point.ZOP},
      {"Discrepancy", point.Discrepancy},
      {"PredictedY", point.PredictedY},
      {"Intercept", point.Intercept},
      {"SEest", point.SEest},
      {"SEnewCase", point.SEnewCase},
      {"cdivtheta", point.cdivtheta},
  };
  // The limit is the largest double, about 1.8e308, because the results have to fit in one;
  // infinity fails the same test.
  const auto Largest = static_cast<Extended>(std::numeric_limits<double>::max());
  for (const Statistic& statistic : statistics) {
    // NaN needs its own test: every comparison with it is false, so the size check alone would let
    // it through.
    if (Is_nan(statistic.value) || Abs(statistic.value) > Largest) {
      return Refused(read, statistic.name, Out_of_range);
    }
  }
  for (std::size_t i = 0; i < results.Weights.size(); ++i) {
    // Written as a negated "at most", the test also catches NaN, for which the comparison is
    // false.
    if (!(Abs(results.Weights[i]) <= Largest)) {
      return Refused(read, "weight of predictor " + std::to_string(i + 1), Out_of_range);
    }
  }
  // The sign of t does not matter, and a t of exactly Max_case_t still passes.
  if (Abs(point.t) > Max_case_t) {
    return Refused(read, "t", "to about " + Short(point.t) + ", too far out for its limits to be found");
  }
  return std::nullopt;
}

// There are no results to examine here, so the message speaks of the statistics as a whole. The
// input is picked as for any other refusal, by its size alone.
Refusal StatisticsFaultRefusal(const ReadAssessment& read) {
  return Refused(read, "statistics", Out_of_range);
}
