// SPDX-License-Identifier: GPL-3.0-or-later
// The entry from a case's eight texts to its report: the first refused
// input with its warning, the two halves run apart, and report lines that
// continue a memo.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <variant>
#include <vector>

#include "analysis/assessment.h"
#include "core/case_entry_support.h"
#include "platform/ui.h"

namespace {

// The worked example of the data file: X 100 (15), Y 50 (10), r .6, N 30;
// the case scores 110 on X and 40 on Y.
const CaseTexts Example = {"100", "15", "50", "10", ".6", "30", "110", "40"};

class CaseEntryTest : public test_support::Case_path_test {};

TEST_F(CaseEntryTest, FirstRefusedInputIsHandedBackUnshownAndNothingRuns) {
  struct Case {
    const char* why;
    std::vector<std::pair<int, const char*>> changes;  // (input index, text)
    int field;
    std::string warning;
  };
  const Case cases[] = {
      {"empty score on Y", {{7, ""}}, 7,
       "INPUT ERROR\r\r(  Case's OBTAINED score on Y :  )\r\rData has not been entered in this field."},
      {"SD of X 0 before N 2", {{1, "0"}, {5, "2"}}, 1,
       "INPUT ERROR\r(  Standard deviation for predictor variable (X) in sample:  0.000  )\r"
       "Standard deviations must have a positive value."},
      {"correlation 1", {{4, "1"}}, 4,
       "INPUT ERROR\r(  Correlation between predictor and criterion variable:  1.000  )\r"
       "The correlation must lie between  -1.0 and 1.0. "},
      {"sample size 20.5", {{5, "20.5"}}, 5,
       "INPUT ERROR\r(  Sample size:  20.500  )\rThe value for sample size must be an integer greater than 3."},
      {"not a number", {{0, "1e3"}}, 0,
       "INPUT ERROR\r(  Mean for predictor variable (X) in sample used to build the equation:  1e3  )\r\r"
       "Enter numeric data only."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    CaseTexts texts = Example;
    for (const auto& [index, text] : c.changes) texts[index] = text;
    Expect_refused(QuillmarEsProgram(), texts, c.field, c.warning);
  }
}

TEST_F(CaseEntryTest, AcceptedCaseGivesTheReportAndTheHalvesGiveTheWhole) {
  AssessmentRequest request = OnePredictorRequest(NormKind::OnePredictor, Example);
  request.settings.limits = LimitsKind::OneSidedUpper;
  request.settings.heading.notes = {"first note", "second note"};
  const auto outcome = Assess(request);
  ASSERT_TRUE(std::holds_alternative<Assessment>(outcome));
  const Assessment& computed = std::get<Assessment>(outcome);
  const CaseInputs& inputs = std::get<CaseInputs>(computed.read.read);
  EXPECT_EQ(inputs.N, 30);
  EXPECT_DOUBLE_EQ(inputs.RXY, 0.6);
  EXPECT_DOUBLE_EQ(inputs.CaseY, 40);
  // The kind reached the limits: one-sided upper asks for no lower limit on
  // the percentage.
  EXPECT_TRUE(Is_nan(computed.results.Point.PercentageLower));
  EXPECT_FALSE(Is_nan(computed.results.Point.PercentageUpper));
  ASSERT_GE(computed.report_lines.size(), 3u);
  EXPECT_EQ(computed.report_lines[0], "");
  EXPECT_EQ(computed.report_lines[1], ProgramTitle);
  const auto notes_line = std::find(computed.report_lines.begin(), computed.report_lines.end(),
                                    " User's Notes: first note");
  ASSERT_NE(notes_line, computed.report_lines.end());
  EXPECT_EQ(*(notes_line + 1), std::string(15, ' ') + "second note");
  EXPECT_TRUE(ui.shown.empty());

  // Read, then computed apart: the same outcome.
  auto read = ReadRequest(request);
  ASSERT_TRUE(std::holds_alternative<ReadAssessment>(read));
  const auto apart = Compute(std::get<ReadAssessment>(read), request.settings);
  ASSERT_TRUE(std::holds_alternative<Assessment>(apart));
  EXPECT_EQ(std::get<Assessment>(apart).report_lines, computed.report_lines);

  // The same case after an earlier report: a separator first, then the same
  // lines.
  request.settings.memo_has_lines = true;
  const auto again = Assess(request);
  const std::vector<std::string>& continued = std::get<Assessment>(again).report_lines;
  ASSERT_EQ(continued.size(), computed.report_lines.size() + 1);
  EXPECT_EQ(continued[0], std::string(36, '-'));
  EXPECT_EQ(std::vector<std::string>(continued.begin() + 1, continued.end()), computed.report_lines);
}

TEST_F(CaseEntryTest, InputsBeyondTheCountInUseAreNotRead) {
  CaseTexts texts = Example;
  texts[6] = "";
  texts[7] = "not read";
  AssessmentRequest request = OnePredictorRequest(NormKind::OnePredictor, texts);
  request.input_count = 6;
  const auto outcome = ReadRequest(request);
  ASSERT_TRUE(std::holds_alternative<ReadAssessment>(outcome));
  const CaseInputs& inputs = std::get<CaseInputs>(std::get<ReadAssessment>(outcome).read);
  EXPECT_EQ(inputs.CaseX, 0.0);
  EXPECT_EQ(inputs.CaseY, 0.0);
}

// Summary data on k predictors typed as texts: each predictor's mean 50,
// SD 10, correlation .3 with the criterion and 0 with the others; the case
// scores 60 on each and 40 on the criterion.
AssessmentRequest Summary_on(int k, const std::string& n) {
  AssessmentRequest request;
  request.norm.kind = NormKind::SeveralPredictors;
  request.norm.texts = {"50", "10", n, "", ""};
  for (int i = 0; i < k; ++i) {
    request.norm.predictors.push_back({"", "50", "10", ""});
    request.case_scores.scores.push_back("60");
    request.norm.criterion_correlation_texts.push_back(".3");
  }
  request.norm.pair_correlation_texts.assign(static_cast<std::size_t>(k * (k - 1) / 2), "0");
  request.case_scores.obtained = "40";
  return request;
}

TEST_F(CaseEntryTest, SampleSizeLeavesTheTTestTwoDegreesOfFreedomWhateverThePredictors) {
  // N - k - 1 >= 2: N must be above k + 2, as N above 3 for one predictor.
  for (int k : {1, 2, 5, 10}) {
    SCOPED_TRACE(k);
    const auto refused = ReadRequest(Summary_on(k, std::to_string(k + 2)));
    ASSERT_TRUE(std::holds_alternative<Refusal>(refused));
    const Refusal& refusal = std::get<Refusal>(refused);
    EXPECT_EQ(refusal.rule,
              "The value for sample size must be an integer greater than " + std::to_string(k + 2) + ".");
    EXPECT_EQ(refusal.place.input, NInput);
    EXPECT_EQ(refusal.place.csv_column, "n");
    const auto computed = Assess(Summary_on(k, std::to_string(k + 3)));
    ASSERT_TRUE(std::holds_alternative<Assessment>(computed));
    EXPECT_EQ(std::get<Assessment>(computed).results.Point.df, 2);
  }
  EXPECT_TRUE(ui.shown.empty());
}

TEST_F(CaseEntryTest, EveryTextOnSeveralPredictorsNeedsADigitAndNamesItsColumn) {
  struct Case {
    const char* why;
    void (*change)(AssessmentRequest&);
    const char* column;
    const char* rule;
  };
  const Case cases[] = {
      {"lone minus as a mean", [](AssessmentRequest& r) { r.norm.predictors[1].mean = "-"; }, "mean_x2",
       "Enter numeric data only."},
      {"lone point as a pair's correlation", [](AssessmentRequest& r) { r.norm.pair_correlation_texts[2] = "."; },
       "r_x2_x3", "Enter numeric data only."},
      {"minus and point as a score", [](AssessmentRequest& r) { r.case_scores.scores[2] = "-."; }, "case_x3",
       "Enter numeric data only."},
      {"an SD of 0", [](AssessmentRequest& r) { r.norm.predictors[2].sd = "0"; }, "sd_x3",
       "Standard deviations must have a positive value."},
      {"a criterion correlation of 1", [](AssessmentRequest& r) { r.norm.criterion_correlation_texts[0] = "1"; },
       "r_x1_y", "The correlation must lie between  -1.0 and 1.0."},
      {"an empty criterion SD", [](AssessmentRequest& r) { r.norm.texts[SdYInput] = ""; }, "sd_y",
       "Data has not been entered in this field."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    AssessmentRequest request = Summary_on(3, "100");
    c.change(request);
    const auto refused = ReadRequest(request);
    ASSERT_TRUE(std::holds_alternative<Refusal>(refused));
    EXPECT_EQ(std::get<Refusal>(refused).place.csv_column, c.column);
    EXPECT_EQ(std::get<Refusal>(refused).rule, c.rule);
  }
}

TEST_F(CaseEntryTest, StatisticsBeyondTheRangeOfNumbersAreRefusedAtTheMostExtremeInput) {
  // Inputs that pass their rules but take a statistic out of the doubles'
  // range, or t past the largest whose limits can exist: refused before the
  // limits, at the input whose decimal exponent is the most extreme, its
  // value and the statistic in a few digits; nothing shown.
  const auto power = [](int exponent) {
    return exponent >= 0 ? "1" + std::string(static_cast<std::size_t>(exponent), '0')
                         : "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + "1";
  };
  struct Case {
    const char* why;
    std::vector<std::pair<int, std::string>> changes;  // (input index, text)
    int field;
    const char* column;
    std::string rule;
  };
  const Case cases[] = {
      {"SD of X 1e-301: theta overflows", {{1, power(-301)}}, 1, "sd_x",
       "At 1E-301 this value takes the case's theta out of the range of numbers; check it and the case's other "
       "values."},
      {"SD of Y 1e-301: t far beyond its limits", {{3, power(-301)}}, 3, "sd_y",
       "At 1E-301 this value takes the case's t to about -1.199E302, too far out for its limits to be found; check "
       "it and the case's other values."},
      {"SD of Y below the normal doubles: a fault on the way", {{3, power(-322)}}, 3, "sd_y",
       "At 9.881E-323 this value takes the case's statistics out of the range of numbers; check it and the case's "
       "other values."},
      {"a 308-digit score on Y, an SD of Y of 1e-300: the score is the more extreme",
       {{3, power(-300)}, {7, power(307)}}, 7, "case_y",
       "At 1E307 this value takes the case's statistics out of the range of numbers; check it and the case's other "
       "values."},
      {"t past its cap", {{3, power(-15)}}, 3, "sd_y",
       "At 1E-15 this value takes the case's t to about -1.199E16, too far out for its limits to be found; check "
       "it and the case's other values."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    CaseTexts texts = Example;
    for (const auto& [index, text] : c.changes) texts[static_cast<std::size_t>(index)] = text;
    const auto outcome = Assess(OnePredictorRequest(NormKind::OnePredictor, texts));
    ASSERT_TRUE(std::holds_alternative<Refusal>(outcome));
    const Refusal& refusal = std::get<Refusal>(outcome);
    EXPECT_EQ(refusal.place.input, c.field);
    EXPECT_EQ(refusal.place.csv_column, c.column);
    EXPECT_EQ(refusal.caption, OnePredictorCaptions[static_cast<std::size_t>(c.field)]);
    EXPECT_EQ(refusal.rule, c.rule);
    EXPECT_EQ(refusal.warning.rfind("INPUT ERROR\r(  " + refusal.caption + "  ", 0), 0u) << refusal.warning;
    EXPECT_LT(refusal.warning.size(), 300u);
  }
  // Below the cap, as for anything the worksheet's six characters hold, the
  // limits say that t is too extreme.
  for (const int exponent : {-5, -13}) {  // t about -1.2e6, -1.2e14
    CaseTexts near = Example;
    near[3] = power(exponent);
    EXPECT_THROW(Assess(OnePredictorRequest(NormKind::OnePredictor, near)), ELimitsError);
  }
  // A weight of a published equation is a suspect too.
  AssessmentRequest equation = Summary_on(2, "100");
  equation.norm.kind = NormKind::PublishedEquation;
  equation.norm.texts = {"", "", "100", "10", "5"};
  equation.norm.criterion_correlation_texts.clear();
  equation.norm.predictors[0].weight = "2";
  equation.norm.predictors[1].weight = power(307);
  const auto weighed = Assess(equation);
  ASSERT_TRUE(std::holds_alternative<Refusal>(weighed));
  EXPECT_EQ(std::get<Refusal>(weighed).place.csv_column, "b_x2");
  EXPECT_EQ(std::get<Refusal>(weighed).place.row, 1);
  EXPECT_EQ(std::get<Refusal>(weighed).place.column, WeightColumn);
  EXPECT_TRUE(ui.shown.empty());
}

}  // namespace
