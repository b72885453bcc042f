// SPDX-License-Identifier: GPL-3.0-or-later
// The rules of the correlation-matrix entry window: which cells exist, how
// they are validated and stored, how Clear Data empties them.
#include "Metrics_Papers/matrix_state.h"

#include "Metrics_Papers/numeric_entry.h"
#include "distrib/number_format.h"
#include "platform/ui.h"

namespace {

constexpr std::int32_t Window_width = 800;
constexpr std::int32_t Window_height = 600;
// A cell is 37 pixels wide and 16 high; the first column starts 33 pixels in,
// and the rows are framed by the number labels and the buttons.
constexpr std::int32_t Cell_width = 37;
constexpr std::int32_t Cell_height = 16;

const std::string Range_message = "Valid matrix values are BETWEEN -1 and 1. Please re-enter matrix values";
const std::string Zero_text = "0.000";

void Store(const MatrixEntryState& state, MatrixCell cell, double value) {
  (*state.values)[cell.column][cell.row] = value;
  if (state.lower_triangle_only) (*state.values)[cell.row][cell.column] = value;
}

}  // namespace

MatrixEntryState OpenMatrixState(MatrixStore& store, MatrixDimensions dimensions, bool lower_triangle) {
  if (dimensions.columns < 0 || dimensions.columns > MaxMatrixSize || dimensions.rows < 0 ||
      dimensions.rows > MaxMatrixSize)
    throw EMatrixSizeError("A matrix of more than 50 columns or rows cannot be shown");
  MatrixEntryState state;
  state.values = &store;
  state.dimensions = dimensions;
  state.lower_triangle_only = lower_triangle;
  for (auto& column : state.cell_index)
    for (auto& index : column) index = -1;
  return state;
}

bool MatrixCellExists(const MatrixEntryState& state, MatrixCell cell) {
  if (cell.column < 1 || cell.column > state.dimensions.columns || cell.row < 1 || cell.row > state.dimensions.rows)
    return false;
  return !state.lower_triangle_only || cell.column <= cell.row;
}

std::string MatrixCellText(double value) {
  return Format_pattern("%5.3f", {static_cast<long double>(value)}).substr(0, 6);
}

MatrixScrollBars MatrixScrollLayout(MatrixDimensions dimensions) {
  MatrixScrollBars bars;
  if (dimensions.columns * Cell_width + 54 > Window_width) {
    bars.horizontal = true;
    bars.horizontal_range = dimensions.columns * Cell_width + 24;
  }
  // Three rows of labels, 50 pixels of margins and a button's height (25).
  if ((dimensions.rows + 3) * Cell_height + 50 + 25 > Window_height) {
    bars.vertical = true;
    bars.vertical_range = (dimensions.rows + 2) * Cell_height;
  }
  return bars;
}

std::optional<MatrixCell> StoreMatrixCells(MatrixEntryState& state,
                                           const std::function<std::string(MatrixCell)>& text_of) {
  MatrixConfirmations& confirmed = state.confirmed;
  for (std::int32_t c = 1; c <= state.dimensions.columns; ++c) {
    for (std::int32_t r = 1; r <= state.dimensions.rows; ++r) {
      const MatrixCell cell{c, r};
      if (!MatrixCellExists(state, cell)) continue;
      const std::string text = text_of(cell);
      const auto parsed = ParseEntry(text);
      if (const auto* refused = std::get_if<RefusedEntry>(&parsed)) {
        platform::Current_ui().Warning(refused->warning);
        return cell;
      }
      const double value = std::get<double>(parsed);
      const bool diagonal = c == r;
      if ((!diagonal && value >= 1) || value <= -1) {
        platform::Current_ui().Information(Range_message);
        return cell;
      }
      if (!diagonal && text == Zero_text && !confirmed[c][r]) {
        // Row first, then column, as the user reads the matrix.
        if (!platform::Current_ui().Confirm("Do you want continue with cell (" + std::to_string(r) + "," +
                                            std::to_string(c) + ") set to the default value of '0.000'?"))
          return cell;
        confirmed[c][r] = true;
      }
      Store(state, cell, value);
    }
  }
  return std::nullopt;
}

std::vector<MatrixCell> ClearMatrixBelowDiagonal(const MatrixEntryState& state) {
  std::vector<MatrixCell> cleared;
  if (!platform::Current_ui().Confirm("Clear data from matrix ?")) return cleared;
  // Only the cells that exist: a matrix with more columns than rows has no
  // cell below the diagonal past its last row.
  for (std::int32_t c = 1; c <= state.dimensions.columns; ++c) {
    for (std::int32_t r = c + 1; r <= state.dimensions.rows; ++r) {
      (*state.values)[c][r] = 0;
      cleared.push_back({c, r});
    }
  }
  return cleared;
}
