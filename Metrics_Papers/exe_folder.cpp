// SPDX-License-Identifier: GPL-3.0-or-later
// The running executable's folder.
//
// The path is the one the system keeps for the running executable (the
// kernel's /proc/self/exe link, the module's file name on Windows), whatever
// the current folder or argv[0] say.  The folder is cut by the system's rule
// (platform::Executable_folder_of).
#include "Metrics_Papers/exe_folder.h"

#include "platform/application_title.h"

std::string FolderOfPath(const std::string& path) { return platform::Executable_folder_of(path); }

std::string ExeFolder() { return FolderOfPath(platform::Running_executable_path()); }
