// SPDX-License-Identifier: GPL-3.0-or-later
// What a user of any desktop program expects of the worksheet, the results
// and the plot: Escape never types into a number box, unsaved reports are
// offered for saving before the program ends, a cleared window has nothing
// left to save, print or plot, every window opens on the screen, a dialog
// gives the keyboard focus back, the notes box shows whole lines inside its
// panel.  Offscreen, with scripted dialogs.
#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextDocument>
#include <QTimer>
#include <QtTest>

#include "TemplateResults/widgets/case_plot_window.h"
#include "platform/qt/qt_ui.h"
#include "worksheet_fixture.h"

using platform::Dialog_kind;
using platform::Save_answer;

namespace {

const std::vector<QString> Example = {"100", "15", "50", "10", ".6", "100", "110", "41"};
const std::string Exit_question = "Exit from program?";
const std::string Save_question = "The results have not been saved.\r\rSave them before leaving the program?";

// Whether the window, frame and all, lies in its screen's available area.
bool On_screen(const QWidget& window) {
  return window.screen()->availableGeometry().contains(window.frameGeometry());
}

}  // namespace

class TestDesktopHabits : public QObject {
  Q_OBJECT

 private slots:
  void escape_in_a_number_box_does_nothing() {
    Worksheet_fixture f;
    f.Start();
    f.Activate();
    f.worksheet->txtInput2->setText(QStringLiteral("15"));
    for (int k : {1, 2, 8}) {
      QLineEdit* input = f.worksheet->Input(k);
      input->setFocus();
      const QString before = input->text();
      QTest::keyClick(input, Qt::Key_Escape);
      QCOMPARE(input->text(), before);
      QVERIFY(f.worksheet->isVisible());
    }
    QCOMPARE(f.Take_dialogs(), QStringList());
    QCOMPARE(f.app.terminate_calls, 0);
  }

  // Every way out, with reports not yet saved, and each answer.
  void leaving_offers_to_save_unsaved_reports_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("answer");  // Save_answer
    QTest::addColumn<bool>("save_dialog_chooses");
    QTest::addColumn<bool>("ends");
    for (const char* how : {"worksheet Exit", "worksheet close box", "worksheet Ctrl+Q", "results Exit",
                            "results Ctrl+Q"}) {
      QTest::addRow("%s, Cancel", how) << how << int(Save_answer::Cancel) << false << false;
      QTest::addRow("%s, Discard", how) << how << int(Save_answer::Discard) << false << true;
      QTest::addRow("%s, Save, dialog cancelled", how) << how << int(Save_answer::Save) << false << false;
      QTest::addRow("%s, Save", how) << how << int(Save_answer::Save) << true << true;
    }
  }
  void leaving_offers_to_save_unsaved_reports() {
    QFETCH(QString, how);
    QFETCH(int, answer);
    QFETCH(bool, save_dialog_chooses);
    QFETCH(bool, ends);
    Worksheet_fixture f;
    platform::qt::ScriptedFileDialogs dialogs;
    platform::Install_file_dialogs(&dialogs);
    f.Start();
    f.Fill(Example);
    f.worksheet->cmdCompute->click();
    const QString report = f.results->memoResults->toPlainText();
    const std::string saved = f.folder.filePath("kept.txt").toStdString();
    if (save_dialog_chooses) dialogs.answers.push_back(saved);
    if (how.startsWith("worksheet")) {
      f.results->cmdReturn->click();
      f.Activate();
    } else {
      f.results->activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(f.results.get()));
    }
    f.ui.save_answers = {Save_answer(answer)};

    if (how == "worksheet Exit") f.worksheet->ExitBtn->click();
    if (how == "worksheet close box") f.worksheet->close();
    if (how == "worksheet Ctrl+Q") QTest::keyClick(f.worksheet->txtInput1, Qt::Key_Q, Qt::ControlModifier);
    if (how == "results Exit") f.results->cmdExit->click();
    if (how == "results Ctrl+Q") QTest::keyClick(f.results->memoResults, Qt::Key_Q, Qt::ControlModifier);

    QCOMPARE(f.Take_dialogs(), QStringList{Dialog(Dialog_kind::Save_question, Save_question)});
    QCOMPARE(f.app.terminate_calls, ends ? 1 : 0);
    QCOMPARE(dialogs.requests.size(), std::size_t{answer == int(Save_answer::Save) ? 1u : 0u});
    QCOMPARE(QFile::exists(QString::fromStdString(saved)), save_dialog_chooses);
    QCOMPARE(f.results->memoResults->toPlainText(), report);
    platform::Install_file_dialogs(nullptr);
  }

  // With every report saved (or none made), the one question as before.
  void leaving_with_nothing_unsaved_asks_only_whether_to_exit() {
    Worksheet_fixture f;
    f.Start();
    f.Activate();
    f.ui.answers = {true};
    QTest::keyClick(f.worksheet->txtInput1, Qt::Key_Q, Qt::ControlModifier);
    QCOMPARE(f.Take_dialogs(), QStringList{Dialog(Dialog_kind::Confirmation, Exit_question)});
    QCOMPARE(f.app.terminate_calls, 1);
  }

  // Clear Results leaves nothing to save, print or plot, and closes the plot.
  void clear_results_leaves_nothing_to_save_print_or_plot() {
    Worksheet_fixture f;
    f.Start();
    f.Fill(Example);
    f.worksheet->cmdCompute->click();
    TfrmTemplateResults& r = *f.results;
    r.mnuPlot->trigger();
    QVERIFY(r.Plot_window() != nullptr && r.Plot_window()->isVisible());
    const auto enabled = [&r] {
      return QList<bool>{r.cmdSaveOutput->isEnabled(), r.cmdSavePdf->isEnabled(), r.mnuPrint->isEnabled(),
                         r.mnuPrintSelection->isEnabled(), r.mnuPlot->isEnabled()};
    };
    QCOMPARE(enabled(), QList<bool>(5, true));
    f.ui.answers = {true};
    r.cmdClearResults->click();
    QCOMPARE(enabled(), QList<bool>(5, false));
    QVERIFY(!r.Plot_window()->isVisible());
    // Ctrl+S has nothing to save either.
    r.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&r));
    QTest::keyClick(r.memoResults, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(f.Take_dialogs(),
             QStringList{Dialog(Dialog_kind::Confirmation, "The results have not been saved. Clear them?")});
  }

  // The plot window: named after the program, inside the screen (narrower
  // than the figure here, which then shows whole, scaled down), closed by
  // Escape.
  void plot_window_opens_on_the_screen_and_escape_closes_it() {
    platform::qt::ScriptedApplication app;
    app.executable_path = "/usr/bin/Quillmar_ES";
    platform::Install_application(&app);
    TfrmCasePlot window;
    platform::Install_application(nullptr);
    QCOMPARE(window.windowTitle(), QString("Plot of the latest case - Quillmar_es"));
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QVERIFY(On_screen(window));
    QVERIFY(window.minimumWidth() <= window.screen()->availableGeometry().width() / 2 + 100);
    QTest::keyClick(window.pnlPlot, Qt::Key_Escape);
    QVERIFY(!window.isVisible());
  }

  // The worksheet and the results window keep inside the screen too; the
  // results open wide enough for the report's widest line, which never
  // wraps.
  void windows_open_on_the_screen_and_reports_never_wrap() {
    Worksheet_fixture f;
    f.Start();
    QVERIFY(On_screen(*f.worksheet));
    f.Fill(Example);
    f.worksheet->cmdCompute->click();
    TfrmTemplateResults& r = *f.results;
    QVERIFY(QTest::qWaitForWindowExposed(&r));
    QVERIFY(On_screen(r));
    QCOMPARE(r.memoResults->lineWrapMode(), QPlainTextEdit::NoWrap);
    int widest = 0;
    for (const QString& line : r.memoResults->toPlainText().split('\n'))
      widest = std::max(widest, r.memoResults->fontMetrics().horizontalAdvance(line));
    // As wide as the screen allows (the test screen is 800 pixels wide).
    const QRect available = r.screen()->availableGeometry();
    QVERIFY2(widest <= r.memoResults->viewport()->width() || r.frameGeometry().width() >= available.width() - 8,
             qPrintable(QString("%1 > %2").arg(widest).arg(r.memoResults->viewport()->width())));
    QVERIFY(r.windowFlags() & Qt::WindowMaximizeButtonHint);  // the results may be maximised
    QVERIFY(!(f.worksheet->windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(f.worksheet->maximumSize(), f.worksheet->findChild<QWidget*>(QStringLiteral("worksheetSurface"))->size());
  }

  // After a dialog that left no window active (as a file dialog's question
  // before replacing a file can), the window that opened it is active again
  // with the focus where it was.
  void a_dialog_gives_the_focus_back() {
    platform::qt::QtUi ui;
    QWidget window;
    auto* edit = new QLineEdit(&window);
    auto* other_edit = new QLineEdit(&window);
    other_edit->move(0, 40);
    QWidget elsewhere;
    elsewhere.show();
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    QTimer::singleShot(0, [&] {
      if (QWidget* box = QApplication::activeModalWidget()) {
        box->close();
        elsewhere.activateWindow();
      }
    });
    ui.Warning("A warning");
    QTRY_COMPARE(QApplication::activeWindow(), &window);
    QCOMPARE(QApplication::focusWidget(), edit);
  }

  // The notes box: the form's font, no part of a second line below the
  // first while it is short, and always inside its panel, which grows over
  // the inputs' panel with it.
  void notes_box_shows_whole_lines_inside_its_panel() {
    Worksheet_fixture f;
    f.Start();
    f.Activate();
    TfrmTemplate& w = *f.worksheet;
    QCOMPARE(w.memoComments->font().family(), w.font().family());
    // Where the second line would start, the short box ends.
    const auto one_whole_line = [&w] {
      return w.memoComments->document()->documentMargin() + w.memoComments->fontMetrics().lineSpacing() >=
             w.memoComments->viewport()->height();
    };
    const auto inside_panel = [&w] { return w.Panel3->geometry().contains(w.memoComments->geometry()); };
    QVERIFY(one_whole_line());
    QVERIFY(inside_panel());
    w.memoComments->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(w.memoComments, "first");
    QTest::keyClick(w.memoComments, Qt::Key_Return);
    QCOMPARE(w.memoComments->height(), 70);
    QVERIFY(inside_panel());
    w.txtInput1->setFocus(Qt::TabFocusReason);
    QCOMPARE(w.memoComments->height(), 25);
    QVERIFY(one_whole_line());
    QVERIFY(inside_panel());
    QCOMPARE(w.Panel3->height(), 33);
  }
};

QTEST_MAIN(TestDesktopHabits)
#include "test_desktop_habits.moc"
