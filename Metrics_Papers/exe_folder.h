// SPDX-License-Identifier: GPL-3.0-or-later
// The folder that holds the running executable: where the program keeps its
// summary-data file.
#pragma once

#include <string>

// The folder of the running executable, as the system names it, without a
// trailing "/"; empty when the executable's path cannot be read, and also for
// an executable that lies in the root folder (so that ExeFolder() + "/" + name
// still names a file there).
std::string ExeFolder();

// The folder part of an executable's full path.  POSIX: everything before its
// last "/"; dots in folder names play no part ("/home/u/my.exercises/Quillmar_ES"
// gives "/home/u/my.exercises"); empty for a path without "/".  Windows: the
// text before the last backslash ahead of the first ".exe"
// (platform::Executable_folder_of).
std::string FolderOfPath(const std::string& path);
