// SPDX-License-Identifier: GPL-3.0-or-later
// A correlation matrix pasted whole into the matrix entry window, as a paper
// prints it or a spreadsheet copies it: one row per line, the entries apart
// by spaces, tabs or commas, an optional title line first; the lower
// triangle with or without its diagonal, or the whole square matrix.  Only
// the layout is read here; each entry's text is kept as it stands, for the
// window's own rules to judge on Continue.
#pragma once

#include <string>
#include <variant>
#include <vector>

// The entries below the diagonal: lower[r][c] is row r + 2, column c + 1
// (c < r + 1), each as pasted.
struct PastedMatrix {
  std::vector<std::vector<std::string>> lower;
};

// Whether `text` looks like more than one entry (a line break, a tab, or
// several fields), so that a paste into a cell means the whole matrix.
bool LooksLikeMatrix(const std::string& text);

// The matrix of `order` from a pasted text, or the sentence that says why
// its layout does not fit (the rows counted, the entries of the row that is
// off).
std::variant<std::string, PastedMatrix> ParsePastedMatrix(const std::string& text, int order);
