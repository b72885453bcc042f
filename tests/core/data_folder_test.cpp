// SPDX-License-Identifier: GPL-3.0-or-later
// Where the data file lives: beside the executable when that folder takes new
// files, else in the user's data folder, which is then created; and how the
// user's data folder is found without a toolkit.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "Metrics_Papers/data_folder.h"
#include "core/file_test_support.h"
#include "platform/services.h"
#include "platform/user_data_folder.h"

namespace fs = std::filesystem;

namespace {

using test_support::Temp_folder;

// Sets (or with nullopt removes) an environment variable for one scope.
class Scoped_env {
 public:
  Scoped_env(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* old = std::getenv(name)) saved_ = old;
    if (value) ::setenv(name, value->c_str(), 1);
    else ::unsetenv(name);
  }
  ~Scoped_env() {
    if (saved_) ::setenv(name_, saved_->c_str(), 1);
    else ::unsetenv(name_);
  }
  Scoped_env(const Scoped_env&) = delete;
  Scoped_env& operator=(const Scoped_env&) = delete;

 private:
  const char* name_;
  std::optional<std::string> saved_;
};

class Fixed_application : public platform::Application {
 public:
  Fixed_application(std::string exe, std::string data) : exe_(std::move(exe)), data_(std::move(data)) {}
  std::string Executable_path() const override { return exe_; }
  std::string Title() const override { return "Quillmar_es"; }
  std::string User_data_folder() const override { return data_; }
  void Terminate() override {}
  void Bring_to_front() override {}

 private:
  std::string exe_;
  std::string data_;
};

}  // namespace

TEST(DataFolder, TheExecutablesFolderWhileItTakesFiles) {
  Temp_folder exe;
  Temp_folder home;
  const std::string user = home.path() + "/share/Quillmar_ES";
  EXPECT_EQ(DataFolderFor(exe.path(), user), exe.path());
  // The user's folder is left alone, and the probe leaves nothing behind.
  EXPECT_FALSE(fs::exists(user));
  EXPECT_TRUE(fs::is_empty(exe.path()));
}

// An installed program's folder is the system's, even for root, who may
// write there: its data file goes to the user's folder.
TEST(DataFolder, ASystemFolderNeverHoldsTheDataFile) {
  const struct {
    const char* folder;
    bool system;
  } cases[] = {
      {"/usr/bin", true},          {"/usr/local/bin", true}, {"/bin", true},   {"/opt/quillmar", true},
      {"/usr", true},              {"/home/ana/Quillmar", false}, {"/root/q", false},
      {"/usrlocal/bin", false},    {"/tmp/q", false},        {"/options", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsSystemFolder(c.folder), c.system) << c.folder;
  Temp_folder home;
  const std::string user = home.path() + "/share/Quillmar_ES";
  EXPECT_EQ(DataFolderFor("/usr/bin", user), user);
  EXPECT_TRUE(fs::is_directory(user));
}

TEST(DataFolder, TheUsersDataFolderWhenTheExecutablesFolderTakesNoFiles) {
  Temp_folder home;
  const struct {
    std::string exe_folder;
    const char* why;
  } cases[] = {
      // No file can be created in /proc, not even by root: the stand-in for a
      // system folder such as /usr/bin that works whoever runs the tests.
      {"/proc", "a folder that takes no files"},
      {home.path() + "/no such folder", "a folder that does not exist"},
      {"", "an executable whose path could not be read"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const std::string user = home.path() + "/" + std::to_string(++n) + "/.local/share/Quillmar_ES";
    EXPECT_EQ(DataFolderFor(c.exe_folder, user), user);
    // Created with its missing parents, private to the user.
    struct stat info {};
    ASSERT_EQ(::stat(user.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 07777, 0700u);
    EXPECT_TRUE(FolderTakesFiles(user));
  }
}

TEST(DataFolder, AFolderWithoutWritePermissionTakesNoFiles) {
  if (geteuid() == 0) GTEST_SKIP() << "root may write into any folder";
  Temp_folder exe;
  Temp_folder home;
  ::chmod(exe.path().c_str(), 0555);
  EXPECT_FALSE(FolderTakesFiles(exe.path()));
  EXPECT_EQ(DataFolderFor(exe.path(), home.path() + "/Quillmar_ES"), home.path() + "/Quillmar_ES");
}

TEST(DataFolder, AnExistingUserFolderIsUsedAsItIs) {
  Temp_folder home;
  ::chmod(home.path().c_str(), 0750);
  EXPECT_EQ(DataFolderFor("/proc", home.path()), home.path());
  struct stat info {};
  ASSERT_EQ(::stat(home.path().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0750u);
}

TEST(DataFolder, WithoutAUserFolderTheExecutablesFolderStays) {
  // Writing there then fails and says why; nothing is written elsewhere.
  EXPECT_EQ(DataFolderFor("/proc", ""), "/proc");
}

TEST(DataFolder, FollowsTheInstalledApplication) {
  Temp_folder exe;
  Temp_folder home;
  const std::string user = home.path() + "/Quillmar_t_ES";
  Fixed_application portable(exe.path() + "/Quillmar_t_ES", user);
  Fixed_application installed("/proc/Quillmar_t_ES", user);

  platform::Application* previous = platform::Install_application(&portable);
  const std::string portable_folder = DataFolder();
  platform::Install_application(&installed);
  const std::string installed_folder = DataFolder();
  platform::Install_application(previous);

  EXPECT_EQ(portable_folder, exe.path());
  EXPECT_EQ(installed_folder, user);
}

TEST(UserDataFolder, FollowsTheBaseDirectoryRules) {
  const struct {
    std::optional<std::string> xdg_data_home;
    std::optional<std::string> home;
    const char* expected;
  } cases[] = {
      {std::nullopt, "/home/ann", "/home/ann/.local/share/Quillmar_ES"},
      {"/data/ann", "/home/ann", "/data/ann/Quillmar_ES"},
      {"relative/ignored", "/home/ann", "/home/ann/.local/share/Quillmar_ES"},
      {"", "/home/ann", "/home/ann/.local/share/Quillmar_ES"},
      {std::nullopt, std::nullopt, ""},
      {std::nullopt, "", ""},
  };
  for (const auto& c : cases) {
    Scoped_env data_home("XDG_DATA_HOME", c.xdg_data_home);
    Scoped_env home("HOME", c.home);
    EXPECT_EQ(platform::User_data_folder_of("Quillmar_ES"), c.expected)
        << "XDG_DATA_HOME=" << c.xdg_data_home.value_or("(unset)") << " HOME=" << c.home.value_or("(unset)");
  }
}

TEST(UserDataFolder, TheDefaultApplicationNamesItAfterItsExecutable) {
  Scoped_env data_home("XDG_DATA_HOME", std::nullopt);
  Scoped_env home("HOME", "/home/ann");
  const platform::Application& application = platform::Current_application();
  EXPECT_EQ(application.User_data_folder(),
            "/home/ann/.local/share/" + fs::path(application.Executable_path()).filename().string());
}
