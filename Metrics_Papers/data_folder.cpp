// SPDX-License-Identifier: GPL-3.0-or-later
// Where a program keeps its data file; see data_folder.h.
#include "Metrics_Papers/data_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "Metrics_Papers/exe_folder.h"
#include "platform/services.h"

namespace {

// Creates `folder` and any missing parents, each readable by its owner only
// (as the desktop's base-directory rules ask for per-user data).
void Make_folders(const std::string& folder) {
  for (std::string::size_type end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
    const std::string part = folder.substr(0, end);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return;
    if (end == std::string::npos) return;
  }
}

}  // namespace

bool FolderTakesFiles(const std::string& folder) {
  if (folder.empty()) return false;
  const std::string probe = folder + "/.write-probe-" + std::to_string(::getpid());
  constexpr int flags = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC;
  int fd = ::open(probe.c_str(), flags, 0600);
  // Left behind by a run that died with the same process id.
  if (fd < 0 && errno == EEXIST && ::unlink(probe.c_str()) == 0) fd = ::open(probe.c_str(), flags, 0600);
  if (fd < 0) return false;
  ::close(fd);
  ::unlink(probe.c_str());
  return true;
}

std::string DataFolderFor(const std::string& exe_folder, const std::string& user_data_folder) {
  if (user_data_folder.empty() || FolderTakesFiles(exe_folder)) return exe_folder;
  Make_folders(user_data_folder);
  return user_data_folder;
}

std::string DataFolder() {
  const platform::Application& application = platform::Current_application();
  return DataFolderFor(FolderOfPath(application.Executable_path()), application.User_data_folder());
}
