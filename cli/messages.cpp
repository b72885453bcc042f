// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/messages.h"

#include <cerrno>
#include <cstring>

namespace cli {

// Takes the text piece by piece, so " a\r\n b " becomes "a b". The empty piece between CR and LF
// is dropped like any blank line.
std::string One_line(std::string_view text) {
  std::string line;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view piece = text.substr(start, end - start);
    const std::size_t first = piece.find_first_not_of(' ');
    if (first != std::string_view::npos) {
      piece = piece.substr(first, piece.find_last_not_of(' ') - first + 1);
      if (!line.empty()) line += ' ';
      line += piece;
    }
    start = end + 1;
  }
  return line;
}

std::string Message_line(std::string_view text) { return std::string(Program_name) + ": " + One_line(text) + "\n"; }

// errno is read at the moment of the call, so ask before another library call can change it.
std::string System_reason() { return std::strerror(errno); }

}  // namespace cli
