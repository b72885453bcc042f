// SPDX-License-Identifier: GPL-3.0-or-later
// The local calendar time of a moment, safely from any thread.
#pragma once

#include <ctime>

namespace platform {

// `seconds` as the local time zone shows it (localtime_r, or localtime_s on
// Windows); a zero-filled time when it cannot be converted.
std::tm Local_time(std::time_t seconds);

}  // namespace platform
