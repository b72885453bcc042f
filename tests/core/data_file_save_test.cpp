// SPDX-License-Identifier: GPL-3.0-or-later
// Saving the summary-data file over what stands at its path: the saved file's
// permissions, whatever the old file's mode or the umask, and a folder in the
// file's place named as the reason of the failure.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "TemplateForm/save_failure.h"
#include "TemplateForm/summary_data_file.h"
#include "analysis/case_analysis.h"
#include "core/file_test_support.h"
#include "platform/services.h"

namespace {

namespace fs = std::filesystem;
using platform::In_out_error;
using test_support::Entries_of;
using test_support::Read_file;
using test_support::Temp_folder;
using test_support::Write_file;

const char* const Saved = "100 15 50 10 .6 30 110 40 ";

std::string Octal(mode_t mode) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode));
  return text;
}

// The permission bits of the file at `path`, in octal as chmod takes them.
std::string Mode_of(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return Octal(info.st_mode & 07777);
}

// Sets the process's umask for the life of the object.
class Scoped_umask {
 public:
  explicit Scoped_umask(mode_t mask) : previous_(::umask(mask)) {}
  ~Scoped_umask() { ::umask(previous_); }
  Scoped_umask(const Scoped_umask&) = delete;
  Scoped_umask& operator=(const Scoped_umask&) = delete;

 private:
  mode_t previous_;
};

// The owner can always read back and save again what was saved (mode bits
// are checked, not a read, since root reads a file of mode 000 anyway); the
// other bits carry over from the file saved over.
TEST(DataFileSave, TheOwnerMayAlwaysReadAndWriteTheSavedFile) {
  const struct {
    const char* what;
    bool old_file;
    mode_t old_mode;
    mode_t umask;
    mode_t saved_mode;
  } cases[] = {
      {"old file of mode 000", true, 0000, 022, 0600},
      {"old file read-only for all", true, 0444, 022, 0644},
      {"old file write-only for its owner", true, 0200, 022, 0600},
      {"old file private", true, 0600, 022, 0600},
      {"old file readable by the group", true, 0640, 077, 0640},
      {"old file readable by all, any umask", true, 0604, 0277, 0604},
      {"new file", false, 0, 022, 0644},
      {"new file under a umask that takes the owner's bits", false, 0, 0277, 0600},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Temp_folder folder;
    const std::string path = SummaryDataPath(folder.path());
    if (c.old_file) {
      Write_file(path, "1 2 3 ");
      ASSERT_EQ(::chmod(path.c_str(), c.old_mode), 0);
    }
    {
      Scoped_umask mask(c.umask);
      WriteSummaryData(path, Saved);
    }
    EXPECT_EQ(Mode_of(path), Octal(c.saved_mode));
    EXPECT_EQ(Read_file(path), Saved);
    EXPECT_EQ(Entries_of(folder.path()).size(), 1u);
  }
}

TEST(DataFileSave, AFolderInTheFilesPlaceIsNamedAsTheReason) {
  Temp_folder folder;
  const std::string path = SummaryDataPath(folder.path());
  fs::create_directory(path);
  Write_file(path + "/inside", "x");
  try {
    WriteSummaryData(path, Saved);
    FAIL() << "saved over a folder";
  } catch (const In_out_error& e) {
    EXPECT_STREQ(e.what(), "Is a directory");
    EXPECT_EQ(e.Code(), 5) << "the runtime's code stays access denied";
    EXPECT_NE(SaveFailureWarning(path, e.what()).find("\r(Is a directory)."), std::string::npos);
  }
  // The folder and what it holds stay; nothing is left beside it.
  EXPECT_TRUE(fs::is_directory(path));
  EXPECT_EQ(Read_file(path + "/inside"), "x");
  EXPECT_EQ(Entries_of(folder.path()), std::vector<std::string>{DataFileName});
}

}  // namespace
