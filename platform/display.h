// SPDX-License-Identifier: GPL-3.0-or-later
// Whether a window system is there to show windows on.
#pragma once

namespace platform {

// On X11 and Wayland desktops: a session is named (DISPLAY or
// WAYLAND_DISPLAY) or a Qt platform is chosen explicitly (QT_QPA_PLATFORM,
// such as "offscreen").  Windows always has its desktop.
bool Display_available();

}  // namespace platform
