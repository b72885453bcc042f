// SPDX-License-Identifier: GPL-3.0-or-later
// The report on k predictors and the reading of a worksheet on several
// predictors: with one predictor the report's equation and analysis are the
// single-predictor report's line for line; with three, the equation carries
// the names; the reading refuses what is missing and says where.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <variant>
#include <vector>

#include "analysis/program_description.h"
#include "analysis/regression_entry.h"
#include "analysis/regression_report.h"

namespace {

// Gives the lines from the first one equal to the given text, compared whole, to the end. When no
// line matches, both iterators are the end and the result is empty.
std::vector<std::string> From(const std::vector<std::string>& lines, const std::string& first) {
  const auto at = std::find(lines.begin(), lines.end(), first);
  return {at, lines.end()};
}

// Each line is taken when its closing newline is found, so an unfinished last piece is dropped:
// "\nTitle\n" gives "" and "Title", while "a\nb" gives "a" alone.
std::vector<std::string> Lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

TEST(RegressionReport, OnePredictorReportsWhatTheSinglePredictorReportDoes) {
  // The worked example: X 100 (SD 15), Y 50 (SD 10), r .6, N 100; the case
  // 110 on X and 41 on Y.
  const CaseInputs single{100, 15, 50, 10, 0.6, 100, 110, 41};
  // The same worked example in the form for k predictors: means, SDs and the predictors'
  // correlation matrix, which for one predictor is the single entry 1. The .6 with the criterion
  // is kept apart from that matrix.
  RegressionSummary summary;
  summary.Predictors = {{100}, {15}, {1}};
  summary.CriterionCorrelations = {0.6};
  summary.MeanY = 50;
  summary.SdY = 10;
  summary.N = 100;
  const RegressionCase scores{{110}, 41};
  for (const LimitsKind kind : {LimitsKind::TwoSided, LimitsKind::OneSidedLower, LimitsKind::OneSidedUpper}) {
    CaseResults expected;
    // The statistics come first and the limits are then added to the same results; the report is
    // written from both. The regression side below follows the same order.
    ComputeCaseStatistics(single, expected);
    ComputeCaseLimits(single, kind, expected);
    std::vector<std::string> old_lines;
    AppendCaseReport(old_lines, "Title", single, expected, kind, {}, "User's Notes:");

    RegressionResults results = ComputeRegressionStatistics(summary, scores);
    // The limits go into the Point part of the regression results, from the same inputs and by the
    // same function as the expected ones. A difference in the reports therefore comes from the
    // statistics or the wording, not from another way of getting limits.
    ComputeCaseLimits(single, kind, results.Point);
    const std::string text =
        RegressionReportText({"Title", {}, "User's Notes:"}, {summary, scores, {}}, {"X"}, results, kind);
    std::vector<std::string> lines = Lines_of(text);
    // The R squared line is the report's own; r squared is .36.
    const auto r_squared = std::find(lines.begin(), lines.end(), " R squared for the equation =  0.3600");
    // An ASSERT, because erasing at the end iterator below would be undefined behaviour.
    ASSERT_NE(r_squared, lines.end()) << text;
    lines.erase(r_squared);
    // With the R squared line removed, all from the outputs heading on must agree line for line.
    // What precedes the heading is left out of the comparison; of that part, the two checks below
    // pin the opening empty line and the title.
    EXPECT_EQ(From(lines, " OUTPUTS:"), From(old_lines, " OUTPUTS:")) << text;
    EXPECT_EQ(lines.front(), "");
    EXPECT_EQ(lines[1], "Title");
  }
}

TEST(RegressionReport, ThreePredictorsByName) {
  RegressionSummary summary;
  // The matrix is written row by row: predictors 1 and 2 correlate .2, 1 and 3 .3, 2 and 3 .5. The
  // three values differ, so a swapped pair would show in the printed triangle.
  summary.Predictors = {{50, 12, 100}, {15, 3, 15}, {1, 0.2, 0.3, 0.2, 1, 0.5, 0.3, 0.5, 1}};
  summary.CriterionCorrelations = {0.3, 0.4, 0.5};
  summary.MeanY = 50;
  summary.SdY = 10;
  summary.N = 200;
  const RegressionCase scores{{60, 14, 110}, 40};
  RegressionResults results = ComputeRegressionStatistics(summary, scores);
  // The blank CaseInputs is enough here, since none of the texts looked for below quotes a limit.
  ComputeCaseLimits(CaseInputs{}, LimitsKind::TwoSided, results.Point);
  // The memo already holds a line, so that the rule drawn between an earlier report and the
  // appended one can be checked.
  std::vector<std::string> memo = {"an earlier report"};
  // The second predictor has no name and must appear as X2, both in the table and in the equation.
  AppendRegressionReport(memo, {"Title", {"first note", "second", ""}, "User's Notes:"}, {summary, scores, {}},
                         {"Age", "", "Reasoning"}, results, LimitsKind::TwoSided);
  std::string text;
  for (const std::string& line : memo) text += line + '\n';
  // Each piece may stand anywhere in the joined text, and several span line breaks to pin
  // neighbouring lines. The equation is checked around its weights, not by their values. The
  // degrees of freedom are N - k - 1 = 200 - 3 - 1 = 196.
  for (const char* expected : {
           "an earlier report\n------------------------------------\n\nTitle\n",
           " User's Notes: first note\n               second\n \n INPUTS:\n",
           " Number of predictors =                                                   3\n",
           " Predictors:            Mean       SD  r with Y  Case's score\n",
           "  1 Age               50.000   15.000     0.300        60.000\n",
           "  2 X2                12.000    3.000     0.400        14.000\n",
           " Correlations between the predictors:\n            1      2\n    2   0.200\n    3   0.300  0.500\n",
           " Regression equation built from the summary data:  Predicted Y =  ",
           " * Age) + (",
           " * X2) + (",
           " * Reasoning)\n R squared for the equation =  0.",
           " t value on 196 df =",
       }) {
    EXPECT_NE(text.find(expected), std::string::npos) << "missing: " << expected << "\n" << text;
  }
}

// The worksheet's request read by the entry: its refusal, or what it read.
std::variant<Refusal, ReadAssessment> Worksheet_read(RegressionForm form, const CaseTexts& texts,
                                                     const std::vector<RegressionRowTexts>& rows) {
  // Either of two steps can refuse: turning the texts into a request, or reading that request.
  // Both refusals come back in the same form, so the tests need not know which step made them.
  auto made = RegressionWorksheetRequest(form, texts, rows);
  if (auto* refusal = std::get_if<Refusal>(&made)) return *refusal;
  return ReadRequest(std::get<AssessmentRequest>(made));
}

TEST(RegressionEntry, ReadsTheRowsInUseAndRefusesWhatIsMissing) {
  // The first five texts are the criterion's mean and SD, N, and the published equation's
  // intercept and standard error of estimate. The last two stay empty for summary data.
  const CaseTexts summary_texts = {"50", "10", "200", "", "", "40", "", ""};
  // A row holds name, mean, SD, the case's score and the weight. The empty row at the end is
  // passed over, so two names are read; an empty row between filled ones is refused, as the "gap"
  // case shows.
  const std::vector<RegressionRowTexts> full = {
      {"Age", "50", "15", "60", ""}, {"Ed", "12", "3", "14", ""}, {"", "", "", "", ""}};
  {
    auto read = Worksheet_read(RegressionForm::SummaryData, summary_texts, full);
    ASSERT_TRUE(std::holds_alternative<ReadAssessment>(read));
    EXPECT_EQ(std::get<ReadAssessment>(read).names, (std::vector<std::string>{"Age", "Ed"}));
  }
  // The place a refusal must point to is either an input (field) or a grid cell (row and column),
  // with -1 for what does not apply. Rows count from 0 here but from 1 in the messages: row 1 is
  // "Row 2".
  struct Row {
    const char* what;
    RegressionForm form;
    CaseTexts texts;
    std::vector<RegressionRowTexts> rows;
    int field, row, column;
    const char* message_part;
  };
  // A published equation is read without the criterion's mean and SD, but needs N, the intercept
  // (10) and the standard error (8).
  const CaseTexts equation_texts = {"", "", "200", "10", "8", "40", "", ""};
  const Row rows[] = {
      {"no predictor", RegressionForm::SummaryData, summary_texts, {{}}, -1, 0, NameColumn, "one row each"},
      {"gap", RegressionForm::SummaryData, summary_texts,
       {{"Age", "50", "15", "60", ""}, {"", "", "", "", ""}, {"Ed", "12", "3", "14", ""}}, -1, 1, NameColumn,
       "Row 2 of the predictors is empty"},
      {"missing SD", RegressionForm::SummaryData, summary_texts, {{"Age", "50", "", "60", ""}}, -1, 0, SdColumn,
       "Predictor 1 (Age): SD"},
      {"SD of 0", RegressionForm::SummaryData, summary_texts, {{"Age", "50", "0", "60", ""}}, -1, 0, SdColumn,
       "positive"},
      {"no weight", RegressionForm::PublishedEquation, equation_texts, {{"Age", "50", "15", "60", ""}}, -1, 0,
       WeightColumn, "Weight"},
      {"no criterion SD", RegressionForm::SummaryData, {"50", "", "200", "", "", "40", "", ""}, full, SdYInput, -1,
       -1, "Standard deviation for the criterion"},
      {"no SEE", RegressionForm::PublishedEquation, {"", "", "200", "10", "", "40", "", ""}, full, SeeInput, -1, -1,
       "Standard error of estimate"},
      // Two predictors leave N - 3 degrees of freedom: N must be above 4.
      {"N of 4 on two predictors", RegressionForm::SummaryData, {"50", "10", "4", "", "", "40", "", ""}, full,
       NInput, -1, -1, "Sample size:  4.000  )\rThe value for sample size must be an integer greater than 4."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    auto read = Worksheet_read(row.form, row.texts, row.rows);
    ASSERT_TRUE(std::holds_alternative<Refusal>(read));
    const auto& refusal = std::get<Refusal>(read);
    EXPECT_EQ(refusal.place.input, row.field);
    EXPECT_EQ(refusal.place.row, row.row);
    EXPECT_EQ(refusal.place.column, row.column);
    EXPECT_NE(refusal.warning.find(row.message_part), std::string::npos) << refusal.warning;
  }
}

TEST(RegressionEntry, TheAnalysisRefusalNamesTheCorrelationItPointsTo) {
  auto made = RegressionWorksheetRequest(RegressionForm::PublishedEquation, {"", "", "200", "10", "8", "40", "", ""},
                                         {{"Age", "50", "15", "60", "0.4"}, {"Ed", "12", "3", "14", "1.2"},
                                          {"Reasoning", "100", "15", "110", "0.2"}});
  ASSERT_TRUE(std::holds_alternative<AssessmentRequest>(made));
  // A copy of its own, as the test sets the correlations in it twice.
  AssessmentRequest request = std::get<AssessmentRequest>(made);
  // The matrix as kept: variable 1 the criterion, 2 to 4 the predictors.
  // Correlations of .9, .9 and -.9 cannot all hold together: the third
  // predictor's with those before it.
  const auto kept = [](double r23, double r24, double r34) {
    return [=](int i, int j) {
      if (i == j) return 1.0;
      // Ordering the pair makes the lookup symmetric: (4, 2) and (2, 4) both give r24. Pairs with
      // the criterion fall through to 0.
      const int a = std::min(i, j), b = std::max(i, j);
      if (a == 2 && b == 3) return r23;
      if (a == 2 && b == 4) return r24;
      if (a == 3 && b == 4) return r34;
      return 0.0;
    };
  };
  // The first two predictors alone are possible (1 - .81 = .19), but the determinant of all three
  // is 1 + 2(.9)(.9)(-.9) - 3(.81) = -2.888, below zero. The fault is therefore found at predictor
  // 3.
  SetRegressionCorrelations(request, kept(.9, .9, -.9));
  auto refused = Assess(request);
  ASSERT_TRUE(std::holds_alternative<Refusal>(refused));
  const Refusal& refusal = std::get<Refusal>(refused);
  // The warning counts the predictors by number, while the rule below calls the same one x3, in
  // keeping with the CSV column names.
  EXPECT_EQ(refusal.warning,
            "The predictors' correlations are not a valid correlation matrix: those of predictor 3 with the "
            "predictors before it cannot all hold together.");
  EXPECT_EQ(refusal.rule,
            "The predictors' correlations are not a valid correlation matrix: those of x3 with the predictors "
            "before it cannot all hold together.");
  // One cell is given in two ways. Predictor p is variable p + 1 in the matrix, so predictors 3
  // and 1 stand at row 4, column 2. The text blames all correlations of predictor 3 with those
  // before it; the place is the first of them.
  EXPECT_EQ(refusal.place.csv_column, "r_x1_x3");
  EXPECT_EQ(refusal.place.matrix_row, 4);
  EXPECT_EQ(refusal.place.matrix_column, 2);
  EXPECT_EQ(refusal.caption, "Correlation of Predictor 1 (Age) and Predictor 3 (Reasoning):");
  // With usable correlations, it computes on N - 4 df.
  SetRegressionCorrelations(request, kept(.25, .25, .25));
  // The new correlations replace the refused ones in the same request. With all three at .25 the
  // determinant is 1 + .03125 - .1875 = .84375, and df is 200 - 3 - 1 = 196.
  const auto computed = Assess(request);
  ASSERT_TRUE(std::holds_alternative<Assessment>(computed));
  EXPECT_EQ(std::get<Assessment>(computed).results.Point.df, 196);
  // With one predictor a published equation needs no matrix, whereas summary data needs order 2,
  // for the criterion and the predictor.
  EXPECT_EQ(RegressionMatrixOrder(RegressionForm::PublishedEquation, 1), 0);
  EXPECT_EQ(RegressionMatrixOrder(RegressionForm::SummaryData, 1), 2);
}

// A published equation's intercept, weights and SEE are reported as typed:
// never rounded to the report's usual decimals, padded to them when typed
// with fewer, so that a figure typed to three decimals reads as before.
TEST(RegressionReport, PublishedFiguresAreEchoedAsTyped) {
  // The texts vary on purpose: a leading space, a sign without its zero, leading zeros, and more
  // decimals than the report's usual number.
  auto made = RegressionWorksheetRequest(RegressionForm::PublishedEquation,
                                         {"", "", "200", "23.3709", " 9.75", "40", "", ""},
                                         {{"Age", "50", "15", "60", "-.2857"}, {"Ed", "12", "3", "14", "0012.5"},
                                          {"Speed", "100", "15", "110", "1.23456789"}});
  ASSERT_TRUE(std::holds_alternative<AssessmentRequest>(made));
  AssessmentRequest request = std::get<AssessmentRequest>(made);
  SetRegressionCorrelations(request, [](int i, int j) { return i == j ? 1.0 : 0.25; });
  const auto computed = Assess(request);
  ASSERT_TRUE(std::holds_alternative<Assessment>(computed));
  std::string text;
  for (const std::string& line : std::get<Assessment>(computed).report_lines) text += line + '\n';
  // The usual decimals are three in the input lines and four in the equation, so 9.75 reads 9.750
  // and then 9.7500, and 0012.5 reads 12.500 and then 12.5000. The eight decimals of 1.23456789
  // stay in both.
  for (const char* expected : {
           " Intercept of the published regression equation =                      23.3709\n",
           " Standard error of estimate of the published equation =                  9.750\n",
           "  1 Age               50.000   15.000   -0.2857        60.000\n",
           "  2 Ed                12.000    3.000    12.500        14.000\n",
           "  3 Speed            100.000   15.000 1.23456789       110.000\n",
           " Published regression equation:  Predicted Y =  23.3709 + (-0.2857 * Age) + (12.5000 * Ed) + "
           "(1.23456789 * Speed)\n",
           " Standard error of estimate for regression equation =  9.7500 \n",
       }) {
    EXPECT_NE(text.find(expected), std::string::npos) << "missing: " << expected << "\n" << text;
  }
}

TEST(RegressionReport, TypedFigureKeepsEveryDigitTyped) {
  // Both numbers are minimums: "-.2857" gains its zero and two spaces to reach width 9, while "-0"
  // with four decimals gives seven characters although the width is 3. Spaces are dropped even
  // inside the number, and a text that is no number gives an empty string without padding.
  struct Case {
    const char* text;
    int decimals;
    std::size_t width;
    const char* figure;
  } cases[] = {
      {"-.2857", 3, 9, "  -0.2857"}, {"5.", 3, 7, "  5.000"},  {"007", 3, 7, "  7.000"},
      {"-0", 4, 3, "-0.0000"},       {" 1 2.5 ", 3, 0, "12.500"}, {"0.00001234", 3, 7, "0.00001234"},
      {"abc", 3, 7, ""},             {"-", 3, 7, ""},           {"1-2", 3, 7, ""},
      {"1.2.3", 3, 7, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(TypedFigure(c.text, c.decimals, c.width), c.figure) << c.text;
}

}  // namespace
