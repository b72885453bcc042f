// SPDX-License-Identifier: GPL-3.0-or-later
// The running executable's folder.
//
// The path comes from the kernel's /proc/self/exe link, which names the
// executable file itself whatever the current folder or argv[0] say.  The
// folder is cut at the path's last separator only; no part of the file or
// folder names is interpreted, so a folder such as "my.exercises" is kept
// whole.
#include "Metrics_Papers/exe_folder.h"

#include "platform/application_title.h"

std::string FolderOfPath(const std::string& path) {
  const std::string::size_type last = path.rfind('/');
  if (last == std::string::npos) return {};
  return path.substr(0, last);
}

std::string ExeFolder() { return FolderOfPath(platform::Running_executable_path()); }
