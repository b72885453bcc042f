// The summary-data file: the bytes written, the reader's number rule, the
// display form of values read back, the executable's folder, and what a
// failed write leaves behind.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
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
  // The system says "not a directory" (errno 20), which has no text of its own.
  try {
    WriteSummaryData(SummaryDataPath(not_a_folder), "1 2 ");
    FAIL() << "no error";
  } catch (const In_out_error& e) {
    EXPECT_EQ(e.Code(), ENOTDIR);
    EXPECT_STREQ(e.what(), "I/O error 20");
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
  // part-way, for root too (errno EFBIG, 27).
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

  EXPECT_EQ(code, EFBIG);
  EXPECT_EQ(Read_file(path), previous);
  // The partly written new file is gone.
  EXPECT_EQ(Entries_of(folder.path()), std::vector<std::string>{"quillmar_es.txt"});
}
