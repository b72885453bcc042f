// Wiring of the worksheet window: what it shows at start with and without a
// stored file, the key filter and six-character limit of the inputs, the
// notes box, Clear Data, Exit and the template switches.  Offscreen, with
// scripted dialogs and a temporary folder for the summary-data file.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QtTest>

#include "TemplateForm/description_text.h"
#include "TemplateForm/template_switches.h"
#include "analysis/case_analysis.h"
#include "worksheet_fixture.h"

using platform::Dialog_kind;

namespace {

const std::string Numeric_only = "INPUT ERROR\r\rEnter numeric data only.";
const std::string Too_long = "Maximum length of input is 6 characters.";

QStringList Input_texts(const TfrmTemplate& w) {
  QStringList texts;
  for (int k = 1; k <= 8; ++k) texts << w.Input(k)->text();
  return texts;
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
    QCOMPARE(w.minimumSize(), w.maximumSize());
    QVERIFY(!(w.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(w.windowFlags() & Qt::WindowMinimizeButtonHint);

    QCOMPARE(Input_texts(w), QStringList(8, QString()));
    QCOMPARE(w.focusWidget(), w.txtInput1);
    QCOMPARE(w.RadioGroup1->ItemIndex(), 0);
    QCOMPARE(w.RadioGroup1->title(), QStringLiteral("Required 95% limits..."));
    QVERIFY(w.memoComments->toPlainText().isEmpty());
    QCOMPARE(w.memoComments->height(), 25);
    QVERIFY(!PreviousDataLoaded);
    QVERIFY(f.ui.shown.empty());
    // The application is brought to the front only when inputs are filled.
    QCOMPARE(f.app.bring_to_front_calls, 0);

    QCOMPARE(w.Label6->text(), QStringLiteral("Sample size:"));
    QCOMPARE(w.Label8->text(), QStringLiteral("Case's OBTAINED score on Y :"));
    QCOMPARE(w.lblComments->text(), QStringLiteral("User's Notes:"));
    QCOMPARE(w.btnclearData->text(), QStringLiteral("Clear Data "));
    QCOMPARE(w.DescripFld->toPlainText().toStdString(), DescriptionText);
    QVERIFY(!DescriptionText.empty() && DescriptionText.find('\n') == std::string::npos);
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
    QVERIFY(PreviousDataLoaded);
    QVERIFY(f.ui.shown.empty());
    // Straight to the case's score on X.
    QCOMPARE(w.focusWidget(), w.txtInput7);
    QCOMPARE(f.app.bring_to_front_calls, 1);
  }

  void startWithStoredValuesNeedingAnExponent() {
    // Shown in plain decimal, which the worksheet's own parser accepts.
    Worksheet_fixture f;
    f.Write_data_file(".00005 1234567 3.14159265 10 .6 30 ");
    f.Start();
    QCOMPARE(Input_texts(*f.worksheet), (QStringList{"0.00005", "1234570", "3.14159", "10", "0.6", "30", "", ""}));
  }

  void startWithAFieldThatIsNoNumber() {
    Worksheet_fixture f;
    f.Write_data_file("100 15 50 10 - 30 110 40 ");
    f.Start();
    const auto shown = f.Take_shown();
    QCOMPARE(shown.size(), std::size_t{1});
    QCOMPARE(shown[0].kind, Dialog_kind::Error);
    QCOMPARE(shown[0].text, std::string("Invalid numeric input."));
    // The window opens with what was read before the bad field.
    QVERIFY(f.worksheet->isVisible());
    QCOMPARE(Input_texts(*f.worksheet), (QStringList{"100", "15", "50", "10", "", "", "", ""}));
    QVERIFY(!PreviousDataLoaded);
  }

  void keyFilter() {
    Worksheet_fixture f;
    f.Start();
    QLineEdit* input = f.worksheet->txtInput3;
    input->setFocus();

    // Rejected keys beep, warn and leave the text as it was.
    QTest::keyClicks(input, "1a2 3+-.4");
    QCOMPARE(input->text(), QStringLiteral("123-.4"));
    const auto shown = f.Take_shown();
    QCOMPARE(shown.size(), std::size_t{3});
    for (const auto& s : shown) {
      QCOMPARE(s.kind, Dialog_kind::Warning);
      QCOMPARE(s.text, Numeric_only);
    }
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

  void tabAndReturnStillWork() {
    Worksheet_fixture f;
    f.Start();
    TfrmTemplate& w = *f.worksheet;
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.txtInput1->setFocus();
    QTest::keyClick(w.txtInput1, Qt::Key_Return);
    QTest::keyClick(w.txtInput1, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), w.txtInput2);
    QVERIFY(f.ui.shown.empty());

    // Tab order: the inputs, the chosen limits, the notes, the buttons.
    const std::vector<QWidget*> order = {w.txtInput3, w.txtInput4, w.txtInput5, w.txtInput6,
                                         w.txtInput7, w.txtinput8, w.RadioGroup1->Item(0), w.memoComments,
                                         w.cmdCompute, w.btnclearData, w.ExitBtn, w.txtInput1};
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
      const auto shown = f.Take_shown();
      QCOMPARE(shown.size(), std::size_t{1});
      QCOMPARE(shown[0].kind, Dialog_kind::Warning);
      QCOMPARE(shown[0].text, Too_long);
    }
    QCOMPARE(f.ui.beeps, 8);
  }

  void notesBoxGrowsAndShrinks() {
    Worksheet_fixture f;
    f.Start();
    TfrmTemplate& w = *f.worksheet;
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));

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
    StoredMatrix[2][1] = 0.5;

    w.btnclearData->click();
    QCOMPARE(Input_texts(w), QStringList(8, QString()));
    QVERIFY(w.memoComments->toPlainText().isEmpty());
    QVERIFY(!f.Data_file_exists());
    QCOMPARE(StoredMatrix[2][1], 0.0);
    QCOMPARE(w.focusWidget(), w.txtInput1);
    // Nothing asked, nothing else changed.
    QVERIFY(f.ui.shown.empty());
    QCOMPARE(w.RadioGroup1->ItemIndex(), 2);
    QVERIFY(PreviousDataLoaded);

    // Clearing again with no file is silent too.
    w.btnclearData->click();
    QVERIFY(f.ui.shown.empty());
  }

  void exitAnsweredNoThenYes() {
    Worksheet_fixture f;
    f.Start();
    TfrmTemplate& w = *f.worksheet;
    w.txtInput1->setText("100");

    f.ui.answers = {false};
    w.ExitBtn->click();
    QCOMPARE(f.app.terminate_calls, 0);
    QVERIFY(w.isVisible());
    QCOMPARE(w.txtInput1->text(), QStringLiteral("100"));

    f.ui.answers = {true};
    w.ExitBtn->click();
    QCOMPARE(f.app.terminate_calls, 1);
    const auto shown = f.Take_shown();
    QCOMPARE(shown.size(), std::size_t{2});
    for (const auto& s : shown) {
      QCOMPARE(s.kind, Dialog_kind::Confirmation);
      QCOMPARE(s.text, std::string("Exit from program?"));
    }
    // Nothing is saved on the way out.
    QVERIFY(!f.Data_file_exists());
  }

  void switchesDecideTheTemplateControls() {
    Worksheet_fixture f;
    f.Write_data_file("100 15 50 10 .6 30 ");
    TemplateFormOptions options;
    options.switches.InputCount = 6;
    options.switches.MatrixMode = true;
    options.switches.GridMode = true;
    f.Start(options);
    TfrmTemplate& w = *f.worksheet;
    for (int k = 1; k <= 8; ++k) {
      QCOMPARE(w.Input(k)->isVisible(), k <= 6);
      QCOMPARE(w.InputLabel(k)->isVisible(), k <= 6);
    }
    // Input 7 is hidden, so the focus stays on the last stored input.
    QCOMPARE(w.focusWidget(), w.txtInput6);
    QVERIFY(w.cmdHelp->isVisible());
    QVERIFY(w.grdData->isVisible());
    QCOMPARE(w.grdData->y(), 200);

    w.cmdHelp->click();
    QVERIFY(w.pnlHelp->isVisible() && w.cmdReturn->isVisible());
    QVERIFY(!w.cmdCompute->isVisible() && !w.btnclearData->isVisible() && !w.ExitBtn->isVisible());
    w.cmdReturn->click();
    QVERIFY(!w.pnlHelp->isVisible() && !w.cmdReturn->isVisible());
    QVERIFY(w.cmdCompute->isVisible() && w.btnclearData->isVisible() && w.ExitBtn->isVisible());

    // This program's switches are the defaults.
    Worksheet_fixture g;
    g.Start();
    QCOMPARE(InputCount, 8);
    QCOMPARE(StoredInputCount, 6);
    QVERIFY(!MatrixMode && !GridMode);
    QCOMPARE(GridColumns, 4);
    QCOMPARE(GridRows, 7);
  }
};

QTEST_MAIN(TestWorksheet)
#include "test_worksheet.moc"
