// SPDX-License-Identifier: GPL-3.0-or-later
#include "TemplateForm/widgets/predictor_grid.h"

#include <QStyledItemDelegate>

#include "TemplateForm/widgets/numeric_input.h"

namespace {

// Gives a table grid per-column editors and its own Tab order. The delegate asks a column
// predicate, at the moment a cell is opened, whether to build a length-limited numeric input or
// the standard editor. Tab movement and the closing of an editor both rely on Step, so they agree
// on which cell comes next.
class Numeric_cells : public QStyledItemDelegate {
 public:
  Numeric_cells(std::function<bool(int)> numeric, std::size_t length, QObject* parent)
      : QStyledItemDelegate(parent), numeric_(std::move(numeric)), length_(length) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    if (!numeric_(index.column())) return QStyledItemDelegate::createEditor(parent, option, index);
    auto* editor = new TNumericEdit(parent);
    editor->Set_max_entry_length(length_);
    // Typing stops at this limit, while the limit set above is the one pasted or dropped text is
    // checked against.
    editor->setMaxLength(static_cast<int>(length_));
    editor->setFrame(false);
    return editor;
  }

 private:
  std::function<bool(int)> numeric_;
  std::size_t length_;
};

}  // namespace

void TDataGrid::Set_numeric_columns(std::function<bool(int column)> numeric, std::size_t length) {
  // The view does not own its delegate; the grid as parent deletes it.
  setItemDelegate(new Numeric_cells(std::move(numeric), length, this));
}

QModelIndex TDataGrid::Step(bool forward) const {
  const QModelIndex current = currentIndex();
  const int columns = columnCount();
  int row = current.isValid() ? current.row() : (forward ? 0 : rowCount() - 1);
  // One place outside the row, since the loop moves before it tests: forward, -1 becomes column 0.
  int column = current.isValid() ? current.column() : (forward ? -1 : columns);
  // At most one pass over the whole grid.
  for (int steps = 0; steps <= rowCount() * columns; ++steps) {
    column += forward ? 1 : -1;
    // With 4 columns, forward from row 0, column 3 gives 4, which wraps to row 1, column 0.
    if (column >= columns) {
      column = 0;
      ++row;
    } else if (column < 0) {
      column = columns - 1;
      --row;
    }
    if (row < 0 || row >= rowCount()) return {};
    if (!Skipped(column)) return model()->index(row, column, rootIndex());
  }
  return {};
}

QModelIndex TDataGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
  if (action == MoveNext || action == MovePrevious) return Step(action == MoveNext);
  return QTableWidget::moveCursor(action, modifiers);
}

void TDataGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  // Tab in the last cell's editor (Shift+Tab in the first's) goes on to the
  // next control rather than staying in the grid.
  const bool next = hint == QAbstractItemDelegate::EditNextItem;
  if ((next || hint == QAbstractItemDelegate::EditPreviousItem) && !Step(next).isValid()) {
    // NoHint closes the editor without moving to another cell, so focus can then leave the grid.
    QTableWidget::closeEditor(editor, QAbstractItemDelegate::NoHint);
    focusNextPrevChild(next);
    return;
  }
  QTableWidget::closeEditor(editor, hint);
}
