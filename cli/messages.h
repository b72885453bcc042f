// SPDX-License-Identifier: GPL-3.0-or-later
// How the command-line tool speaks: every message is one line that starts
// with the program's name, and the exit status sums up what happened.
#pragma once

#include <string>
#include <string_view>

namespace cli {

inline constexpr const char* Program_name = "quillmar-es";

// Exit status.
inline constexpr int Exit_done = 0;      // every case computed
inline constexpr int Exit_refused = 1;   // a value, row or case refused or failed
inline constexpr int Exit_unusable = 2;  // a usage error, or an input that cannot be used at all
// Stopped by a signal: 128 plus its number (130 for SIGINT, 143 for SIGTERM).
inline constexpr int Exit_signal_base = 128;

// "quillmar-es: " followed by the text made one line and safe to print.
std::string Message_line(std::string_view text);

// The text safe to show on a terminal: every control character (C0, DEL
// and C1) and every byte that is not part of well-formed UTF-8 written as
// \xHH, so that no input can move the cursor, clear the screen or retitle
// the window.  Other text, backslashes included, is unchanged.
std::string Printable(std::string_view text);

// The text on one line: its lines (split at CR or LF, as a dialog's text
// is) without surrounding spaces, blank ones dropped, joined by one space.
std::string One_line(std::string_view text);

// The reason for the last failed system call, from errno.
std::string System_reason();

}  // namespace cli
