// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/display.h"

#include <cstdlib>
#include <initializer_list>

namespace platform {

bool Display_available() {
#ifdef _WIN32
  return true;
#else
  // One non-empty variable is enough; one set to an empty string counts as unset. No connection to
  // a display is tried.
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
#endif
}

}  // namespace platform
