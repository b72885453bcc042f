// SPDX-License-Identifier: GPL-3.0-or-later
// Wiring of the correlation-matrix entry window: its cells and buttons, the
// questions and complaints of Continue, Clear Data, Return to Worksheet, and
// when its content scrolls.  Runs on the offscreen platform with a scripted ui.
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <cstdlib>
#include <memory>
#include <string>

#include "Metrics_Papers/widgets/matrix_window.h"
#include "core/error_of.h"
#include "platform/ui.h"

using platform::Dialog_kind;

namespace {

// The text is compared whole with what the window shows, so a change of wording in the window has
// to be made here too. The same message serves cells on and off the diagonal.
const std::string Range_message = "Valid matrix values are BETWEEN -1 and 1. Please re-enter matrix values";
const std::string Invalid_entry_message =
    "There is an invalid data entry, which will be highlighted once you click 'OK', please re-enter.";

// Builds the question the window is expected to ask. The caller passes both the count and the
// finished cell list, so for a long list it also writes the tail: "... and 49 more" with a count
// of 55.
std::string Zero_question(int count, const std::string& cells) {
  if (count == 1) return "Cell " + cells + " still holds 0.000, which was not typed. Go on with this correlation as 0?";
  return std::to_string(count) + " cells still hold 0.000, which was not typed: " + cells +
         ". Go on with these correlations as 0?";
}

// A function rather than a constant, because the primary screen can only be asked for once the
// application object exists.
QRect Available() { return QGuiApplication::primaryScreen()->availableGeometry(); }

// The store is indexed [column][row]. Both loops include MaxMatrixSize and start at 0, although
// the cells are numbered from 1, so no value of an earlier test survives in that range.
void Fill_identity(MatrixStore& store) {
  for (int c = 0; c <= MaxMatrixSize; ++c)
    for (int r = 0; r <= MaxMatrixSize; ++r) store[c][r] = c == r ? 1.0 : 0.0;
}

}  // namespace

// Each test works on its own window over the shared store_. A slot whose name ends in _data
// supplies the rows for the slot of the same name without that ending, which then runs once for
// each row.
class TestMatrixWindow : public QObject {
  Q_OBJECT

 private:
  // Members are destroyed in reverse order, so the window goes first and the store it was created
  // over goes last. Keep store_ and ui_ declared above the two pointers.
  MatrixStore store_{};
  platform::ScriptedUi ui_;
  std::unique_ptr<platform::Scoped_ui> installed_;
  std::unique_ptr<MatrixEntryWindow> window_;

  // A 4 x 4 lower-triangle window over store_.
  void Open_4x4() {
    // The cells take their texts from store_ when the window is created, so a test that wants
    // other starting values writes them to store_ before calling this.
    window_ = CreateMatrixWindow(store_, {4, 4}, "Matrix Entry", "", "", nullptr, true);
  }
  // Object names carry the column first: "mat1x2" is column 1, row 2, the same cell as
  // window_->Cell({1, 2}). A name that does not exist gives nullptr.
  QLineEdit* Cell(const char* name) const { return window_->findChild<QLineEdit*>(name); }
  QPushButton* Button(const char* name) const { return window_->findChild<QPushButton*>(name); }
  // Tells Continue's success from a window still open: a dialog's result becomes Accepted only
  // through an accepting close. It works for a window that was never shown, so many tests just
  // click the button.
  bool Closed() const { return window_->result() == QDialog::Accepted; }
  // Off-diagonal cells set to a value that raises no question.
  void Fill_cells(const QString& text) {
    // c < r leaves out the diagonal, which gives six cells: (1,2), (1,3), (2,3), (1,4), (2,4),
    // (3,4) as column, row. The bounds are fixed at 4, so the open window must have at least that
    // many rows.
    for (int r = 1; r <= 4; ++r)
      for (int c = 1; c < r; ++c) window_->Cell({c, r})->setText(text);
  }

 private slots:
  // Runs before each test and before each data row. The fresh ScriptedUi drops answers and
  // recorded boxes left by the previous run, so counts of ui_.shown start from zero.
  void init() {
    Fill_identity(store_);
    ui_ = platform::ScriptedUi();
    installed_ = std::make_unique<platform::Scoped_ui>(ui_);
  }

  // The window is destroyed while the scripted ui is still installed; only then is the ui taken
  // away.
  void cleanup() {
    window_.reset();
    installed_.reset();
  }

  void lower_triangle_window_has_ten_cells_with_a_blue_read_only_diagonal() {
    // Column 1, row 2, so the value must appear in mat1x2; 0.25 below likewise belongs to mat2x4.
    store_[1][2] = -0.5;
    store_[2][4] = 0.25;
    Open_4x4();
    QCOMPARE(window_->objectName(), QString("SqMatFrm"));
    QCOMPARE(window_->windowTitle(), QString("Matrix Entry"));
    QVERIFY(window_->width() <= Available().width() && window_->height() <= Available().height());
    QVERIFY(!(window_->windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(!(window_->windowFlags() & Qt::WindowSystemMenuHint));

    // Both lists are sorted because the order of findChildren is not the point here. Comparing
    // whole lists also shows that the window has no other line edit: 4 * 5 / 2 = 10 cells.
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
        // Comparing the two booleans checks both directions: a diagonal cell must be blue and
        // another cell must not be.
        QCOMPARE(cell->palette().color(QPalette::Text) == QColor(Qt::blue), diagonal);
        QCOMPARE(bool(cell->focusPolicy() & Qt::TabFocus), !diagonal);
      }
    }
    // Column 2, row 1 lies above the diagonal, where a lower-triangle window has no cell.
    QVERIFY(window_->Cell({2, 1}) == nullptr);
    QCOMPARE(Cell("mat1x2")->text(), QString("-0.500"));
    QCOMPARE(Cell("mat2x4")->text(), QString("0.250"));
    QCOMPARE(Cell("mat3x3")->text(), QString("1.000"));

    QCOMPARE(Button("CloseBtn")->text(), QString("&Continue"));
    QCOMPARE(Button("ClearBtn")->text(), QString("Clear &Data"));
    QCOMPARE(Button("ReturnBtn")->text(), QString("&Return to Worksheet"));
    QCOMPARE(Button("PasteBtn")->text(), QString("&Paste Matrix"));
    // The focus starts in the first cell to fill.
    QCOMPARE(window_->focusWidget(), Cell("mat1x2"));
  }

  // Every cell shows its whole text, sign and all, and the variables' names
  // head the rows and the columns.
  void cells_show_their_whole_value_under_the_names() {
    store_[1][2] = -0.42;
    store_[3][4] = -0.15;
    MatrixWindowOptions options;
    options.names = {"Criterion (Y)", "Age", "Education", "Premorbid IQ"};
    window_ = CreateMatrixWindow(store_, {4, 4}, "Matrix Entry", "", "", nullptr, true, options);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    // Four decimals and a sign make this text longer than the three-decimal form the window writes
    // itself, so it is the tightest fit.
    window_->Cell({2, 4})->setText("-0.2857");
    for (int r = 1; r <= 4; ++r) {
      for (int c = 1; c <= r; ++c) {
        const QLineEdit* cell = window_->Cell({c, r});
        const QMargins margins = cell->textMargins();
        // The width left for text after the frame and the text margins. The comparison below is
        // strict, so a text that exactly fills the room fails.
        const int room = cell->contentsRect().width() - margins.left() - margins.right();
        QVERIFY2(cell->fontMetrics().horizontalAdvance(cell->text()) < room, qPrintable(cell->objectName()));
        QVERIFY(window_->rect().contains(cell->mapTo(window_.get(), cell->rect().bottomRight())));
      }
    }
    QCOMPARE(Cell("mat1x2")->text(), QString("-0.420"));
    QVERIFY(window_->findChild<QLabel*>("RowHead4")->text().contains("Premorbid IQ"));
    QVERIFY(window_->findChild<QLabel*>("ColumnHead3")->text().contains("Education"));
    // A row's head stands level with its cells.
    const QLabel* head = window_->findChild<QLabel*>("RowHead3");
    // Both centres are mapped to window coordinates, since positions inside the two widgets cannot
    // be compared directly. Two pixels are allowed for rounding and differing heights.
    const int head_middle = head->mapTo(window_.get(), head->rect().center()).y();
    const int cell_middle = Cell("mat1x3")->mapTo(window_.get(), Cell("mat1x3")->rect().center()).y();
    QVERIFY(std::abs(head_middle - cell_middle) <= 2);
  }

  // Return moves through the cells in Tab order; on the last one it
  // continues.
  void return_moves_to_the_next_cell_and_continues_on_the_last() {
    Open_4x4();
    Fill_cells("0.500");
    window_->show();
    // Without an active window QApplication::focusWidget() may be null, and the key clicks below
    // would have no target.
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    window_->FocusCell({1, 2});
    // The start is mat1x2, so five presses visit the other five cells; the sixth, on mat3x4, must
    // close the window. The cells were filled beforehand so that no zero question interrupts this.
    for (const char* name : {"mat1x3", "mat2x3", "mat1x4", "mat2x4", "mat3x4"}) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
      QCOMPARE(QApplication::focusWidget()->objectName(), QString(name));
    }
    QVERIFY(!Closed());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(Closed());
    QCOMPARE(store_[3][4], 0.5);
  }

  // A whole matrix pasted as papers print it and spreadsheets copy it; a
  // text that does not fit is refused with the reason and changes nothing.
  void pastes_a_whole_matrix_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("warning");
    // An empty warning marks a row whose text must be accepted; the test branches on it.
    const QString none;
    QTest::newRow("lower triangle with a title") << "Table 2. Intercorrelations\n1.00\n.30 1.00\n-.15 .42 1.00\n"
                                                    ".21 .10 -.05 1.00\n" << none;
    QTest::newRow("without the diagonal, labelled rows") << "2. Age .30\n3. Education -.15 .42\n4. IQ .21 .10 -.05"
                                                         << none;
    QTest::newRow("a full matrix from a spreadsheet")
        << "1\t.30\t-.15\t.21\r\n.30\t1\t.42\t.10\r\n-.15\t.42\t1\t-.05\r\n.21\t.10\t-.05\t1\r\n" << none;
    QTest::newRow("commas") << "1.00\n.30, 1.00\n-.15, .42, 1.00\n.21, .10, -.05, 1.00" << none;
    // Row 3 holds only "-.15". Below the diagonal it needs the entries for columns 1 and 2, hence
    // "needs 2", or 3 with the diagonal and 4 for the full row.
    QTest::newRow("a row short") << "1\n.30 1\n-.15\n.21 .10 -.05 1"
                                 << "Row 3 of the pasted matrix holds 1 entry; it needs 2 below the diagonal (3 with "
                                    "it, 4 for the whole row).";
    QTest::newRow("too few rows") << "1\n.30 1"
                                  << "The pasted text holds 2 rows of numbers; a matrix of 4 variables needs 4 (or 3 "
                                     "without its diagonal).";
  }

  void pastes_a_whole_matrix() {
    QFETCH(QString, text);
    QFETCH(QString, warning);
    Open_4x4();
    QGuiApplication::clipboard()->setText(text);
    window_->show();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    // Pasting starts from a cell in the middle, which shows that the matrix is laid out from its
    // first cell and not from the focused one.
    window_->FocusCell({2, 3});
    QTest::keySequence(QApplication::focusWidget(), QKeySequence::Paste);
    if (!warning.isEmpty()) {
      QCOMPARE(ui_.shown.size(), size_t{1});
      QCOMPARE(QString::fromStdString(ui_.shown[0].text), warning);
      // The refused texts begin with usable numbers, such as .30 for this cell, so an unchanged
      // 0.000 shows that no part was applied.
      QCOMPARE(Cell("mat1x2")->text(), QString("0.000"));
      return;
    }
    QVERIFY(ui_.shown.empty());
    // Row by row, and as written in the source: ".30" is not rewritten as "0.300". Each accepted
    // layout must give this same list.
    const QStringList expected{".30", "-.15", ".42", ".21", ".10", "-.05"};
    QStringList got;
    for (int r = 2; r <= 4; ++r)
      for (int c = 1; c < r; ++c) got << window_->Cell({c, r})->text();
    QCOMPARE(got, expected);
    Button("CloseBtn")->click();
    QVERIFY(Closed());
    QCOMPARE(store_[2][3], 0.42);
    QCOMPARE(store_[3][4], -0.05);
  }

  void tab_visits_cells_in_row_order_then_the_buttons() {
    Open_4x4();
    window_->show();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    Cell("mat1x2")->setFocus();
    // The list is exact and ends where it began, so it also shows that Tab passes over PasteBtn
    // and the read-only diagonal.
    const QStringList expected{"mat1x3", "mat2x3", "mat1x4",   "mat2x4",    "mat3x4",
                               "CloseBtn", "ClearBtn", "ReturnBtn", "mat1x2"};
    for (const QString& name : expected) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget()->objectName(), name);
    }
  }

  // The zero cells the user has not typed are asked about in one question,
  // (row,column) in the text; a No stops there at the first of them, and
  // once accepted they are not asked about again.
  void untouched_zero_cells_are_asked_about_once_together() {
    Open_4x4();
    ui_.answers = {false};
    Button("CloseBtn")->click();
    QCOMPARE(ui_.shown.size(), size_t{1});
    QCOMPARE(ui_.shown[0].kind, Dialog_kind::Confirmation);
    // The question writes (row,column), the reverse of the cell names, and goes down each column
    // in turn: (2,1), (3,1), (4,1) are mat1x2, mat1x3, mat1x4.
    QCOMPARE(ui_.shown[0].text, Zero_question(6, "(2,1), (3,1), (4,1), (3,2), (4,2), (4,3)"));
    QVERIFY(!Closed());
    QCOMPARE(window_->focusWidget(), Cell("mat1x2"));

    // One typed: the question names the rest only.
    ui_.shown.clear();
    Cell("mat1x2")->setText("0.25");
    ui_.answers = {true};
    Button("CloseBtn")->click();
    QCOMPARE(ui_.shown.size(), size_t{1});
    QCOMPARE(ui_.shown[0].text, Zero_question(5, "(3,1), (4,1), (3,2), (4,2), (4,3)"));
    QVERIFY(Closed());
    QCOMPARE(store_[1][2], 0.25);
    QCOMPARE(store_[1][3], 0.0);

    // A large matrix names a few and counts the rest.
    MatrixStore large{};
    Fill_identity(large);
    // 11 variables have 11 * 10 / 2 = 55 cells below the diagonal. Six are named, which leaves 49
    // to count.
    auto window = CreateMatrixWindow(large, {11, 11}, "Matrix Entry", "", "", nullptr, true);
    ui_.shown.clear();
    ui_.answers = {false};
    window->findChild<QPushButton*>("CloseBtn")->click();
    QCOMPARE(ui_.shown.size(), size_t{1});
    QCOMPARE(ui_.shown[0].text,
             Zero_question(55, "(2,1), (3,1), (4,1), (5,1), (6,1), (7,1) and 49 more"));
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
    // Diagonal cells are read-only for the user, but setText still changes them, so the rule for
    // the diagonal can be reached from here.
    QTest::newRow("-1 on the diagonal") << "mat3x3" << "-1" << true << range << 0.0;
    QTest::newRow("unreadable text") << "mat1x3" << "1.2.3" << true
                                     << QString::fromStdString(Invalid_entry_message) << 0.0;
    QTest::newRow("0.999") << "mat1x2" << "0.999" << false << "" << 0.999;
    QTest::newRow("-0.999") << "mat3x4" << "-0.999" << false << "" << -0.999;
    // A zero that was entered counts as meant, unlike the untouched 0.000 that the question is
    // about.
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
    // In "mat2x4" the character at index 3 is the column and the one at index 5 the row, which
    // holds for single digits only.
    const int c = cell.mid(3, 1).toInt();
    const int r = cell.mid(5, 1).toInt();

    Button("CloseBtn")->click();

    if (refused) {
      QCOMPARE(ui_.shown.size(), size_t{1});
      QCOMPARE(QString::fromStdString(ui_.shown[0].text), message);
      QVERIFY(!Closed());
      QCOMPARE(window_->focusWidget(), Cell(cell.toLatin1().constData()));
      // The refused value must not reach the store, so the cell keeps its identity value from
      // init().
      QCOMPARE(store_[c][r], c == r ? 1.0 : 0.0);
      // Continue works column by column. With mat2x4 refused, column 1 is already stored, so
      // [1][4] is 0.5; a refusal in column 1 has no earlier column to check.
      if (c > 1) QCOMPARE(store_[1][4], 0.5);
    } else {
      QVERIFY(ui_.shown.empty());
      QVERIFY(Closed());
      QCOMPARE(store_[c][r], stored);
      QCOMPARE(store_[r][c], stored);
    }
  }

  void clear_data_zeroes_the_cells_below_the_diagonal_after_yes() {
    // Both halves are set to 0.5, so that the test can tell the cells being cleared from their
    // mirror above the diagonal.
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
        // A Yes writes to the store at once, without waiting for Continue.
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
    // BuildMatrixWindow blocks until the window closes, so the steps are queued first and run
    // inside its event loop. A failing QVERIFY here leaves only the lambda; driven stays false and
    // is checked after the call.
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
    // Deferred deletions normally wait for the event loop. Sending them now lets the check below
    // see whether the window was really released.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const QWidget* widget : QApplication::topLevelWidgets()) QVERIFY(widget->objectName() != "SqMatFrm");
  }

  // Each window keeps its own store, size, mode and way out: a second one
  // open at the same time changes nothing of the first.
  void two_windows_keep_their_own_state() {
    MatrixStore other{};
    Fill_identity(other);
    Open_4x4();
    // Three columns by two rows, with the last argument false for the whole matrix, so size and
    // mode both differ from the first window.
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
    QTest::addColumn<bool>("scrolls");
    QTest::newRow("4 x 4") << 4 << 4 << false;
    QTest::newRow("50 x 50") << 50 << 50 << true;
  }

  // The window is as large as its cells need, within the screen's available
  // area; beyond it the cells scroll and the buttons stay in view.
  void scroll_bars() {
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(bool, scrolls);
    window_ = CreateMatrixWindow(store_, {columns, rows}, "Matrix Entry", "", "", nullptr, false);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    QCOMPARE(window_->HorizontalScrollBarShown(), scrolls);
    QCOMPARE(window_->VerticalScrollBarShown(), scrolls);
    QVERIFY(window_->width() <= Available().width() && window_->height() <= Available().height());
    for (const char* name : {"CloseBtn", "PasteBtn", "ClearBtn", "ReturnBtn"}) {
      const QPushButton* button = Button(name);
      // The button's rectangle is moved into window coordinates and must lie wholly inside, so a
      // button that is partly cut off fails too.
      QVERIFY2(window_->rect().contains(QRect(button->mapTo(window_.get(), QPoint(0, 0)), button->size())), name);
    }
  }

  void larger_than_the_store_is_refused() {
    // 51 columns is one past the limit named in the message, while the 4 rows are within it: one
    // excessive dimension is enough for the refusal.
    QCOMPARE(test_support::Error_of<EMatrixSizeError>(
                 [&] { CreateMatrixWindow(store_, {51, 4}, "Matrix Entry", "", "", nullptr, true); }),
             std::string("A matrix of more than 50 columns or rows cannot be shown"));
  }
};

QTEST_MAIN(TestMatrixWindow)
#include "test_matrix_window.moc"
