// SPDX-License-Identifier: GPL-3.0-or-later
// The worksheet on several predictors: the template with its grid (one row
// per predictor) and its matrix path (their correlations, and each one's
// correlation with the criterion, in the matrix entry window) on.  The
// window reads the texts, shows the matrix window and the results; the
// reading, the analysis and the report are the core's
// (analysis/regression_entry.h).
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <algorithm>
#include <memory>
#include <variant>

#include "Metrics_Papers/matrix_state.h"
#include "Metrics_Papers/widgets/matrix_window.h"
#include "TemplateForm/summary_data_file.h"
#include "TemplateForm/widgets/template_form.h"
#include "TemplateForm/widgets/worksheet_layout.h"
#include "TemplateResults/widgets/template_results.h"
#include "analysis/regression_entry.h"
#include "platform/qt/memo_lines.h"
#include "platform/services.h"
#include "platform/ui.h"

using namespace worksheet_layout;

namespace {

std::string Eight_bit(const QString& text) { return text.toLatin1().toStdString(); }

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

void TfrmTemplate::Compute_several_predictors() {
  const auto form = static_cast<RegressionForm>(std::max(0, rgEquationForm->ItemIndex()));
  CaseTexts texts;
  for (int k = 1; k <= CaseFieldCount; ++k) texts[k - 1] = Eight_bit(Input(k)->text());
  std::vector<RegressionRowTexts> rows;
  for (int row = 0; row < switches_.GridRows; ++row) {
    RegressionRowTexts& cells = rows.emplace_back();
    for (int column = 1; column <= RegressionGridColumns && column <= switches_.GridColumns; ++column) {
      const QTableWidgetItem* cell = grdData->item(row, column);
      cells[column - 1] = cell != nullptr ? Eight_bit(cell->text()) : std::string();
    }
  }
  auto read = ReadRegressionEntry(program_.inputs, form, texts, rows);
  if (const auto* refusal = std::get_if<RegressionRefusal>(&read)) {
    platform::Current_ui().Warning(refusal->warning);
    if (refusal->field >= 0) {
      Focus_input(refusal->field + 1);
    } else {
      grdData->setFocus(Qt::OtherFocusReason);
      Set_current_cell(refusal->column + 1, refusal->row);
    }
    return;
  }
  RegressionEntry entry = std::get<RegressionEntry>(std::move(read));
  const int k = static_cast<int>(entry.names.size());

  // The correlations: the kept matrix shown in the matrix window, the
  // criterion's row and column only for summary data.  Its store is indexed
  // [column][row] and the kept matrix (row, column): each cell goes to its
  // own place, both sides of the diagonal.
  const int order = RegressionMatrixOrder(form, k);
  const int offset = RegressionMatrixOffset(form);
  if (order > 0) {
    const auto buffer = std::make_unique<Matrix_buffer>();
    MatrixStore& store = buffer->values;
    for (int c = 1; c <= order; ++c)
      for (int r = 1; r <= order; ++r) store[c][r] = stored_matrix_.Correlation(r + offset, c + offset);
    if (BuildMatrixWindow(store, {order, order}, "Matrix Entry", Matrix_legend(form, entry.names), "", this,
                          true) == MatrixWindowExit::Returned)
      return;
    for (int c = 1; c <= order; ++c) {
      for (int r = c; r <= order; ++r) {
        const double value = r == c ? 1 : store[c][r];
        stored_matrix_.entries[r + offset][c + offset] = stored_matrix_.entries[c + offset][r + offset] = value;
      }
    }
    stored_matrix_.order = std::max(stored_matrix_.order, order + offset);
  }
  SetRegressionCorrelations(entry, [this](int i, int j) { return stored_matrix_.Correlation(i, j); });

  // As for one predictor: the file first, and a file that cannot be stored
  // does not stop the results.
  const std::string save_failure = Save_before_computing();
  ComputedRegression computed;
  try {
    const RegressionReportHeading heading{program_.title, NotesLines(), lblComments->text().toStdString()};
    computed = ComputeRegressionEntry(entry, static_cast<LimitsKind>(RadioGroup1->ItemIndex()), heading,
                                      !platform::qt::Paragraph_lines(*results_->memoResults).empty());
  } catch (const ERegressionRefused& refused) {
    platform::Current_ui().Warning(refused.what());
    return;
  }
  results_->Set_latest_plot(computed.plot);
  Show_results(computed.report_lines, save_failure);
}
