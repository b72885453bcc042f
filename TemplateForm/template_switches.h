// SPDX-License-Identifier: GPL-3.0-or-later
// The worksheet template's switches and the program-wide state that goes with
// them.
//
// The worksheet is a reusable template: how many inputs it uses, how many of
// them the summary-data file restores, and whether its data grid and
// correlation-matrix features are on are fixed once, when the worksheet is
// created, and only read afterwards.  This program uses all eight inputs,
// restores the first six and switches the grid and the matrix off.
#pragma once

#include <cstdint>

// The switch values a worksheet is created with; the defaults are this
// program's.
struct TemplateSwitches {
  std::int32_t InputCount = 8;
  std::int32_t StoredInputCount = 6;
  bool MatrixMode = false;
  bool GridMode = false;
  std::int32_t GridColumns = 4;
  std::int32_t GridRows = 7;
  // False: the template's own sizing of the file's sections (the grid's
  // columns and rows taken from inputs 1 and 2 as read back, the matrix's
  // order from input 8).  True, for a program whose inputs hold other
  // things: the grid is always GridColumns x GridRows, and the matrix
  // section opens with its own order.
  bool SelfSizedSections = false;
};

// Number of inputs in use (inputs 1..InputCount are shown and read).
extern std::int32_t InputCount;
// Number of leading inputs restored from the summary-data file; also decides
// which input gets the focus when the worksheet is shown.
extern std::int32_t StoredInputCount;
extern bool MatrixMode;
extern bool GridMode;
extern std::int32_t GridColumns;
extern std::int32_t GridRows;
extern bool SelfSizedSections;
// Whether the start-up read found the summary-data file and read it through.
extern bool PreviousDataLoaded;

// The worksheet's own copy of a correlation matrix, entries (row, column)
// counted from 1 (index 0 of either dimension is unused).
inline constexpr int StoredMatrixSize = 20;
using StoredMatrixArray = double[StoredMatrixSize + 1][StoredMatrixSize + 1];
extern StoredMatrixArray StoredMatrix;
// The order of the matrix that StoredMatrix holds (0: none), which a
// self-sized matrix section writes.
extern std::int32_t StoredMatrixOrder;

// Sets the switches from `switches`.
void ApplyTemplateSwitches(const TemplateSwitches& switches);
// Sets every entry of StoredMatrix, and StoredMatrixOrder, to 0.
void ClearStoredMatrix();
