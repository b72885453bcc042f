// SPDX-License-Identifier: GPL-3.0-or-later
// The worksheet template's switches.
//
// The worksheet is a reusable template: how many inputs it uses, how many of
// them the summary-data file restores, and whether its data grid and
// correlation-matrix features are on are fixed when the worksheet is
// created.  Each worksheet keeps its own copy; only the grid's size changes
// afterwards, when a file read back gives another one.  The single-predictor
// programs use all eight inputs, restore the first six and leave the grid
// and the matrix off (the defaults); the program on several predictors turns
// both on with self-sized sections.
#pragma once

#include <cstdint>

struct TemplateSwitches {
  // Number of inputs in use (inputs 1..InputCount are shown and read).
  std::int32_t InputCount = 8;
  // Number of leading inputs restored from the summary-data file; also
  // decides which input gets the focus when the worksheet is shown.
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
