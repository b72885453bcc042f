// The summary-data file: the bytes written, the reader's number rule, the
// display form of values read back, the executable's folder, what a failed
// write leaves behind, and the grid and matrix sections of the template.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Metrics_Papers/exe_folder.h"
#include "TemplateForm/summary_data_file.h"
#include "platform/services.h"

namespace fs = std::filesystem;
using platform::In_out_error;

namespace {

// A fresh folder, removed with everything in it at the end of the test.
class Temp_folder {
 public:
  Temp_folder() {
    std::string pattern = (fs::temp_directory_path() / "summary_data_XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~Temp_folder() {
    std::error_code ignored;
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

void Write_file(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

std::string Read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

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

std::vector<std::string> Entries_of(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  return names;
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
  // part-way, for root too (errno EFBIG, shown as "Disk full").
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  const auto saved_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 8;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  int code = 0;
  try {
    WriteSummaryData(path, SummaryDataBytes({"200", "25", "60", "20", ".7", "40", "120", "50"}));
  } catch (const In_out_error& e) {
    code = e.Code();
  }
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, saved_handler);

  EXPECT_EQ(code, 101);
  EXPECT_EQ(Read_file(path), previous);
  // The partly written new file is gone.
  EXPECT_EQ(Entries_of(folder.path()), std::vector<std::string>{"quillmar_es.txt"});
}

// ---------------------------------------------------------------------------
// Template sections (grid and matrix mode)
// ---------------------------------------------------------------------------

TEST(SummaryDataSections, GridAndMatrixSectionBytes) {
  // Grid: rows in turn, data columns 1.. within a row, a space after each
  // cell text as typed.
  EXPECT_EQ(GridSectionBytes({{"1", ".5"}, {"-2", "30"}, {"4", "5"}}), "1 .5 -2 30 4 5 ");
  EXPECT_EQ(GridSectionBytes({}), "");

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

TEST(SummaryDataSections, ReadsTheGridThenTheMatrixAfterTheInputs) {
  // Eight fields, a 2 x 3 grid, a matrix of order 3.
  Temp_folder folder;
  const std::string path = SummaryDataPath(folder.path());
  Write_file(path, "2 3 50 10 .6 30 110 3 1 .5 -2 30 1.23456789 5e-5  1.000 0.234 1.000 0.435 0.346 0.9 trailing");
  SummaryDataReader reader(path);
  std::vector<std::string> inputs;
  for (int k = 1; k <= 8; ++k) inputs.push_back(DisplayForm(reader.Next()));

  std::vector<std::string> cells;
  ReadGridSection(reader, SectionCount(inputs[0], MaxGridColumns), SectionCount(inputs[1], MaxGridRows),
                  [&](std::int32_t row, std::int32_t column, const std::string& text) {
                    cells.push_back(std::to_string(row) + "," + std::to_string(column) + "=" + text);
                  });
  EXPECT_EQ(cells, (std::vector<std::string>{"0,1=1", "0,2=0.5", "1,1=-2", "1,2=30", "2,1=1.23457",
                                             "2,2=0.00005"}));

  StoredMatrixArray matrix = {};
  ReadMatrixSection(reader, SectionCount(inputs[7], StoredMatrixSize), matrix);
  // Entry (i, j) as written goes to (j, i); the diagonal is 1 whatever the
  // file holds (0.9 for (3, 3)); nothing else is touched.
  EXPECT_EQ(matrix[1][2], 0.234);
  EXPECT_EQ(matrix[1][3], 0.435);
  EXPECT_EQ(matrix[2][3], 0.346);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(matrix[i][i], 1.0) << i;
  EXPECT_EQ(matrix[2][1], 0.0);
  EXPECT_EQ(matrix[3][1], 0.0);
  EXPECT_EQ(matrix[4][4], 0.0);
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
