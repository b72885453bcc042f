// SPDX-License-Identifier: GPL-3.0-or-later
// The results window's file: the bytes of Save Output, what a failed save
// leaves, reading a results file back, and the template's results folder
// rule.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "TemplateResults/results_text.h"
#include "core/file_test_support.h"
#include "core/test_support.h"
#include "platform/services.h"

namespace {

namespace fs = std::filesystem;

// Each test in a fresh folder of its own, so that runs side by side, or by
// different users of one machine, never meet in the same folder.
class ResultsFile : public testing::Test {
 protected:
  std::string Path(const char* name) const { return (folder_ / name).string(); }
  static std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  test_support::Temp_folder temp_;
  const fs::path folder_{temp_.path()};
};

TEST(ResultsText, JoinsTheLinesWithCrLfAndNothingAfterTheLast) {
  const struct {
    std::vector<std::string> lines;
    std::string bytes;
  } cases[] = {
      {{}, ""},
      {{""}, ""},
      {{"a"}, "a"},
      {{"a", "", "b"}, "a\r\n\r\nb"},
      {{"a", ""}, "a\r\n"},  // a memo ending in a line break keeps it
      {{"\xc3\xa9t\xc3\xa9"}, "\xc3\xa9t\xc3\xa9"},
  };
  for (const auto& c : cases) EXPECT_EQ(ResultsText(c.lines), c.bytes);
}

TEST_F(ResultsFile, WriteReplacesTheWholeFile) {
  WriteResultsFile(Path("r.txt"), "a much longer first text\r\n");
  WriteResultsFile(Path("r.txt"), "short");
  EXPECT_EQ(Bytes(Path("r.txt")), "short");
  WriteResultsFile(Path("r.txt"), "");
  EXPECT_TRUE(fs::exists(Path("r.txt")));
  EXPECT_EQ(fs::file_size(Path("r.txt")), 0u);
}

TEST_F(ResultsFile, AFullDiskLeavesThePreviousFileWholeAndNoFragment) {
  // Files limited to 4 bytes: the write fails part-way as on a full disk.
  const std::string previous = "Results of an earlier run\r\n";
  WriteResultsFile(Path("r.txt"), previous);
  const auto code_of_failed_write = [&](const char* name) {
    int code = 0;
    test_support::Under_file_size_limit(4, [&] {
      try {
        WriteResultsFile(Path(name), "a report longer than the limit");
      } catch (const platform::In_out_error& e) {
        code = e.Code();
      }
    });
    return code;
  };
  EXPECT_EQ(code_of_failed_write("r.txt"), 101);
  EXPECT_EQ(Bytes(Path("r.txt")), previous);
  // A new file is not left behind empty or cut short either.
  EXPECT_EQ(code_of_failed_write("new.txt"), 101);
  EXPECT_EQ(test_support::Entries_of(folder_.string()), std::vector<std::string>{"r.txt"});
}

TEST_F(ResultsFile, SavingOverAFileKeepsItsPermissions) {
  WriteResultsFile(Path("private.txt"), "first");
  fs::permissions(Path("private.txt"), fs::perms::owner_read | fs::perms::owner_write);
  WriteResultsFile(Path("private.txt"), "second");
  EXPECT_EQ(Bytes(Path("private.txt")), "second");
  EXPECT_EQ(fs::status(Path("private.txt")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(ResultsFile, FailuresCarryTheRuntimeCode) {
  try {
    WriteResultsFile(Path("missing/r.txt"), "x");
    ADD_FAILURE() << "wrote into a missing folder";
  } catch (const platform::In_out_error& e) {
    EXPECT_EQ(e.Code(), 2);
  }
  try {
    ReadResultsFile(Path("absent.txt"));
    ADD_FAILURE() << "read a missing file";
  } catch (const platform::In_out_error& e) {
    EXPECT_EQ(e.Code(), 2);
  }
  // A folder chosen as the file stays a folder, with nothing left in it.
  fs::create_directory(Path("folder.txt"));
  EXPECT_THROW(WriteResultsFile(Path("folder.txt"), "x"), platform::In_out_error);
  EXPECT_TRUE(fs::is_directory(Path("folder.txt")));
  EXPECT_EQ(test_support::Entries_of(folder_.string()), std::vector<std::string>{"folder.txt"});
}

TEST_F(ResultsFile, AFailureForTheErrorBoxNamesTheActionTheFileAndTheReason) {
  const std::string path = Path("missing/r.txt");
  EXPECT_EQ(test_support::Error_of<platform::File_error>(
                [&] { platform::Naming_file("Cannot write", path, [&] { WriteResultsFile(path, "x"); }); }),
            "Cannot write " + path + ": No such file or directory");
}

TEST_F(ResultsFile, ReadSplitsAtEveryKindOfLineBreak) {
  const struct {
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {}},
      {"one", {"one"}},
      {"one\r\ntwo\r\n", {"one", "two"}},
      {"a\nb\rc\r\n\r\nd", {"a", "b", "c", "", "d"}},
  };
  for (const auto& c : cases) {
    WriteResultsFile(Path("r.txt"), c.bytes);
    EXPECT_EQ(ReadResultsFile(Path("r.txt")), c.lines);
  }
}

TEST(ResultsFolder, SitsBesideTheProgramsFolderWhenThePathHoldsExe) {
  const struct {
    const char* exe;
    const char* folder;
  } cases[] = {
      {"/opt/quillmar/bin/Quillmar_ES.exe", "/opt/quillmar/result_files"},
      {"/opt/bin/Quillmar_ES.EXE", "/opt/result_files"},
      {"/Quillmar_ES.exe", "/result_files"},  // fewer than two "/"
      {"Quillmar_ES.exe", "/result_files"},
      {"/home/u/my.exercises/bin/Q.exe", "/home/result_files"},  // the first ".exe" counts
      {"/opt/quillmar/bin/Quillmar_ES", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ResultsFolderOf(c.exe), c.folder) << c.exe;
}

}  // namespace
