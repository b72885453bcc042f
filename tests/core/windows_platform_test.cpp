// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows side of the platform: the executable's folder by the ".exe"
// rule, files replaced whole and read back byte for byte under any name,
// where the data file lives, and the user's data folder.
#ifdef _WIN32
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "Metrics_Papers/data_folder.h"
#include "Metrics_Papers/exe_folder.h"
#include "TemplateForm/summary_data_file.h"
#include "TemplateResults/results_text.h"
#include "platform/atomic_write.h"
#include "platform/services.h"
#include "platform/user_data_folder.h"
#include "platform/windows_text.h"

namespace fs = std::filesystem;

namespace {

// A fresh folder whose name holds letters beyond ASCII, removed at the end.
class Temp_folder {
 public:
  Temp_folder() {
    path_ = fs::temp_directory_path() / (L"quillmar_t\u00e9st_" + std::to_wstring(::GetCurrentProcessId()) + L"_" +
                                         std::to_wstring(++count_));
    fs::create_directories(path_);
  }
  ~Temp_folder() {
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(path_, ignored))
      ::SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
    fs::remove_all(path_, ignored);
  }
  Temp_folder(const Temp_folder&) = delete;
  Temp_folder& operator=(const Temp_folder&) = delete;
  // The folder as the program names paths: UTF-8.
  std::string utf8() const { return platform::Utf8_text(path_.wstring()); }
  const fs::path& path() const { return path_; }

 private:
  static inline int count_ = 0;
  fs::path path_;
};

std::string Bytes_of(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::size_t Entry_count(const fs::path& folder) {
  return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

}  // namespace

TEST(WindowsExeFolder, IsTheTextBeforeTheLastBackslashAheadOfTheFirstExe) {
  const struct {
    const char* path;
    const char* folder;
  } cases[] = {
      {"C:\\Tools\\Stats\\Quillmar_ES.exe", "C:\\Tools\\Stats"},
      {"C:\\Tools\\Stats\\QUILLMAR_ES.EXE", "C:\\Tools\\Stats"},
      // The first ".exe" counts wherever it stands.
      {"D:\\my.exercises\\Quillmar_ES.exe", "D:"},
      {"C:\\bin.exe\\Quillmar_ES.exe", "C:"},
      {"Quillmar_ES.exe", ""},   // no backslash ahead of it
      {"C:\\Tools\\Quillmar_ES", ""},  // no ".exe" at all
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(FolderOfPath(c.path), c.folder) << c.path;

  // The running program's folder holds this very executable.
  const std::string folder = ExeFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_TRUE(fs::exists(fs::path(platform::Wide_text(folder)) / L"core_tests.exe")) << folder;
}

TEST(WindowsFiles, AReplacedFileHoldsExactlyTheBytesWrittenAndNothingIsLeftBeside) {
  Temp_folder folder;
  const std::string path = SummaryDataPath(folder.utf8());
  WriteSummaryData(path, "1 2 3 4 .5 6 7 8 9 10 11 12 13 ");
  // A read-only file is replaced too, and the new file can be saved over.
  ::SetFileAttributesW(platform::Wide_text(path).c_str(), FILE_ATTRIBUTE_READONLY);
  WriteSummaryData(path, SummaryDataBytes({"100", "15", "50", "10", ".6", "30", "110", "40"}));
  EXPECT_EQ(Bytes_of(platform::Wide_text(path)), "100 15 50 10 .6 30 110 40 ");
  EXPECT_EQ(Entry_count(folder.path()), 1u);
  WriteSummaryData(path, "1 2 3 4 .5 6 7 8 ");

  SummaryDataReader reader(path);
  std::vector<std::string> shown;
  for (int i = 0; i < 6; ++i) shown.push_back(DisplayForm(reader.Next()));
  EXPECT_EQ(shown, (std::vector<std::string>{"1", "2", "3", "4", "0.5", "6"}));

  DeleteSummaryData(path);
  EXPECT_FALSE(SummaryDataExists(path));
}

TEST(WindowsFiles, LineEndsPassUnchangedBothWays) {
  Temp_folder folder;
  const std::string path = folder.utf8() + "\\r\u00e9sults.txt";
  // The results text carries its own CR LF; a lone LF and a code 26 stay
  // as they are (no text-mode translation on writing or reading).
  const std::string bytes = ResultsText({"first", "second\nthird", "x\x1ay"});
  WriteResultsFile(path, bytes);
  EXPECT_EQ(Bytes_of(platform::Wide_text(path)), "first\r\nsecond\nthird\r\nx\x1ay");
  EXPECT_EQ(ReadResultsFile(path), (std::vector<std::string>{"first", "second", "third", "x\x1ay"}));
}

TEST(WindowsFiles, FailuresCarryTheRuntimeCodes) {
  Temp_folder folder;
  fs::create_directory(folder.path() / L"taken");
  try {
    platform::Atomic_write(folder.utf8() + "\\taken", "x");
    ADD_FAILURE() << "wrote over a folder";
  } catch (const platform::In_out_error& error) {
    EXPECT_EQ(error.Code(), 5);
    EXPECT_STREQ(error.what(), "Is a directory");
  }
  try {
    platform::Atomic_write(folder.utf8() + "\\no such folder\\file.txt", "x");
    ADD_FAILURE() << "wrote into a missing folder";
  } catch (const platform::In_out_error& error) {
    EXPECT_EQ(error.Code(), 2);
  }
  try {
    ReadResultsFile(folder.utf8() + "\\missing.txt");
    ADD_FAILURE() << "read a missing file";
  } catch (const platform::In_out_error& error) {
    EXPECT_EQ(error.Code(), 2);
  }
  EXPECT_EQ(Entry_count(folder.path()), 1u);
}

TEST(WindowsDataFolder, BesideTheExecutableElseTheUsersFolderMadeWithItsParents) {
  Temp_folder exe;
  Temp_folder home;
  const std::string user = home.utf8() + "\\Roaming\\Quillmar_ES";
  EXPECT_EQ(DataFolderFor(exe.utf8(), user), exe.utf8());
  EXPECT_FALSE(fs::exists(platform::Wide_text(user)));
  EXPECT_EQ(Entry_count(exe.path()), 0u);  // the probe leaves nothing behind

  EXPECT_EQ(DataFolderFor(exe.utf8() + "\\missing", user), user);
  EXPECT_TRUE(fs::is_directory(platform::Wide_text(user)));
  EXPECT_TRUE(FolderTakesFiles(user));
}

TEST(WindowsDataFolder, TheUsersFolderIsInTheRoamingApplicationData) {
  const wchar_t* old = ::_wgetenv(L"APPDATA");
  const std::wstring saved = old != nullptr ? old : L"";
  ::_wputenv_s(L"APPDATA", L"C:\\Users\\ann\\AppData\\Roaming");
  EXPECT_EQ(platform::User_data_folder_of("Quillmar_ES"), "C:\\Users\\ann\\AppData\\Roaming\\Quillmar_ES");
  // The default application names it after its executable, without ".exe".
  EXPECT_EQ(platform::Current_application().User_data_folder(),
            "C:\\Users\\ann\\AppData\\Roaming\\core_tests");
  ::_wputenv_s(L"APPDATA", L"");
  EXPECT_EQ(platform::User_data_folder_of("Quillmar_ES"), "");
  ::_wputenv_s(L"APPDATA", saved.c_str());
}
#endif
