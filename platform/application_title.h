// SPDX-License-Identifier: GPL-3.0-or-later
// The running executable's full path and the application title derived from
// it.  No toolkit: both the console defaults and the Qt application use them.
#pragma once

#include <string>

namespace platform {

// Full path of the running executable (the kernel's /proc/self/exe link; on
// Windows the module's file name); empty when it cannot be read.
std::string Running_executable_path();

// The application's title for an executable path: the file name up to its
// first '.', every letter after the first in lower case
// ("/opt/q/Quillmar_ES" and "C:/q/Quillmar_ES.exe" both give "Quillmar_es").
std::string Application_title_of(const std::string& executable_path);

// The folder that holds the executable at `executable_path`, without a
// trailing separator.  POSIX: everything before the last "/", dots in folder
// names playing no part; empty for a path without "/" (and for the root
// folder, so that folder + "/" + name still names a file there).  Windows:
// the text before the last backslash that stands ahead of the path's first
// ".exe" in any letter case ("C:\Tools\Stats\Quillmar_ES.exe" gives
// "C:\Tools\Stats", "D:\my.exercises\Quillmar_ES.exe" gives "D:"); empty
// when there is no ".exe".
std::string Executable_folder_of(const std::string& executable_path);

// The program's name for per-user folders: the executable's file name, on
// Windows without its ".exe".
std::string Program_name_of(const std::string& executable_path);

}  // namespace platform
