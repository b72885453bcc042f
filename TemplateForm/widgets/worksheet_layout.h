// SPDX-License-Identifier: GPL-3.0-or-later
// Sizes and places of the worksheet's controls that more than one of its
// files needs: the control building, the notes box's handlers and the grid.
#pragma once

#include <QRect>

namespace worksheet_layout {

// The matrix help panel, over the inputs and above the grid, and its Close
// Help button inside it.
inline const QRect Help_panel_geometry{12, 142, 768, 326};
inline const QRect Help_close_geometry{598, 279, 161, 37};

// Client area of the window.
inline constexpr int Window_width = 792;
inline constexpr int Window_height = 573;

// The notes box is one line high until it holds more than one line or Return
// is pressed in it.
inline constexpr int Notes_short_height = 25;
inline constexpr int Notes_tall_height = 70;

// The template's data grid: its default cell size, the top it is shown at,
// and where its labels sit above it.
inline constexpr int Grid_column_width = 53;
inline constexpr int Grid_row_height = 20;
inline constexpr int Grid_top = 200;
inline constexpr int Grid_label_height = 16;
inline constexpr int Grid_column_labels_above = 20;
inline constexpr int Grid_title_above = 40;
// Rows shown before the grid scrolls, and the room its scroll bar takes.
inline constexpr int Grid_rows_shown = 6;
inline constexpr int Grid_scroll_bar_width = 17;

// A worksheet of the program on several predictors: six
// inputs in a shorter Panel1, the switch of the equation's source under the
// limits, the predictors' grid below the panel with wider columns, and the
// window that much taller.
inline constexpr int Predictor_panel_height = 272;
inline constexpr int Predictor_grid_top = 472;
inline constexpr int Predictor_column_width = 96;
inline constexpr int Predictor_window_extra_height = 112;
// The row buttons beside the grid's right edge.
inline constexpr int Row_button_left = 700;
inline constexpr int Row_button_width = 84;
inline constexpr int Row_button_height = 26;
inline constexpr int Row_button_gap = 4;
inline constexpr int Form_switch_left = 8;
inline constexpr int Form_switch_top = 180;
inline constexpr int Form_switch_width = 169;
inline constexpr int Form_switch_height = 84;

}  // namespace worksheet_layout
