// SPDX-License-Identifier: GPL-3.0-or-later
// The running executable's full path and the application title derived from
// it.  No toolkit: both the console defaults and the Qt application use them.
#pragma once

#include <string>

namespace platform {

// Full path of the running executable, read from the kernel's /proc/self/exe
// link; empty when the link cannot be read.
std::string Running_executable_path();

// The application's title for an executable path: the file name up to its
// first '.', every letter after the first in lower case
// ("/opt/q/Quillmar_ES" and "C:/q/Quillmar_ES.exe" both give "Quillmar_es").
std::string Application_title_of(const std::string& executable_path);

}  // namespace platform
