// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/application_title.h"

#include <cctype>
#include <filesystem>
#include <system_error>

namespace platform {

std::string Running_executable_path() {
  std::error_code error;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : exe.string();
}

std::string Application_title_of(const std::string& executable_path) {
  const std::string::size_type slash = executable_path.find_last_of("/\\");
  std::string name = slash == std::string::npos ? executable_path : executable_path.substr(slash + 1);
  name = name.substr(0, name.find('.'));
  for (std::size_t i = 1; i < name.size(); ++i)
    name[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
  return name;
}

}  // namespace platform
