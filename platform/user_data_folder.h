// SPDX-License-Identifier: GPL-3.0-or-later
// The per-user data folder of a program, by the desktop's base-directory
// rules, without a toolkit.
#pragma once

#include <string>

namespace platform {

// "$XDG_DATA_HOME/<program>" when XDG_DATA_HOME holds an absolute path, else
// "$HOME/.local/share/<program>"; empty when neither gives a folder.  On
// Windows "%APPDATA%\<program>", empty without APPDATA.
std::string User_data_folder_of(const std::string& program);

}  // namespace platform
