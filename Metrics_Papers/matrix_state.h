// SPDX-License-Identifier: GPL-3.0-or-later
// The state and the rules of the correlation-matrix entry window, kept apart
// from the window itself: what a window works on (MatrixEntryState, which
// each window owns), the scroll-bar rule, and what Continue and Clear Data
// do to the cells and the store.  The window
// (Metrics_Papers/widgets/matrix_window.h) only lays out the cells and hands
// their texts to these functions.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// The largest matrix the window can show, in either direction.
inline constexpr std::int32_t MaxMatrixSize = 50;

// The caller's matrix store, indexed [column][row] from 1 to 50 (index 0 of
// either dimension is unused), so that consecutive rows of one column are
// adjacent in memory.  The caller owns it; the window only reads and writes
// its elements.
using MatrixStore = double[MaxMatrixSize + 1][MaxMatrixSize + 1];

// Size of the matrix shown: columns, then rows.
struct MatrixDimensions {
  std::int32_t columns = 0;
  std::int32_t rows = 0;
};

struct MatrixCell {
  std::int32_t column = 0;
  std::int32_t row = 0;
  friend bool operator==(const MatrixCell&, const MatrixCell&) = default;
};

// Marks of the cells whose "0.000" the user has accepted; they last as long as
// one window, so each window keeps its own.
using MatrixConfirmations = std::array<std::array<bool, MaxMatrixSize + 1>, MaxMatrixSize + 1>;

// What one matrix entry window works on, from its building to its closing:
// the caller's store, the size shown, the mode, how the window was left,
// where each cell's edit box is, and the zeros accepted.  The window owns it.
struct MatrixEntryState {
  MatrixStore* values = nullptr;
  MatrixDimensions dimensions;
  // True: only the cells with row >= column exist, and every value stored is
  // mirrored to [row][column].
  bool lower_triangle_only = false;
  // False when the window opens; true once it was left with "Return to
  // Worksheet".
  bool return_requested = false;
  // Component index, within the window, of the edit box of each existing
  // cell, indexed [column][row]; -1 for a cell the window does not have.
  std::int32_t cell_index[MaxMatrixSize + 1][MaxMatrixSize + 1] = {};
  MatrixConfirmations confirmed{};
};

// A matrix whose size would reach past the store (a dimension outside 0..50).
class EMatrixSizeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The state of a window that is being built over `store`: not yet returned,
// no cell placed.  Throws EMatrixSizeError when either dimension lies
// outside 0..50, which would reach past the store.
MatrixEntryState OpenMatrixState(MatrixStore& store, MatrixDimensions dimensions, bool lower_triangle);

// Whether the window of `state` has an edit box for the cell.
bool MatrixCellExists(const MatrixEntryState& state, MatrixCell cell);

// Text of a cell holding `value`: "%5.3f", at most six characters.
std::string MatrixCellText(double value);

// A refusal of the cells' texts by a caller's own rules: the cell at fault
// and the warning that names it.
struct MatrixCellRefusal {
  MatrixCell cell;
  std::string warning;
};

// The off-diagonal cells still showing "0.000" that the user has not
// accepted in this window, column by column.
std::vector<MatrixCell> UntouchedZeroCells(const MatrixEntryState& state,
                                           const std::function<std::string(MatrixCell)>& text_of);
// The one question the window asks about all of them (cells not empty).
std::string ZeroCellsQuestion(const std::vector<MatrixCell>& cells);
// The user went on with them as zeros: they are not asked about again in
// this window.
void AcceptZeroCells(MatrixEntryState& state, const std::vector<MatrixCell>& cells);

// Where storing the cells stopped and what the window shows: the scan's
// warning for a text it refuses, or the range's information message.
struct MatrixStoreStop {
  MatrixCell cell;
  std::string message;
  bool out_of_range;  // shown as information, not as a warning
};

// Continue, once the zero cells are answered for: visits the existing cells
// column by column, and row by row within a column; reads each text with
// ParseEntry, refuses a value outside (-1, 1) (1 itself allowed on the
// diagonal), and stores the value at [column][row] (and [row][column] in
// lower-triangle mode).  Returns where it stopped, or nothing when every
// cell passed.  Values stored before a stop stay stored.  Shows nothing.
std::optional<MatrixStoreStop> StoreMatrixCells(MatrixEntryState& state,
                                                const std::function<std::string(MatrixCell)>& text_of);

// Clear Data's question; once it is answered Yes, ClearMatrixBelowDiagonal
// sets every existing cell below the diagonal to 0 in the store
// ([column][row] only; the mirrored elements stay) and returns those cells,
// whose text the window sets to "0.000".
inline constexpr const char* ClearMatrixQuestion = "Clear data from matrix ?";
std::vector<MatrixCell> ClearMatrixBelowDiagonal(const MatrixEntryState& state);
