// SPDX-License-Identifier: GPL-3.0-or-later
// The worksheet on several predictors: a three-predictor norm typed into the
// inputs, the grid and the matrix entry window, computed and reported; a
// matrix that is no correlation matrix refused with the analysis' words; the
// data file bringing back the statistics, the predictor rows (an empty cell
// in its place) and the matrix at the next start, and a data file that
// cannot be stored warned of as for one predictor.
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <optional>

#include "Metrics_Papers/widgets/matrix_window.h"
#include "analysis/multiple_regression.h"
#include "analysis/regression_entry.h"
#include "file_size_limit.h"
#include "worksheet_fixture.h"

namespace {

// The program's own switches; the data file in `folder` when given, else in
// the fixture's.
TemplateFormOptions Predictor_options(const std::optional<std::string>& folder = std::nullopt) {
  TemplateFormOptions options;
  options.data_folder = folder;
  return options;
}

void Type_cell(TfrmTemplate& w, int row, int column, const char* text) {
  w.grdData->setItem(row, column, new QTableWidgetItem(QString::fromLatin1(text)));
}

// The three predictors of the norm: name, mean, SD, the case's score; the
// weight column left empty.
void Type_norm(TfrmTemplate& w) {
  const char* const inputs[] = {"50", "10", "200", "", "", "40"};
  for (int k = 1; k <= 6; ++k) w.Input(k)->setText(QString::fromLatin1(inputs[k - 1]));
  const char* const rows[3][4] = {{"Age", "50", "15", "60"}, {"Education", "12", "3", "14"},
                                  {"Reasoning", "100", "15", "110"}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) Type_cell(w, r, c + 1, rows[r][c]);
}

// Presses Compute; each time the matrix window opens, the next of
// `in_windows` runs on it (inside its modal loop).  Returns how many times
// the window was shown.
int Compute_with_matrices(TfrmTemplate& w, const std::vector<std::function<void(MatrixEntryWindow&)>>& in_windows) {
  std::size_t shown = 0;
  const MatrixEntryWindow* handled = nullptr;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* window = qobject_cast<MatrixEntryWindow*>(QApplication::activeModalWidget());
    if (window == nullptr || window == handled) return;
    handled = window;
    // One more window than the test expected: leave it, as a user would.
    if (shown++ >= in_windows.size()) {
      window->findChild<QPushButton*>(QStringLiteral("ReturnBtn"))->click();
      return;
    }
    in_windows[shown - 1](*window);
  });
  poll.start(5);
  w.cmdCompute->click();
  poll.stop();
  return static_cast<int>(shown);
}

// The same for a Compute that shows the window once.
bool Compute_with_matrix(TfrmTemplate& w, const std::function<void(MatrixEntryWindow&)>& in_window) {
  return Compute_with_matrices(w, {in_window}) == 1;
}

// Types the lower triangle (rows 2.., by rows) and presses `button`.
void Type_matrix(MatrixEntryWindow& window, const std::vector<std::vector<const char*>>& lower,
                 const char* button = "CloseBtn") {
  for (std::size_t r = 0; r < lower.size(); ++r)
    for (std::size_t c = 0; c < lower[r].size(); ++c)
      window.Cell({static_cast<int>(c) + 1, static_cast<int>(r) + 2})->setText(QString::fromLatin1(lower[r][c]));
  window.findChild<QPushButton*>(QString::fromLatin1(button))->click();
}

// Criterion first, then Age, Education, Reasoning.
const std::vector<std::vector<const char*>> Norm_matrix = {{".3"}, {".4", ".2"}, {".5", ".3", ".5"}};

}  // namespace

class TestRegressionWorksheet : public QObject {
  Q_OBJECT

 private slots:
  void TypedNormIsComputedAndReportedByName() {
    Worksheet_fixture f;
    f.Start(Predictor_options(), QuillmarMrEsProgram());
    TfrmTemplate& w = *f.worksheet;
    QVERIFY(w.grdData->isVisible());
    QVERIFY(w.rgEquationForm->isVisible());
    QVERIFY(!w.txtInput4->isEnabled());  // the intercept: published equations only
    Type_norm(w);
    QString legend;
    QVERIFY(Compute_with_matrix(w, [&](MatrixEntryWindow& window) {
      if (auto* label = window.findChild<QLabel*>(QStringLiteral("BottomTitle"))) legend = label->text();
      QCOMPARE(window.Cell({4, 4}) != nullptr, true);
      QVERIFY(window.Cell({5, 5}) == nullptr);
      Type_matrix(window, Norm_matrix);
    }));
    QCOMPARE(legend, QStringLiteral("Variable 1: the criterion (Y);  2: Age;  3: Education;  4: Reasoning."));
    QCOMPARE(f.Take_dialogs(), QStringList());
    QVERIFY(f.results->isVisible());
    const QString report = f.results->memoResults->toPlainText();
    for (const char* expected :
         {" Regression equation built from the summary data:  Predicted Y =  13.3431 + (0.1029 * Age) + "
          "(0.6324 * Education) + (0.2392 * Reasoning)",
          " R squared for the equation =  0.3016", " t value on 196 df =      -1.7362",
          " Effect size (Z-OP) = -1.757 (95% CI = -1.997  to  -1.489)",
          " 95% confidence limits on the percentage = 2.2911% to 6.8293% "}) {
      QVERIFY2(report.contains(QString::fromLatin1(expected)), expected);
    }
    QVERIFY(f.results->mnuPlot->isEnabled());
  }

  // A refused input or grid cell: its warning, the focus on it, no matrix
  // window and nothing stored.
  void RefusalsBeforeTheMatrixPointToTheirPlace_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");  // the grid's column from 1; 0 for an input
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<int>("focus_input");
    QTest::addColumn<int>("focus_row");
    QTest::addColumn<int>("focus_column");
    const QString grid_empty = QStringLiteral("(the grid emptied)");
    QTest::newRow("no predictor") << -1 << 0 << grid_empty
                                  << "Type the predictors in the grid, one row each: its name, mean, SD and the "
                                     "case's score."
                                  << 0 << 0 << 1;
    QTest::newRow("an empty row among them")
        << 1 << -1 << QString() << "Row 2 of the predictors is empty: fill the rows from the top, one predictor each."
        << 0 << 1 << 1;
    QTest::newRow("an SD below zero")
        << 1 << 3 << QStringLiteral("-3")
        << "INPUT ERROR\r(  Predictor 2 (Education): SD  -3.000  )\rStandard deviations must have a positive value."
        << 0 << 1 << 3;
    QTest::newRow("a criterion SD that is no number")
        << -1 << 2 << QStringLiteral("x")
        << "INPUT ERROR\r(  Standard deviation for the criterion variable (Y) in sample (summary data):  x  )\r\r"
           "Enter numeric data only."
        << 2 << -1 << -1;
  }

  void RefusalsBeforeTheMatrixPointToTheirPlace() {
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(QString, warning);
    QFETCH(int, focus_input);
    QFETCH(int, focus_row);
    QFETCH(int, focus_column);
    Worksheet_fixture f;
    f.Start(Predictor_options(), QuillmarMrEsProgram());
    TfrmTemplate& w = *f.worksheet;
    Type_norm(w);
    if (row < 0 && column == 0) {
      for (int r = 0; r < 3; ++r)
        for (int c = 1; c <= 4; ++c) Type_cell(w, r, c, "");
    } else if (row < 0) {
      w.Input(column)->setText(text);  // an input, numbered from 1
    } else if (column < 0) {
      for (int c = 1; c <= 4; ++c) Type_cell(w, row, c, "");
    } else {
      Type_cell(w, row, column, text.toLatin1().constData());
    }
    QCOMPARE(Compute_with_matrices(w, {}), 0);
    QCOMPARE(f.Take_dialogs(), QStringList{Dialog(platform::Dialog_kind::Warning, warning.toStdString())});
    if (focus_input > 0) {
      QCOMPARE(w.focusWidget(), w.Input(focus_input));
    } else {
      QCOMPARE(w.grdData->currentRow(), focus_row);
      QCOMPARE(w.grdData->currentColumn(), focus_column);
    }
    QVERIFY(!f.results->isVisible());
    QVERIFY(!f.Data_file_exists());
  }

  void InvalidMatricesAreRefusedWithTheirMessage() {
    Worksheet_fixture f;
    f.Start(Predictor_options(), QuillmarMrEsProgram());
    TfrmTemplate& w = *f.worksheet;
    Type_norm(w);
    // A cell beyond 1, or emptied: the entry's rule, as the command line
    // words it for its column, the cell named by its variables; the window
    // stays open at that cell.  Return to Worksheet leaves without
    // computing.
    const struct {
      const char* text;
      std::string warning;
    } refused[] = {
        {"1.5",
         "INPUT ERROR\r(  Correlation of Predictor 1 (Age) and Predictor 2 (Education):  1.500  )\rThe correlation "
         "must lie between  -1.0 and 1.0. "},
        {"", "INPUT ERROR\r\r(  Correlation of Predictor 1 (Age) and Predictor 2 (Education):  )\r\rData has not "
             "been entered in this field."},
    };
    for (const auto& r : refused) {
      QVERIFY(Compute_with_matrix(w, [&](MatrixEntryWindow& window) {
        Type_matrix(window, {{".3"}, {".4", r.text}, {".5", ".3", ".5"}});
        QVERIFY(window.isVisible());
        QCOMPARE(window.focusWidget(), window.Cell({2, 3}));
        window.findChild<QPushButton*>(QStringLiteral("ReturnBtn"))->click();
      }));
      QCOMPARE(f.Take_dialogs(), QStringList{Dialog(platform::Dialog_kind::Warning, r.warning)});
      QVERIFY(!f.results->isVisible());
      QVERIFY(!f.Data_file_exists());
    }
    // Correlations that cannot hold together: the analysis' own message,
    // the window still open at the correlation most involved (Age's with
    // Reasoning); mended there, Continue computes.
    QVERIFY(Compute_with_matrix(w, [&](MatrixEntryWindow& window) {
      Type_matrix(window, {{".3"}, {".4", ".9"}, {".5", ".9", "-.9"}});
      const QStringList dialogs = f.Take_dialogs();
      QCOMPARE(dialogs.size(), 1);
      QVERIFY2(dialogs[0].startsWith("Warning: The predictors' correlations are not a valid correlation matrix"),
               qPrintable(dialogs[0]));
      QVERIFY(window.isVisible());
      QVERIFY(!f.results->isVisible());
      QCOMPARE(window.focusWidget(), window.Cell({2, 4}));
      Type_matrix(window, Norm_matrix);
    }));
    QCOMPARE(f.Take_dialogs(), QStringList());
    QVERIFY(f.results->isVisible());
    QVERIFY(f.results->memoResults->toPlainText().contains(QStringLiteral(" R squared for the equation =  0.3016")));
    f.results->cmdReturn->click();
    // A published equation on two predictors with its weights computes on N - 3 df.
    w.rgEquationForm->SetItemIndex(1);
    QVERIFY(w.txtInput4->isEnabled());
    QVERIFY(!w.txtInput1->isEnabled());
    // Its figures are reported as typed, not rounded to three decimals.
    w.txtInput4->setText("23.3709");
    w.txtInput5->setText("8");
    for (int r = 0; r < 3; ++r) Type_cell(w, r, 5, r == 2 ? "" : r == 0 ? "-.2857" : ".4");
    Type_cell(w, 2, 1, "");
    for (int c = 2; c <= 4; ++c) Type_cell(w, 2, c, "");
    QVERIFY(Compute_with_matrix(w, [&](MatrixEntryWindow& window) {
      QVERIFY(window.Cell({2, 2}) != nullptr && window.Cell({3, 3}) == nullptr);
      Type_matrix(window, {{".25"}});
    }));
    QCOMPARE(f.Take_dialogs(), QStringList());
    QVERIFY(f.results->memoResults->toPlainText().contains(" Published regression equation:  Predicted Y =  23.3709 + "
                                                           "(-0.2857 * Age) + (0.4000 * Education)"));
    QVERIFY(f.results->memoResults->toPlainText().contains(
        " Intercept of the published regression equation =                      23.3709\n"));
    QVERIFY(f.results->memoResults->toPlainText().contains("   -0.2857 "));
    QVERIFY(f.results->memoResults->toPlainText().contains(" t value on 197 df ="));
  }

  void DataFileBringsBackStatisticsRowsAndMatrix() {
    QTemporaryDir folder;
    const std::string path = folder.path().toStdString();
    {
      Worksheet_fixture f;
      f.Start(Predictor_options(path), QuillmarMrEsProgram());
      Type_norm(*f.worksheet);
      // An empty cell in the middle of a row: Education's name.
      Type_cell(*f.worksheet, 1, 1, "");
      QVERIFY(Compute_with_matrix(*f.worksheet, [&](MatrixEntryWindow& window) { Type_matrix(window, Norm_matrix); }));
      QCOMPARE(f.Take_dialogs(), QStringList());
    }
    Worksheet_fixture f;
    f.Start(Predictor_options(path), QuillmarMrEsProgram());
    TfrmTemplate& w = *f.worksheet;
    QCOMPARE(f.Take_dialogs(), QStringList());
    QCOMPARE(w.txtInput1->text(), QStringLiteral("50"));
    QCOMPARE(w.txtInput2->text(), QStringLiteral("10"));
    QCOMPARE(w.txtInput3->text(), QStringLiteral("200"));
    // The case's obtained score and its scores on the predictors are not
    // kept: the next patient never sees them.
    QCOMPARE(w.txtInput6->text(), QString());
    const char* const rows[3][5] = {{"Age", "50", "15", "", ""},
                                    {"", "12", "3", "", ""},
                                    {"Reasoning", "100", "15", "", ""}};
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 5; ++c) QCOMPARE(w.grdData->item(r, c + 1)->text(), QString::fromLatin1(rows[r][c]));
    QCOMPARE(w.grdData->item(3, 1)->text(), QString());
    // The matrix comes back, each value in its own cell.
    w.txtInput6->setText("40");
    const char* const scores[3] = {"60", "14", "110"};
    for (int r = 0; r < 3; ++r) Type_cell(w, r, 4, scores[r]);
    QVERIFY(Compute_with_matrix(w, [&](MatrixEntryWindow& window) {
      for (std::size_t r = 0; r < Norm_matrix.size(); ++r)
        for (std::size_t c = 0; c < Norm_matrix[r].size(); ++c)
          QCOMPARE(window.Cell({static_cast<int>(c) + 1, static_cast<int>(r) + 2})->text().toDouble(),
                   QString::fromLatin1(Norm_matrix[r][c]).toDouble());
      window.findChild<QPushButton*>(QStringLiteral("CloseBtn"))->click();
    }));
    QVERIFY(f.results->memoResults->toPlainText().contains("(0.6324 * X2)"));
  }

  // A norm typed by keyboard alone: Tab runs Predictor, Mean, SD, Case's
  // score, then the next row's Predictor; the Weight column only for a
  // published equation; after the last cell Tab leaves the grid.
  void TabRunsThroughTheCellsOneTypesInto() {
    Worksheet_fixture f;
    f.Start(Predictor_options(), QuillmarMrEsProgram());
    TfrmTemplate& w = *f.worksheet;
    f.Activate();
    w.grdData->setFocus(Qt::TabFocusReason);
    w.grdData->setCurrentCell(0, 1);
    const auto type = [](const QStringList& cells) {
      for (const QString& text : cells) {
        // Key by key to whatever has the focus: the first key opens the
        // cell's editor.
        for (const QChar ch : text) QTest::keyClicks(QApplication::focusWidget(), QString(ch));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      }
    };
    type({"Age", "50", "15", "60", "Education", "12", "3", "14"});
    QCOMPARE(w.grdData->currentRow(), 2);
    QCOMPARE(w.grdData->currentColumn(), 1);
    const char* const expected[2][5] = {{"Age", "50", "15", "60", ""}, {"Education", "12", "3", "14", ""}};
    for (int r = 0; r < 2; ++r)
      for (int c = 0; c < 5; ++c) {
        const QTableWidgetItem* item = w.grdData->item(r, c + 1);
        QCOMPARE(item != nullptr ? item->text() : QString(), QString::fromLatin1(expected[r][c]));
      }
    QVERIFY(!(w.grdData->item(0, 5)->flags() & Qt::ItemIsEditable));
    // A published equation: the weight follows the case's score.
    w.rgEquationForm->SetItemIndex(1);
    w.grdData->setFocus(Qt::TabFocusReason);
    w.grdData->setCurrentCell(0, 4);
    type({"61", ".25"});
    QCOMPARE(w.grdData->item(0, 5)->text(), QStringLiteral(".25"));
    QCOMPARE(w.grdData->currentRow(), 1);
    QCOMPARE(w.grdData->currentColumn(), 1);
    // After the last row's last cell, on to the notes.
    w.grdData->setCurrentCell(w.grdData->rowCount() - 1, 5);
    QTest::keyClick(w.grdData, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), w.memoComments);
  }

  // One length for the numbers of a published equation, in the boxes and
  // the grid's editors alike: a weight with its sign and four decimals is
  // typed whole, and a longer paste is refused with the limit, never cut.
  void PublishedNumbersFitBoxesAndGridAlike() {
    Worksheet_fixture f;
    f.Start(Predictor_options(), QuillmarMrEsProgram());
    TfrmTemplate& w = *f.worksheet;
    w.rgEquationForm->SetItemIndex(1);
    f.Activate();
    const QString too_long = QStringLiteral("-0.1234567890");  // 13 characters
    const std::string limit = "Maximum length of input is 12 characters.";
    // The intercept box.
    w.txtInput4->setFocus();
    QTest::keyClicks(w.txtInput4, "23.3709");
    QCOMPARE(w.txtInput4->text(), QStringLiteral("23.3709"));
    QApplication::clipboard()->setText(too_long);
    w.txtInput4->selectAll();
    QTest::keyClick(w.txtInput4, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(w.txtInput4->text(), QStringLiteral("23.3709"));
    QCOMPARE(f.Take_dialogs(), QStringList{Dialog(platform::Dialog_kind::Warning, limit)});
    // A weight's cell: its editor takes "-0.2857" and refuses the long paste.
    w.grdData->setFocus();
    w.grdData->setCurrentCell(0, 5);
    w.grdData->editItem(w.grdData->item(0, 5));
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor != nullptr);
    QTest::keyClicks(editor, "-0.2857");
    QCOMPARE(editor->text(), QStringLiteral("-0.2857"));
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(editor->text(), QStringLiteral("-0.2857"));
    QCOMPARE(f.Take_dialogs(), QStringList{Dialog(platform::Dialog_kind::Warning, limit)});
  }

  // Rows moved and deleted take their correlations with them: the matrix
  // window shows each correlation beside its predictors, and the analysis
  // is the same.
  void CorrelationsFollowTheirRows() {
    Worksheet_fixture f;
    f.Start(Predictor_options(), QuillmarMrEsProgram());
    TfrmTemplate& w = *f.worksheet;
    Type_norm(w);
    QVERIFY(Compute_with_matrix(w, [&](MatrixEntryWindow& window) { Type_matrix(window, Norm_matrix); }));
    f.results->cmdReturn->click();
    const auto lower = [](MatrixEntryWindow& window) {
      QStringList cells;
      for (int r = 2; window.Cell({1, r}) != nullptr; ++r)
        for (int c = 1; c < r; ++c) cells << window.Cell({c, r})->text();
      return cells;
    };
    const struct {
      TfrmTemplate::RowChange change;
      int row;
      QStringList names;
      QStringList matrix;  // (2,1), (3,1), (3,2), ...
    } steps[] = {
        // Age below Education: criterion, Education, Age, Reasoning.
        {TfrmTemplate::RowChange::Down, 0, {"Education", "Age", "Reasoning"}, {".4", ".3", ".2", ".5", ".5", ".3"}},
        // A new row above Age, typed there, then deleted again.
        {TfrmTemplate::RowChange::Insert, 1, {"Education", "", "Age", "Reasoning"}, {}},
        {TfrmTemplate::RowChange::Delete, 1, {"Education", "Age", "Reasoning"}, {".4", ".3", ".2", ".5", ".5", ".3"}},
        // Education deleted: criterion, Age, Reasoning.
        {TfrmTemplate::RowChange::Delete, 0, {"Age", "Reasoning"}, {".3", ".5", ".3"}},
        // Reasoning moved up.
        {TfrmTemplate::RowChange::Up, 1, {"Reasoning", "Age"}, {".5", ".3", ".3"}},
    };
    for (const auto& step : steps) {
      w.grdData->setCurrentCell(step.row, 1);
      w.ChangeRows(step.change);
      QStringList names;
      for (int r = 0; r < step.names.size(); ++r) names << w.grdData->item(r, 1)->text();
      QCOMPARE(names, step.names);
      if (step.matrix.isEmpty()) continue;
      QStringList shown;
      QVERIFY(Compute_with_matrix(w, [&](MatrixEntryWindow& window) {
        shown = lower(window);
        window.findChild<QPushButton*>(QStringLiteral("CloseBtn"))->click();
      }));
      QCOMPARE(shown, step.matrix);
      QCOMPARE(f.Take_dialogs(), QStringList());
      f.results->cmdReturn->click();
    }
    // Three predictors back in another order: the same R squared.
    QVERIFY(f.results->memoResults->toPlainText().contains(
        QStringLiteral("(0.6324 * Education) + (0.1029 * Age) + (0.2392 * Reasoning)")));
  }

  // The results first, then the warning, which says whether the next start
  // finds the statistics stored before (the file is replaced whole or not
  // at all); the file stays as it was.
  void aFailedSaveSaysWhetherAnOlderFileWasKept_data() {
    QTest::addColumn<QString>("failure");
    QTest::addColumn<bool>("older_file");
    QTest::newRow("full disk, no file before") << QStringLiteral("full") << false;
    QTest::newRow("full disk, a file stored before") << QStringLiteral("full") << true;
    QTest::newRow("read-only folder, a file stored before") << QStringLiteral("read-only") << true;
  }

  void aFailedSaveSaysWhetherAnOlderFileWasKept() {
    QFETCH(QString, failure);
    QFETCH(bool, older_file);
    if (failure == "read-only" && geteuid() == 0) QSKIP("root may write into any folder");
    Worksheet_fixture f;
    f.Start(Predictor_options(), QuillmarMrEsProgram());
    TfrmTemplate& w = *f.worksheet;
    Type_norm(w);
    const auto compute = [&] {
      return Compute_with_matrix(w, [&](MatrixEntryWindow& window) { Type_matrix(window, Norm_matrix); });
    };
    if (older_file) {
      QVERIFY(compute());
      QCOMPARE(f.Take_dialogs(), QStringList());
      f.results->cmdReturn->click();
      QVERIFY(f.Data_file_exists());
    }
    const std::string before = f.Data_file();
    const std::string folder = f.folder.path().toStdString();
    if (failure == "read-only") ::chmod(folder.c_str(), 0555);
    bool shown = false;
    {
      std::optional<File_size_limit> limit;
      if (failure == "full") limit.emplace(8);
      shown = compute();
    }
    if (failure == "read-only") ::chmod(folder.c_str(), 0755);
    QVERIFY(shown);
    QVERIFY(f.results->isVisible());
    QVERIFY(f.results->memoResults->toPlainText().contains(QStringLiteral(" R squared for the equation =  0.3016")));
    const std::string reason = failure == "full" ? "Disk full" : "File access denied";
    QCOMPARE(f.Take_dialogs(),
             QStringList{Dialog(platform::Dialog_kind::Warning, Save_failure_warning(f.Data_path(), reason, older_file))});
    QCOMPARE(f.Data_file_exists(), older_file);
    QCOMPARE(f.Data_file(), before);
  }
};

QTEST_MAIN(TestRegressionWorksheet)
#include "test_regression_worksheet.moc"
