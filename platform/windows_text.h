// SPDX-License-Identifier: GPL-3.0-or-later
// Windows only: the program's UTF-8 paths as the system's UTF-16 ones and
// back, and the system's error codes as the C library's error numbers.
#pragma once
#ifdef _WIN32

#include <string>

namespace platform {

// UTF-8 to UTF-16; invalid bytes become U+FFFD.
std::wstring Wide_text(const std::string& text);
// UTF-16 to UTF-8.
std::string Utf8_text(const std::wstring& text);
// The errno value closest to a Windows error code (GetLastError()).
int Errno_of_system_error(unsigned long code);

}  // namespace platform

#endif
