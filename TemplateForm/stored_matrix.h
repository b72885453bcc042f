// SPDX-License-Identifier: GPL-3.0-or-later
// The correlation matrix a worksheet keeps: what the matrix section of its
// summary-data file holds, and what the matrix entry window starts from.
#pragma once

#include <cstdint>

// Entries (row, column) counted from 1 (index 0 of either dimension is
// unused).
inline constexpr int StoredMatrixSize = 20;
using StoredMatrixArray = double[StoredMatrixSize + 1][StoredMatrixSize + 1];

struct StoredMatrix {
  StoredMatrixArray entries = {};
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
};
