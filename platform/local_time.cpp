// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/local_time.h"

#include <time.h>

namespace platform {

// Converts into the caller's own structure; the two system calls take their arguments in opposite
// order and signal failure differently.
std::tm Local_time(std::time_t seconds) {
  std::tm local{};
#ifdef _WIN32
  if (::localtime_s(&local, &seconds) != 0) return std::tm{};
#else
  if (::localtime_r(&seconds, &local) == nullptr) return std::tm{};
#endif
  return local;
}

}  // namespace platform
