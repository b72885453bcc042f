// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/application_title.h"

#include <cctype>
#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include <windows.h>

#include "platform/windows_text.h"
#endif

namespace platform {
namespace {

// Compares four characters from position i in any letter case. The bound is tested before each
// character is read, so a path that ends in ".ex" gives false.
[[maybe_unused]] bool Is_exe_at(const std::string& path, std::size_t i) {
  static constexpr char ending[] = ".exe";
  for (std::size_t k = 0; k < 4; ++k)
    if (i + k >= path.size() || std::tolower(static_cast<unsigned char>(path[i + k])) != ending[k]) return false;
  return true;
}

}  // namespace

#ifdef _WIN32
// The module's own file name, grown until it fits (paths may exceed MAX_PATH).
std::string Running_executable_path() {
  std::wstring buffer(260, L'\0');
  for (;;) {
    const DWORD n = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return {};
    // A name that fits returns its length without the terminator, which is less than the buffer
    // size; a truncated one returns the full size and leads to another try.
    if (n < buffer.size()) {
      buffer.resize(n);
      return Utf8_text(buffer);
    }
    // Doubling from 260 makes 33280 the last size tried; a name that does not fit there gives an
    // empty path.
    if (buffer.size() >= 32768) return {};
    buffer.resize(buffer.size() * 2);
  }
}
#else
std::string Running_executable_path() {
  std::error_code error;
  // With an error code passed in, an unreadable link gives an empty string instead of an
  // exception.
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : exe.string();
}
#endif

std::string Application_title_of(const std::string& executable_path) {
  const std::string::size_type slash = executable_path.find_last_of("/\\");
  std::string name = slash == std::string::npos ? executable_path : executable_path.substr(slash + 1);
  // Without a '.', find gives npos and the whole name stays.
  name = name.substr(0, name.find('.'));
  for (std::size_t i = 1; i < name.size(); ++i)
    name[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
  return name;
}

std::string Executable_folder_of(const std::string& executable_path) {
#ifdef _WIN32
  // The text before the last backslash that comes ahead of the first ".exe"
  // (in any letter case); empty when there is no ".exe".
  std::size_t last = 0;  // the number of characters before that backslash
  // The search stops at the first ".exe", so later backslashes never count. Writing i + 1 keeps an
  // empty path from wrapping the bound.
  for (std::size_t i = 0; i + 1 < executable_path.size(); ++i) {
    if (executable_path[i] == '\\') last = i;
    else if (Is_exe_at(executable_path, i)) return executable_path.substr(0, last);
  }
  return {};
#else
  const std::string::size_type last = executable_path.rfind('/');
  if (last == std::string::npos) return {};
  return executable_path.substr(0, last);
#endif
}

std::string Program_name_of(const std::string& executable_path) {
  const std::string::size_type slash = executable_path.find_last_of("/\\");
  std::string name = slash == std::string::npos ? executable_path : executable_path.substr(slash + 1);
#ifdef _WIN32
  // Only the ending goes, so "a.b.exe" gives "a.b", where Application_title_of gives "A" for
  // "A.b.exe". The size test keeps the subtraction from wrapping.
  if (name.size() >= 4 && Is_exe_at(name, name.size() - 4)) name.resize(name.size() - 4);
#endif
  return name;
}

}  // namespace platform
