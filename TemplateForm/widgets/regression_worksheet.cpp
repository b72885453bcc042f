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
#include "Metrics_Papers/widgets/matrix_window.h"
#include "TemplateForm/widgets/template_form.h"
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
  EquationFormChange();
}

void TfrmTemplate::EquationFormChange() {
  if (rgEquationForm == nullptr || !rgEquationForm->isVisibleTo(this)) return;
  const auto form = static_cast<RegressionForm>(std::max(0, rgEquationForm->ItemIndex()));
  for (int k = 1; k <= RegressionInputCount; ++k) {
    const bool used = RegressionInputUsed(form, k - 1);
    Input(k)->setEnabled(used);
    InputLabel(k)->setEnabled(used);
  }
  lblCol5->setEnabled(form == RegressionForm::PublishedEquation);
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

bool TfrmTemplate::Enter_correlations(AssessmentRequest& request, const std::vector<std::string>& names,
                                      const std::optional<MatrixCell>& focus) {
  // The kept matrix shown in the matrix window, the criterion's row and
  // column only for summary data.  Its store is indexed [column][row] and the
  // kept matrix (row, column): each cell goes to its own place, both sides of
  // the diagonal.
  const RegressionForm form = Equation_form();
  const int order = RegressionMatrixOrder(form, static_cast<int>(names.size()));
  const int offset = RegressionMatrixOffset(form);
  if (order > 0) {
    const auto buffer = std::make_unique<Matrix_buffer>();
    MatrixStore& store = buffer->values;
    for (int c = 1; c <= order; ++c)
      for (int r = 1; r <= order; ++r) store[c][r] = stored_matrix_.Correlation(r + offset, c + offset);
    if (BuildMatrixWindow(store, {order, order}, "Matrix Entry", Matrix_legend(form, names), "", this, true,
                          focus) == MatrixWindowExit::Returned)
      return false;
    for (int c = 1; c <= order; ++c) {
      for (int r = c; r <= order; ++r) {
        const double value = r == c ? 1 : store[c][r];
        stored_matrix_.entries[r + offset][c + offset] = stored_matrix_.entries[c + offset][r + offset] = value;
      }
    }
    stored_matrix_.order = std::max(stored_matrix_.order, order + offset);
  }
  SetRegressionCorrelations(request, [this](int i, int j) { return stored_matrix_.Correlation(i, j); });
  return true;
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
