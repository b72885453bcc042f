// SPDX-License-Identifier: GPL-3.0-or-later
// The summary-data file: the bytes written, the reader's number rule, the
// display form of values read back, the executable's folder, what a failed
// write leaves behind, and the grid and matrix sections of the template.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "Metrics_Papers/exe_folder.h"
#include "TemplateForm/summary_data_file.h"
#include "core/file_test_support.h"
#include "platform/services.h"

namespace fs = std::filesystem;
using platform::In_out_error;

namespace {

using test_support::Entries_of;
using test_support::Read_file;
using test_support::Temp_folder;
using test_support::Write_file;

// The display forms of the first `count` numbers of a file holding `bytes`,
// as the worksheet fills its inputs.
std::vector<std::string> Read_back(const std::string& bytes, int count = 6) {
  Temp_folder folder;
  const std::string path = SummaryDataPath(folder.path());
  Write_file(path, bytes);
  SummaryDataReader reader(path);
  std::vector<std::string> shown;
  for (int i = 0; i < count; ++i) shown.push_back(DisplayForm(reader.Next()));
  return shown;
}

}  // namespace

TEST(ExeFolder, IsTheFolderHoldingTheRunningExecutable) {
  const std::string folder = ExeFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_NE(folder.back(), '/');
  // Some file in that folder is this very executable.
  bool found = false;
  for (const auto& entry : fs::directory_iterator(folder))
    if (fs::equivalent(entry.path(), "/proc/self/exe")) found = true;
  EXPECT_TRUE(found) << folder;
}

TEST(ExeFolder, CutsThePathAtItsLastSeparatorOnly) {
  const struct {
    const char* path;
    const char* folder;
  } cases[] = {
      {"/opt/stats/Quillmar_ES", "/opt/stats"},
      // A dotted folder name such as "my.exercises" is kept whole.
      {"/home/u/my.exercises/Quillmar_ES", "/home/u/my.exercises"},
      {"/home/u/bin.exe/Quillmar_ES.exe", "/home/u/bin.exe"},
      // In the root folder: "" + "/" + name still names the file there.
      {"/Quillmar_ES", ""},
      {"Quillmar_ES", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(FolderOfPath(c.path), c.folder) << c.path;
}

TEST(SummaryDataFile, WritesEachTextAndASpaceThenReadsTheSixStatisticsBack) {
  Temp_folder folder;
  const std::string path = SummaryDataPath(folder.path());
  EXPECT_EQ(path, folder.path() + "/quillmar_es.txt");
  const std::vector<std::string> texts = {"100", "15", "50", "10", ".6", "30", "110", "40"};
  WriteSummaryData(path, SummaryDataBytes(texts));

  // The 26-byte example: one line, a space after every field, no line break.
  const std::string bytes = Read_file(path);
  EXPECT_EQ(bytes, "100 15 50 10 .6 30 110 40 ");
  EXPECT_EQ(bytes.size(), 26u);
  // Nothing but the file itself is left in the folder.
  EXPECT_EQ(Entries_of(folder.path()), std::vector<std::string>{"quillmar_es.txt"});

  SummaryDataReader reader(path);
  std::vector<std::string> shown;
  for (int i = 0; i < 6; ++i) shown.push_back(DisplayForm(reader.Next()));
  EXPECT_EQ(shown, (std::vector<std::string>{"100", "15", "50", "10", "0.6", "30"}));
}

TEST(SummaryDataFile, ReplacesAnOlderLongerFileWhole) {
  Temp_folder folder;
  const std::string path = SummaryDataPath(folder.path());
  Write_file(path, "123456 123456 123456 123456 123456 123456 123456 123456 ");
  // A file the user may not write is still replaced, as deleting it first
  // would have done.
  chmod(path.c_str(), 0444);
  WriteSummaryData(path, SummaryDataBytes({"1", "2", "3", "4", ".5", "6", "7", "8"}));
  EXPECT_EQ(Read_file(path), "1 2 3 4 .5 6 7 8 ");
  EXPECT_EQ(Entries_of(folder.path()).size(), 1u);
}

TEST(SummaryDataFile, AnyRunOfControlCharactersSeparatesNumbers) {
  const struct {
    const char* bytes;
    std::vector<std::string> shown;
  } cases[] = {
      {"100\t15\r\n50  10\n\n.6\v\f30 110 40 ", {"100", "15", "50", "10", "0.6", "30"}},
      {"   \r\n100 15 50 10 .6 30", {"100", "15", "50", "10", "0.6", "30"}},
      // Other control characters separate too.
      {"100\x01" "15\x1f" "50\x7" "10 .6 30", {"100", "15", "50", "10", "0.6", "30"}},
      // Numbers beyond the sixth are never looked at, however bad.
      {"1 2 3 4 5 6 seven eight", {"1", "2", "3", "4", "5", "6"}},
      // Code 26 ends the file wherever it stands; the missing values read as 0.
      {"100 15\x1a" "50 10 .6 30", {"100", "15", "0", "0", "0", "0"}},
      {"100 15", {"100", "15", "0", "0", "0", "0"}},
      {"", {"0", "0", "0", "0", "0", "0"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Read_back(c.bytes), c.shown) << '"' << c.bytes << '"';
}

TEST(SummaryDataFile, AFieldLongerThan64CharactersGoesOnAsTheNextField) {
  const std::string sixty_four = std::string(62, '0') + "12";
  const std::vector<std::string> shown = Read_back(sixty_four + "34 7", 3);
  EXPECT_EQ(shown, (std::vector<std::string>{"12", "34", "7"}));
}

TEST(SummaryDataFile, ReaderNumberRule) {
  const struct {
    const char* field;
    bool valid;
    double value;
  } cases[] = {
      {"100", true, 100},      {"+5", true, 5},           {"-0.25", true, -0.25}, {".6", true, 0.6},
      {"5.", true, 5},         {".", true, 0},            {"-.", true, 0},        {"1e3", true, 1000},
      {"1E+3", true, 1000},    {"2.5e-3", true, 0.0025},  {"-.5E1", true, -5},
      // Too small for a double: reads as zero.
      {"1e-999", true, 0},
      {"-", false, 0},         {"+", false, 0},           {"1,5", false, 0},      {"abc", false, 0},
      {"1e", false, 0},        {"1e+", false, 0},         {"e5", false, 0},       {"1.2.3", false, 0},
      {"--1", false, 0},       {"5-", false, 0},          {"0x10", false, 0},     {"inf", false, 0},
      {"nan", false, 0},
      // Beyond the range of a double.
      {"1e999", false, 0},
  };
  for (const auto& c : cases) {
    double value = -1;
    EXPECT_EQ(ParseSummaryNumber(c.field, value), c.valid) << c.field;
    if (c.valid) {
      EXPECT_EQ(value, c.value) << c.field;
    }
  }
}

TEST(SummaryDataFile, AFieldThatIsNoNumberStopsTheReadWithInvalidNumericInput) {
  // A correlation saved as a lone '-': the four values before it were read.
  Temp_folder folder;
  const std::string path = SummaryDataPath(folder.path());
  Write_file(path, "100 15 50 10 - 30 110 40 ");
  SummaryDataReader reader(path);
  std::vector<std::string> shown;
  for (int i = 0; i < 4; ++i) shown.push_back(DisplayForm(reader.Next()));
  EXPECT_EQ(shown, (std::vector<std::string>{"100", "15", "50", "10"}));
  try {
    reader.Next();
    FAIL() << "no error for '-'";
  } catch (const In_out_error& e) {
    EXPECT_EQ(e.Code(), 106);
    EXPECT_STREQ(e.what(), "Invalid numeric input");
  }
}

TEST(SummaryDataFile, DisplayFormIsGeneralWithSixDigitsButNeverAnExponent) {
  const struct {
    double value;
    const char* shown;
  } cases[] = {
      // Examples of the "%1.6g" form.
      {100, "100"},
      {0.6, "0.6"},
      {12.5, "12.5"},
      {-0.25, "-0.25"},
      {0.0001, "0.0001"},
      {3.14159265, "3.14159"},
      {0, "0"},
      {999999, "999999"},
      // Values that "%1.6g" writes with an exponent ("5E-5", "1.23457E6"),
      // which the worksheet's own parser would refuse at the next Compute.
      {0.00005, "0.00005"},
      {-0.000012345678, "-0.0000123457"},
      {1234567, "1234570"},
  };
  for (const auto& c : cases) EXPECT_EQ(DisplayForm(c.value), c.shown) << c.value;
}

TEST(SummaryDataFile, NoFileIsSeenWhereThereIsNoneOrAFolder) {
  Temp_folder folder;
  const std::string path = SummaryDataPath(folder.path());
  EXPECT_FALSE(SummaryDataExists(path));
  fs::create_directory(path);
  EXPECT_FALSE(SummaryDataExists(path));
  fs::remove(path);
  Write_file(path, "1 ");
  EXPECT_TRUE(SummaryDataExists(path));
  DeleteSummaryData(path);
  EXPECT_FALSE(SummaryDataExists(path));
  // Deleting what is not there is silent.
  DeleteSummaryData(path);
}

TEST(SummaryDataFile, AFolderThatIsAFileCannotBeWrittenOrRead) {
  Temp_folder folder;
  const std::string not_a_folder = folder.path() + "/plain_file";
  Write_file(not_a_folder, "x");
  // The system says "not a directory", which reads as an invalid file name.
  try {
    WriteSummaryData(SummaryDataPath(not_a_folder), "1 2 ");
    FAIL() << "no error";
  } catch (const In_out_error& e) {
    EXPECT_EQ(e.Code(), 3);
    EXPECT_STREQ(e.what(), "Invalid filename");
  }
  EXPECT_THROW(SummaryDataReader reader(SummaryDataPath(not_a_folder)), In_out_error);
}

TEST(SummaryDataFile, AFolderWithoutWritePermissionGivesFileAccessDenied) {
  if (geteuid() == 0) GTEST_SKIP() << "root may write into any folder";
  Temp_folder folder;
  const std::string path = SummaryDataPath(folder.path());
  Write_file(path, "100 15 50 10 .6 30 110 40 ");
  chmod(folder.path().c_str(), 0555);
  try {
    WriteSummaryData(path, "1 2 3 4 .5 6 7 8 ");
    FAIL() << "no error";
  } catch (const In_out_error& e) {
    EXPECT_EQ(e.Code(), 5);
    EXPECT_STREQ(e.what(), "File access denied");
  }
  EXPECT_EQ(Read_file(path), "100 15 50 10 .6 30 110 40 ");
}

TEST(SummaryDataFile, AWriteThatFailsHalfWayLeavesThePreviousFileWhole) {
  Temp_folder folder;
  const std::string path = SummaryDataPath(folder.path());
  const std::string previous = "100 15 50 10 .6 30 110 40 ";
  Write_file(path, previous);

  // A file-size limit of 8 bytes makes the write of a longer file fail
  // part-way (errno EFBIG, shown as "Disk full").
  int code = 0;
  test_support::Under_file_size_limit(8, [&] {
    try {
      WriteSummaryData(path, SummaryDataBytes({"200", "25", "60", "20", ".7", "40", "120", "50"}));
    } catch (const In_out_error& e) {
      code = e.Code();
    }
  });

  EXPECT_EQ(code, 101);
  EXPECT_EQ(Read_file(path), previous);
  // The partly written new file is gone.
  EXPECT_EQ(Entries_of(folder.path()), std::vector<std::string>{"quillmar_es.txt"});
}

// ---------------------------------------------------------------------------
// The start-up read: all of the file or none of it
// ---------------------------------------------------------------------------

// The problem ReadStoredSummaryData reports for a file holding `bytes`, or
// "" when it reads the file; `inputs` gets what it read.
std::string Start_up_problem(const std::string& bytes, std::vector<std::string>* inputs = nullptr) {
  Temp_folder folder;
  const std::string path = SummaryDataPath(folder.path());
  Write_file(path, bytes);
  try {
    const StoredSummaryData data = ReadStoredSummaryData(path, TemplateSwitches{});
    if (inputs != nullptr) *inputs = data.inputs;
    return "";
  } catch (const UnreadableSummaryData& e) {
    // The message names the file and its problem.
    EXPECT_NE(std::string(e.what()).find(path + " was not loaded (" + e.Problem() + ")"), std::string::npos)
        << e.what();
    return e.Problem();
  }
}

TEST(SummaryDataStart, TakesTheSixStatisticsEachAsAnInputHoldsIt) {
  const struct {
    const char* bytes;
    std::vector<std::string> inputs;
  } cases[] = {
      {"100 15 50 10 .6 30 110 40 ", {"100", "15", "50", "10", "0.6", "30", "", ""}},
      // Typed as ".12345" and "-.1234": "0.12345" would not fit an input.
      {"100 15 50 10 .12345 -.1234 ", {"100", "15", "50", "10", ".12345", "-.1234", "", ""}},
      {"1 2 3 4 0.00005 999999.4 ", {"1", "2", "3", "4", ".00005", "999999", "", ""}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> inputs;
    EXPECT_EQ(Start_up_problem(c.bytes, &inputs), "") << c.bytes;
    EXPECT_EQ(inputs, c.inputs) << c.bytes;
  }
}

TEST(SummaryDataStart, ADamagedFileIsRefusedWhole) {
  const struct {
    std::string bytes;
    const char* problem;
  } cases[] = {
      {"100 15 50 10 - 30 110 40 ", "Invalid numeric input"},
      // Values whose shortest form is longer than an input holds.
      {"3.14159265 15 50 10 .6 30 ", "Value 1 is longer than 6 characters"},
      {"100 1234567 50 10 .6 30 ", "Value 2 is longer than 6 characters"},
      {"100 15 50 10 .6 " + std::string(64, '7'), "Value 6 is longer than 6 characters"},
      {"100 15 50 10 -0.000001 30 ", "Value 5 is longer than 6 characters"},
      {"100 15 50 10 .6 30 " + std::string(MaxSummaryDataBytes, ' '), "Larger than 64 KiB"},
      // Empty or cut short: never read as zeros.
      {"", "The file ends before value 1"},
      {" \r\n", "The file ends before value 1"},
      {"100 15", "The file ends before value 3"},
      {"100 15 50 10 .6\x1a 30", "The file ends before value 6"},
  };
  for (const auto& c : cases) EXPECT_EQ(Start_up_problem(c.bytes), c.problem) << c.bytes.substr(0, 40);
  // The message as the worksheet shows it.
  EXPECT_STREQ(UnreadableSummaryData("/data/quillmar_es.txt", "Invalid numeric input").what(),
               "The saved data file /data/quillmar_es.txt was not loaded (Invalid numeric input). "
               "The inputs start empty; the next Compute replaces the file.");
  // Exactly at the bound the file is still read.
  EXPECT_EQ(Start_up_problem("1 2 3 4 .5 6" + std::string(MaxSummaryDataBytes - 12, ' ')), "");
}

TEST(SummaryDataStart, NoFifoDeviceOrHugeFileHoldsUpTheStart) {
  Temp_folder folder;
  const std::string path = SummaryDataPath(folder.path());
  // A FIFO opened as a file would block the call for ever, and the test
  // with it; a huge file read before it is refused would cost gigabytes of
  // reading.  What is read is counted rather than timed, so that a slow or
  // busy machine gives the same verdict: at most about the size bound.
  const auto problem = [&] {
    const std::optional<unsigned long long> read_before = test_support::Bytes_read_so_far();
    std::string seen = "(read)";
    try {
      ReadStoredSummaryData(path, TemplateSwitches{});
    } catch (const UnreadableSummaryData& e) {
      seen = e.Problem();
      EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
    const std::optional<unsigned long long> read_after = test_support::Bytes_read_so_far();
    if (read_before && read_after) {
      EXPECT_LE(*read_after - *read_before, 2 * MaxSummaryDataBytes) << "bytes read";
    }
    fs::remove(path);
    return seen;
  };

  // A FIFO with no writer would block an ordinary open for ever.
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  EXPECT_EQ(problem(), "Not a regular file");
  // A link to an endless device.
  fs::create_symlink("/dev/zero", path);
  EXPECT_EQ(problem(), "Not a regular file");
  // A 4 GB file of which nothing is on the disk.
  {
    std::ofstream make(path);
  }
  fs::resize_file(path, std::uintmax_t{4} << 30);
  EXPECT_EQ(problem(), "Larger than 64 KiB");
}

// ---------------------------------------------------------------------------
// Template sections (grid and matrix mode)
// ---------------------------------------------------------------------------

TEST(SummaryDataSections, GridAndMatrixSectionBytes) {
  // Grid: rows in turn, data columns 1.. within a row, a space after each
  // cell text as typed.
  EXPECT_EQ(GridSectionBytes({{"1", ".5"}, {"-2", "30"}, {"4", "5"}}), "1 .5 -2 30 4 5 ");
  EXPECT_EQ(GridSectionBytes({}), "");
  // An empty cell (or one of spaces) is marked, so that the cells after it
  // keep their places when read back.
  EXPECT_EQ(GridSectionBytes({{"", "1"}, {" ", "2"}}), "* 1 * 2 ");

  // Matrix: the lower triangle row by row, " %1.3f" each.
  StoredMatrixArray matrix = {};
  matrix[1][1] = matrix[2][2] = matrix[3][3] = 1;
  matrix[2][1] = 0.234;
  matrix[3][1] = 0.435;
  matrix[3][2] = -0.0625;  // half away from zero, as every number the program prints
  matrix[1][2] = 0.9;      // upper triangle: never written
  EXPECT_EQ(MatrixSectionBytes(matrix, 3), " 1.000 0.234 1.000 0.435 -0.063 1.000");
  EXPECT_EQ(MatrixSectionBytes(matrix, 0), "");
  EXPECT_EQ(MatrixSectionBytes(matrix, -4), "");
  // The matrix window allows 50 columns; the store holds 20, so no more
  // than its 20 * 21 / 2 entries are written.
  EXPECT_EQ(MatrixSectionBytes(matrix, 50), MatrixSectionBytes(matrix, StoredMatrixSize));
  EXPECT_EQ(MatrixSectionBytes(matrix, 50).size(), 210u * 6u + 1u);  // one minus sign
}

TEST(SummaryDataSections, SectionCountTakesOnlyAWholeNumberWithinItsLimit) {
  const struct {
    const char* text;
    std::int32_t limit;
    std::int32_t count;  // -1: refused
  } cases[] = {
      {"4", 50, 4},    {"0", 50, 0},    {"20", 20, 20}, {"1000", 1000, 1000}, {"+3", 50, 3},
      {"21", 20, -1},  {"-1", 50, -1},  {"2.5", 50, -1}, {"", 20, -1},        {"-", 20, -1},
      {"1e9", 1000, -1}, {"abc", 50, -1},
  };
  for (const auto& c : cases) {
    if (c.count >= 0) {
      EXPECT_EQ(SectionCount(c.text, c.limit), c.count) << c.text;
      continue;
    }
    try {
      SectionCount(c.text, c.limit);
      ADD_FAILURE() << "no error for '" << c.text << "'";
    } catch (const In_out_error& e) {
      EXPECT_EQ(e.Code(), 106) << c.text;
      EXPECT_STREQ(e.what(), "Invalid numeric input");
    }
  }
}

TemplateSwitches Grid_and_matrix_switches() {
  TemplateSwitches switches;
  switches.StoredInputCount = 8;
  switches.GridMode = true;
  switches.MatrixMode = true;
  return switches;
}

TEST(SummaryDataSections, ReadsTheGridThenTheMatrixAfterTheInputs) {
  // Eight fields, a 2 x 3 grid with one empty cell, a matrix of order 3.
  Temp_folder folder;
  const std::string path = SummaryDataPath(folder.path());
  Write_file(path, "2 3 50 10 .6 30 110 3 1 .5 -2 * 1.23456789 5e-5  1.000 0.234 1.000 0.435 0.346 0.9 trailing");
  const StoredSummaryData data = ReadStoredSummaryData(path, Grid_and_matrix_switches());
  EXPECT_EQ(data.inputs, (std::vector<std::string>{"2", "3", "50", "10", "0.6", "30", "110", "3"}));
  EXPECT_EQ(data.grid_columns, 2);
  EXPECT_EQ(data.grid_rows, 3);
  EXPECT_EQ(data.grid, (std::vector<std::vector<std::string>>{{"1", "0.5"}, {"-2", ""}, {"1.23457", "0.00005"}}));

  // The lower triangle fills both sides of the diagonal; the diagonal is 1
  // whatever the file holds (0.9 for (3, 3)); nothing else is touched.
  const double r[4][4] = {{}, {0, 1, 0.234, 0.435}, {0, 0.234, 1, 0.346}, {0, 0.435, 0.346, 1}};
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) EXPECT_EQ(data.matrix[i][j], r[i][j]) << i << "," << j;
  EXPECT_EQ(data.matrix[4][4], 0.0);
  EXPECT_EQ(data.matrix[1][4], 0.0);
}

TEST(SummaryDataSections, WriteReadWriteGivesTheSameBytes) {
  // Cells as the reader shows them (display forms, empty cells); a
  // symmetric matrix as the matrix window stores it.
  const std::vector<std::string> inputs = {"3", "2", "50", "10", "0.6", "30", "110", "4"};
  const std::vector<std::vector<std::string>> cells = {{"", "1", "-2.5"}, {"0.00005", "", ""}};
  StoredMatrixArray matrix = {};
  const double lower[5][5] = {{}, {0, 1}, {0, 0.234, 1}, {0, -0.5, 0.346, 1}, {0, 0.999, 0, -0.125, 1}};
  for (int i = 1; i <= 4; ++i)
    for (int j = 1; j <= i; ++j) matrix[i][j] = matrix[j][i] = lower[i][j];
  const std::string bytes = SummaryDataBytes(inputs) + GridSectionBytes(cells) + MatrixSectionBytes(matrix, 4);
  EXPECT_EQ(bytes.substr(bytes.find("30 110 4 ")), "30 110 4 * 1 -2.5 0.00005 * * "
            " 1.000 0.234 1.000 -0.500 0.346 1.000 0.999 0.000 -0.125 1.000");

  Temp_folder folder;
  const std::string path = SummaryDataPath(folder.path());
  WriteSummaryData(path, bytes);
  const StoredSummaryData data = ReadStoredSummaryData(path, Grid_and_matrix_switches());
  EXPECT_EQ(data.inputs, inputs);
  EXPECT_EQ(data.grid, cells);
  EXPECT_EQ(SummaryDataBytes(data.inputs) + GridSectionBytes(data.grid) + MatrixSectionBytes(data.matrix, 4), bytes);
}

TEST(SummaryDataSections, SizesBeyondTheirBoundsAreRefusedBeforeAnythingIsRead) {
  Temp_folder folder;
  const std::string path = SummaryDataPath(folder.path());
  Write_file(path, "0.5 0.5 0.5");
  SummaryDataReader reader(path);
  StoredMatrixArray matrix = {};
  int cells = 0;
  const auto count_cell = [&](std::int32_t, std::int32_t, const std::string&) { ++cells; };
  EXPECT_THROW(ReadMatrixSection(reader, StoredMatrixSize + 1, matrix), In_out_error);
  EXPECT_THROW(ReadMatrixSection(reader, -1, matrix), In_out_error);
  EXPECT_THROW(ReadGridSection(reader, MaxGridColumns + 1, 1, count_cell), In_out_error);
  EXPECT_THROW(ReadGridSection(reader, 1, MaxGridRows + 1, count_cell), In_out_error);
  EXPECT_THROW(ReadGridSection(reader, -1, 1, count_cell), In_out_error);
  EXPECT_EQ(cells, 0);
  EXPECT_EQ(matrix[1][1], 0.0);
  // The reader is where it was: the first number is still the next.
  EXPECT_EQ(reader.Next(), 0.5);
}

TEST(SummaryDataSections, ABadCellStopsTheGridWithTheCellsBeforeItKept) {
  Temp_folder folder;
  const std::string path = SummaryDataPath(folder.path());
  Write_file(path, "7 8 - 9");
  SummaryDataReader reader(path);
  std::vector<std::string> cells;
  try {
    ReadGridSection(reader, 2, 2, [&](std::int32_t, std::int32_t, const std::string& text) { cells.push_back(text); });
    FAIL() << "no error for '-'";
  } catch (const In_out_error& e) {
    EXPECT_EQ(e.Code(), 106);
  }
  EXPECT_EQ(cells, (std::vector<std::string>{"7", "8"}));
}
