// SPDX-License-Identifier: GPL-3.0-or-later
// The data file of a worksheet on several predictors: the grid (names and
// empty cells included) and the self-sized matrix come back exactly as they
// were written, each value in its own place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TemplateForm/stored_matrix.h"
#include "TemplateForm/summary_data_file.h"
#include "core/file_test_support.h"

namespace {

using test_support::Temp_folder;
using test_support::Write_file;

TemplateSwitches Predictor_switches() {
  TemplateSwitches switches;
  switches.InputCount = 6;
  switches.StoredInputCount = 5;
  switches.GridMode = true;
  switches.MatrixMode = true;
  switches.GridColumns = 5;
  switches.GridRows = 4;
  switches.SelfSizedSections = true;
  return switches;
}

TEST(RegressionWorksheetFile, GridAndMatrixComeBackAsWritten) {
  // Inputs 1 and 2 (50 and 10) are no grid size here; empty inputs and an
  // empty cell in the
  // middle of a row and a whole empty row keep their places; names with a
  // space, a quote and a percent sign are one field each.
  const std::vector<std::string> inputs = {"50", "10", "200", "", "", "40", "", ""};
  const std::vector<std::vector<std::string>> cells = {
      {"Age", "50", "15", "60", ""},
      {"Years of school", "", "3", "14", ""},
      {"", "", "", "", ""},
      {"IQ \"full\" 100%", "100", "15", "110", "0.25"},
  };
  // Every entry below the diagonal distinct, so that a transposed or
  // shifted read shows.
  StoredMatrixArray matrix = {};
  const double lower[5][5] = {{}, {0, 1}, {0, 0.3, 1}, {0, 0.4, 0.2, 1}, {0, 0.5, -0.125, 0.6, 1}};
  for (int i = 1; i <= 4; ++i)
    for (int j = 1; j <= i; ++j) matrix[i][j] = matrix[j][i] = lower[i][j];
  const std::string bytes =
      SelfSizedInputBytes(inputs) + GridSectionBytes(cells) + SelfSizedMatrixSectionBytes(matrix, 4);
  EXPECT_EQ(bytes.substr(0, 22), "50 10 200 * * 40 * * \"");
  EXPECT_NE(bytes.find("\"Years%20of%20school\" * 3 14 * "), std::string::npos) << bytes;
  EXPECT_NE(bytes.find("\"IQ%20%22full%22%20100%25\""), std::string::npos) << bytes;
  EXPECT_NE(bytes.find(" 4 1.000 0.300 1.000 0.400 0.200 1.000 0.500 -0.125 0.600 1.000"), std::string::npos)
      << bytes;

  Temp_folder folder;
  const std::string path = SummaryDataPath(folder.path(), "quillmar_mr_es.txt");
  WriteSummaryData(path, bytes);
  const StoredSummaryData data = ReadStoredSummaryData(path, Predictor_switches());
  EXPECT_EQ(data.inputs, (std::vector<std::string>{"50", "10", "200", "", "", "", "", ""}));
  EXPECT_EQ(data.grid_columns, 5);
  EXPECT_EQ(data.grid_rows, 4);
  EXPECT_EQ(data.grid, cells);
  EXPECT_EQ(data.matrix_order, 4);
  for (int i = 1; i <= 4; ++i)
    for (int j = 1; j <= 4; ++j) EXPECT_EQ(data.matrix[i][j], i >= j ? lower[i][j] : lower[j][i]) << i << "," << j;
}

TEST(RegressionWorksheetFile, TextCellsAndMatrixSectionsRefuseDamage) {
  // A quoted text with a broken escape, a matrix order beyond the store:
  // the file is not taken at all.
  const struct {
    const char* what;
    const char* bytes;
  } cases[] = {
      {"bad escape", "50 10 200 0 0 40 x x \"a%2\" 1 2 3 4 "},
      {"matrix too large", "50 10 200 0 0 40 x x * * * * * 21 1"},
  };
  TemplateSwitches switches = Predictor_switches();
  switches.GridRows = 1;
  for (const auto& c : cases) {
    Temp_folder folder;
    const std::string path = SummaryDataPath(folder.path(), "quillmar_mr_es.txt");
    Write_file(path, c.bytes);
    EXPECT_THROW(ReadStoredSummaryData(path, switches), UnreadableSummaryData) << c.what;
  }
  // A file of the older form that ends before its matrix holds none (it was
  // written before the matrix was kept).
  Temp_folder folder;
  const std::string path = SummaryDataPath(folder.path(), "quillmar_mr_es.txt");
  Write_file(path, "50 10 200 0 0 40 x x * * * * * ");
  EXPECT_EQ(ReadStoredSummaryData(path, switches).matrix_order, 0);
  // Text cells round-trip alone too, cut to their longest.
  EXPECT_EQ(GridTextOf(GridTextField("a b")), "a b");
  EXPECT_EQ(GridTextOf(GridTextField(std::string(30, 'n'))), std::string(MaxGridTextLength, 'n'));
  EXPECT_EQ(GridTextOf("\"unterminated"), std::nullopt);
}

// Every text of the marked form comes back exactly as typed, whatever its
// characters or length: digits a display form would drop, leading zeros, a
// number longer than any input holds, names with quotes, percent signs,
// spaces, newlines and letters beyond ASCII, the equation's source and the
// matrix as typed.
TEST(RegressionWorksheetFile, MarkedFormBringsBackEveryTextAsTyped) {
  const std::string long_number = "1." + std::string(64, '3');
  const struct {
    const char* what;
    std::string text;
  } texts[] = {
      {"five decimals", "50.12345"},
      {"leading zeros", "007"},
      {"66 characters", long_number},
      {"a sign and four decimals", "-.2857"},
      {"quotes and a percent sign", "IQ \"full\" 100%"},
      {"a newline and a tab", "Line one\nline\ttwo"},
      {"spaces only inside", "Years of school"},
      {"beyond ASCII", "\xC3\xA9" "cole \xE2\x80\x94 \xCE\xB1"},
      {"the marks themselves", std::string(MarkedFileEnd) + " * " + std::string(MarkedFileMark)},
  };
  for (const auto& t : texts) {
    const std::vector<std::string> inputs = {t.text, "10", "200", "", "", "", "", ""};
    const std::vector<std::vector<std::string>> grid = {{t.text, t.text, "15", "", t.text}, {"", "", "", "", ""}};
    StoredMatrix matrix;
    // Correlations as typed: four decimals, a sign without its zero, more
    // digits than a double holds.
    matrix.Set(2, 1, "-.2857", -0.2857);
    matrix.Set(3, 2, "0." + std::string(64, '3'), 1.0 / 3);
    matrix.order = 4;  // (4, j) never typed
    Temp_folder folder;
    const std::string path = SummaryDataPath(folder.path(), "quillmar_mr_es.txt");
    WriteSummaryData(path, MarkedWorksheetBytes(inputs, 1, grid, matrix));
    TemplateSwitches switches = Predictor_switches();
    switches.GridRows = 2;
    const StoredSummaryData data = ReadStoredSummaryData(path, switches);
    EXPECT_TRUE(data.marked) << t.what;
    EXPECT_EQ(data.inputs, (std::vector<std::string>{t.text, "10", "200", "", "", "", "", ""})) << t.what;
    EXPECT_EQ(data.form, 1) << t.what;
    EXPECT_EQ(data.grid, grid) << t.what;
    EXPECT_EQ(data.matrix_order, 4) << t.what;
    EXPECT_EQ(data.matrix_texts[2][1], "-.2857") << t.what;
    EXPECT_EQ(data.matrix_texts[3][2], "0." + std::string(64, '3')) << t.what;
    EXPECT_EQ(data.matrix[1][2], -0.2857) << t.what;
    EXPECT_EQ(data.matrix[2][3], 1.0 / 3) << t.what;
    EXPECT_EQ(data.matrix_texts[4][1], "") << t.what;
  }
}

// A file of the marked form that cannot be read whole is refused, never
// loaded with what is missing as zeros.
TEST(RegressionWorksheetFile, MarkedFormCutShortOrDamagedIsRefused) {
  StoredMatrix matrix;
  matrix.Set(2, 1, ".3", 0.3);
  const std::vector<std::vector<std::string>> grid = {{"Age", "50", "15", "", ""}};
  const std::string whole = MarkedWorksheetBytes({"50", "10", "200", "", "", "", "", ""}, 0, grid, matrix);
  TemplateSwitches switches = Predictor_switches();
  switches.GridRows = 1;
  const auto problem = [&](const std::string& bytes) -> std::string {
    Temp_folder folder;
    const std::string path = SummaryDataPath(folder.path(), "quillmar_mr_es.txt");
    Write_file(path, bytes);
    try {
      ReadStoredSummaryData(path, switches);
    } catch (const UnreadableSummaryData& unreadable) {
      return unreadable.Problem();
    }
    return "";
  };
  EXPECT_EQ(problem(whole), "");
  const struct {
    const char* what;
    std::string bytes;
    const char* problem;
  } cases[] = {
      {"empty", "", "The file ends before value 1"},
      {"only the mark", std::string(MarkedFileMark) + " ", "The file ends before value 1"},
      {"without its end mark", whole.substr(0, whole.size() - MarkedFileEnd.size() - 1), "The file ends before value 19"},
      {"cut in the grid", whole.substr(0, whole.find("\"Age\"") + 6), "The file ends before value 13"},
      {"more after the end", whole + "7 ", "Value 19 is not the file's end"},
      {"a bare word for a text", std::string(MarkedFileMark) + " fifty ", "Value 1 is no text of the program's"},
      {"an equation source of 2", std::string(MarkedFileMark) + " * * * * * * * * 2 ", "Invalid numeric input"},
      {"more rows than the grid", std::string(MarkedFileMark) + " * * * * * * * * 0 2 5 ", "Invalid numeric input"},
      {"a correlation that is no number", std::string(MarkedFileMark) + " * * * * * * * * 0 0 5 2 \"r\" end ",
       "Invalid numeric input"},
  };
  for (const auto& c : cases) EXPECT_EQ(problem(c.bytes), c.problem) << c.what;
}

// A grid row inserted, deleted or moved takes its correlations with it: the
// kept matrix's variables follow the rows (variable 1 the criterion,
// variable r + 2 the predictor of grid row r).
TEST(RegressionWorksheetFile, CorrelationsFollowTheirPredictors) {
  // Criterion Y and predictors A, B, C; every correlation distinct.
  StoredMatrix matrix;
  matrix.Set(2, 1, ".21", 0.21);   // A, Y
  matrix.Set(3, 1, ".31", 0.31);   // B, Y
  matrix.Set(4, 1, ".41", 0.41);   // C, Y
  matrix.Set(3, 2, "-.32", -0.32); // B, A
  matrix.Set(4, 2, ".42", 0.42);   // C, A
  matrix.Set(4, 3, "-.43", -0.43); // C, B
  const auto text = [](const StoredMatrix& m, int i, int j) { return m.Text(i, j); };
  const struct {
    const char* what;
    std::vector<int> source;
    // The lower triangle of the result by rows: (2,1), (3,1), (3,2), ...
    std::vector<std::string> lower;
  } cases[] = {
      {"B moved up above A", {1, 3, 2, 4}, {".31", ".21", "-.32", ".41", "-.43", ".42"}},
      {"A deleted", {1, 3, 4}, {".31", ".41", "-.43"}},
      {"a row inserted above B", {1, 2, 0, 3, 4}, {".21", "", "", ".31", "-.32", "", ".41", ".42", "", "-.43"}},
      {"C moved to the top", {1, 4, 2, 3}, {".41", ".21", ".42", ".31", "-.43", "-.32"}},
  };
  for (const auto& c : cases) {
    const StoredMatrix moved = ReorderedMatrix(matrix, c.source);
    std::vector<std::string> lower;
    for (int i = 2; i <= static_cast<int>(c.source.size()); ++i)
      for (int j = 1; j < i; ++j) lower.push_back(text(moved, i, j));
    EXPECT_EQ(lower, c.lower) << c.what;
    EXPECT_EQ(moved.order, static_cast<int>(c.source.size())) << c.what;
    // Values go with their texts, on both sides of the diagonal.
    for (int i = 2; i <= static_cast<int>(c.source.size()); ++i)
      for (int j = 1; j < i; ++j)
        if (!text(moved, i, j).empty()) {
          EXPECT_EQ(moved.Correlation(i, j), std::stod(text(moved, i, j))) << c.what;
          EXPECT_EQ(moved.Correlation(j, i), moved.Correlation(i, j)) << c.what;
        }
  }
}

}  // namespace
