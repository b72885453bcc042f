// SPDX-License-Identifier: GPL-3.0-or-later
// Writing a norm library: typed decimals as JSON numbers, every kind of norm
// and the battery's correlations read back as they were, a norm kept by
// name in its place; a worksheet's norm into the library's and back; and
// the user's library file, written only when it reads back.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include <map>

#include "Metrics_Papers/numeric_entry.h"
#include "TemplateForm/norm_library_file.h"
#include "analysis/norm_library_writer.h"
#include "analysis/worksheet_norm.h"
#include "core/file_test_support.h"

namespace {

// Tests the norm library by round trips: library text is parsed, written back as JSON and parsed
// again, and this helper compares the norms field by field. The constant Library_text feeds most
// library tests, which pick its six norms by index or name, so reordering or renaming them breaks
// expectations far from the text. The worksheet tests put a step in front, turning typed inputs
// into a library norm and, after the round trip, back into input texts. The last test takes the
// same library through a file in a temporary folder.
void Expect_same_norm(const LibraryNorm& got, const LibraryNorm& want) {
  SCOPED_TRACE(want.name);
  EXPECT_EQ(got.name, want.name);
  EXPECT_EQ(got.source, want.source);
  EXPECT_EQ(got.abnormal, want.abnormal);
  EXPECT_EQ(got.norm.kind, want.norm.kind);
  EXPECT_EQ(got.norm.texts, want.norm.texts);
  // The loop indexes both vectors by want's size, so a shorter got must stop here. ASSERT leaves
  // only this helper; the calling test goes on.
  ASSERT_EQ(got.norm.predictors.size(), want.norm.predictors.size());
  for (std::size_t i = 0; i < want.norm.predictors.size(); ++i) {
    const PredictorTexts& g = got.norm.predictors[i];
    const PredictorTexts& w = want.norm.predictors[i];
    // Gathering the four texts into vectors makes one failure print them all. They are compared as
    // text, so 0.50 and 0.5 would count as different.
    EXPECT_EQ(std::vector<std::string>({g.name, g.mean, g.sd, g.weight}),
              std::vector<std::string>({w.name, w.mean, w.sd, w.weight}));
  }
  EXPECT_EQ(got.norm.pair_correlation_texts, want.norm.pair_correlation_texts);
  EXPECT_EQ(got.norm.criterion_correlation_texts, want.norm.criterion_correlation_texts);
}

// One norm of each kind, named as users name them (quotes, a line break, a
// backslash, a tab, letters beyond ASCII), and the battery's correlations.
const std::string Library_text = R"({"norms": [
  {"name": "Naming \"short\" form", "source": "Controls, table 2\nsecond line", "abnormal": "low", "n": 15,
   "criterion": {"mean": 0, "sd": 1}},
  {"name": "Rückwärts\\Span\t2", "abnormal": "high", "n": 30, "criterion": {"mean": 50.12345, "sd": 10},
   "predictors": [{"name": "âge", "mean": 100, "sd": 15}], "correlations": {"criterion": [-0.2857]}},
  {"name": "Span", "abnormal": "low", "n": 40, "criterion": {"mean": 52, "sd": 9},
   "predictors": [{"name": "years", "mean": 50, "sd": 10}], "correlations": {"paired_t": -1.5}},
  {"name": "Trails", "source": "", "abnormal": "high", "n": 120, "criterion": {"mean": 85.5, "sd": 30.25},
   "predictors": [{"name": "age", "mean": 60, "sd": 12}, {"name": "education", "mean": 12.5, "sd": 3},
                  {"name": "iq", "mean": 100, "sd": 15}],
   "correlations": {"criterion": [0.45, -0.3, 0.2],
                    "predictors": [[1, -0.2, 0.1], [-0.2, 1, 0.35], [0.1, 0.35, 1]]}},
  {"name": "Fluency", "abnormal": "low", "n": 200,
   "predictors": [{"name": "age", "mean": 62, "sd": 10}, {"name": "education", "mean": 12, "sd": 3.5}],
   "correlations": {"predictors": [[1, -0.25], [-0.25, 1]]},
   "equation": {"intercept": 4.05e1, "weights": [-0.15, 1.2], "see": 9.75}},
  {"name": "Copy", "abnormal": "low", "n": 80, "predictors": [{"name": "age", "mean": 70, "sd": 8}],
   "equation": {"intercept": 36.5, "weights": [-0.1], "see": 2.5}}
 ],
 "battery": {"correlations": [[1, 0.4, 0.3, 0.5, 0.1, 0.2], [0.4, 1, 0.35, 0.45, 0.1, 0.2],
   [0.3, 0.35, 1, 0.4, 0.1, 0.2], [0.5, 0.45, 0.4, 1, 0.1, 0.2], [0.1, 0.1, 0.1, 0.1, 1, 0.3333333333333333],
   [0.2, 0.2, 0.2, 0.2, 0.3333333333333333, 1]]}})";

// The conversion works on the characters and keeps the digits as typed: 0.50 keeps its last zero,
// while -00.25 loses the surplus leading zero and 5. its bare point.
TEST(NormLibraryWriter, TypedDecimalsAsJsonNumbers) {
  const struct {
    const char* typed;
    const char* json;
  } cases[] = {{".5", "0.5"},   {"-.2857", "-0.2857"}, {"5.", "5"},         {"+3", "3"},     {"50.12345", "50.12345"},
               {"007", "7"},    {"0.50", "0.50"},      {"-0", "-0"},        {"1 2", "12"},   {"-00.25", "-0.25"},
               {"100", "100"},  {"0", "0"}};
  for (const auto& c : cases) EXPECT_EQ(JsonNumberText(c.typed), c.json) << c.typed;
  // Each refused text lacks a digit, has a second point or a misplaced sign, or holds a letter.
  // The exponent form 1e5 is refused here although JSON allows it and Library_text itself uses
  // 4.05e1.
  for (const char* refused : {"", "-", ".", "1.2.3", "1e5", "--1", "1-", "abc"})
    EXPECT_THROW(JsonNumberText(refused), ENotADecimal) << refused;
}

TEST(NormLibraryWriter, EveryKindReadsBackAsItWas) {
  const NormLibrary library = ReadNormLibrary(Library_text);
  // The checks below index up to norms[5], so a wrong count must end the test first.
  ASSERT_EQ(library.norms.size(), 6u);
  const std::string written = NormLibraryJson(library);
  const NormLibrary again = ReadNormLibrary(written);
  ASSERT_EQ(again.norms.size(), library.norms.size());
  for (std::size_t i = 0; i < library.norms.size(); ++i) Expect_same_norm(again.norms[i], library.norms[i]);
  // Span has one predictor just as the second norm does; its paired_t entry in place of a
  // criterion correlation is what sets the kind.
  EXPECT_EQ(again.norms[2].norm.kind, NormKind::PairedT);
  // Having a single predictor must not turn a published equation into the one-predictor kind.
  EXPECT_EQ(again.norms[5].norm.kind, NormKind::PublishedEquation);
  // The battery's correlations digit for digit, so their values too.
  EXPECT_EQ(again.battery_correlation_texts, library.battery_correlation_texts);
  // The comparison is exact, without a tolerance, so even 0.3333333333333333 has to come back as
  // the identical value.
  EXPECT_EQ(again.battery_correlations, library.battery_correlations);
  // Written twice, the same bytes: one norm to a line, escaped names.
  EXPECT_EQ(NormLibraryJson(again), written);
  // The leading line break and four spaces show that the norm starts a line of its own. The break
  // inside its source must appear as a backslash and an n, or the norm would spill over two lines.
  EXPECT_NE(written.find("\n    {\"name\": \"Naming \\\"short\\\" form\", \"source\": \"Controls, table 2\\nsecond line\""),
            std::string::npos)
      << written;
  // Letters beyond ASCII are written as they are, while the backslash and the tab in the same name
  // are escaped.
  EXPECT_NE(written.find("\"Rückwärts\\\\Span\\t2\""), std::string::npos) << written;
  // A library without the battery's texts writes each value's shortest
  // decimal, which reads back to it.
  NormLibrary values_only = library;
  // With the texts gone the writer has only the numeric values to work from.
  values_only.battery_correlation_texts.reset();
  EXPECT_EQ(ReadNormLibrary(NormLibraryJson(values_only)).battery_correlations, library.battery_correlations);
}

TEST(NormLibraryWriter, ANormReplacedByNameKeepsItsPlace) {
  NormLibrary library = ReadNormLibrary(Library_text);
  LibraryNorm trails = library.norms[3];
  // Differs from the stored Trails in letter case and outer spaces, neither of which may make it a
  // new norm.
  trails.name = "  TRAILS ";
  trails.source = "revised";
  EXPECT_EQ(FindNorm(library, "trails"), std::optional<std::size_t>(3));
  // True means an existing norm was replaced: the count stays at six and Fluency still follows at
  // index 4. False, as for the new name below, means the norm was appended.
  EXPECT_TRUE(PutNorm(library, trails));
  ASSERT_EQ(library.norms.size(), 6u);
  EXPECT_EQ(library.norms[3].source, "revised");
  EXPECT_EQ(library.norms[4].name, "Fluency");
  LibraryNorm added = library.norms[0];
  added.name = "Naming, long form";
  EXPECT_FALSE(PutNorm(library, added));
  EXPECT_EQ(library.norms.back().name, "Naming, long form");
  // A name must match whole; the beginning of Trails finds nothing.
  EXPECT_FALSE(FindNorm(library, "Trail"));
}

// A worksheet's norm as the library keeps it, then as the worksheet shows it
// again: the numbers as JSON numbers, each text fitted to its input.
TEST(WorksheetNorm, OnePredictorAndPairedTThereAndBack) {
  const struct {
    NormKind kind;
    // The first six texts describe the norm and the last two are the case's scores, so 110 and 45
    // in the first row do not reach kept. A row with six texts leaves both scores empty.
    CaseTexts typed;
    std::array<std::string, 6> kept;
    // Differs from kept only where a text is too long: -0.2857 has seven characters, so its
    // leading zero is dropped to give -.2857, which fits.
    std::array<std::string, 6> shown;  // in inputs of six characters
  } cases[] = {
      {NormKind::OnePredictor, {"100", "15", "50", "10", ".6", "30", "110", "45"},
       {"100", "15", "50", "10", "0.6", "30"}, {"100", "15", "50", "10", "0.6", "30"}},
      {NormKind::OnePredictor, {"5.", "+2", "007", "0.25", "-.2857", "12"},
       {"5", "2", "7", "0.25", "-0.2857", "12"}, {"5", "2", "7", "0.25", "-.2857", "12"}},
      {NormKind::PairedT, {"50", "10", "52", "9", "-1.5", "40", "", ""},
       {"50", "10", "52", "9", "-1.5", "40"}, {"50", "10", "52", "9", "-1.5", "40"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed[4]);
    const NormTexts worksheet = OnePredictorRequest(c.kind, c.typed).norm;
    // The worksheet's texts carry no name for the predictor here; it comes from the last of these
    // details, as the PredictorNames check confirms.
    const LibraryNorm norm = WorksheetLibraryNorm(worksheet, {"Recall", "my study", AbnormalDirection::High, "age"});
    EXPECT_EQ(norm.norm.kind, c.kind);
    EXPECT_EQ(norm.norm.texts, std::vector<std::string>(c.kept.begin(), c.kept.end()));
    EXPECT_EQ(norm.PredictorNames(), std::vector<std::string>{"age"});
    NormLibrary library;
    library.norms.push_back(norm);
    // The norm is copied out, since the library it is read from is a temporary that ends with this
    // statement.
    const LibraryNorm back = ReadNormLibrary(NormLibraryJson(library)).norms[0];
    Expect_same_norm(back, norm);
    EXPECT_EQ(OnePredictorWorksheetTexts(back, MaxEntryLength), c.shown);
  }
}

TEST(WorksheetNorm, SeveralPredictorsThereAndBack) {
  const auto worksheet = [](RegressionForm form, std::vector<RegressionRowTexts> rows,
                            const std::map<std::pair<int, int>, std::string>& matrix) {
    // Both forms get the same inputs, filled for either: mean, standard deviation and size, then
    // intercept and standard error. Each form must pick out its own, as the checks on shown.inputs
    // and published.inputs confirm.
    const CaseTexts inputs = {"50", "10", "200", "12.5", "4.25", "", "", ""};
    auto made = RegressionWorksheetRequest(form, inputs, rows);
    // std::get throws if the variant holds anything but a request, so rows that are not accepted
    // fail the test here.
    NormTexts norm = std::get<AssessmentRequest>(made).norm;
    // Variable 1 is the criterion and predictors count from 2, with the row above the column in
    // number: {2, 1} is Age with the criterion, {4, 3} Education with Reasoning. A cell absent
    // from the map gives an empty text.
    SetRegressionCorrelationTexts(norm, [&](int i, int j) {
      const auto found = matrix.find({i, j});
      return found == matrix.end() ? std::string() : found->second;
    });
    // The streamed part is evaluated only when the expectation fails, which is when there is a
    // refusal to dereference.
    EXPECT_FALSE(NormStatisticsRefusal(norm)) << NormStatisticsRefusal(norm)->warning;
    return WorksheetLibraryNorm(norm, {"Test", "", AbnormalDirection::Low, ""});
  };
  // Three predictors of summary data; the same on one predictor, which the
  // file keeps as the one-predictor kind; a published equation of two.
  const LibraryNorm summary = worksheet(
      RegressionForm::SummaryData,
      {{"Age", "50", "15", "60", ""}, {"Education", "12", "3", "14", ""}, {"Reasoning", "100", "15", "110", ""}},
      {{{2, 1}, ".3"}, {{3, 1}, ".25"}, {{4, 1}, ".4"}, {{3, 2}, "-.1"}, {{4, 2}, ".2"}, {{4, 3}, ".35"}});
  EXPECT_EQ(summary.norm.kind, NormKind::SeveralPredictors);
  EXPECT_EQ(summary.norm.pair_correlation_texts, (std::vector<std::string>{"-0.1", "0.2", "0.35"}));
  EXPECT_EQ(summary.norm.criterion_correlation_texts, (std::vector<std::string>{"0.3", "0.25", "0.4"}));
  const LibraryNorm one = worksheet(RegressionForm::SummaryData, {{"Age", "50", "15", "", ""}}, {{{2, 1}, ".3"}});
  EXPECT_EQ(one.norm.kind, NormKind::OnePredictor);
  // The order changes to that of the one-predictor worksheet: the predictor's mean and deviation,
  // the criterion's 50 and 10, the correlation, and the size last.
  EXPECT_EQ(one.norm.texts, (std::vector<std::string>{"50", "15", "50", "10", "0.3", "200"}));
  const LibraryNorm equation = worksheet(RegressionForm::PublishedEquation,
                                         {{"Age", "62", "10", "", "-.15"}, {"Education", "12", "3.5", "", "1.2"}},
                                         {{{3, 2}, "-.25"}});
  EXPECT_EQ(equation.norm.kind, NormKind::PublishedEquation);
  EXPECT_EQ(equation.norm.texts[InterceptInput], "12.5");
  EXPECT_EQ(equation.norm.predictors[0].weight, "-0.15");

  for (const LibraryNorm* norm : {&summary, &one, &equation}) {
    NormLibrary library;
    library.norms.push_back(*norm);
    const LibraryNorm back = ReadNormLibrary(NormLibraryJson(library)).norms[0];
    Expect_same_norm(back, *norm);
    // The several-predictors worksheet must accept all three, including the norm kept as the
    // one-predictor kind.
    EXPECT_TRUE(WorksheetShows(NormKind::SeveralPredictors, back));
  }
  // As the worksheet shows them: the grid's rows (the scores empty), the
  // kept matrix's cells in its layout, the inputs the form reads.
  const RegressionWorksheetTexts shown = RegressionWorksheetTextsOf(summary, 12);
  EXPECT_EQ(shown.form, RegressionForm::SummaryData);
  EXPECT_EQ(shown.inputs, (std::array<std::string, RegressionInputCount>{"50", "10", "200", "", "", ""}));
  ASSERT_EQ(shown.rows.size(), 3u);
  EXPECT_EQ(shown.rows[1], (RegressionRowTexts{"Education", "12", "3", "", ""}));
  // Three predictors and the criterion make four variables, hence 4 * 3 / 2 = 6 cells. The first
  // is a predictor pair, numbered as in the maps above.
  ASSERT_EQ(shown.correlations.size(), 6u);
  EXPECT_EQ(shown.correlations[0].row, 3);
  EXPECT_EQ(shown.correlations[0].column, 2);
  EXPECT_EQ(shown.correlations[0].text, "-0.1");
  const RegressionWorksheetTexts from_one = RegressionWorksheetTextsOf(one, 12);
  ASSERT_EQ(from_one.correlations.size(), 1u);
  EXPECT_EQ(from_one.correlations[0].text, "0.3");
  EXPECT_EQ(from_one.rows[0], (RegressionRowTexts{"Age", "50", "15", "", ""}));
  const RegressionWorksheetTexts published = RegressionWorksheetTextsOf(equation, 12);
  EXPECT_EQ(published.form, RegressionForm::PublishedEquation);
  // The mean and deviation typed for this form are not kept, so they come back empty.
  EXPECT_EQ(published.inputs, (std::array<std::string, RegressionInputCount>{"", "", "200", "12.5", "4.25", ""}));
  EXPECT_EQ(published.rows[1][WeightColumn], "1.2");
}

// The lists overlap: a one-predictor norm also suits the several-predictors program, but a paired
// t norm does not, and the control sample Naming appears in none.
TEST(WorksheetNorm, EachProgramListsTheKindsItShows) {
  const NormLibrary library = ReadNormLibrary(Library_text);
  const struct {
    NormKind program;
    std::vector<std::string> shown;
  } cases[] = {
      {NormKind::OnePredictor, {"Rückwärts\\Span\t2"}},
      {NormKind::PairedT, {"Span"}},
      {NormKind::SeveralPredictors, {"Rückwärts\\Span\t2", "Trails", "Fluency", "Copy"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> shown;
    for (const LibraryNorm& norm : library.norms)
      if (WorksheetShows(c.program, norm)) shown.push_back(norm.name);
    EXPECT_EQ(shown, c.shown);
  }
  std::vector<std::string> kinds;
  for (const LibraryNorm& norm : library.norms) kinds.push_back(NormKindText(norm.norm));
  EXPECT_EQ(kinds, (std::vector<std::string>{"control sample", "1 predictor", "paired t", "3 predictors",
                                             "published equation, 2 predictors", "published equation, 1 predictor"}));
}

TEST(NormLibraryFile, WrittenOnlyWhenItReadsBack) {
  test_support::Temp_folder folder;
  const std::string path = folder.path() + "/Quillmar_ES/norms.json";
  // A file that does not exist yet loads as an empty library instead of raising an error.
  EXPECT_TRUE(LoadNormLibraryFile(path).norms.empty());
  NormLibrary library = ReadNormLibrary(Library_text);
  SaveNormLibraryFile(path, library);
  const std::string stored = test_support::Read_file(path);
  EXPECT_EQ(stored, NormLibraryJson(library));
  EXPECT_EQ(LoadNormLibraryFile(path).norms.size(), 6u);
  // A norm named as another's predictor would make a file the reader
  // refuses: nothing is written.
  LibraryNorm age = library.norms[0];
  // Several norms have a predictor called age, so the clash must be found despite the capital
  // letter.
  age.name = "Age";
  library.norms[0] = age;
  try {
    SaveNormLibraryFile(path, library);
    ADD_FAILURE() << "not refused";
  } catch (const ENormLibraryFile& refused) {
    EXPECT_NE(std::string(refused.what()).find(path), std::string::npos) << refused.what();
    EXPECT_NE(std::string(refused.what()).find("also the name of a norm"), std::string::npos) << refused.what();
  }
  // The refused save must leave the earlier file byte for byte as it was.
  EXPECT_EQ(test_support::Read_file(path), stored);
  // A damaged file is refused by name with the reader's message.
  test_support::Write_file(path, "{\"norms\": [");
  try {
    LoadNormLibraryFile(path);
    ADD_FAILURE() << "not refused";
  } catch (const ENormLibraryFile& refused) {
    // Searching backwards from position 0 can match only at the very start, so this tests the
    // message's beginning and leaves the reader's own wording after it free.
    EXPECT_EQ(std::string(refused.what()).rfind("The norm library " + path + " cannot be used: (file)", 0), 0u)
        << refused.what();
  }
}

}  // namespace
