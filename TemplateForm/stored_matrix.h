// SPDX-License-Identifier: GPL-3.0-or-later
// The correlation matrix a worksheet keeps: what the matrix section of its
// summary-data file holds, and what the matrix entry window starts from.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Entries (row, column) counted from 1 (index 0 of either dimension is
// unused).
inline constexpr int StoredMatrixSize = 20;
using StoredMatrixArray = double[StoredMatrixSize + 1][StoredMatrixSize + 1];
using StoredMatrixTexts = std::array<std::array<std::string, StoredMatrixSize + 1>, StoredMatrixSize + 1>;

struct StoredMatrix {
  StoredMatrixArray entries = {};
  // Each correlation below the diagonal as it was typed, (row, column) with
  // row > column; empty for one never typed.  The window shows these, so
  // that a value comes back with every digit the user gave it.
  StoredMatrixTexts texts;
  // The order of the matrix held (0: none), which the matrix section writes.
  std::int32_t order = 0;

  // Every entry, and the order, back to 0.
  void Clear() { *this = StoredMatrix{}; }
  // Entry (i, j) from 1 of the symmetric matrix: 1 on the diagonal, 0 beyond
  // the order (a correlation never typed).
  double Correlation(int i, int j) const {
    if (i == j) return 1;
    const int high = i > j ? i : j;
    const int low = i > j ? j : i;
    return high <= order && high <= StoredMatrixSize ? entries[high][low] : 0;
  }
  // The text of entry (i, j), i != j, in either order; empty beyond the
  // order.
  const std::string& Text(int i, int j) const;
  // Sets entry (i, j) and its mirror, i != j, from its text and value, the
  // order grown to take it.
  void Set(int i, int j, const std::string& text, double value);
};

// The matrix with its variables rearranged: variable v (from 1) of the
// result is variable source[v - 1] of `matrix`, or a new variable with no
// correlation typed when that is 0.  Variables beyond source's size are
// dropped.  A grid row inserted, deleted or moved takes its correlations
// with it this way.
StoredMatrix ReorderedMatrix(const StoredMatrix& matrix, const std::vector<int>& source);
