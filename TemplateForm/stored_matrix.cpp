// SPDX-License-Identifier: GPL-3.0-or-later
// The kept correlation matrix; see stored_matrix.h.
#include "TemplateForm/stored_matrix.h"

#include <algorithm>

// Keeps a symmetric matrix in two forms: numbers mirrored on both sides of the diagonal, and typed
// texts only at (larger index, smaller index). Lookups and updates first sort their two indices,
// so callers may give them in either order. The order grows as entries are set and bounds what a
// lookup returns; a pair outside it, or on the diagonal, yields a shared empty text. Rearranging
// builds a fresh matrix through the same lookup and update, then settles the order separately.
const std::string& StoredMatrix::Text(int i, int j) const {
  static const std::string none;
  const int high = std::max(i, j);
  const int low = std::min(i, j);
  if (high == low || low < 1 || high > order || high > StoredMatrixSize) return none;
  return texts[static_cast<std::size_t>(high)][static_cast<std::size_t>(low)];
}

// Indices on the diagonal or out of range are ignored without a report. Set(2, 5, ...) on an empty
// matrix fills (5,2) and (2,5), raises the order to 5 and puts 1 on the diagonal from 1 to 5.
void StoredMatrix::Set(int i, int j, const std::string& text, double value) {
  const int high = std::max(i, j);
  const int low = std::min(i, j);
  if (high == low || low < 1 || high > StoredMatrixSize) return;
  entries[high][low] = entries[low][high] = value;
  texts[static_cast<std::size_t>(high)][static_cast<std::size_t>(low)] = text;
  order = std::max(order, high);
  for (int v = 1; v <= order; ++v) entries[v][v] = 1;
}

StoredMatrix ReorderedMatrix(const StoredMatrix& matrix, const std::vector<int>& source) {
  StoredMatrix result;
  const int n = std::min(static_cast<int>(source.size()), StoredMatrixSize);
  for (int a = 1; a <= n; ++a) {
    for (int b = 1; b < a; ++b) {
      const int from_a = source[static_cast<std::size_t>(a - 1)];
      const int from_b = source[static_cast<std::size_t>(b - 1)];
      // New variables (0) have nothing to copy, and two places fed from the same source variable
      // would ask for a diagonal entry.
      if (from_a < 1 || from_b < 1 || from_a == from_b) continue;
      const std::string& text = matrix.Text(from_a, from_b);
      if (text.empty()) continue;
      result.Set(a, b, text, matrix.Correlation(from_a, from_b));
    }
  }
  // The order follows the variables kept, typed or not, so that the matrix
  // window still shows them all.
  int order = 0;
  // The last place holding a kept variable decides. With a matrix of order 2, source {1, 0, 2}
  // gives order 3, while {1, 2, 0} gives 2.
  for (int v = 1; v <= n; ++v)
    if (source[static_cast<std::size_t>(v - 1)] >= 1 && source[static_cast<std::size_t>(v - 1)] <= matrix.order) order = v;
  result.order = std::max(result.order, order);
  for (int v = 1; v <= result.order; ++v) result.entries[v][v] = 1;
  return result;
}
