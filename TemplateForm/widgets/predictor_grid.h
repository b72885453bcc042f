// SPDX-License-Identifier: GPL-3.0-or-later
// The worksheet's data grid: a table whose Tab and Shift+Tab, in the table
// and in a cell's editor alike, visit only the cells one types into, row by
// row, and leave the grid after its last cell (before its first), so that a
// norm can be typed by keyboard alone.  The row numbers' column, and any
// column the worksheet greys out, are passed over.
#pragma once

#include <QTableWidget>
#include <functional>

class TDataGrid : public QTableWidget {
  Q_OBJECT

 public:
  using QTableWidget::QTableWidget;

  // Whether column `column` is passed over (column 0, the row numbers, always is).
  void Set_skipped_columns(std::function<bool(int column)> skipped) { skipped_ = std::move(skipped); }
  bool Skipped(int column) const { return column == 0 || (skipped_ && skipped_(column)); }
  // Cells of the columns `numeric` names are edited in a numeric input of
  // `length` characters at most: typing stops there, and a longer paste is
  // refused with the length limit's warning, never cut.
  void Set_numeric_columns(std::function<bool(int column)> numeric, std::size_t length);

  // Typing where no cell takes it (the row numbers) jumps nowhere.
  void keyboardSearch(const QString&) override {}

 protected:
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

 private:
  // The next (or previous) cell to type into from the current one; invalid
  // past the grid's end (or before its start).
  QModelIndex Step(bool forward) const;

  std::function<bool(int)> skipped_;
};
