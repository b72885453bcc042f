// SPDX-License-Identifier: GPL-3.0-or-later
// What the worksheet says when Compute could not store the summary-data file.
// The results are shown all the same; this warning follows them.
#pragma once

#include <string>

// The warning for a failed write of the file at `path` (its full path) for
// `reason` (the failure's text, such as "File access denied" or "Disk full");
// `older_file_kept` when a file stored before is still there, to be read at
// the next start.  Lines are separated by carriage returns, as in every
// message of the program.
std::string SaveFailureWarning(const std::string& path, const std::string& reason, bool older_file_kept = false);
