// SPDX-License-Identifier: GPL-3.0-or-later
// The worksheet on several predictors: the template with its grid (one row
// per predictor) and its matrix path (their correlations, and each one's
// correlation with the criterion, in the matrix entry window) on.  Compute
// (template_form.cpp) takes the grid's rows and the matrix window's values
// from here; the reading, the analysis and the report are the entry's
// (analysis/assessment.h, analysis/regression_entry.h).
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <algorithm>
#include <memory>

#include "Metrics_Papers/matrix_state.h"
#include "Metrics_Papers/numeric_entry.h"
#include "Metrics_Papers/widgets/matrix_window.h"
#include "TemplateForm/widgets/numeric_input.h"
#include "TemplateForm/widgets/predictor_grid.h"
#include "TemplateForm/widgets/template_form.h"
#include "platform/ui.h"
#include "TemplateForm/widgets/worksheet_layout.h"
#include "analysis/regression_entry.h"

using namespace worksheet_layout;

namespace {

// The matrix window's store for one Compute, on the heap (some twenty
// kilobytes).
struct Matrix_buffer {
  MatrixStore values = {};
};

// What the matrix window's variables are, under the matrix.
std::string Matrix_legend(RegressionForm form, const std::vector<std::string>& names) {
  std::string legend = form == RegressionForm::SummaryData ? "Variable 1: the criterion (Y)" : "";
  const int first = form == RegressionForm::SummaryData ? 2 : 1;
  for (int i = 0; i < static_cast<int>(names.size()); ++i) {
    if (!legend.empty()) legend += ";  ";
    legend += (legend.empty() ? "Variable " : "") + std::to_string(first + i) + ": " + PredictorName(names, i);
  }
  return legend + ".";
}

}  // namespace

void TfrmTemplate::Prepare_several_predictors() {
  grdData->move(grdData->x(), Predictor_grid_top);
  lblGridColumnsTitle->setText(QStringLiteral("Predictors, one per row"));
  QLabel* const columns[6] = {lblCol1, lblCol2, lblCol3, lblCol4, lblCol5, lblCol6};
  for (int k = 1; k <= 6; ++k) {
    if (k <= RegressionGridColumns) columns[k - 1]->setText(QString::fromLatin1(RegressionColumnNames[k - 1]));
    columns[k - 1]->resize(Predictor_column_width - 3, columns[k - 1]->height());
  }
  lblItems->setText(QStringLiteral("Row"));
  // Tab passes over the Weight column unless the equation is published.
  static_cast<TDataGrid*>(grdData)->Set_skipped_columns([this](int column) {
    return column == WeightColumn + 1 && Equation_form() == RegressionForm::SummaryData;
  });
  // One length for the numbers of a published equation, in the boxes and
  // the grid alike.
  for (int k = 1; k <= RegressionInputCount; ++k)
    if (auto* input = qobject_cast<TNumericEdit*>(Input(k))) input->Set_max_entry_length(PublishedEntryLength);
  static_cast<TDataGrid*>(grdData)->Set_numeric_columns([](int column) { return column > NameColumn + 1; },
                                                        PublishedEntryLength);
  EquationFormChange();
}

void TfrmTemplate::ChangeRows(RowChange change) {
  const int rows = switches_.GridRows;
  const int columns = switches_.GridColumns;
  const int at = std::clamp(grdData->currentRow(), 0, rows - 1);
  std::vector<std::vector<QString>> texts(static_cast<std::size_t>(rows));
  for (int r = 0; r < rows; ++r)
    for (int c = 1; c <= columns; ++c) {
      const QTableWidgetItem* cell = grdData->item(r, c);
      texts[static_cast<std::size_t>(r)].push_back(cell != nullptr ? cell->text() : QString());
    }
  const auto blank = [](const std::vector<QString>& row) {
    return std::all_of(row.begin(), row.end(), [](const QString& t) { return t.trimmed().isEmpty(); });
  };
  // order[r]: the row now at r came from row order[r] (-1: a new one).
  std::vector<int> order(static_cast<std::size_t>(rows));
  for (int r = 0; r < rows; ++r) order[static_cast<std::size_t>(r)] = r;
  int current = at;
  switch (change) {
    case RowChange::Insert:
      if (!blank(texts.back())) {
        platform::Current_ui().Warning("The grid holds " + std::to_string(rows) +
                                       " predictors already: delete one before inserting another.");
        return;
      }
      order.insert(order.begin() + at, -1);
      order.pop_back();
      break;
    case RowChange::Delete:
      order.erase(order.begin() + at);
      order.push_back(-1);
      break;
    case RowChange::Up:
      if (at == 0) return;
      std::swap(order[static_cast<std::size_t>(at)], order[static_cast<std::size_t>(at - 1)]);
      current = at - 1;
      break;
    case RowChange::Down:
      if (at + 1 >= rows) return;
      std::swap(order[static_cast<std::size_t>(at)], order[static_cast<std::size_t>(at + 1)]);
      current = at + 1;
      break;
  }
  for (int r = 0; r < rows; ++r) {
    const int from = order[static_cast<std::size_t>(r)];
    for (int c = 1; c <= columns; ++c)
      grdData->setItem(r, c, new QTableWidgetItem(from < 0 ? QString() : texts[static_cast<std::size_t>(from)][static_cast<std::size_t>(c - 1)]));
  }
  // The kept matrix's variable r + 2 is the predictor of row r.
  std::vector<int> source = {1};
  for (const int from : order) source.push_back(from < 0 ? 0 : from + 2);
  stored_matrix_ = ReorderedMatrix(stored_matrix_, source);
  EquationFormChange();
  grdData->setFocus(Qt::OtherFocusReason);
  Set_current_cell(std::max(1, grdData->currentColumn()), current);
}

void TfrmTemplate::EquationFormChange() {
  if (rgEquationForm == nullptr || !rgEquationForm->isVisibleTo(this)) return;
  const auto form = static_cast<RegressionForm>(std::max(0, rgEquationForm->ItemIndex()));
  for (int k = 1; k <= RegressionInputCount; ++k) {
    const bool used = RegressionInputUsed(form, k - 1);
    Input(k)->setEnabled(used);
    InputLabel(k)->setEnabled(used);
  }
  const bool weights = form == RegressionForm::PublishedEquation;
  lblCol5->setEnabled(weights);
  // Greyed and not editable while the summary data give the weights.
  for (int row = 0; row < grdData->rowCount(); ++row) {
    QTableWidgetItem* cell = grdData->item(row, WeightColumn + 1);
    if (cell == nullptr) grdData->setItem(row, WeightColumn + 1, cell = new QTableWidgetItem);
    cell->setFlags(weights ? cell->flags() | Qt::ItemIsEditable : cell->flags() & ~Qt::ItemIsEditable);
    cell->setForeground(weights ? grdData->palette().text() : grdData->palette().brush(QPalette::Disabled, QPalette::Text));
  }
}

RegressionForm TfrmTemplate::Equation_form() const {
  return static_cast<RegressionForm>(std::max(0, rgEquationForm->ItemIndex()));
}

std::vector<RegressionRowTexts> TfrmTemplate::Grid_rows() const {
  std::vector<RegressionRowTexts> rows;
  for (int row = 0; row < switches_.GridRows; ++row) {
    RegressionRowTexts& cells = rows.emplace_back();
    for (int column = 1; column <= RegressionGridColumns && column <= switches_.GridColumns; ++column) {
      const QTableWidgetItem* cell = grdData->item(row, column);
      cells[column - 1] = cell != nullptr ? cell->text().toStdString() : std::string();
    }
  }
  return rows;
}

std::optional<Assessment> TfrmTemplate::Assess_several(const AssessmentRequest& request,
                                                        const std::vector<std::string>& names) {
  const auto assess = [](const AssessmentRequest& r) -> std::variant<Refusal, Assessment> {
    auto read = ReadRequest(r);
    if (auto* refusal = std::get_if<Refusal>(&read)) return std::move(*refusal);
    return Compute(std::get<ReadAssessment>(std::move(read)), r.settings);
  };
  const RegressionForm form = Equation_form();
  const int k = static_cast<int>(names.size());
  const int order = RegressionMatrixOrder(form, k);
  const int offset = RegressionMatrixOffset(form);
  if (order == 0) {
    auto outcome = assess(request);
    if (const auto* refusal = std::get_if<Refusal>(&outcome)) {
      Show_refusal(*refusal);
      return std::nullopt;
    }
    return std::get<Assessment>(std::move(outcome));
  }
  // The window shows the kept matrix's texts, the criterion's row and
  // column only for summary data: its variable w is variable w + offset of
  // the kept matrix, and its cell (column, row) that matrix's (row, column).
  const auto buffer = std::make_unique<Matrix_buffer>();
  for (int v = 1; v <= order; ++v) buffer->values[v][v] = 1;
  std::optional<Assessment> accepted;
  MatrixWindowOptions options;
  if (form == RegressionForm::SummaryData) options.names.emplace_back("Criterion (Y)");
  for (int i = 0; i < k; ++i) options.names.push_back(PredictorName(names, i));
  options.initial_text = [this, offset](MatrixCell cell) {
    return stored_matrix_.Text(cell.row + offset, cell.column + offset);
  };
  options.check = [&](const std::function<std::string(MatrixCell)>& text_of) -> std::optional<MatrixCellRefusal> {
    // The texts go to the entry, whose rules refuse an empty or unreadable
    // cell as the command line refuses its column, naming the variables.
    AssessmentRequest typed = request;
    NormTexts& norm = typed.norm;
    norm.pair_correlation_values.reset();
    norm.criterion_correlation_values.reset();
    norm.pair_correlation_texts.clear();
    norm.criterion_correlation_texts.clear();
    for (int i = 0; i < k; ++i)
      for (int j = i + 1; j < k; ++j) norm.pair_correlation_texts.push_back(text_of({i + 2 - offset, j + 2 - offset}));
    if (form == RegressionForm::SummaryData)
      for (int i = 0; i < k; ++i) norm.criterion_correlation_texts.push_back(text_of({1, i + 2}));
    auto outcome = assess(typed);
    if (const auto* refusal = std::get_if<Refusal>(&outcome))
      return MatrixCellRefusal{Matrix_cell_of(*refusal, typed).value_or(MatrixCell{1, 2}), refusal->warning};
    // Taken: kept as typed, for the file and the next window.
    for (int r = 2; r <= order; ++r) {
      for (int c = 1; c < r; ++c) {
        const std::string text = text_of({c, r});
        stored_matrix_.Set(r + offset, c + offset, text, ScanNumber(text).value);
      }
    }
    accepted = std::get<Assessment>(std::move(outcome));
    return std::nullopt;
  };
  if (BuildMatrixWindow(buffer->values, {order, order}, "Matrix Entry", Matrix_legend(form, names), "", this, true,
                        std::nullopt, std::move(options)) == MatrixWindowExit::Returned)
    return std::nullopt;
  return accepted;
}

std::optional<MatrixCell> TfrmTemplate::Matrix_cell_of(const Refusal& refusal, const AssessmentRequest& request) {
  if (refusal.place.matrix_row < 0 || refusal.place.matrix_column < 0) return std::nullopt;
  const RegressionForm form = request.norm.kind == NormKind::PublishedEquation ? RegressionForm::PublishedEquation
                                                                               : RegressionForm::SummaryData;
  const int order = RegressionMatrixOrder(form, static_cast<int>(request.norm.predictors.size()));
  const int offset = RegressionMatrixOffset(form);
  // The window shows the lower triangle, its variable w being variable
  // w + offset of the kept matrix.
  const int row = std::max(refusal.place.matrix_row, refusal.place.matrix_column) - offset;
  const int column = std::min(refusal.place.matrix_row, refusal.place.matrix_column) - offset;
  if (column < 1 || row <= column || row > order) return std::nullopt;
  return MatrixCell{column, row};
}
