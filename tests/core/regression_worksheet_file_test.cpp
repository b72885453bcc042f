// SPDX-License-Identifier: GPL-3.0-or-later
// The data file of a worksheet on several predictors: the grid (names and
// empty cells included) and the self-sized matrix come back exactly as they
// were written, each value in its own place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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
  // A file that ends before its matrix holds none.
  Temp_folder folder;
  const std::string path = SummaryDataPath(folder.path(), "quillmar_mr_es.txt");
  Write_file(path, "50 10 200 0 0 40 x x * * * * * ");
  EXPECT_EQ(ReadStoredSummaryData(path, switches).matrix_order, 0);
  // Text cells round-trip alone too, cut to their longest.
  EXPECT_EQ(GridTextOf(GridTextField("a b")), "a b");
  EXPECT_EQ(GridTextOf(GridTextField(std::string(30, 'n'))), std::string(MaxGridTextLength, 'n'));
  EXPECT_EQ(GridTextOf("\"unterminated"), std::nullopt);
}

}  // namespace
