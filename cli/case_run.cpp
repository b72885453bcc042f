// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/case_run.h"

#include "cli/messages.h"

namespace cli {

// Cuts a notes text at each newline and passes every piece through Printable: "a\n" gives "a" and
// an empty line, while an empty text gives no lines.
std::vector<std::string> Notes_lines(const std::string& text) {
  std::vector<std::string> lines;
  if (text.empty()) return lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      lines.push_back(Printable(text.substr(start)));
      return lines;
    }
    lines.push_back(Printable(text.substr(start, end - start)));
    start = end + 1;
  }
}

}  // namespace cli
