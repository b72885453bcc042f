// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/case_run.h"

#include <exception>

#include "platform/ui.h"

namespace cli {

Case_outcome Compute_case(const CheckedCase& checked, LimitsKind kind) {
  Case_outcome outcome;
  platform::Scoped_capture capture(outcome.warnings);
  try {
    outcome.results = ComputeCheckedCase(checked, kind);
    outcome.ok = true;
  } catch (const std::exception& failure) {
    // EArgumentError and EMathError from the library; anything else that a
    // case can raise is reported the same way rather than ending the batch.
    outcome.error = failure.what();
  }
  return outcome;
}

std::vector<std::string> Notes_lines(const std::string& text) {
  std::vector<std::string> lines;
  if (text.empty()) return lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      return lines;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
}

}  // namespace cli
