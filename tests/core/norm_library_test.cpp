// SPDX-License-Identifier: GPL-3.0-or-later
// The norm library's file: each kind of norm read as the entry takes it
// (numbers as written, through the program's scan), and every fault refused
// whole with the field's path and the norm's name.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "analysis/json_tree.h"
#include "analysis/norm_library.h"

namespace {

// One norm of each kind, then the battery's correlations.
const std::string Control = R"({"name": "Naming", "source": "controls", "abnormal": "low", "n": 15,
  "criterion": {"mean": 0, "sd": 1}})";
// The fault table edits this text by exact match: [0.6], "sd": 15, "n": 30, "Recall" and "age"
// must stay spelled as they are. With a single predictor no matrix of predictor correlations is
// given.
const std::string One = R"({"name": "Recall", "abnormal": "low", "n": 30, "criterion": {"mean": 50, "sd": 10},
  "predictors": [{"name": "age", "mean": 100, "sd": 15}], "correlations": {"criterion": [0.6]}})";
// The two -0.2 entries mirror each other, and the fault rows break that symmetry, the unit
// diagonal or the row lengths one at a time. These correlations give R squared (0.2025 + 0.09 -
// 0.054) / 0.96, about 0.25; the row that puts 0.9 between the predictors and 0.9, -0.9 with the
// criterion gives 3.078 / 0.19, about 16, hence its refusal.
const std::string Summary = R"({"name": "Trails", "abnormal": "high", "n": 120,
  "criterion": {"mean": 85.5, "sd": 30.25},
  "predictors": [{"name": "age", "mean": 60, "sd": 12}, {"name": "education", "mean": 12.5, "sd": 3}],
  "correlations": {"criterion": [0.45, -0.3], "predictors": [[1, -0.2], [-0.2, 1]]}})";
// This kind has no criterion object, and adding even an empty one is a fault. The intercept is
// written as 4.05e1 on purpose, so that reading it shows the exponent being written out.
const std::string Equation = R"({"name": "Fluency", "abnormal": "low", "n": 200,
  "predictors": [{"name": "age", "mean": 62, "sd": 10}, {"name": "education", "mean": 12, "sd": 3.5}],
  "correlations": {"predictors": [[1, -0.25], [-0.25, 1]]},
  "equation": {"intercept": 4.05e1, "weights": [-0.15, 1.2], "see": 9.75}})";
// One row and column for each norm, in the order Library writes them. The matrix therefore has to
// be 4 by 4; the fault that drops the first row leaves three rows for four norms.
const std::string Battery = R"("battery": {"correlations": [[1, 0.4, 0.3, 0.5], [0.4, 1, 0.35, 0.45],
  [0.3, 0.35, 1, 0.4], [0.5, 0.45, 0.4, 1]]})";

// The order of the norms is fixed, which fixes the paths the tests expect: norms[0] is the control
// sample, norms[1] One, norms[2] Summary and norms[3] Equation. A fault row passes the norms up to
// the one it alters and leaves the rest to the defaults.
std::string Library(const std::string& c = Control, const std::string& o = One, const std::string& s = Summary,
                    const std::string& e = Equation, const std::string& battery = Battery) {
  // An empty battery text drops the comma as well as the key; a comma left before the closing
  // brace would make the file invalid JSON.
  return "{\"norms\": [" + c + ", " + o + ", " + s + ", " + e + "]" + (battery.empty() ? "" : ", " + battery) + "}";
}

// Changes the first occurrence only, so the text sought must be long enough to hit the intended
// place: in One, "sd": 15 passes over the criterion's "sd": 10 and reaches the predictor's.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  // If the text is not found, the test is marked failed and the input comes back unchanged,
  // because replace at npos would throw and hide which row was stale.
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST(NormLibrary, ReadsEachKindAsTheEntryTakesIt) {
  const NormLibrary library = ReadNormLibrary(Library());
  ASSERT_EQ(library.norms.size(), 4u);
  EXPECT_EQ(library.norms[0].norm.kind, NormKind::ControlSample);
  // The numbers stay strings in the order mean, SD, n, so the comparison is of characters and not
  // of rounded values.
  EXPECT_EQ(library.norms[0].norm.texts, (std::vector<std::string>{"0", "1", "15"}));
  EXPECT_EQ(library.norms[0].source, "controls");
  // One predictor is the single-case program's norm: mean_x .. n.
  EXPECT_EQ(library.norms[1].norm.kind, NormKind::OnePredictor);
  // The order is not the file's: the predictor's mean and SD come first, then the criterion's,
  // then the correlation, and n last.
  EXPECT_EQ(library.norms[1].norm.texts, (std::vector<std::string>{"100", "15", "50", "10", "0.6", "30"}));
  EXPECT_EQ(library.norms[2].norm.kind, NormKind::SeveralPredictors);
  EXPECT_EQ(library.norms[2].abnormal, AbnormalDirection::High);
  // Two predictors form one pair, so of the four matrix entries one text is kept; the diagonal and
  // the mirrored entry carry nothing new.
  EXPECT_EQ(library.norms[2].norm.pair_correlation_texts, std::vector<std::string>{"-0.2"});
  EXPECT_EQ(library.norms[2].norm.criterion_correlation_texts, (std::vector<std::string>{"0.45", "-0.3"}));
  EXPECT_EQ(library.norms[3].norm.kind, NormKind::PublishedEquation);
  // A number's exponent is written out digit for digit for the scan.
  EXPECT_EQ(library.norms[3].norm.texts[InterceptInput], "40.5");
  // Weights are matched to predictors by position: the second weight, 1.2, lands on education.
  EXPECT_EQ(library.norms[3].norm.predictors[1].weight, "1.2");
  ASSERT_TRUE(library.battery_correlations);
  EXPECT_EQ((*library.battery_correlations)[1], 0.4);
  // The battery is optional: without it the norms are still read and the correlations stay empty.
  EXPECT_FALSE(ReadNormLibrary(Library(Control, One, Summary, Equation, "")).battery_correlations);
}

// The decimal point moves by the exponent and needless zeros go: 1.5e-3 moves it three places left
// to 0.0015, and 0.125e1 one place right to 1.25. A number without an exponent is unchanged, and
// 1e401 gives an empty string instead of 402 digits.
TEST(NormLibrary, PlainDecimalWritesTheExponentOut) {
  const struct {
    const char* json;
    const char* plain;
  } cases[] = {{"1.5e-3", "0.0015"}, {"-2.5E2", "-250"}, {"12e0", "12"}, {"0.125e1", "1.25"}, {"7", "7"},
               {"1e401", ""}};
  for (const auto& c : cases) EXPECT_EQ(PlainDecimal(c.json), c.plain) << c.json;
}

// Each row carries one fault and the exact path it must be reported at. The norm is empty when the
// fault belongs to the file or the battery. An asymmetric pair is reported at its entry below the
// diagonal, even when the altered one is above: 1.45 in row 1, column 3 is reported at [3][1].
// Names are compared without regard to case, so "AGE" repeats "age".
TEST(NormLibrary, RefusesEachFaultWholeWithItsPathAndNorm) {
  const struct {
    std::string file;
    const char* path;
    const char* norm;
    const char* reason;  // a part of it
  } cases[] = {
      {"{\"norms\": [", "(file)", "", "not valid JSON"},
      {"[]", "(file)", "", "must be an object"},
      {"{\"norms\": []}", "norms", "", "at least one norm"},
      {"{\"norms\": [" + Control + "], \"extra\": 1}", "(file).extra", "", "not a field"},
      {Library(Replaced(Control, "\"low\"", "\"down\"")), "norms[0].abnormal", "Naming", "\"low\" or \"high\""},
      {Library(Replaced(Control, "\"sd\": 1", "\"sd\": 0")), "norms[0].criterion.sd", "Naming",
       "Standard deviations must have a positive value."},
      {Library(Replaced(Control, "\"n\": 15", "\"n\": 1")), "norms[0].n", "Naming", "integer greater than 1"},
      {Library(Replaced(Control, "\"n\": 15,", "")), "norms[0].n", "Naming", "is missing"},
      {Library(Replaced(Control, "\"sd\": 1", "\"sd\": \"1\"")), "norms[0].criterion.sd", "Naming",
       "must be a number"},
      {Library(Control, Replaced(One, "[0.6]", "[1.6]")), "norms[1].correlations.criterion[0]", "Recall",
       "between  -1.0 and 1.0"},
      {Library(Control, Replaced(One, "\"sd\": 15", "\"sd\": -15")), "norms[1].predictors[0].sd", "Recall",
       "positive value"},
      {Library(Control, Replaced(One, "\"n\": 30", "\"n\": 3")), "norms[1].n", "Recall", "greater than 3"},
      {Library(Control, One, Replaced(Summary, "[-0.2, 1]]", "[-0.3, 1]]")),
       "norms[2].correlations.predictors[1][0]", "Trails", "symmetric"},
      {Library(Control, One, Replaced(Summary, "[[1, -0.2]", "[[0.9, -0.2]")),
       "norms[2].correlations.predictors[0][0]", "Trails", "itself must be 1"},
      {Library(Control, One, Replaced(Summary, "[0.45, -0.3]", "[0.45]")), "norms[2].correlations.criterion",
       "Trails", "must hold 2 entries"},
      {Library(Control, One, Replaced(Summary, "[[1, -0.2], [-0.2, 1]]", "[[1, -0.2]]")),
       "norms[2].correlations.predictors", "Trails", "must hold 2 entries"},
      {Library(Control, One, Replaced(Summary, "[[1, -0.2], [-0.2, 1]]", "[[1, -0.2], [-0.2, 1, 0]]")),
       "norms[2].correlations.predictors[1]", "Trails", "must hold 2 entries"},
      // The analysis's refusal of the correlations, at the one most involved.
      {Library(Control, One,
               Replaced(Replaced(Summary, "[[1, -0.2], [-0.2, 1]]", "[[1, 0.9], [0.9, 1]]"), "[0.45, -0.3]",
                        "[0.9, -0.9]")),
       "norms[2].correlations.criterion[0]", "Trails", "R squared of 1 or more"},
      {Library(Control, One, Replaced(Summary, "\"education\"", "\"AGE\"")), "norms[2].predictors[1].name",
       "Trails", "given before"},
      {Library(Control, One, Summary, Replaced(Equation, "[-0.15, 1.2]", "[-0.15]")), "norms[3].equation.weights",
       "Fluency", "must hold 2 entries"},
      {Library(Control, One, Summary, Replaced(Equation, "\"see\": 9.75", "\"see\": 0")), "norms[3].equation.see",
       "Fluency", "positive value"},
      {Library(Control, One, Summary, Replaced(Equation, "\"n\": 200,", "\"n\": 200, \"criterion\": {},")),
       "norms[3].criterion", "Fluency", "takes no criterion"},
      {Library(Control, Replaced(One, "\"Recall\"", "\"naming\"")), "norms[1].name", "naming", "names a norm given before"},
      {Library(Control, Replaced(One, "\"age\"", "\"Naming\"")), "norms[1].predictors[0].name", "Recall",
       "also the name of a norm"},
      {Library(Control, One, Summary, Equation, Replaced(Battery, "[[1, 0.4, 0.3, 0.5], ", "[")),
       "battery.correlations", "", "must hold 4 entries"},
      {Library(Control, One, Summary, Equation, Replaced(Battery, "[0.4, 1, 0.35, 0.45]", "[0.4, 1, 0.35, 1.45]")),
       "battery.correlations[3][1]", "", "symmetric"},
      {Library(Control, One, Summary, Equation,
               R"("battery": {"correlations": [[1, 0.9, 0.9, -0.9], [0.9, 1, 0.9, -0.9],
                 [0.9, 0.9, 1, 0.9], [-0.9, -0.9, 0.9, 1]]})"),
       "battery.correlations[3]", "", "cannot all hold together"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // An accepted file is recorded as a failure and the loop goes on to the next row. An exception
    // of another type is not caught here and ends the whole test.
    try {
      ReadNormLibrary(c.file);
      ADD_FAILURE() << "not refused";
    } catch (const ENormLibraryRefused& refused) {
      EXPECT_EQ(refused.Path(), c.path) << refused.what();
      EXPECT_EQ(refused.Norm(), c.norm) << refused.what();
      EXPECT_NE(refused.Reason().find(c.reason), std::string::npos) << refused.what();
      const std::string what = refused.what();
      // Searching backwards from position 0 can match only at the start, so this checks that the
      // message begins with the path, then the norm's name in brackets if there is one, then a
      // colon.
      EXPECT_EQ(what.rfind(std::string(c.path) + (std::string(c.norm).empty() ? ":" : " (norm \"" + std::string(c.norm) + "\"):"), 0), 0u)
          << what;
    }
  }
}

// The companion program's norm: one predictor with the t of a paired-samples
// t test in place of the correlation with the criterion.
const std::string Paired = R"({"name": "Span", "abnormal": "low", "n": 40, "criterion": {"mean": 52, "sd": 9},
  "predictors": [{"name": "age", "mean": 50, "sd": 10}], "correlations": {"paired_t": -1.5}})";

TEST(NormLibrary, APairedTIsANormOfItsOwn) {
  const NormLibrary library = ReadNormLibrary("{\"norms\": [" + Paired + ", " + One + "]}");
  const NormTexts& norm = library.norms[0].norm;
  EXPECT_EQ(norm.kind, NormKind::PairedT);
  // The t takes the place that the correlation has in a one-predictor norm. With means 50 and 52
  // and n 40, a t of -1.5 means differences with a variance of 4 * 40 / 2.25, about 71.1, and so a
  // correlation of (100 + 81 - 71.1) / 180, about 0.61.
  EXPECT_EQ(norm.texts, (std::vector<std::string>{"50", "10", "52", "9", "-1.5", "40"}));
  EXPECT_EQ(library.norms[0].PredictorNames(), std::vector<std::string>{"age"});
  // The entry derives the correlation from it, as for the companion's
  // worksheet: the same case gives the same numbers.
  AssessmentRequest typed = OnePredictorRequest(NormKind::PairedT, {"50", "10", "52", "9", "-1.5", "40", "55", "40"});
  // The last two typed texts, 55 and 40, are the case's own; here they are passed apart from the
  // norm, so only the route by which the norm arrives differs.
  const auto from_file = Assess(LibraryRequest(library.norms[0], {"55"}, "40"));
  const auto from_worksheet = Assess(typed);
  // Checked first because std::get on a refused assessment would throw instead of giving a
  // readable failure.
  ASSERT_TRUE(std::holds_alternative<Assessment>(from_file));
  ASSERT_TRUE(std::holds_alternative<Assessment>(from_worksheet));
  EXPECT_EQ(std::get<Assessment>(from_file).report_lines, std::get<Assessment>(from_worksheet).report_lines);

  // The second row also adds a predictor and a matrix to match, so that the file is consistent
  // apart from having a paired t with two predictors. In the last row a t of -0.01 would need
  // differences with an SD of about 1265, against 10 + 9 = 19 at most.
  const struct {
    std::string file;
    const char* path;
    const char* reason;
  } faults[] = {
      {Replaced(Paired, "{\"paired_t\": -1.5}", "{\"paired_t\": -1.5, \"criterion\": [0.3]}"),
       "norms[0].correlations.paired_t", "not both"},
      {Replaced(Replaced(Paired, "{\"paired_t\": -1.5}", "{\"paired_t\": -1.5, \"predictors\": [[1, 0], [0, 1]]}"),
                "[{\"name\": \"age\", \"mean\": 50, \"sd\": 10}]",
                "[{\"name\": \"age\", \"mean\": 50, \"sd\": 10}, {\"name\": \"iq\", \"mean\": 100, \"sd\": 15}]"),
       "norms[0].correlations.paired_t", "exactly one predictor"},
      {Replaced(Paired, "-1.5}", "\"-1.5\"}"), "norms[0].correlations.paired_t", "must be a number"},
      // A t that no correlation gives (the differences' SD would exceed the
      // sum of the two SDs) is refused where the companion refuses it.
      {Replaced(Paired, "-1.5}", "-0.01}"), "norms[0].correlations.paired_t", ""},
  };
  for (const auto& c : faults) {
    // The file's text is traced, as the four rows share one path and it could not tell them apart.
    SCOPED_TRACE(c.file);
    try {
      ReadNormLibrary("{\"norms\": [" + c.file + "]}");
      ADD_FAILURE() << "not refused";
    } catch (const ENormLibraryRefused& refused) {
      EXPECT_EQ(refused.Path(), c.path) << refused.what();
      // An empty reason is found in any string, so for the last row the path alone is checked.
      EXPECT_NE(refused.Reason().find(c.reason), std::string::npos) << refused.what();
    }
  }
}

// The JSON grammar itself allows a repeated name, and one of the two values would then have to win
// unnoticed. The parser raises the error, before any rule about norms applies.
TEST(NormLibrary, ADuplicatedNameInAnObjectIsRefused) {
  EXPECT_THROW(ParseJsonTree(R"({"a": 1, "a": 2})"), EJsonSyntax);
}

}  // namespace
