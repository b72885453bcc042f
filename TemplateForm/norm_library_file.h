// SPDX-License-Identifier: GPL-3.0-or-later
// The user's norm library: one JSON file shared by the three desktop
// programs, in the user's data folder, that the command line reads with
// --norms.  Read whole through the library's reader; written whole
// (platform/atomic_write.h) and only once the text to be written reads back,
// so that a damaged file is never overwritten and a norm the file could not
// give back is never stored.
#pragma once

#include <stdexcept>
#include <string>

#include "analysis/norm_library.h"

// The programs' shared folder name in the user's data folder, and the
// library's file name in it.
inline constexpr const char* NormLibraryFolderName = "Quillmar_ES";
inline constexpr const char* NormLibraryFileName = "norms.json";

// "<user data folder>/Quillmar_ES/norms.json"; empty when the user has no
// data folder.
std::string UserNormLibraryPath();

// The library file cannot be used: its message names the file and says why
// (the reader's path and reason, or the system's).
class ENormLibraryFile : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Largest library file read (a library of the most norms is well under a
// megabyte).
inline constexpr std::size_t Max_norm_library_bytes = 16u << 20;

// The library in the file at `path`: no norms when there is no file.
// Throws ENormLibraryFile.
NormLibrary LoadNormLibraryFile(const std::string& path);

// Replaces the file at `path` (its folder made when missing) by `library`,
// after reading the new text back: a library the reader refuses (a name
// already a predictor's, too many norms) throws ENormLibraryFile with the
// reader's message and writes nothing, as does a failure to write.
void SaveNormLibraryFile(const std::string& path, const NormLibrary& library);
