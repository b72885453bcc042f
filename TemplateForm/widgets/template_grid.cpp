// SPDX-License-Identifier: GPL-3.0-or-later
// The template's data grid, shown only in grid mode: its shape and layout,
// its section of the summary-data file, and where the focus goes in it.
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

#include "TemplateForm/summary_data_file.h"
#include "TemplateForm/widgets/template_form.h"
#include "TemplateForm/widgets/worksheet_layout.h"

using namespace worksheet_layout;

namespace {

// The grid's cells hold 8-bit text.
std::string Eight_bit(const QString& text) { return text.toLatin1().toStdString(); }
QString From_eight_bit(const std::string& text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

void TfrmTemplate::Fill_grid(const StoredSummaryData& data) {
  // The predictors' grid keeps its rows whatever the file holds; a file of
  // fewer rows leaves the rest empty.
  if (!Several_predictors()) {
    switches_.GridColumns = data.grid_columns;
    switches_.GridRows = data.grid_rows;
  }
  Shape_grid();
  for (int row = 0; row < switches_.GridRows; ++row) {
    for (int column = 1; column <= switches_.GridColumns; ++column) {
      const bool held = row < data.grid_rows && column <= data.grid_columns;
      std::string text = held ? data.grid[static_cast<std::size_t>(row)][static_cast<std::size_t>(column - 1)] : "";
      // A case's score belongs to the last patient, not to the norm.
      if (Several_predictors() && column == ScoreColumn + 1) text.clear();
      grdData->setItem(row, column,
                       new QTableWidgetItem(data.marked ? QString::fromStdString(text) : From_eight_bit(text)));
    }
  }
  SizeGrid();
}

std::vector<std::vector<std::string>> TfrmTemplate::Grid_texts() const {
  std::vector<std::vector<std::string>> cells;
  for (int row = 0; row < switches_.GridRows; ++row) {
    std::vector<std::string>& texts = cells.emplace_back();
    for (int column = 1; column <= switches_.GridColumns; ++column) {
      const QTableWidgetItem* cell = grdData->item(row, column);
      if (Several_predictors()) {
        // The norm's texts whole, in UTF-8; no case's score.
        texts.push_back(cell != nullptr && column != ScoreColumn + 1 ? cell->text().toStdString() : std::string());
        continue;
      }
      texts.push_back(cell != nullptr ? Eight_bit(cell->text()) : std::string());
    }
  }
  return cells;
}

// ---------------------------------------------------------------------------
// Shape, layout and focus
// ---------------------------------------------------------------------------

void TfrmTemplate::Shape_grid() {
  grdData->setColumnCount(switches_.GridColumns + 1);
  grdData->setRowCount(switches_.GridRows);
}

void TfrmTemplate::SizeGrid() {
  const int column_width = grdData->horizontalHeader()->defaultSectionSize();
  const int row_height = grdData->verticalHeader()->defaultSectionSize();
  int width = (switches_.GridColumns + 1) * (column_width + 1) + 3;
  // At most six rows are shown; beyond that the grid scrolls, and its scroll
  // bar gets room of its own beside the last column.
  const int height = switches_.GridRows > 5 ? Grid_rows_shown * row_height + 10 : (row_height + 1) * switches_.GridRows + 4;
  if (switches_.GridRows > Grid_rows_shown) width += Grid_scroll_bar_width;
  const int left = (Window_width - width) / 2;
  grdData->setGeometry(left, grdData->y(), width, height);

  const int labels_top = grdData->y() - Grid_column_labels_above;
  lblGridColumnsTitle->setGeometry(left, grdData->y() - Grid_title_above, width, Grid_label_height);
  lblGridColumnsTitle->show();
  QLabel* const columns[6] = {lblCol1, lblCol2, lblCol3, lblCol4, lblCol5, lblCol6};
  for (int k = 1; k <= 6; ++k) {
    columns[k - 1]->move(left + k * column_width + k + 2, labels_top);
    columns[k - 1]->setVisible(k <= switches_.GridColumns);
  }
  lblItems->move(left, labels_top);
  lblItems->show();

  // Column 0 holds the row numbers; like a fixed column it is not edited.
  for (int row = 0; row < switches_.GridRows; ++row) {
    auto* number = new QTableWidgetItem(QString::number(row + 1));
    number->setFlags(Qt::ItemIsEnabled);
    grdData->setItem(row, 0, number);
  }
}

void TfrmTemplate::Set_current_cell(int column, int row) {
  // A cell the grid lacks (column 2 of a one-column grid) is left alone
  // rather than reported as a grid error on every activation.
  if (column >= 0 && column < grdData->columnCount() && row >= 0 && row < grdData->rowCount())
    grdData->setCurrentCell(row, column);
}

void TfrmTemplate::FormActivate() {
  if (!switches_.GridMode || !grdData->isVisibleTo(this)) return;
  // The predictors' grid starts at the first row's name.
  if (Several_predictors()) {
    if (grdData->currentRow() < 0 || grdData->currentColumn() < 1) Set_current_cell(1, 0);
    return;
  }
  if (switches_.GridColumns >= 1)
    Set_current_cell(2, 0);
  else if (switches_.GridRows >= 1)
    Set_current_cell(1, 1);
}

void TfrmTemplate::grdDataExit() {
  if (switches_.GridMode) Set_current_cell(1, 0);
}

void TfrmTemplate::txtInput1Exit() {
  if (switches_.GridMode && grdData->isVisibleTo(this)) Set_current_cell(1, 0);
}
