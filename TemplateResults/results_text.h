// SPDX-License-Identifier: GPL-3.0-or-later
// The results window's text on disk: the bytes that Save Output writes, the
// lines that opening a results file reads back, and the results folder of the
// window's template.
#pragma once

#include <string>
#include <vector>

// The memo's lines as one block: separated by CR LF, no line break after the
// last line, no byte-order mark.  The lines are UTF-8 and written as such, so
// that every character typed into the memo survives.
std::string ResultsText(const std::vector<std::string>& lines);

// Replaces the file at `path` by `bytes`, whole or not at all (see
// platform/atomic_write.h): a save that fails leaves the previous file as it
// was.  Throws platform::In_out_error when the file cannot be written.
void WriteResultsFile(const std::string& path, const std::string& bytes);

// The lines of the text file at `path`; a line ends at CR LF, LF or a lone CR,
// and a line break at the very end starts no further line.  Throws
// platform::In_out_error when the file cannot be opened or read.
std::vector<std::string> ReadResultsFile(const std::string& path);

// The template's results folder for an executable's full path: scanning from
// the start up to the first ".exe" (any letter case), the text before the
// second-to-last "/" seen, followed by "/result_files" ("/result_files" alone
// with fewer than two "/" ahead of it); empty when the path holds no ".exe".
// Creates nothing.
std::string ResultsFolderOf(const std::string& executable_path);
