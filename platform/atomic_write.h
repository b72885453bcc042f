// SPDX-License-Identifier: GPL-3.0-or-later
// Replacing a file whole or not at all.
//
// The program's files (the summary-data file, a saved report) are written to
// a new file in the target's folder, flushed to the disk and then renamed over
// the target.  A rename within one folder replaces the name in one step, so a
// write that fails part-way (a full disk, a quota, a file-size limit) leaves
// the previous file exactly as it was and no partly written file beside it.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Replaces the file at `path` by `bytes` (any bytes; an empty view gives an
// empty file).  An existing regular file's permission bits carry over to the
// new file, with the owner's read and write added: the owner can always read
// back and save again what was saved.  On failure the file at `path` is
// untouched, the temporary file is removed, and platform::In_out_error carries
// the failure's code (a folder at `path` fails with EISDIR).
void Atomic_write(const std::string& path, std::string_view bytes);

}  // namespace platform
