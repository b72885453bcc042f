// SPDX-License-Identifier: GPL-3.0-or-later
// Batch files on k predictors: the header names them, a row reads into the
// analysis's inputs, and its results come out as the analysis gives them.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/multiple_regression.h"
#include "cli/batch.h"
#include "cli/batch_input.h"
#include "cli/csv_table.h"

namespace {

// Status starts at -1, which differs from the 0, 1 and 2 these tests expect, so a run that never
// set it cannot pass for a finished one.
struct Batch_run {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the batch in this process on text held in memory. The name norms.csv is what the expected
// messages begin their position with, so changing it here breaks them.
Batch_run Run_text(const std::string& text, cli::Batch_format format = cli::Batch_format::Csv) {
  cli::Batch_options options;
  options.format = format;
  options.jobs = 2;
  cli::Text_input input(text, "norms.csv");
  std::ostringstream out, err;
  Batch_run run;
  run.status = cli::Run_batch(options, input, out, err);
  run.out = out.str();
  run.err = err.str();
  return run;
}

// The CSV output as rows of fields, header first.
std::vector<std::vector<std::string>> Table(const std::string& csv) {
  // A plain split at commas that knows nothing of quotes: it suits only output whose fields hold
  // no comma, quote or line break.
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(csv);
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> fields;
    std::istringstream split(line);
    for (std::string field; std::getline(split, field, ',');) fields.push_back(field);
    // getline yields no field after a final comma, so the empty one is added here: "a,b," must
    // give three fields, or a lookup in the last column would run past the row.
    if (!line.empty() && line.back() == ',') fields.emplace_back();
    rows.push_back(fields);
  }
  return rows;
}

// Row 0 is the header and row 1 the first result. A missing column gives a marker text instead of
// a failure, which lets a test assert that a column is absent; at() throws if the row itself is
// missing or too short.
std::string Field(const std::vector<std::vector<std::string>>& table, std::size_t row, const std::string& name) {
  const auto& header = table.at(0);
  const auto at = std::find(header.begin(), header.end(), name);
  if (at == header.end()) return "<no column " + name + ">";
  return table.at(row).at(static_cast<std::size_t>(at - header.begin()));
}

// Three predictors (age, education, a premorbid estimate) in the columns'
// own order, with an id column of the user's.
const char* const Summary_header =
    "id,mean_x1,mean_x2,mean_x3,sd_x1,sd_x2,sd_x3,mean_y,sd_y,r_x1_x2,r_x1_x3,r_x2_x3,r_x1_y,r_x2_y,r_x3_y,n,"
    "case_x1,case_x2,case_x3,case_y\n";
// The same numbers are written out again in Summary_of_row and Case_of_row, so a change to one
// needs the same change in the others.
const char* const Summary_row = "p1,60,12,100,10,3,15,50,10,-.2,.1,.4,-.35,.3,.45,200,75,9,95,32\n";

RegressionSummary Summary_of_row() {
  RegressionSummary s;
  s.Predictors.Means = {60, 12, 100};
  s.Predictors.Sds = {10, 3, 15};
  // The full symmetric matrix, row by row, with ones on the diagonal. Each correlation of the file
  // appears twice: r_x1_x2 of -.2 is at positions 1 and 3, r_x1_x3 of .1 at 2 and 6, r_x2_x3 of .4
  // at 5 and 7, counting from 0.
  s.Predictors.Correlations = {1, -.2, .1, -.2, 1, .4, .1, .4, 1};
  s.CriterionCorrelations = {-.35, .3, .45};
  s.MeanY = 50;
  s.SdY = 10;
  s.N = 200;
  return s;
}

// The three predictor scores in the order of their numbers, then the criterion score.
const RegressionCase Case_of_row{{75, 9, 95}, 32};

TEST(CliRegression, SummaryRowGivesTheAnalysisResultsWithWeightsAndR2) {
  const Batch_run run = Run_text(std::string(Summary_header) + Summary_row);
  ASSERT_EQ(run.status, 0) << run.err;
  const auto table = Table(run.out);
  ASSERT_EQ(table.size(), 2u);
  // The expected values come from calling the analysis directly, so this test checks the path from
  // header to output columns, not the statistics themselves.
  const RegressionResults expected = ComputeRegressionStatistics(Summary_of_row(), Case_of_row);
  // Throws if the column is missing or empty, since neither the marker text nor an empty field is
  // a number.
  const auto number = [&](const std::string& name) { return std::stold(Field(table, 1, name)); };
  for (int i = 0; i < 3; ++i) {
    // Columns are numbered from 1 and the weights from 0. The comparison allows only a few units
    // in the last place of a double, so the file must carry nearly full precision.
    EXPECT_DOUBLE_EQ(number("Weight_x" + std::to_string(i + 1)), static_cast<double>(expected.Weights[i]));
  }
  EXPECT_DOUBLE_EQ(number("R2"), static_cast<double>(expected.RSquared));
  EXPECT_DOUBLE_EQ(number("PredictedY"), static_cast<double>(expected.Point.PredictedY));
  EXPECT_DOUBLE_EQ(number("t"), static_cast<double>(expected.Point.t));
  // N less the three predictors and one for the intercept: 200 - 3 - 1 = 196.
  EXPECT_EQ(Field(table, 1, "df"), "196");
  // Slope belongs to single-predictor output; with numbered predictors the Weight_x columns take
  // its place.
  EXPECT_EQ(Field(table, 0, "Slope"), "<no column Slope>");
  EXPECT_EQ(Field(table, 0, "r_derived"), "<no column r_derived>");
  // Limits were found, in order, around the point estimate of Z-OP.
  EXPECT_LT(number("ZOPLower"), number("ZOP"));
  EXPECT_GT(number("ZOPUpper"), number("ZOP"));
  EXPECT_LT(number("PercentageLower"), number("PercentageUpper"));
}

// The same data under both styles of header. The fields are compared as text, so even a difference
// in the last printed digit fails.
TEST(CliRegression, OnePredictorByNumberIsTheSingleFileToTheLastDigit) {
  const Batch_run single = Run_text("mean_x,sd_x,mean_y,sd_y,r_xy,n,case_x,case_y\n100,15,50,10,.6,100,110,41\n");
  const Batch_run numbered = Run_text("mean_x1,sd_x1,mean_y,sd_y,r_x1_y,n,case_x1,case_y\n100,15,50,10,.6,100,110,41\n");
  ASSERT_EQ(numbered.status, 0) << numbered.err;
  const auto a = Table(single.out);
  const auto b = Table(numbered.out);
  EXPECT_EQ(Field(a, 1, "Slope"), Field(b, 1, "Weight_x1"));
  // A single-predictor file keeps a column of its own named mean_x1.
  const Batch_run own = Run_text("mean_x,sd_x,mean_y,sd_y,r_xy,n,case_x,case_y,mean_x1\n100,15,50,10,.6,100,110,41,x\n");
  EXPECT_EQ(own.status, 0) << own.err;
  // The value x is not a number, so it could not pass as a mean; it comes through unchanged
  // because the unnumbered header makes mean_x1 an ordinary column.
  EXPECT_EQ(Field(Table(own.out), 1, "mean_x1"), "x");
  for (const char* name : {"Intercept", "PredictedY", "t", "df", "TwoTailedP", "ZOP", "ZOPLower", "ZOPUpper",
                           "PercentageLower", "PercentageUpper"}) {
    EXPECT_EQ(Field(a, 1, name), Field(b, 1, name)) << name;
  }
}

TEST(CliRegression, PublishedEquationNeedsThePredictorsCorrelations) {
  const std::string header =
      "mean_x1,mean_x2,sd_x1,sd_x2,intercept,b_x1,b_x2,see,r_x1_x2,n,case_x1,case_x2,case_y\n";
  // Two rows alike but for r_x1_x2, which the second leaves empty.
  const Batch_run run = Run_text(header + "60,12,10,3,40,-.3,1.1,8.5,-.2,150,75,9,20\n" +
                            "60,12,10,3,40,-.3,1.1,8.5,,150,75,9,20\n");
  // One refused row is enough for status 1, yet the good row before it is still written.
  EXPECT_EQ(run.status, 1);
  const auto table = Table(run.out);
  ASSERT_EQ(table.size(), 2u);
  // The column is there but empty, as distinct from a value of 0.
  EXPECT_EQ(Field(table, 1, "R2"), "");
  EXPECT_EQ(Field(table, 1, "Weight_x2"), "1.1");
  // 150 - 2 - 1 = 147.
  EXPECT_EQ(Field(table, 1, "df"), "147");
  EXPECT_EQ(run.err, "quillmar-es: norms.csv:3: r_x1_x2: Data has not been entered in this field.\n");
}

TEST(CliRegression, RefusalsNameTheColumnOrTheCause) {
  struct Case {
    const char* what;
    std::string text;
    // 2 when the header is refused, 1 when a row is.
    int status;
    // The whole of the error output, compared exactly with its final newline, so a second message
    // would also fail the case.
    std::string message;
  };
  const std::string two = "mean_x1,mean_x2,sd_x1,sd_x2,mean_y,sd_y,r_x1_x2,r_x1_y,r_x2_y,n,case_x1,case_x2,case_y\n";
  // In the last case the predictors are uncorrelated, so R squared is .8 * .8 + .8 * .8 = 1.28,
  // more than the whole variance. Intercept with a capital in the second case checks that the
  // header is matched without regard to case.
  const Case cases[] = {
      {"missing columns", "mean_x1,mean_x2,sd_x1,sd_x2,mean_y,sd_y,r_x1_y,r_x2_y,n,case_x1,case_y\n1,2\n", 2,
       "quillmar-es: norms.csv:1: the header lacks the column(s) r_x1_x2, case_x2 (summary data with 2 "
       "predictors; the line read as 11 fields separated by commas)\n"},
      {"summary data and an equation at once",
       "mean_x1,sd_x1,Intercept,b_x1,see,mean_y,r_x1_y,n,case_x1,case_y\n", 2,
       "quillmar-es: norms.csv:1: the header names both a published equation (intercept) and summary data (mean_y, "
       "r_x1_y): give the columns of one of them\n"},
      {"a gap in the numbering", "mean_x1,mean_x3\n", 2,
       "quillmar-es: norms.csv:1: the predictors must be numbered from 1 without a gap: there is mean_x3 but no "
       "mean_x2\n"},
      {"text in a value", two + "60,12,10,3,50,10,-.2,.3,.4,100,7x,9,20\n", 1,
       "quillmar-es: norms.csv:2: case_x1: Enter numeric data only.\n"},
      // Two predictors leave N - 3 degrees of freedom: at least 2 of them.
      {"a sample too small", two + "60,12,10,3,50,10,-.2,.3,.4,4,70,9,20\n", 1,
       "quillmar-es: norms.csv:2: n: The value for sample size must be an integer greater than 4.\n"},
      {"a lone point", two + "60,12,10,3,50,10,-.2,.,.4,100,70,9,20\n", 1,
       "quillmar-es: norms.csv:2: r_x1_y: Enter numeric data only.\n"},
      {"an SD of 0", two + "60,12,10,0,50,10,-.2,.3,.4,100,70,9,20\n", 1,
       "quillmar-es: norms.csv:2: sd_x2: Standard deviations must have a positive value.\n"},
      {"a correlation beyond 1", two + "60,12,10,3,50,10,1.5,.3,.4,100,70,9,20\n", 1,
       "quillmar-es: norms.csv:2: r_x1_x2: The correlation must lie between  -1.0 and 1.0.\n"},
      {"a singular matrix", two + "60,12,10,3,50,10,.9999999999999,.3,.4,100,70,9,20\n", 1,
       "quillmar-es: norms.csv:2: r_x1_x2: The predictors' correlations make the matrix singular: x2 is almost "
       "exactly a weighted sum of the others, so its weight cannot be told from theirs.\n"},
      {"no variance left for the criterion", two + "60,12,10,3,50,10,0,.8,.8,100,70,9,20\n", 1,
       "quillmar-es: norms.csv:2: r_x1_y: The correlations are not a valid correlation matrix: the criterion's "
       "correlations with the predictors leave it no variance of its own (R squared of 1 or more).\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Batch_run run = Run_text(c.text);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err, c.message);
  }
}

TEST(CliRegression, ReportNamesThePredictorsAndHeadsTheRow) {
  const Batch_run run = Run_text(std::string(Summary_header) + Summary_row, cli::Batch_format::Report);
  ASSERT_EQ(run.status, 0) << run.err;
  // rfind with position 0 tests that the report starts with this text. The id column is the user's
  // own, so it labels the row in the heading.
  EXPECT_EQ(run.out.rfind("Input line 2: id = p1\n", 0), 0u) << run.out;
  EXPECT_NE(run.out.find("x3"), std::string::npos);
  EXPECT_NE(run.out.find("Z-OP"), std::string::npos);
}

TEST(CliRegression, NameColumnsNameThePredictorsInTheReport) {
  // The three predictors of the worksheet's example, named by name_x1 ...
  // name_x3 (a blank name leaves its predictor x2); the names are the
  // case's columns, not the row's own, so the heading has none.
  const std::string header =
      "name_x1,name_x2,name_x3,mean_x1,mean_x2,mean_x3,sd_x1,sd_x2,sd_x3,mean_y,sd_y,r_x1_x2,r_x1_x3,r_x2_x3,r_x1_y,"
      "r_x2_y,r_x3_y,n,case_x1,case_x2,case_x3,case_y\n";
  // Shared by the runs below, so that only the names differ and the weights must stay the same.
  const std::string values = "50,12,100,15,3,15,50,10,.2,.3,.5,.3,.4,.5,200,60,14,110,40\n";
  const Batch_run named = Run_text(header + "Age,Education,Reasoning," + values, cli::Batch_format::Report);
  ASSERT_EQ(named.status, 0) << named.err;
  // The blank line directly after the heading shows that no name column was listed there.
  EXPECT_EQ(named.out.rfind("Input line 2\n\n", 0), 0u) << named.out;
  // The printed weights are rounded, and the constant does not follow from them exactly: 50 -
  // 0.1029 * 50 - 0.6324 * 12 - 0.2392 * 100 gives 13.3462, not 13.3431.
  for (const char* shown : {"  1 Age  ", "  2 Education  ", "  3 Reasoning  ",
                            "Predicted Y =  13.3431 + (0.1029 * Age) + (0.6324 * Education) + (0.2392 * Reasoning)"}) {
    EXPECT_NE(named.out.find(shown), std::string::npos) << shown;
  }
  // A name of one space counts as blank, and the second predictor falls back to x2 with its weight
  // unchanged.
  const Batch_run blank = Run_text(header + "Age, ,Reasoning," + values, cli::Batch_format::Report);
  EXPECT_NE(blank.out.find("(0.6324 * x2)"), std::string::npos) << blank.out;
  // Separated by semicolons, the values' decimal commas are points, a comma
  // in a name is a comma.
  std::string semicolons = header;
  // No column name contains a comma, so every one replaced is a separator, and the first line is
  // left with semicolons alone to choose from.
  std::replace(semicolons.begin(), semicolons.end(), ',', ';');
  semicolons += "Age;\"Years, school\";Reasoning;50;12;100;15;3;15;50;10;0,2;0,3;0,5;0,3;0,4;0,5;200;60;14;110;40\n";
  const Batch_run european = Run_text(semicolons, cli::Batch_format::Report);
  ASSERT_EQ(european.status, 0) << european.err << semicolons;
  // The weight equals that of the comma-separated run, which shows that 0,2 was read as 0.2, while
  // the comma inside the name was kept.
  EXPECT_NE(european.out.find("(0.6324 * Years, school)"), std::string::npos) << european.out;
}

}  // namespace
