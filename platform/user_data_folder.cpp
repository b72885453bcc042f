// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/user_data_folder.h"

#include <cstdlib>

#ifdef _WIN32
#include "platform/windows_text.h"
#endif

namespace platform {

#ifdef _WIN32
// The user's roaming application data folder, as Windows programs keep their
// settings there.
std::string User_data_folder_of(const std::string& program) {
  const wchar_t* app_data = ::_wgetenv(L"APPDATA");
  if (app_data == nullptr || app_data[0] == L'\0') return {};
  return Utf8_text(app_data) + "\\" + program;
}
#else
std::string User_data_folder_of(const std::string& program) {
  const char* data_home = std::getenv("XDG_DATA_HOME");
  // The rules ignore a relative XDG_DATA_HOME.
  if (data_home != nullptr && data_home[0] == '/') return std::string(data_home) + "/" + program;
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] == '\0') return {};
  return std::string(home) + "/.local/share/" + program;
}
#endif

}  // namespace platform
