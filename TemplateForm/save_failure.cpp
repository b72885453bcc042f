// SPDX-License-Identifier: GPL-3.0-or-later
#include "TemplateForm/save_failure.h"

std::string SaveFailureWarning(const std::string& path, const std::string& reason, bool older_file_kept) {
  // The file is replaced whole or not at all: what the next start fills in
  // is whatever was stored before this Compute.
  const std::string next_start = older_file_kept
                                     ? "the next start will fill in the statistics stored before, not these."
                                     : "the statistics will not be filled in at the next start.";
  return "The sample's statistics could not be stored in\r" + path + "\r(" + reason +
         ").\r\rThe results are shown as usual, but " + next_start;
}
