// SPDX-License-Identifier: GPL-3.0-or-later
// Writing a norm library back as the JSON file that ReadNormLibrary reads
// (doc/norm_library.schema.json), and keeping a norm in it by name.  Each
// number is written as the JSON number of its decimal text, digit for digit,
// so that the file gives the entry the very texts it was written from (up to
// the forms the program's scan reads alike: ".5" and "0.5", "5." and "5").
#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "analysis/norm_library.h"

// A text that is no decimal number, given to the writer.
class ENotADecimal : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// The JSON number of a typed decimal text: spaces dropped (the scan passes
// over them), a leading '+' dropped, a missing integer part written as 0
// (".5" -> 0.5, "-.2857" -> -0.2857), a point with no digit after it dropped
// ("5." -> 5), leading zeros of the integer part dropped ("007" -> 7); the
// digits otherwise as typed ("50.12345", "0.50").  Throws ENotADecimal for
// anything else (an exponent, a second point, no digit).
std::string JsonNumberText(std::string_view typed);

// The library as JSON text (UTF-8, a norm to a line, the battery's matrix a
// row to a line), ending with a newline.  Names and sources are escaped
// (quotes, backslashes, control characters; JsonStringText), UTF-8 written
// as it is.  The battery's correlations are written from their texts when
// the library has them, else as the shortest decimal of each value.  Throws
// ENotADecimal for a statistic's text that is no number.
std::string NormLibraryJson(const NormLibrary& library);

// The place of the norm named `name` (names compared as the reader compares
// them), if any.
std::optional<std::size_t> FindNorm(const NormLibrary& library, std::string_view name);

// Puts `norm` in the library: in place of the norm of its name, which keeps
// its place (true), or after the others (false).
bool PutNorm(NormLibrary& library, LibraryNorm norm);
