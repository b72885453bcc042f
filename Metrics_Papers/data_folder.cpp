// SPDX-License-Identifier: GPL-3.0-or-later
// Where a program keeps its data file; see data_folder.h.
#include "Metrics_Papers/data_folder.h"

#include <cerrno>

#include "Metrics_Papers/exe_folder.h"
#include "platform/files.h"
#include "platform/services.h"

namespace {

bool Is_separator(char ch) {
#ifdef _WIN32
  return ch == '/' || ch == '\\';
#else
  return ch == '/';
#endif
}

// Creates `folder` and any missing parents, each readable by its owner only
// (as the desktop's base-directory rules ask for per-user data).  The first
// character is never cut at, so the root ("/", "\\server") is not made.
void Make_folders(const std::string& folder) {
  for (std::string::size_type end = 1;; ++end) {
    while (end < folder.size() && !Is_separator(folder[end])) ++end;
    const std::string part = folder.substr(0, end);
    // A drive's root ("C:") exists already.
    if (!(part.size() == 2 && part[1] == ':') && !platform::Make_folder(part) && errno != EEXIST) return;
    if (end >= folder.size()) return;
  }
}

}  // namespace

bool FolderTakesFiles(const std::string& folder) {
  if (folder.empty()) return false;
  const std::string probe = folder + "/.write-probe-" + std::to_string(platform::Process_id());
  bool made = platform::Create_new_file(probe);
  // Left behind by a run that died with the same process id.
  if (!made && errno == EEXIST && platform::Remove_file(probe)) made = platform::Create_new_file(probe);
  if (!made) return false;
  platform::Remove_file(probe);
  return true;
}

bool IsSystemFolder(const std::string& folder) {
#ifdef _WIN32
  (void)folder;
  return false;
#else
  static const char* const system_folders[] = {"/usr", "/bin", "/sbin", "/lib", "/lib32", "/lib64", "/libx32",
                                               "/opt", "/etc", "/snap", "/app", "/boot", "/var/lib"};
  for (const std::string prefix : system_folders)
    if (folder == prefix || folder.compare(0, prefix.size() + 1, prefix + "/") == 0) return true;
  return false;
#endif
}

std::string DataFolderFor(const std::string& exe_folder, const std::string& user_data_folder) {
  if (user_data_folder.empty()) return exe_folder;
  if (!IsSystemFolder(exe_folder) && platform::Status_of(exe_folder).owned_by_user && FolderTakesFiles(exe_folder))
    return exe_folder;
  Make_folders(user_data_folder);
  return user_data_folder;
}

std::string DataFolder() {
  const platform::Application& application = platform::Current_application();
  return DataFolderFor(FolderOfPath(application.Executable_path()), application.User_data_folder());
}
