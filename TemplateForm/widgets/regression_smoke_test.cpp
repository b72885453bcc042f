// SPDX-License-Identifier: GPL-3.0-or-later
#include "TemplateForm/widgets/regression_smoke_test.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <algorithm>
#include <cstdio>

#include "Metrics_Papers/data_folder.h"
#include "Metrics_Papers/widgets/matrix_window.h"
#include "TemplateForm/summary_data_file.h"
#include "TemplateForm/widgets/template_form.h"
#include "TemplateResults/widgets/template_results.h"

namespace {

// Drives the worksheet through its own controls: fills the inputs, the grid and the stored matrix,
// clicks Compute, then inspects what the windows hold. Compute finishes within the click, so the
// checks follow at once, and the first that fails ends the run through Fail with 1. The run
// replaces the worksheet's contents and the program-wide StoredMatrix.
int Fail(const std::string& why) {
  std::fprintf(stderr, "smoke test failed: %s\n", why.c_str());
  return 1;
}

// The example: criterion mean 50 (SD 10), N 200; Age 50 (SD 15), Education
// 12 (SD 3) and Reasoning 100 (SD 15), correlating .3, .4 and .5 with the
// criterion and .2, .3 and .5 with one another; the case scores 60, 14 and
// 110 on them and 40 on the criterion.
const char* const Inputs[] = {"50", "10", "200", "", "", "40"};
const char* const Rows[3][4] = {{"Age", "50", "15", "60"}, {"Education", "12", "3", "14"},
                                {"Reasoning", "100", "15", "110"}};
// Variable 1 the criterion, 2..4 the predictors: the lower triangle by rows.
const double Lower[4][4] = {{1}, {0.3, 1}, {0.4, 0.2, 1}, {0.5, 0.3, 0.5, 1}};
const char* const Lower_texts[4][4] = {{"1"}, {".3", "1"}, {".4", ".2", "1"}, {".5", ".3", ".5", "1"}};

}  // namespace

int RunRegressionSmokeTest(TfrmTemplate& worksheet, TfrmTemplateResults& results, const platform::ScriptedUi& ui) {
  worksheet.show();
  for (int k = 1; k <= 6; ++k) worksheet.Input(k)->setText(QString::fromLatin1(Inputs[k - 1]));
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) worksheet.grdData->setItem(r, c + 1, new QTableWidgetItem(QString::fromLatin1(Rows[r][c])));
  for (int r = 3; r < worksheet.grdData->rowCount(); ++r)
    for (int c = 1; c < worksheet.grdData->columnCount(); ++c) worksheet.grdData->setItem(r, c, new QTableWidgetItem);
  // Kept as if typed before, the texts the window shows with their values.
  StoredMatrix& kept = worksheet.Kept_matrix();
  for (int i = 2; i <= 4; ++i)
    for (int j = 1; j < i; ++j) kept.Set(i, j, Lower_texts[i - 1][j - 1], Lower[i - 1][j - 1]);

  // The matrix window is modal: Continue is pressed from inside its loop.
  bool matrix_shown = false;
  QTimer press;
  QObject::connect(&press, &QTimer::timeout, [&] {
    auto* window = qobject_cast<MatrixEntryWindow*>(QApplication::activeModalWidget());
    if (window == nullptr) return;
    matrix_shown = true;
    if (auto* button = window->findChild<QPushButton*>(QStringLiteral("CloseBtn"))) button->click();
  });
  press.start(10);
  worksheet.cmdCompute->click();
  press.stop();

  if (!matrix_shown) return Fail("the matrix window was not shown");
  if (worksheet.windowIcon().isNull() || results.windowIcon().isNull()) return Fail("the windows have no icon");
  if (!ui.shown.empty()) {
    std::string message = ui.shown.front().text;
    std::replace(message.begin(), message.end(), '\r', ' ');
    return Fail("the program showed \"" + message + "\"");
  }
  const std::string report = results.memoResults->toPlainText().toStdString();
  if (!results.isVisible() || report.empty()) return Fail("no report in the results window");
  const std::string path = SummaryDataPath(DataFolder(), worksheet.Program().data_file_name);
  if (!SummaryDataExists(path)) return Fail("no data file at " + path);
  std::fputs(report.c_str(), stdout);
  std::fputc('\n', stdout);
  std::fprintf(stderr, "data file: %s\n", path.c_str());
  return 0;
}
