// SPDX-License-Identifier: GPL-3.0-or-later
// Wiring of the correlation-matrix entry window: its cells and buttons, the
// questions and complaints of Continue, Clear Data, Return to Worksheet, and
// when its content scrolls.  Runs on the offscreen platform with a scripted ui.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <memory>
#include <string>

#include "Metrics_Papers/widgets/matrix_window.h"
#include "core/error_of.h"
#include "platform/ui.h"

using platform::Dialog_kind;

namespace {

const std::string Range_message = "Valid matrix values are BETWEEN -1 and 1. Please re-enter matrix values";
const std::string Invalid_entry_message =
    "There is an invalid data entry, which will be highlighted once you click 'OK', please re-enter.";

std::string Zero_question(int row, int column) {
  return "Do you want continue with cell (" + std::to_string(row) + "," + std::to_string(column) +
         ") set to the default value of '0.000'?";
}

void Fill_identity(MatrixStore& store) {
  for (int c = 0; c <= MaxMatrixSize; ++c)
    for (int r = 0; r <= MaxMatrixSize; ++r) store[c][r] = c == r ? 1.0 : 0.0;
}

}  // namespace

class TestMatrixWindow : public QObject {
  Q_OBJECT

 private:
  MatrixStore store_{};
  platform::ScriptedUi ui_;
  std::unique_ptr<platform::Scoped_ui> installed_;
  std::unique_ptr<MatrixEntryWindow> window_;

  // A 4 x 4 lower-triangle window over store_.
  void Open_4x4() {
    window_ = CreateMatrixWindow(store_, {4, 4}, "Matrix Entry", "", "", nullptr, true);
  }
  QLineEdit* Cell(const char* name) const { return window_->findChild<QLineEdit*>(name); }
  QPushButton* Button(const char* name) const { return window_->findChild<QPushButton*>(name); }
  bool Closed() const { return window_->result() == QDialog::Accepted; }
  // Off-diagonal cells set to a value that raises no question.
  void Fill_cells(const QString& text) {
    for (int r = 1; r <= 4; ++r)
      for (int c = 1; c < r; ++c) window_->Cell({c, r})->setText(text);
  }

 private slots:
  void init() {
    Fill_identity(store_);
    ui_ = platform::ScriptedUi();
    installed_ = std::make_unique<platform::Scoped_ui>(ui_);
  }

  void cleanup() {
    window_.reset();
    installed_.reset();
  }

  void lower_triangle_window_has_ten_cells_with_a_blue_read_only_diagonal() {
    store_[1][2] = -0.5;
    store_[2][4] = 0.25;
    Open_4x4();
    QCOMPARE(window_->objectName(), QString("SqMatFrm"));
    QCOMPARE(window_->windowTitle(), QString("Matrix Entry"));
    QCOMPARE(window_->size(), QSize(800, 600));
    QVERIFY(!(window_->windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(!(window_->windowFlags() & Qt::WindowSystemMenuHint));

    QStringList names;
    for (const QLineEdit* cell : window_->findChildren<QLineEdit*>()) names << cell->objectName();
    names.sort();
    QStringList expected{"mat1x1", "mat1x2", "mat2x2", "mat1x3", "mat2x3",
                         "mat3x3", "mat1x4", "mat2x4", "mat3x4", "mat4x4"};
    expected.sort();
    QCOMPARE(names, expected);

    for (int r = 1; r <= 4; ++r) {
      for (int c = 1; c <= r; ++c) {
        const QLineEdit* cell = window_->Cell({c, r});
        QVERIFY(cell != nullptr);
        QCOMPARE(cell->objectName(), QString("mat%1x%2").arg(c).arg(r));
        const bool diagonal = c == r;
        QCOMPARE(cell->isReadOnly(), diagonal);
        QCOMPARE(cell->palette().color(QPalette::Text) == QColor(Qt::blue), diagonal);
        QCOMPARE(bool(cell->focusPolicy() & Qt::TabFocus), !diagonal);
      }
    }
    QVERIFY(window_->Cell({2, 1}) == nullptr);
    QCOMPARE(Cell("mat1x2")->text(), QString("-0.500"));
    QCOMPARE(Cell("mat2x4")->text(), QString("0.250"));
    QCOMPARE(Cell("mat3x3")->text(), QString("1.000"));

    QCOMPARE(Button("CloseBtn")->text(), QString("Continue"));
    QCOMPARE(Button("ClearBtn")->text(), QString("Clear Data"));
    QCOMPARE(Button("ReturnBtn")->text(), QString("Return to Worksheet"));
  }

  void tab_visits_cells_in_row_order_then_the_buttons() {
    Open_4x4();
    window_->show();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    Cell("mat1x2")->setFocus();
    const QStringList expected{"mat1x3", "mat2x3", "mat1x4",   "mat2x4",    "mat3x4",
                               "CloseBtn", "ClearBtn", "ReturnBtn", "mat1x2"};
    for (const QString& name : expected) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget()->objectName(), name);
    }
  }

  // The identity's zero cells are questioned column by column, (row,column)
  // in the text; a No stops there, and a later Continue does not ask again
  // about the cells accepted before.
  void zero_cells_are_questioned_once_each() {
    store_[2][1] = 0.7;  // mirror of cell (2,1): overwritten once that cell is stored
    Open_4x4();
    ui_.answers = {true, false};
    Button("CloseBtn")->click();
    QCOMPARE(ui_.shown.size(), size_t{2});
    QCOMPARE(ui_.shown[0].text, Zero_question(2, 1));
    QCOMPARE(ui_.shown[1].text, Zero_question(3, 1));
    QVERIFY(!Closed());
    QCOMPARE(window_->focusWidget(), Cell("mat1x3"));
    QCOMPARE(store_[2][1], 0.0);

    ui_.shown.clear();
    ui_.answers = {true, true, true, true, true};
    Button("CloseBtn")->click();
    QStringList asked;
    for (const auto& shown : ui_.shown) {
      QCOMPARE(shown.kind, Dialog_kind::Confirmation);
      asked << QString::fromStdString(shown.text);
    }
    QCOMPARE(asked, (QStringList{QString::fromStdString(Zero_question(3, 1)),
                                 QString::fromStdString(Zero_question(4, 1)),
                                 QString::fromStdString(Zero_question(3, 2)),
                                 QString::fromStdString(Zero_question(4, 2)),
                                 QString::fromStdString(Zero_question(4, 3))}));
    QVERIFY(Closed());
    QVERIFY(!window_->ReturnRequested());
    for (int c = 1; c <= 4; ++c)
      for (int r = 1; r <= 4; ++r) QCOMPARE(store_[c][r], c == r ? 1.0 : 0.0);
  }

  void continue_checks_each_cell_data() {
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("message");
    QTest::addColumn<double>("stored");
    const QString range = QString::fromStdString(Range_message);
    // Values from the window's rule: off the diagonal -1 < v < 1, on it -1 < v.
    QTest::newRow("1 off the diagonal") << "mat1x2" << "1" << true << range << 0.0;
    QTest::newRow("-1 off the diagonal") << "mat2x4" << "-1" << true << range << 0.0;
    QTest::newRow("-1 on the diagonal") << "mat3x3" << "-1" << true << range << 0.0;
    QTest::newRow("unreadable text") << "mat1x3" << "1.2.3" << true
                                     << QString::fromStdString(Invalid_entry_message) << 0.0;
    QTest::newRow("0.999") << "mat1x2" << "0.999" << false << "" << 0.999;
    QTest::newRow("-0.999") << "mat3x4" << "-0.999" << false << "" << -0.999;
    QTest::newRow("0 asks nothing") << "mat2x3" << "0" << false << "" << 0.0;
  }

  // A refused cell stops Continue with its message and the focus on it, the
  // cells of earlier columns already stored; an accepted one is stored and
  // mirrored.
  void continue_checks_each_cell() {
    QFETCH(QString, cell);
    QFETCH(QString, text);
    QFETCH(bool, refused);
    QFETCH(QString, message);
    QFETCH(double, stored);
    Open_4x4();
    Fill_cells("0.500");
    Cell(cell.toLatin1().constData())->setText(text);
    const int c = cell.mid(3, 1).toInt();
    const int r = cell.mid(5, 1).toInt();

    Button("CloseBtn")->click();

    if (refused) {
      QCOMPARE(ui_.shown.size(), size_t{1});
      QCOMPARE(QString::fromStdString(ui_.shown[0].text), message);
      QVERIFY(!Closed());
      QCOMPARE(window_->focusWidget(), Cell(cell.toLatin1().constData()));
      QCOMPARE(store_[c][r], c == r ? 1.0 : 0.0);
      if (c > 1) QCOMPARE(store_[1][4], 0.5);
    } else {
      QVERIFY(ui_.shown.empty());
      QVERIFY(Closed());
      QCOMPARE(store_[c][r], stored);
      QCOMPARE(store_[r][c], stored);
    }
  }

  void clear_data_zeroes_the_cells_below_the_diagonal_after_yes() {
    for (int c = 1; c <= 4; ++c)
      for (int r = 1; r <= 4; ++r)
        if (c != r) store_[c][r] = 0.5;
    Open_4x4();
    ui_.answers = {false};
    Button("ClearBtn")->click();
    QCOMPARE(ui_.shown.size(), size_t{1});
    QCOMPARE(ui_.shown[0].text, std::string("Clear data from matrix ?"));
    QCOMPARE(Cell("mat1x2")->text(), QString("0.500"));
    QCOMPARE(store_[1][2], 0.5);

    ui_.answers = {true};
    Button("ClearBtn")->click();
    for (int r = 1; r <= 4; ++r) {
      for (int c = 1; c < r; ++c) {
        QCOMPARE(window_->Cell({c, r})->text(), QString("0.000"));
        QCOMPARE(store_[c][r], 0.0);
        QCOMPARE(store_[r][c], 0.5);  // the mirror is left until Continue
      }
      QCOMPARE(window_->Cell({r, r})->text(), QString("1.000"));
    }
    QVERIFY(!Closed());
  }

  // Shown modally: Escape does not close the window; Return to Worksheet
  // does, storing nothing, and the window is released.
  void return_to_worksheet_stores_nothing() {
    bool driven = false;
    QTimer::singleShot(0, this, [&] {
      auto* window = qobject_cast<MatrixEntryWindow*>(QApplication::activeModalWidget());
      QVERIFY(window != nullptr);
      QCOMPARE(window->objectName(), QString("SqMatFrm"));
      window->Cell({1, 2})->setText("0.250");
      QTest::keyClick(window, Qt::Key_Escape);
      QVERIFY(window->isVisible());
      window->findChild<QPushButton*>("ReturnBtn")->click();
      driven = true;
    });
    QCOMPARE(BuildMatrixWindow(store_, {4, 4}, "Matrix Entry", "", "", nullptr, true), MatrixWindowExit::Returned);
    QVERIFY(driven);
    QCOMPARE(store_[1][2], 0.0);
    QVERIFY(ui_.shown.empty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const QWidget* widget : QApplication::topLevelWidgets()) QVERIFY(widget->objectName() != "SqMatFrm");
  }

  // Each window keeps its own store, size, mode and way out: a second one
  // open at the same time changes nothing of the first.
  void two_windows_keep_their_own_state() {
    MatrixStore other{};
    Fill_identity(other);
    Open_4x4();
    const auto second = CreateMatrixWindow(other, {3, 2}, "Matrix Entry", "", "", nullptr, false);
    QVERIFY(window_->Cell({2, 1}) == nullptr);  // lower triangle only
    QVERIFY(second->Cell({2, 1}) != nullptr);   // the whole matrix
    QVERIFY(second->Cell({1, 3}) == nullptr);   // two rows
    QVERIFY(window_->Cell({1, 3}) != nullptr);
    second->findChild<QPushButton*>("ReturnBtn")->click();
    QVERIFY(second->ReturnRequested());
    QVERIFY(!window_->ReturnRequested());
    Fill_cells("0.500");
    window_->Cell({1, 2})->setText("0.250");
    Button("CloseBtn")->click();
    QVERIFY(Closed());
    QCOMPARE(store_[1][2], 0.25);
    QCOMPARE(store_[2][1], 0.25);
    QCOMPARE(other[1][2], 0.0);
    QVERIFY(ui_.shown.empty());
  }

  void scroll_bars_data() {
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<bool>("vertical");
    // 20 * 37 + 54 = 794 and 21 * 37 + 54 = 831 against 800;
    // 29 * 16 + 123 = 587 and 30 * 16 + 123 = 603 against 600.
    QTest::newRow("20 x 29") << 20 << 29 << false << false;
    QTest::newRow("21 x 29") << 21 << 29 << true << false;
    QTest::newRow("20 x 30") << 20 << 30 << false << true;
    QTest::newRow("50 x 50") << 50 << 50 << true << true;
  }

  void scroll_bars() {
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(bool, horizontal);
    QFETCH(bool, vertical);
    window_ = CreateMatrixWindow(store_, {columns, rows}, "Matrix Entry", "", "", nullptr, false);
    QCOMPARE(window_->HorizontalScrollBarShown(), horizontal);
    QCOMPARE(window_->VerticalScrollBarShown(), vertical);
    QCOMPARE(window_->size(), QSize(800, 600));
  }

  void larger_than_the_store_is_refused() {
    QCOMPARE(test_support::Error_of<EMatrixSizeError>(
                 [&] { CreateMatrixWindow(store_, {51, 4}, "Matrix Entry", "", "", nullptr, true); }),
             std::string("A matrix of more than 50 columns or rows cannot be shown"));
  }
};

QTEST_MAIN(TestMatrixWindow)
#include "test_matrix_window.moc"
