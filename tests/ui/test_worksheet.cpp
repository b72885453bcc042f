// SPDX-License-Identifier: GPL-3.0-or-later
// Wiring of the worksheet window: what it shows at start with and without a
// stored file, the key filter and six-character limit of the inputs, the
// notes box, Clear Data, Exit, the template switches, and the template's grid
// and matrix features (data-file sections, grid layout and focus, the matrix
// help panel) when they are switched on.  Offscreen, with
// scripted dialogs and a temporary folder for the summary-data file.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QtTest>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "Metrics_Papers/matrix_state.h"
#include "analysis/template_switches.h"
#include "analysis/case_analysis.h"
#include "core/file_test_support.h"
#include "worksheet_fixture.h"

using platform::Dialog_kind;

namespace {

void Write_bytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

QStringList Input_texts(const TfrmTemplate& w) {
  QStringList texts;
  for (int k = 1; k <= 8; ++k) texts << w.Input(k)->text();
  return texts;
}

// The grid's texts row by row, column 0 (the row numbers) included.
QStringList Grid_texts(const TfrmTemplate& w) {
  QStringList texts;
  for (int row = 0; row < w.grdData->rowCount(); ++row)
    for (int column = 0; column < w.grdData->columnCount(); ++column) {
      const QTableWidgetItem* cell = w.grdData->item(row, column);
      texts << (cell != nullptr ? cell->text() : QString());
    }
  return texts;
}

// A worksheet with the template's grid and matrix on.
TemplateFormOptions Grid_options(int columns, int rows, bool matrix = false) {
  TemplateFormOptions options;
  options.switches.emplace();
  options.switches->GridMode = true;
  options.switches->MatrixMode = matrix;
  options.switches->StoredInputCount = 8;
  options.switches->GridColumns = columns;
  options.switches->GridRows = rows;
  return options;
}

}  // namespace

class TestWorksheet : public QObject {
  Q_OBJECT

 private slots:
  void startWithoutStoredFile() {
    Worksheet_fixture f;
    f.Start();
    TfrmTemplate& w = *f.worksheet;

    QCOMPARE(w.objectName(), QStringLiteral("frmTemplate"));
    QCOMPARE(w.windowTitle().toStdString(), ProgramTitle);
    QCOMPARE(w.size(), QSize(792, 573));
    // No larger than its controls need; smaller only where the screen is,
    // its surface then scrolling.
    QCOMPARE(w.maximumSize(), QSize(792, 573));
    QCOMPARE(w.findChild<QWidget*>(QStringLiteral("worksheetSurface"))->size(), QSize(792, 573));
    QVERIFY(!(w.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(w.windowFlags() & Qt::WindowMinimizeButtonHint);

    QCOMPARE(Input_texts(w), QStringList(8, QString()));
    QCOMPARE(w.focusWidget(), w.txtInput1);
    QCOMPARE(w.RadioGroup1->ItemIndex(), 0);
    QCOMPARE(w.RadioGroup1->title(), QStringLiteral("Required 95% limits..."));
    QVERIFY(w.memoComments->toPlainText().isEmpty());
    QCOMPARE(w.memoComments->height(), 25);
    QVERIFY(!w.PreviousDataLoaded());
    QVERIFY(f.ui.shown.empty());
    // The application is brought to the front only when inputs are filled.
    QCOMPARE(f.app.bring_to_front_calls, 0);

    QCOMPARE(w.Label6->text(), QStringLiteral("Sample size:"));
    QCOMPARE(w.Label8->text(), QStringLiteral("Case's OBTAINED score on Y :"));
    QCOMPARE(w.lblComments->text(), QStringLiteral("User's Notes:"));
    QCOMPARE(w.btnclearData->text(), QStringLiteral("Clear &Data "));
    const std::string& description = QuillmarEsProgram().description;
    QCOMPARE(w.DescripFld->toPlainText().toStdString(), description);
    QVERIFY(!description.empty() && description.find('\n') == std::string::npos);
    QCOMPARE(w.DescripFld->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    for (int k = 1; k <= 8; ++k) {
      QVERIFY(w.Input(k)->isVisible());
      QVERIFY(w.InputLabel(k)->isVisible());
    }
    // The template's grid, matrix help and their labels stay hidden.
    for (QWidget* hidden : std::initializer_list<QWidget*>{w.pnlHelp, w.cmdHelp, w.cmdReturn, w.grdData,
                                                           w.lblGridColumnsTitle, w.lblCol1, w.lblCol6,
                                                           w.lblItems, w.Label_N, w.lbl_r})
      QVERIFY2(!hidden->isVisible(), qPrintable(hidden->objectName()));
    QCOMPARE(w.Label9->text(), QStringLiteral("Input 8 :"));
    QCOMPARE(w.lblGridColumnsTitle->text(), QStringLiteral("Column names"));
  }

  void startWithStoredFile() {
    Worksheet_fixture f;
    f.Write_data_file("100 15 50 10 .6 30 110 40 ");
    f.Start();
    TfrmTemplate& w = *f.worksheet;
    QCOMPARE(Input_texts(w), (QStringList{"100", "15", "50", "10", "0.6", "30", "", ""}));
    QVERIFY(w.PreviousDataLoaded());
    QVERIFY(f.ui.shown.empty());
    // Straight to the case's score on X.
    QCOMPARE(w.focusWidget(), w.txtInput7);
    QCOMPARE(f.app.bring_to_front_calls, 1);
    QCOMPARE(w.cmdCompute->text(), QStringLiteral("&Compute"));
  }

  void startWithStoredValuesNeedingAnExponent() {
    // Shown in plain decimal, which the worksheet's own parser accepts, and
    // without the zero before the point where that alone fits six characters.
    Worksheet_fixture f;
    f.Write_data_file(".00005 .12345 -.1234 10 .6 999999.4 ");
    f.Start();
    QCOMPARE(Input_texts(*f.worksheet), (QStringList{".00005", ".12345", "-.1234", "10", "0.6", "999999", "", ""}));
  }

  void startWithAnUnreadableFile() {
    // A damaged or hostile file: the window comes up at once with nothing
    // loaded and one message naming the file; the file is left as it is.
    const struct {
      const char* name;
      std::function<void(const std::string& path)> make;
      const char* problem;
    } cases[] = {
        {"field that is no number", [](const std::string& path) { Write_bytes(path, "100 15 50 10 - 30 110 40 "); },
         "Invalid numeric input"},
        {"value longer than an input",
         [](const std::string& path) { Write_bytes(path, "100 15 3.14159265 10 .6 30 "); },
         "Value 3 is longer than 6 characters"},
        {"FIFO", [](const std::string& path) { QCOMPARE(mkfifo(path.c_str(), 0600), 0); }, "Not a regular file"},
        {"link to a device", [](const std::string& path) { std::filesystem::create_symlink("/dev/zero", path); },
         "Not a regular file"},
        {"sparse 4 GB file",
         [](const std::string& path) {
           Write_bytes(path, "");
           std::filesystem::resize_file(path, std::uintmax_t{4} << 30);
         },
         "Larger than 64 KiB"},
    };
    for (const auto& c : cases) {
      Worksheet_fixture f;
      c.make(f.Data_path());
      const auto before = std::filesystem::symlink_status(f.Data_path()).type();
      // "At once" counted in bytes read rather than timed, so that a slow or
      // busy machine gives the same verdict: a start that read the 4 GB file
      // would read 256 times the bound here, which leaves the toolkit room
      // for what it reads while the window is first shown.
      const std::optional<unsigned long long> read_before = test_support::Bytes_read_so_far();
      f.Start();
      QTRY_COMPARE(f.ui.shown.size(), std::size_t{1});
      const std::optional<unsigned long long> read_after = test_support::Bytes_read_so_far();
      if (read_before && read_after) QVERIFY2(*read_after - *read_before < (16u << 20), c.name);
      const auto shown = f.Take_shown();
      QCOMPARE(shown[0].kind, Dialog_kind::Error);
      QVERIFY2(shown[0].text.find(f.Data_path() + " was not loaded (" + c.problem + ")") != std::string::npos,
               shown[0].text.c_str());
      TfrmTemplate& w = *f.worksheet;
      QVERIFY(w.isVisible());
      QCOMPARE(Input_texts(w), QStringList(8, QString()));
      QCOMPARE(w.focusWidget(), w.txtInput1);
      QVERIFY(!w.PreviousDataLoaded());
      // Shown once: showing the worksheet again says nothing more.
      w.hide();
      w.show();
      QTest::qWait(20);
      QVERIFY2(f.ui.shown.empty(), c.name);
      QCOMPARE(std::filesystem::symlink_status(f.Data_path()).type(), before);
    }
  }

  void theNextComputeReplacesAnUnreadableFile() {
    Worksheet_fixture f;
    f.Write_data_file("100 15 50 10 - 30 110 40 ");
    f.Start();
    QTRY_COMPARE(f.ui.shown.size(), std::size_t{1});
    f.Take_shown();
    QCOMPARE(f.Data_file(), std::string("100 15 50 10 - 30 110 40 "));
    f.Fill({"100", "15", "50", "10", ".6", "30", "110", "40"});
    f.worksheet->cmdCompute->click();
    QCOMPARE(f.Data_file(), std::string("100 15 50 10 .6 30 110 40 "));
  }

  void keyFilter() {
    Worksheet_fixture f;
    f.Start();
    QLineEdit* input = f.worksheet->txtInput3;
    input->setFocus();

    // Rejected keys beep, warn and leave the text as it was.
    QTest::keyClicks(input, "1a2 3+-.4");
    QCOMPARE(input->text(), QStringLiteral("123-.4"));
    QCOMPARE(f.Take_dialogs(), QStringList(3, Dialog(Dialog_kind::Warning, Numeric_only)));
    QCOMPARE(f.ui.beeps, 3);

    // Backspace and the arrow keys still edit; keys without text pass.
    QTest::keyClick(input, Qt::Key_Backspace);
    QCOMPARE(input->text(), QStringLiteral("123-."));
    QTest::keyClick(input, Qt::Key_Home);
    QTest::keyClick(input, Qt::Key_Right);
    QTest::keyClick(input, Qt::Key_Delete);
    QTest::keyClick(input, Qt::Key_Shift);
    QCOMPARE(input->text(), QStringLiteral("13-."));
    QVERIFY(f.Take_shown().empty());
    QCOMPARE(f.ui.beeps, 3);
  }

  void tabStillWorks() {
    Worksheet_fixture f;
    f.Start();
    TfrmTemplate& w = *f.worksheet;
    f.Activate();
    w.txtInput1->setFocus();
    QTest::keyClick(w.txtInput1, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), w.txtInput2);
    QVERIFY(f.ui.shown.empty());

    // Tab order: the inputs, the chosen limits, the notes, the buttons.
    const std::vector<QWidget*> order = {w.txtInput3, w.txtInput4, w.txtInput5, w.txtInput6,
                                         w.txtInput7, w.txtinput8, w.RadioGroup1->Item(0), w.memoComments,
                                         w.cmdCompute, w.btnclearData, w.cmdSaveNorm, w.cmdFillNorm,
                                         w.ExitBtn, w.txtInput1};
    for (QWidget* next : order) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget(), next);
    }
  }

  void sixCharacterLimitOnEveryInput() {
    Worksheet_fixture f;
    f.Start();
    for (int k = 1; k <= 8; ++k) {
      QLineEdit* input = f.worksheet->Input(k);
      input->setFocus();
      QTest::keyClicks(input, "1234567");
      QCOMPARE(input->text(), QStringLiteral("123456"));
      QCOMPARE(input->selectedText(), QStringLiteral("123456"));
      QCOMPARE(f.Take_dialogs(), QStringList{Dialog(Dialog_kind::Warning, Too_long)});
    }
    QCOMPARE(f.ui.beeps, 8);
  }

  void notesBoxGrowsAndShrinks() {
    Worksheet_fixture f;
    f.Start();
    TfrmTemplate& w = *f.worksheet;
    f.Activate();

    w.memoComments->setFocus(Qt::TabFocusReason);
    QCOMPARE(w.memoComments->height(), 25);
    QTest::keyClicks(w.memoComments, "first");
    QCOMPARE(w.memoComments->height(), 25);
    QTest::keyClick(w.memoComments, Qt::Key_Return);
    QCOMPARE(w.memoComments->height(), 70);
    QTest::keyClicks(w.memoComments, "second");

    w.txtInput1->setFocus(Qt::TabFocusReason);
    QCOMPARE(w.memoComments->height(), 25);
    // Entering it again while it holds two lines.
    w.memoComments->setFocus(Qt::TabFocusReason);
    QCOMPARE(w.memoComments->height(), 70);
    QCOMPARE(w.NotesLines(), (std::vector<std::string>{"first", "second"}));

    // At most 250 characters, however they arrive.
    w.memoComments->clear();
    w.memoComments->insertPlainText(QString(300, QLatin1Char('x')));
    QCOMPARE(w.memoComments->toPlainText().size(), 250);
  }

  void clearData() {
    Worksheet_fixture f;
    f.Write_data_file("100 15 50 10 .6 30 110 40 ");
    f.Start();
    TfrmTemplate& w = *f.worksheet;
    w.txtInput7->setText("110");
    w.memoComments->setPlainText("a note");
    w.RadioGroup1->SetItemIndex(2);
    w.Kept_matrix().entries[2][1] = 0.5;
    w.Kept_matrix().order = 2;

    f.ui.answers = {true, true};
    w.btnclearData->click();
    QCOMPARE(Input_texts(w), QStringList(8, QString()));
    QVERIFY(w.memoComments->toPlainText().isEmpty());
    QVERIFY(!f.Data_file_exists());
    QCOMPARE(w.Kept_matrix().entries[2][1], 0.0);
    QCOMPARE(w.Kept_matrix().order, 0);
    QCOMPARE(w.focusWidget(), w.txtInput1);
    // Asked first; nothing else changed.
    QCOMPARE(f.Take_shown().size(), std::size_t{1});
    QCOMPARE(w.RadioGroup1->ItemIndex(), 2);
    QVERIFY(w.PreviousDataLoaded());

    // Clearing again with no file is no failure.
    w.btnclearData->click();
    const auto shown = f.Take_shown();
    QCOMPARE(shown.size(), std::size_t{1});
    QCOMPARE(shown[0].kind, Dialog_kind::Confirmation);
  }

  void exitAnsweredNoThenYes() {
    Worksheet_fixture f;
    f.Start();
    Check_leaving_asks_first(f, [&] { f.worksheet->ExitBtn->click(); });
  }

  void gridAndMatrixSectionsWrittenAndReadBack() {
    Worksheet_fixture f;
    // No file yet: an empty 2 x 3 grid.
    f.Start(Grid_options(2, 3, /*matrix=*/true));
    TfrmTemplate& w = *f.worksheet;
    QCOMPARE(Grid_texts(w), (QStringList{"1", "", "", "2", "", "", "3", "", ""}));

    // What a Compute in grid and matrix mode leaves before it saves: inputs
    // 1 and 2 give the grid's size and input 8 the matrix's order; the
    // matrix window stores each correlation on both sides of the diagonal,
    // and the worksheet keeps the matrix's order.
    f.Fill({"2", "3", "50", "10", ".6", "30", "110", "3"});
    const char* typed[3][2] = {{"1", ".5"}, {"-2", "30"}, {"4", "5"}};
    for (int row = 0; row < 3; ++row)
      for (int column = 1; column <= 2; ++column) w.grdData->item(row, column)->setText(typed[row][column - 1]);
    const double r[4][4] = {{}, {0, 1, 0.234, 0.435}, {0, 0.234, 1, 0.346}, {0, 0.435, 0.346, 1}};
    for (int i = 1; i <= 3; ++i)
      for (int j = 1; j <= 3; ++j) w.Kept_matrix().entries[i][j] = r[i][j];
    w.Kept_matrix().order = 3;
    w.SaveCurrentData();
    QCOMPARE(f.Data_file(), std::string("2 3 50 10 .6 30 110 3 "   // the eight fields
                                        "1 .5 -2 30 4 5 "          // the grid, row by row
                                        " 1.000 0.234 1.000 0.435 0.346 1.000"));  // lower triangle

    // The next start reads both sections back.
    f.Start(Grid_options(4, 7, /*matrix=*/true));
    TfrmTemplate& v = *f.worksheet;
    QVERIFY(f.Take_shown().empty());
    QVERIFY(v.PreviousDataLoaded());
    QCOMPARE(Input_texts(v), (QStringList{"2", "3", "50", "10", "0.6", "30", "110", "3"}));
    QCOMPARE(v.Switches().GridColumns, 2);
    QCOMPARE(v.Switches().GridRows, 3);
    QCOMPARE(Grid_texts(v), (QStringList{"1", "1", "0.5", "2", "-2", "30", "3", "4", "5"}));
    // The lower triangle written fills both sides of the diagonal.
    for (int i = 1; i <= 3; ++i)
      for (int j = 1; j <= 3; ++j) QCOMPARE(v.Kept_matrix().entries[i][j], r[i][j]);
    QCOMPARE(v.Kept_matrix().order, 3);
    // The main button keeps its caption, which the help texts name.
    QCOMPARE(v.cmdCompute->text(), QStringLiteral("&Compute"));

    // The matrix help panel: open, the commands stay in view and its own
    // Close Help lies inside it; Close Help or Escape closes it.
    QVERIFY(v.cmdHelp->isVisible() && !v.pnlHelp->isVisible() && !v.cmdReturn->isVisible());
    for (const bool escape : {false, true}) {
      v.cmdHelp->click();
      QVERIFY(v.pnlHelp->isVisible() && v.cmdReturn->isVisible());
      QCOMPARE(v.cmdReturn->parentWidget(), v.pnlHelp);
      QVERIFY(v.pnlHelp->rect().contains(v.cmdReturn->geometry()));
      QVERIFY(v.cmdCompute->isVisible() && v.btnclearData->isVisible() && v.ExitBtn->isVisible());
      QVERIFY(!v.pnlHelp->geometry().intersects(v.cmdCompute->geometry()));
      QVERIFY(v.memoHelp->toPlainText().contains("Ctrl+V"));
      QVERIFY(!v.memoHelp->toPlainText().contains(".mtx"));
      if (escape)
        QTest::keyClick(&v, Qt::Key_Escape);
      else
        v.cmdReturn->click();
      QVERIFY(!v.pnlHelp->isVisible() && !v.cmdReturn->isVisible());
    }

    // Clear Data empties the data cells and keeps the row numbers.
    f.ui.answers = {true};
    v.btnclearData->click();
    QCOMPARE(Grid_texts(v), (QStringList{"1", "", "", "2", "", "", "3", "", ""}));
    QCOMPARE(v.Kept_matrix().entries[1][2], 0.0);
    QVERIFY(!f.Data_file_exists());
  }

  void aGridSizeBeyondItsBoundsIsRefused() {
    // A damaged file asking for a grid of 100,000 rows: nothing of it is
    // loaded, and the grid is prepared empty as without a file.
    Worksheet_fixture f;
    f.Write_data_file("2 100000 50 10 .6 30 110 3 1 2 ");
    f.Start(Grid_options(4, 7));
    QTRY_COMPARE(f.ui.shown.size(), std::size_t{1});
    const auto shown = f.Take_shown();
    QVERIFY2(shown[0].text.find("(Invalid numeric input)") != std::string::npos, shown[0].text.c_str());
    QVERIFY(!f.worksheet->PreviousDataLoaded());
    QCOMPARE(Input_texts(*f.worksheet), QStringList(8, QString()));
    QCOMPARE(f.worksheet->Switches().GridRows, 7);
    QCOMPARE(f.worksheet->grdData->rowCount(), 7);
  }

  void sizeGridLaysOutTheGrid() {
    const struct {
      int columns, rows;
      int left, width, height;
    } cases[] = {
        // width (columns + 1) * 54 + 3, 17 more beyond six rows; height
        // 21 * rows + 4, or 6 * 20 + 10 beyond five rows; left (792 - width) / 2.
        {4, 7, 251, 290, 130},
        {2, 3, 313, 165, 67},
        {5, 5, 232, 327, 109},
        {6, 6, 205, 381, 130},
    };
    for (const auto& c : cases) {
      Worksheet_fixture f;
      f.Start(Grid_options(c.columns, c.rows));
      const TfrmTemplate& w = *f.worksheet;
      const QString at = QStringLiteral("%1 x %2").arg(c.columns).arg(c.rows);
      QCOMPARE(w.grdData->geometry(), QRect(c.left, 200, c.width, c.height));
      QVERIFY2(w.lblGridColumnsTitle->isVisible(), qPrintable(at));
      QCOMPARE(w.lblGridColumnsTitle->x(), c.left);
      QCOMPARE(w.lblGridColumnsTitle->width(), c.width);
      QVERIFY(w.lblGridColumnsTitle->geometry().bottom() < w.lblItems->y());
      QCOMPARE(w.lblItems->x(), c.left);
      QVERIFY(w.lblItems->isVisible());
      QVERIFY(w.lblItems->geometry().bottom() < 200);
      // Column k's name stands above column k, whatever the grid's size.
      const struct {
        const QLabel* label;
        int right_of_grid;
      } names[] = {{w.lblCol1, 56}, {w.lblCol2, 110}, {w.lblCol3, 164},
                   {w.lblCol4, 218}, {w.lblCol5, 272}, {w.lblCol6, 326}};
      for (int k = 1; k <= 6; ++k) {
        QCOMPARE(names[k - 1].label->pos(), QPoint(c.left + names[k - 1].right_of_grid, w.lblItems->y()));
        QCOMPARE(names[k - 1].label->isVisible(), k <= c.columns);
      }
      for (int row = 0; row < c.rows; ++row) QCOMPARE(w.grdData->item(row, 0)->text(), QString::number(row + 1));
    }
  }

  void gridFocusHandling() {
    Worksheet_fixture f;
    f.Start(Grid_options(4, 7));
    TfrmTemplate& w = *f.worksheet;
    f.Activate();
    // Activation makes cell (column 2, row 0) current.
    QCOMPARE(w.grdData->currentColumn(), 2);
    QCOMPARE(w.grdData->currentRow(), 0);
    // Leaving txtInput1, and leaving the grid, make cell (1, 0) current.
    w.txtInput1->setFocus(Qt::TabFocusReason);
    w.grdData->setCurrentCell(4, 3);
    w.txtInput2->setFocus(Qt::TabFocusReason);
    QCOMPARE(w.grdData->currentColumn(), 1);
    QCOMPARE(w.grdData->currentRow(), 0);
    w.grdData->setFocus(Qt::TabFocusReason);
    w.grdData->setCurrentCell(5, 4);
    w.txtInput3->setFocus(Qt::TabFocusReason);
    QCOMPARE(w.grdData->currentColumn(), 1);
    QCOMPARE(w.grdData->currentRow(), 0);

    // A one-column grid has no column 2: activation leaves it be, silently.
    Worksheet_fixture g;
    g.Start(Grid_options(1, 3));
    g.Activate();
    QVERIFY(g.worksheet->grdData->currentColumn() < 2);
    QVERIFY(g.ui.shown.empty());
  }

  void switchesDecideTheTemplateControls() {
    Worksheet_fixture f;
    // Inputs 1 and 2 give the grid's size (4 x 7), whose cells follow.
    std::string cells;
    for (int k = 0; k < 4 * 7; ++k) cells += "0 ";
    f.Write_data_file("4 7 50 10 .6 30 " + cells);
    TemplateFormOptions options;
    options.switches.emplace();
    options.switches->InputCount = 6;
    options.switches->GridMode = true;
    f.Start(options);
    TfrmTemplate& w = *f.worksheet;
    QVERIFY(f.ui.shown.empty());
    for (int k = 1; k <= 8; ++k) {
      QCOMPARE(w.Input(k)->isVisible(), k <= 6);
      QCOMPARE(w.InputLabel(k)->isVisible(), k <= 6);
    }
    // Input 7 is hidden, so the focus stays on the last stored input.
    QCOMPARE(w.focusWidget(), w.txtInput6);
    QVERIFY(w.grdData->isVisible());
    QCOMPARE(w.grdData->y(), 200);
    QCOMPARE(w.grdData->item(6, 4)->text(), QStringLiteral("0"));
    // The matrix help comes with matrix mode only.
    QVERIFY(!w.cmdHelp->isVisible());
    QCOMPARE(w.cmdCompute->text(), QStringLiteral("&Compute"));

    // A second worksheet with the default switches, made while the first is
    // open, has its own: neither changes the other's.
    Worksheet_fixture g;
    g.Start();
    const TemplateSwitches& defaults = g.worksheet->Switches();
    QCOMPARE(defaults.InputCount, 8);
    QCOMPARE(defaults.StoredInputCount, 6);
    QVERIFY(!defaults.MatrixMode && !defaults.GridMode);
    QCOMPARE(defaults.GridColumns, 4);
    QCOMPARE(defaults.GridRows, 7);
    QCOMPARE(w.Switches().InputCount, 6);
    QVERIFY(w.Switches().GridMode);
    QVERIFY(g.worksheet->txtinput8->isVisible());
    QVERIFY(!g.worksheet->grdData->isVisible());
    QCOMPARE(w.focusWidget(), w.txtInput6);
  }
};

QTEST_MAIN(TestWorksheet)
#include "test_worksheet.moc"
