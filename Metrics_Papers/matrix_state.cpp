// SPDX-License-Identifier: GPL-3.0-or-later
// The rules of the correlation-matrix entry window: which cells exist, how
// they are validated and stored, how Clear Data empties them.
#include "Metrics_Papers/matrix_state.h"

#include "Metrics_Papers/numeric_entry.h"
#include "distrib/number_format.h"

namespace {

const std::string Range_message = "Valid matrix values are BETWEEN -1 and 1. Please re-enter matrix values";
// Compared with a cell's text, not its value, so it must stay equal to what MatrixCellText gives
// for 0; a typed "0" or "0.00" does not match.
const std::string Zero_text = "0.000";

// In lower-triangle mode cell column 2, row 5 goes to [2][5] and [5][2], so the store stays
// symmetric; on the diagonal both writes hit the same element.
void Store(const MatrixEntryState& state, MatrixCell cell, double value) {
  (*state.values)[cell.column][cell.row] = value;
  if (state.lower_triangle_only) (*state.values)[cell.row][cell.column] = value;
}

}  // namespace

MatrixEntryState OpenMatrixState(MatrixStore& store, MatrixDimensions dimensions, bool lower_triangle) {
  // Both dimensions are checked before any state is built, because the later loops index the store
  // up to them unchecked. Zero passes and gives a window without cells.
  if (dimensions.columns < 0 || dimensions.columns > MaxMatrixSize || dimensions.rows < 0 ||
      dimensions.rows > MaxMatrixSize)
    throw EMatrixSizeError("A matrix of more than 50 columns or rows cannot be shown");
  MatrixEntryState state;
  state.values = &store;
  state.dimensions = dimensions;
  state.lower_triangle_only = lower_triangle;
  // Zero-initialised entries would read as component index 0, so each one is set to -1 explicitly.
  for (auto& column : state.cell_index)
    for (auto& index : column) index = -1;
  return state;
}

bool MatrixCellExists(const MatrixEntryState& state, MatrixCell cell) {
  if (cell.column < 1 || cell.column > state.dimensions.columns || cell.row < 1 || cell.row > state.dimensions.rows)
    return false;
  // With three columns and rows in lower-triangle mode, column 1, row 3 exists but column 3, row 1
  // does not.
  return !state.lower_triangle_only || cell.column <= cell.row;
}

std::string MatrixCellText(double value) {
  // The cut drops characters without rounding again: -0.5 fits whole as "-0.500", while -12.345
  // keeps only "-12.34".
  return Format_pattern("%5.3f", {static_cast<long double>(value)}).substr(0, 6);
}

std::vector<MatrixCell> UntouchedZeroCells(const MatrixEntryState& state,
                                           const std::function<std::string(MatrixCell)>& text_of) {
  std::vector<MatrixCell> cells;
  for (std::int32_t c = 1; c <= state.dimensions.columns; ++c)
    for (std::int32_t r = 1; r <= state.dimensions.rows; ++r)
      if (c != r && MatrixCellExists(state, {c, r}) && !state.confirmed[c][r] && text_of({c, r}) == Zero_text)
        cells.push_back({c, r});
  return cells;
}

std::string ZeroCellsQuestion(const std::vector<MatrixCell>& cells) {
  // Row first, then column, as the user reads the matrix; a long list is
  // cut after a few.
  constexpr std::size_t Cells_named = 6;
  std::string named;
  // Eight cells give six "(row,column)" pairs followed by " and 2 more".
  for (std::size_t i = 0; i < cells.size() && i < Cells_named; ++i)
    named += (i == 0 ? "" : ", ") + ("(" + std::to_string(cells[i].row) + "," + std::to_string(cells[i].column) + ")");
  if (cells.size() > Cells_named) named += " and " + std::to_string(cells.size() - Cells_named) + " more";
  return cells.size() == 1
             ? "Cell " + named + " still holds 0.000, which was not typed. Go on with this correlation as 0?"
             : std::to_string(cells.size()) + " cells still hold 0.000, which was not typed: " + named +
                   ". Go on with these correlations as 0?";
}

void AcceptZeroCells(MatrixEntryState& state, const std::vector<MatrixCell>& cells) {
  // Only the marks change; the zeros reach the store later, through StoreMatrixCells.
  for (const MatrixCell cell : cells) state.confirmed[cell.column][cell.row] = true;
}

std::optional<MatrixStoreStop> StoreMatrixCells(MatrixEntryState& state,
                                                const std::function<std::string(MatrixCell)>& text_of) {
  for (std::int32_t c = 1; c <= state.dimensions.columns; ++c) {
    for (std::int32_t r = 1; r <= state.dimensions.rows; ++r) {
      const MatrixCell cell{c, r};
      if (!MatrixCellExists(state, cell)) continue;
      const std::string text = text_of(cell);
      const auto parsed = ParseEntry(text);
      // The pointer refers into `parsed`, so the warning is copied into the result before that
      // goes out of scope.
      if (const auto* refused = std::get_if<RefusedEntry>(&parsed)) return MatrixStoreStop{cell, refused->warning, false};
      const double value = std::get<double>(parsed);
      const bool diagonal = c == r;
      // Off the diagonal 0.999 passes and 1 stops the scan; -1 stops it on the diagonal too.
      if ((!diagonal && value >= 1) || value <= -1) return MatrixStoreStop{cell, Range_message, true};
      Store(state, cell, value);
    }
  }
  return std::nullopt;
}

std::vector<MatrixCell> ClearMatrixBelowDiagonal(const MatrixEntryState& state) {
  std::vector<MatrixCell> cleared;
  // Only the cells that exist: a matrix with more columns than rows has no
  // cell below the diagonal past its last row.
  for (std::int32_t c = 1; c <= state.dimensions.columns; ++c) {
    // Starting at c + 1 leaves the diagonal alone. With four columns and two rows, only column 1,
    // row 2 is cleared. Marks in `confirmed` are kept.
    for (std::int32_t r = c + 1; r <= state.dimensions.rows; ++r) {
      (*state.values)[c][r] = 0;
      cleared.push_back({c, r});
    }
  }
  return cleared;
}
