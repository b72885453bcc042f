// SPDX-License-Identifier: GPL-3.0-or-later
// Wiring of the results window: its layout and resizing, Save Output byte for
// byte, Save as PDF, Clear Results and its question, Return to Worksheet,
// Exit, the window's keys and close box, the print dialog, and printing into
// PDF files through the same page layout as the printer.  Runs on the offscreen platform with
// scripted dialogs, application and printer.
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <QtTest/qtestspontaneevent.h>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>

#include "TemplateResults/widgets/template_results.h"
#include "platform/qt/qt_services.h"
#include "platform/qt/scripted_services.h"
#include "platform/services.h"
#include "platform/ui.h"

using platform::Dialog_kind;

namespace {

// The system's reason for `error` as the error box shows it: in the user's
// language, since the application object set the locale from the
// environment.
std::string System_reason(int error) { return std::strerror(error); }

// Reads without text translation, so CR LF pairs and any byte-order mark reach the comparison
// unchanged. A file that cannot be opened yields a marker text, so a failed comparison tells a
// missing file from an empty one.
QByteArray File_bytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return "<missing>";
  return file.readAll();
}

// The text of a PDF file as poppler's pdftotext extracts it, page breaks as
// form feeds; nothing when the tool (Debian package poppler-utils) is not
// installed, and then only the laid-out lines are checked.
std::optional<QString> Pdf_text(const std::string& path) {
  // An empty optional means the tool is absent, not that the PDF holds no text. The printing tests
  // then drop their text checks and go on, while save_as_pdf_writes_the_printed_pages skips its
  // remaining comparison.
  if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) return std::nullopt;
  QProcess process;
  // "-layout" keeps the words placed as on the page, and the final "-" sends the text to standard
  // output, where it is collected below instead of from a second file.
  process.start(QStringLiteral("pdftotext"),
                {QStringLiteral("-layout"), QString::fromStdString(path), QStringLiteral("-")});
  process.waitForFinished(30000);
  return QString::fromUtf8(process.readAllStandardOutput());
}

}  // namespace

// Drives a real results window against scripted services. A test queues its answers in ui_ or
// dialogs_, acts on the window, then compares what the services recorded: ui_.shown,
// dialogs_.requests, printer_->jobs and the call counts of application_. The answers must be
// queued before the click, since the click runs the whole exchange before it returns.
class TestResultsWindow : public QObject {
  Q_OBJECT

 private:
  // Held by pointer so that init can give the next test an empty folder; resetting it deletes the
  // old one with its contents.
  std::unique_ptr<QTemporaryDir> folder_;
  // The answers are used up in order, one for each question: {false, true} declines the first and
  // accepts the second. The boxes shown are recorded with their kind, text and default button.
  platform::ScriptedUi ui_;
  platform::qt::ScriptedApplication application_;
  // With no answer queued a request counts as cancelled, yet it is still recorded. Tests use that
  // to see that a dialog was opened without any file being written.
  platform::qt::ScriptedFileDialogs dialogs_;
  // Records a job for each print, with its text, font, laid-out pages and the path of the PDF it
  // wrote, so the layout can be checked even without pdftotext.
  std::unique_ptr<platform::qt::PdfPrinter> printer_;
  std::unique_ptr<platform::Scoped_ui> installed_ui_;
  std::unique_ptr<TfrmTemplateResults> window_;

  // Joins the name to the test's folder without looking for it on disk, so it serves as well for
  // paths that must not exist, such as "missing/out.txt".
  QString Path(const char* name) const { return folder_->filePath(QString::fromLatin1(name)); }
  // The folder that init creates under the redirected HOME. Documents("results.txt") is therefore
  // <folder>/home/Documents/results.txt, the name a first save is expected to propose.
  std::string Documents(const char* name) const { return Path("home/Documents/").toStdString() + name; }
  // Types `text` into the memo key by key, characters beyond ASCII included.
  void Type(const QString& text) {
    // The character travels as the event's text with no key code, because a character such as the
    // euro sign has none in the Latin-1 range that the plain key helpers work with. The loop goes
    // by UTF-16 units, so a character outside the basic plane would arrive as two halves.
    for (const QChar ch : text)
      QTest::sendKeyEvent(QTest::Click, window_->memoResults, Qt::Key_unknown, QString(ch), Qt::NoModifier);
  }
  // Selects characters [from, to) of the memo.
  void Select(int from, int to) {
    // textCursor() returns a copy; moving it changes nothing on screen until setTextCursor puts it
    // back.
    QTextCursor cursor = window_->memoResults->textCursor();
    cursor.setPosition(from);
    // KeepAnchor leaves the anchor at `from`, which turns the move into a selection. A line break
    // counts as one position.
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    window_->memoResults->setTextCursor(cursor);
  }

 private slots:
  // Qt Test runs this before each test function and again before each data row, so no row sees the
  // texts, answers or files of another. The environment and the services are in place before the
  // window is built.
  void init() {
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
    // A home of the test's own, with a documents folder.
    QVERIFY(QDir(folder_->path()).mkpath("home/Documents"));
    // Qt derives the documents folder from HOME, but lets a user-dirs.dirs file below
    // XDG_CONFIG_HOME override it. Both are redirected; with HOME alone, the settings of whoever
    // runs the tests could still decide the proposed names.
    qputenv("HOME", Path("home").toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", Path("home/.config").toLocal8Bit());
    // Fresh objects drop answers left unused and records made by the test before. Without this the
    // exact counts, such as one box shown or two requests, would depend on the order of the tests.
    ui_ = platform::ScriptedUi();
    application_ = platform::qt::ScriptedApplication();
    dialogs_ = platform::qt::ScriptedFileDialogs();
    printer_ = std::make_unique<platform::qt::PdfPrinter>(folder_->path().toStdString());
    installed_ui_ = std::make_unique<platform::Scoped_ui>(ui_);
    // The three install calls take plain pointers, so the objects behind them stay owned here and
    // must live until cleanup has installed null in their place.
    platform::Install_application(&application_);
    platform::Install_file_dialogs(&dialogs_);
    platform::Install_printer(printer_.get());
    window_ = std::make_unique<TfrmTemplateResults>();
  }

  // Takes down in the reverse order of init: the window goes first, while its services still
  // exist, and the printer is uninstalled before it is destroyed. The folder goes last because the
  // printer was given its path. Qt Test calls this after a failed test too.
  void cleanup() {
    window_.reset();
    platform::Install_printer(nullptr);
    platform::Install_file_dialogs(nullptr);
    platform::Install_application(nullptr);
    installed_ui_.reset();
    printer_.reset();
    folder_.reset();
  }

  void created_hidden_with_the_layout_of_the_window() {
    TfrmTemplateResults& w = *window_;
    QCOMPARE(w.objectName(), QString("frmTemplateResults"));
    QCOMPARE(w.windowTitle(), QString("Output"));
    QVERIFY(!w.isVisible());
    QVERIFY(w.memoResults->document()->isEmpty());
    QVERIFY(w.cmdOpenPreviousFile->isHidden());
    // The title bar's usual buttons; the window can be resized.
    for (Qt::WindowType hint : {Qt::WindowSystemMenuHint, Qt::WindowCloseButtonHint, Qt::WindowMinimizeButtonHint,
                                Qt::WindowMaximizeButtonHint})
      QVERIFY(w.windowFlags() & hint);

    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The test screen (800 x 600) has no room for the whole height with a
    // title bar: the window keeps inside it.
    QCOMPARE(w.centralWidget()->width(), 792);
    QVERIFY(w.centralWidget()->height() <= 554);
    QVERIFY(w.screen()->availableGeometry().contains(w.frameGeometry()));
    // The sizes below are those of the central widget, which excludes the menu bar, so the bar's
    // height is added to the window's.
    w.resize(792, 554 + w.menuBar()->height());
    // A resize may reach the layout only after some events have been handled, so the comparison is
    // retried for a while instead of being made once.
    QTRY_COMPARE(w.centralWidget()->size(), QSize(792, 554));
    // A window of fixed size would have equal minimum and maximum sizes.
    QVERIFY(w.minimumSize() != w.maximumSize());
    QCOMPARE(w.Panel1->geometry(), QRect(12, 2, 765, 468));
    QCOMPARE(w.memoResults->geometry(), QRect(8, 8, 749, 452));
    QCOMPARE(w.Panel2->geometry(), QRect(12, 482, 765, 49));
    QCOMPARE(w.Panel2->frameShadow(), QFrame::Sunken);
    const struct {
      QPushButton* button;
      const char* caption;
    } buttons[] = {
        {w.cmdSaveOutput, "&Save Output"},
        {w.cmdSavePdf, "Save as P&DF\u2026"},
        {w.cmdClearResults, "Clear &Results"},
        {w.cmdReturn, "Return to &Worksheet"},
        {w.cmdExit, "E&xit"},
    };
    for (const auto& b : buttons) {
      QCOMPARE(b.button->text(), QString::fromUtf8(b.caption));
      QVERIFY(b.button->font().bold());
      QCOMPARE(b.button->font().pixelSize(), 13);
    }
    QCOMPARE(w.cmdOpenPreviousFile->text(), QString("&Open Results File"));
    QCOMPARE(w.font().pixelSize(), 11);
    QCOMPARE(w.memoResults->font().family(), QString("Courier New"));
    QCOMPARE(w.memoResults->font().pixelSize(), 12);
    QCOMPARE(w.memoResults->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // The report can be edited by the user; the save, print and clear tests depend on this when
    // they type into the memo.
    QVERIFY(!w.memoResults->isReadOnly());

    // Tab order: the memo, then the buttons of the row, then the hidden one.
    QWidget* expected[] = {w.memoResults, w.cmdSaveOutput, w.cmdSavePdf, w.cmdClearResults,
                           w.cmdReturn,   w.cmdExit,       w.cmdOpenPreviousFile};
    for (std::size_t i = 1; i < std::size(expected); ++i) {
      // The focus chain also holds widgets that take no focus, such as panels, and Tab passes over
      // them. The loop does the same and stops at the expected widget or at the first other one
      // that accepts focus, which then fails the comparison.
      QWidget* next = expected[i - 1]->nextInFocusChain();
      while (next != expected[i] && next->focusPolicy() == Qt::NoFocus) next = next->nextInFocusChain();
      QCOMPARE(next, expected[i]);
    }

    // The menus: the items that open a dialog end in an ellipsis, a menu's
    // title only opens it.
    QCOMPARE(w.menuBar()->actions(),
             (QList<QAction*>{w.File1->menuAction(), w.mnuPlotMenu->menuAction(), w.mnuHelp->menuAction()}));
    QCOMPARE(w.File1->title(), QString("&Printer options"));
    QCOMPARE(w.File1->actions(), (QList<QAction*>{w.mnuPrint, w.mnuPrintSelection}));
    QCOMPARE(w.mnuPrint->text(), QString::fromUtf8("Print &All\u2026"));
    QCOMPARE(w.mnuPrint->shortcut(), QKeySequence(QKeySequence::Print));
    QCOMPARE(w.mnuPrintSelection->text(), QString::fromUtf8("Print &Selection\u2026"));
    QCOMPARE(w.mnuPlotMenu->actions(), QList<QAction*>{w.mnuPlot});
    QCOMPARE(w.mnuPlot->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_L));
    QCOMPARE(w.mnuHelp->actions(), (QList<QAction*>{w.mnuShortcuts, w.mnuAbout}));
    QCOMPARE(w.mnuAbout->shortcut(), QKeySequence(Qt::Key_F1));
    // Nothing to save, print or plot yet.
    for (QPushButton* button : {w.cmdSaveOutput, w.cmdSavePdf}) QVERIFY(!button->isEnabled());
    for (QAction* action : {w.mnuPrint, w.mnuPrintSelection, w.mnuPlot}) QVERIFY(!action->isEnabled());
    // Text set directly, with no computation behind it, is enough to enable saving and printing:
    // their state follows the memo's content. The plot item is not part of this second check.
    w.memoResults->setPlainText("report");
    for (QPushButton* button : {w.cmdSaveOutput, w.cmdSavePdf}) QVERIFY(button->isEnabled());
    for (QAction* action : {w.mnuPrint, w.mnuPrintSelection}) QVERIFY(action->isEnabled());
  }

  // The report grows and shrinks with the window; the buttons keep their
  // order in one row at the bottom, each caption whole.
  void resizing_data() {
    QTest::addColumn<QSize>("client");
    QTest::newRow("first size") << QSize(792, 554);
    QTest::newRow("wide and tall") << QSize(1400, 900);
    // Smaller than the window allows. The test expects the larger of request and minimum in each
    // direction, so this row checks the layout at the minimum size, whatever that is.
    QTest::newRow("as small as it goes") << QSize(100, 100);
  }
  void resizing() {
    QFETCH(QSize, client);
    TfrmTemplateResults& w = *window_;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.resize(client.width(), client.height() + w.menuBar()->height());
    QTRY_COMPARE(w.centralWidget()->size(), client.expandedTo(w.centralWidget()->minimumSizeHint()));
    const QSize area = w.centralWidget()->size();
    // The margins are fixed and the rest stretches. At 792 x 554 this gives 792 - 27 = 765 wide
    // and 554 - 86 = 468 high, with Panel2 starting at 554 - 72 = 482: the figures the layout test
    // spells out.
    QCOMPARE(w.Panel1->geometry(), QRect(12, 2, area.width() - 27, area.height() - 86));
    QCOMPARE(w.memoResults->geometry(), w.Panel1->rect().adjusted(8, 8, -8, -8));
    QCOMPARE(w.Panel2->geometry(), QRect(12, area.height() - 72, area.width() - 27, 49));
    // Holds the last pixel column of the button before. Requiring the next x to be greater proves
    // both the order and the absence of overlap; buttons that touch would still pass.
    int right = 0;
    for (QPushButton* button : {w.cmdSaveOutput, w.cmdSavePdf, w.cmdClearResults, w.cmdReturn, w.cmdExit}) {
      QCOMPARE(button->parentWidget(), w.Panel2);
      QCOMPARE(button->geometry().top(), 6);
      QCOMPARE(button->height(), 37);
      QVERIFY2(button->x() > right, qPrintable(button->text()));
      right = button->geometry().right();
      // The "&" marks the shortcut letter and is not drawn, so it must not count in the measured
      // width. Eight pixels of the button are kept for its frame.
      const QString caption = QString(button->text()).remove('&');
      QVERIFY2(button->fontMetrics().horizontalAdvance(caption) <= button->width() - 8, qPrintable(caption));
    }
    QVERIFY(right < w.Panel2->width());
  }

  void shown_it_brings_the_program_forward_with_the_focus_on_return() {
    // As Compute does it: shown from the active worksheet, which then hides.
    QWidget worksheet;
    worksheet.show();
    QVERIFY(QTest::qWaitForWindowActive(&worksheet));
    window_->show();
    worksheet.hide();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    // Counted once per show: a second call within the same show would fail here, and a missing one
    // after the next show fails below.
    QCOMPARE(application_.bring_to_front_calls, 1);
    QCOMPARE(QApplication::focusWidget(), window_->cmdReturn);
    window_->hide();
    // Moves the focus away while the window is hidden, so the next check proves that showing sets
    // it again rather than finding it where it was left.
    window_->memoResults->setFocus();
    window_->show();
    QCOMPARE(application_.bring_to_front_calls, 2);
    // Asks the window for its own focus widget, not the application's: this is known even before
    // the window becomes active, and the test does not wait for that a second time.
    QCOMPARE(window_->focusWidget(), window_->cmdReturn);
  }

  void save_output_writes_the_memo_as_typed_in_crlf_lines_of_utf8() {
    window_->show();
    window_->memoResults->setPlainText("Line one\n\nZ-OP = 1.25");
    // setPlainText leaves the cursor at the start; without this move the typed line would go in
    // front of the report.
    window_->memoResults->moveCursor(QTextCursor::End);
    QTest::keyClick(window_->memoResults, Qt::Key_Return);
    Type(QString::fromUtf8("\xc3\xa9t\xc3\xa9 \xe2\x82\xac"));  // "été €"
    dialogs_.answers.push_back(Path("first.txt").toStdString());
    window_->cmdSaveOutput->click();

    // Lines joined by CR LF, nothing after the last line, no byte-order mark.
    QCOMPARE(File_bytes(Path("first.txt")), QByteArray("Line one\r\n\r\nZ-OP = 1.25\r\n\xc3\xa9t\xc3\xa9 \xe2\x82\xac"));
    QCOMPARE(dialogs_.requests.size(), std::size_t{1});
    QVERIFY(dialogs_.requests[0].save);
    // The first save proposes the documents folder.
    QCOMPARE(dialogs_.requests[0].proposed_name, Documents("results.txt"));
    QCOMPARE(dialogs_.requests[0].filter, std::string("Text files (*.txt)"));
    // Both the last results file and the name proposed for opening follow the save, so a report
    // just written can be reopened without searching for it.
    QCOMPARE(window_->LastResultsFile(), Path("first.txt").toStdString());
    QCOMPARE(window_->OpenDialogFileName(), Path("first.txt").toStdString());
    QVERIFY(ui_.shown.empty());

    // An empty memo has nothing to save.  The second save proposes the
    // first name; a memo ending in a line break keeps it.
    window_->cmdClearResultsClick();
    QVERIFY(!window_->cmdSaveOutput->isEnabled());
    // The trailing line break must survive: "a\n" is an "a" line and an empty one, joined by CR LF
    // into "a\r\n".
    window_->memoResults->setPlainText("a\n");
    dialogs_.answers.push_back(Path("second.txt").toStdString());
    window_->cmdSaveOutput->click();
    QCOMPARE(dialogs_.requests.at(1).proposed_name, Path("first.txt").toStdString());
    QCOMPARE(File_bytes(Path("second.txt")), QByteArray("a\r\n"));
    // The same name again: the existing file is replaced, and the name becomes the next proposal.
    dialogs_.answers.push_back(Path("second.txt").toStdString());
    window_->cmdSaveOutput->click();
    QCOMPARE(dialogs_.requests.at(2).proposed_name, Path("second.txt").toStdString());

    // A name typed without an extension gets ".txt".
    dialogs_.answers.push_back(Path("third").toStdString());
    window_->cmdSaveOutput->click();
    QCOMPARE(File_bytes(Path("third.txt")), QByteArray("a\r\n"));
    // The extension is added before writing, so no second file under the bare name may be left
    // behind.
    QVERIFY(!QFileInfo::exists(Path("third")));
    QCOMPARE(window_->LastResultsFile(), Path("third.txt").toStdString());
  }

  void cancelled_save_writes_nothing() {
    window_->memoResults->setPlainText("report");
    // No answer was queued, so the dialog is cancelled.
    window_->cmdSaveOutput->click();
    QCOMPARE(dialogs_.requests.size(), std::size_t{1});
    QVERIFY(QDir(folder_->path()).entryList(QDir::Files).isEmpty());
    QVERIFY(window_->LastResultsFile().empty());
    QVERIFY(ui_.shown.empty());
    // A cancelled dialog keeps proposing the name it proposed.
    window_->cmdSaveOutput->click();
    QCOMPARE(dialogs_.requests.at(1).proposed_name, Documents("results.txt"));
  }

  void failed_save_shows_the_error_box_and_keeps_the_memo() {
    window_->memoResults->setPlainText("report");
    // A folder that does not exist, and a "folder" that is a file.
    dialogs_.answers.push_back(Path("missing/out.txt").toStdString());
    window_->cmdSaveOutput->click();
    // An empty file named "plain" now stands where the path needs a folder. The system answers
    // this with ENOTDIR, unlike the ENOENT of the folder that is missing, so the box must carry
    // the actual reason and not a fixed text.
    QFile file(Path("plain"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    dialogs_.answers.push_back(Path("plain/out.txt").toStdString());
    window_->cmdSaveOutput->click();

    // Each names the file's full path and the system's reason.
    QCOMPARE(ui_.shown.size(), std::size_t{2});
    QCOMPARE(ui_.shown[0].kind, Dialog_kind::Error);
    QCOMPARE(ui_.shown[0].text,
             "Cannot write " + Path("missing/out.txt").toStdString() + ": " + System_reason(ENOENT) + ".");
    QCOMPARE(ui_.shown[1].kind, Dialog_kind::Error);
    QCOMPARE(ui_.shown[1].text,
             "Cannot write " + Path("plain/out.txt").toStdString() + ": " + System_reason(ENOTDIR) + ".");
    QCOMPARE(window_->memoResults->toPlainText(), QString("report"));
  }

  void clear_results_empties_the_memo_and_touches_no_file() {
    window_->memoResults->setPlainText("first report\nsecond report");
    // The report was never saved, so a question comes first; this answers Yes.
    ui_.answers = {true};
    window_->cmdClearResults->click();
    QVERIFY(window_->memoResults->document()->isEmpty());
    QVERIFY(dialogs_.requests.empty());
    QVERIFY(QDir(folder_->path()).entryList(QDir::Files).isEmpty());
  }

  // Clear Results asks (No the default) only when the memo holds text that
  // was not saved whole.
  void clear_results_asks_before_unsaved_reports_go_data() {
    QTest::addColumn<QString>("memo");
    QTest::addColumn<QString>("saved");  // "text", "pdf" or nothing
    QTest::addColumn<QString>("typed_after");
    QTest::addColumn<bool>("asks");
    QTest::newRow("empty") << "" << "" << "" << false;
    QTest::newRow("never saved") << "report" << "" << "" << true;
    QTest::newRow("saved as text") << "report" << "text" << "" << false;
    QTest::newRow("saved as PDF") << "report" << "pdf" << "" << false;
    QTest::newRow("edited after saving") << "report" << "text" << "x" << true;
  }
  void clear_results_asks_before_unsaved_reports_go() {
    QFETCH(QString, memo);
    QFETCH(QString, saved);
    QFETCH(QString, typed_after);
    QFETCH(bool, asks);
    window_->memoResults->setPlainText(memo);
    if (saved == "text") {
      dialogs_.answers.push_back(Path("saved.txt").toStdString());
      window_->cmdSaveOutput->click();
    } else if (saved == "pdf") {
      dialogs_.answers.push_back(Path("saved.pdf").toStdString());
      window_->cmdSavePdf->click();
    }
    window_->memoResults->moveCursor(QTextCursor::End);
    // For the rows with nothing to type this sends no key, and the memo stays as it was saved.
    QTest::keyClicks(window_->memoResults, typed_after);
    // Saving itself must show no box, or the count below would include it.
    QVERIFY(ui_.shown.empty());

    // The first answer is No. Where a question is expected the memo has to survive it; where none
    // is expected the answer stays unused and the memo is emptied all the same.
    ui_.answers = {false};
    window_->cmdClearResults->click();
    QCOMPARE(ui_.shown.size(), std::size_t{asks ? 1u : 0u});
    if (asks) {
      QCOMPARE(ui_.shown[0].kind, Dialog_kind::Confirmation);
      QCOMPARE(ui_.shown[0].text, std::string("The results have not been saved. Clear them?"));
      QVERIFY(ui_.shown[0].no_is_default);
      // The refused question leaves the text whole, including what was typed after the save. Only
      // then is Yes given and the memo cleared.
      QCOMPARE(window_->memoResults->toPlainText(), memo + typed_after);
      ui_.answers = {true};
      window_->cmdClearResults->click();
    }
    QVERIFY(window_->memoResults->document()->isEmpty());
  }

  void return_to_worksheet_swaps_the_windows_and_keeps_the_reports() {
    QWidget worksheet;
    // A plain widget is enough here: it was never shown, so its being visible after the click is
    // the window's doing.
    window_->Set_worksheet(&worksheet);
    window_->memoResults->setPlainText("report");
    window_->show();
    window_->cmdReturn->click();
    QVERIFY(!window_->isVisible());
    QVERIFY(worksheet.isVisible());
    QCOMPARE(window_->memoResults->toPlainText(), QString("report"));
  }

  void exit_asks_first_and_ends_the_program_on_yes() {
    window_->show();
    // Every report saved.
    window_->memoResults->setPlainText("report");
    dialogs_.answers.push_back(Path("saved.txt").toStdString());
    window_->cmdSaveOutput->click();
    // One answer for each of the two clicks: the first No must leave the program running and the
    // window open, the second ends it.
    ui_.answers = {false, true};
    window_->cmdExit->click();
    QCOMPARE(ui_.shown.size(), std::size_t{1});
    QCOMPARE(ui_.shown[0].kind, Dialog_kind::Confirmation);
    QCOMPARE(ui_.shown[0].text, std::string("Exit from program?"));
    QCOMPARE(application_.terminate_calls, 0);
    QVERIFY(window_->isVisible());

    window_->cmdExit->click();
    QCOMPARE(ui_.shown.size(), std::size_t{2});
    // The scripted application counts the request instead of ending the process, which lets the
    // test go on and check it.
    QCOMPARE(application_.terminate_calls, 1);
  }

  // The close box, Escape, Ctrl+S, Ctrl+P, F1, and Return on a focused
  // button.
  void keys_and_close_box_data() {
    // "how" picks the branch below by its exact text, and a value that matches none falls through
    // to the Return key on a button. A new row therefore needs its own branch unless it is such a
    // key.
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("does");
    QTest::newRow("close box") << "close" << "return";
    QTest::newRow("Escape") << "Escape" << "return";
    QTest::newRow("Escape in the memo") << "Escape in memo" << "return";
    QTest::newRow("Ctrl+S") << "Ctrl+S" << "save";
    QTest::newRow("Ctrl+P") << "Ctrl+P" << "print";
    QTest::newRow("F1") << "F1" << "about";
    QTest::newRow("Return on Save Output") << "Return on save" << "save";
    QTest::newRow("Return on Return to Worksheet") << "Return on return" << "return";
  }
  void keys_and_close_box() {
    QFETCH(QString, how);
    QFETCH(QString, does);
    QWidget worksheet;
    window_->Set_worksheet(&worksheet);
    int about_boxes = 0;
    window_->Set_about_box([&] { ++about_boxes; });
    window_->memoResults->setPlainText("report");
    window_->show();
    window_->activateWindow();
    // Shortcuts work only in the active window, so no key is sent before the window has become
    // active.
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    window_->memoResults->setFocus();

    if (how == "close") {
      // close() returns false because the window refuses the close event: the close box acts as
      // Return to Worksheet and keeps the window and its reports alive.
      QVERIFY(!window_->close());
    } else if (how == "Escape") {
      // Sent to a button and, in another row, to the memo, since a text field may handle keys
      // itself before the window sees them.
      QTest::keyClick(window_->cmdExit, Qt::Key_Escape);
    } else if (how == "Escape in memo") {
      QTest::keyClick(window_->memoResults, Qt::Key_Escape);
    } else if (how == "Ctrl+S") {
      QTest::keyClick(window_->memoResults, Qt::Key_S, Qt::ControlModifier);
    } else if (how == "Ctrl+P") {
      QTest::keyClick(window_->memoResults, Qt::Key_P, Qt::ControlModifier);
    } else if (how == "F1") {
      QTest::keyClick(window_->memoResults, Qt::Key_F1);
    } else {
      QPushButton* button = how == "Return on save" ? window_->cmdSaveOutput : window_->cmdReturn;
      button->setFocus();
      QTest::keyClick(button, Qt::Key_Return);
    }
    // All possible effects are compared for every row, so a key that does its own work and
    // something else besides also fails. For "save" the dialog is cancelled, and the recorded
    // request alone proves it opened.
    QCOMPARE(window_->isVisible(), does != "return");
    QCOMPARE(worksheet.isVisible(), does == "return");
    QCOMPARE(dialogs_.requests.size(), std::size_t{does == "save" ? 1u : 0u});
    QCOMPARE(printer_->jobs.size(), std::size_t{does == "print" ? 1u : 0u});
    QCOMPARE(about_boxes, does == "about" ? 1 : 0);
    QCOMPARE(window_->memoResults->toPlainText(), QString("report"));
    QVERIFY(ui_.shown.empty());
    QCOMPARE(application_.terminate_calls, 0);
  }

  void print_all_prints_the_edited_memo_as_one_job() {
    window_->memoResults->setPlainText("Quillmar report\nZ-OP = 1.25\n\nlast line");
    window_->memoResults->moveCursor(QTextCursor::End);
    QTest::keyClicks(window_->memoResults, " typed");
    window_->mnuPrint->trigger();

    QCOMPARE(printer_->jobs.size(), std::size_t{1});
    const platform::qt::PdfPrinter::Job& job = printer_->jobs[0];
    // The job's text ends in a line break that the memo lacks; the typed words prove that the
    // memo's present content is printed, not the report as first set.
    QCOMPARE(job.text, std::string("Quillmar report\nZ-OP = 1.25\n\nlast line typed\n"));
    QCOMPARE(job.font_family, std::string("Courier New"));
    QCOMPARE(job.point_size, 8);
    QCOMPARE(job.pages.size(), std::size_t{1});
    // The empty line keeps its place on the page.
    QCOMPARE(job.pages[0], (QStringList{"Quillmar report", "Z-OP = 1.25", "", "last line typed"}));
    QVERIFY(QFileInfo(QString::fromStdString(job.pdf_path)).size() > 0);
    if (const std::optional<QString> printed = Pdf_text(job.pdf_path)) {
      QVERIFY2(printed->contains("Quillmar report"), qPrintable(*printed));
      QVERIFY2(printed->contains("last line typed"), qPrintable(*printed));
    }

    // A second print adds a job of its own and leaves the first one in the list.
    window_->mnuPrint->trigger();
    QCOMPARE(printer_->jobs.size(), std::size_t{2});
  }

  void print_selection_prints_only_the_selected_characters() {
    window_->memoResults->setPlainText("alpha beta\ngamma delta");
    Select(6, 16);  // "beta", the line break, "gamma"
    window_->mnuPrintSelection->trigger();

    QCOMPARE(printer_->jobs.size(), std::size_t{1});
    const platform::qt::PdfPrinter::Job& job = printer_->jobs[0];
    // Qt hands out selected text with a paragraph separator in place of the line break. The job
    // must hold an ordinary "\n", or the two words would end up on one printed line.
    QCOMPARE(job.text, std::string("beta\ngamma\n"));
    QCOMPARE(job.pages.at(0), (QStringList{"beta", "gamma"}));
    if (const std::optional<QString> printed = Pdf_text(job.pdf_path)) {
      QVERIFY2(printed->contains("beta") && printed->contains("gamma"), qPrintable(*printed));
      QVERIFY2(!printed->contains("alpha") && !printed->contains("delta"), qPrintable(*printed));
    }
    QVERIFY(ui_.shown.empty());
  }

  void print_selection_without_a_selection_warns_and_prints_nothing() {
    window_->memoResults->setPlainText("alpha");
    // The menu item is enabled as soon as the memo holds text, selected or not, so the missing
    // selection has to be caught when it is chosen.
    window_->mnuPrintSelection->trigger();
    QVERIFY(printer_->jobs.empty());
    QCOMPARE(ui_.shown.size(), std::size_t{1});
    QCOMPARE(ui_.shown[0].kind, Dialog_kind::Warning);
    QCOMPARE(ui_.shown[0].text, std::string("You have not selected any text."));
  }

  void printing_opens_the_print_dialog_and_cancelling_prints_nothing() {
    // With no printer the dialog proposes a PDF file in the documents folder.
    const QString pdf = QString::fromStdString(Documents("results.pdf"));
    // A default QPrinterInfo is a null one, which stands for a system without printers, whatever
    // the machine running the test has.
    platform::qt::QtPrinter no_printer([] { return QPrinterInfo(); });
    platform::Install_printer(&no_printer);
    window_->memoResults->setPlainText("report");
    QString seen;
    const auto answer = [&](bool accept) {
      // The print dialog blocks inside trigger(), so the reply is scheduled beforehand and runs in
      // the dialog's own event loop. `accept` is captured by value because `answer` has returned
      // by then; `seen` is captured by reference to bring the dialog's name out.
      QTimer::singleShot(0, [&, accept] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) return;
        seen = dialog->objectName();
        if (accept)
          dialog->accept();
        else
          dialog->reject();
      });
    };
    answer(false);
    window_->mnuPrint->trigger();
    QCOMPARE(seen, QString("printDialog"));
    QVERIFY(!QFileInfo::exists(pdf));

    // Cleared so that the name found after the second print can come only from a second dialog.
    seen.clear();
    answer(true);
    Select(0, 3);
    window_->mnuPrintSelection->trigger();
    // The printer installed above is a local object; the fixture's goes back in before it leaves
    // scope.
    platform::Install_printer(printer_.get());
    QCOMPARE(seen, QString("printDialog"));
    QVERIFY(ui_.shown.empty());
    if (const std::optional<QString> printed = Pdf_text(pdf.toStdString())) {
      // Characters 0 to 3 of "report" are "rep". As the first extracted line it also shows that
      // nothing is printed above the text, while the page number stands elsewhere on the page.
      QCOMPARE(printed->split('\n').first(), QString("rep"));
      QVERIFY(printed->contains("Page 1 of 1"));
    }
  }

  // Save as PDF writes the pages that Print All prints.
  void save_as_pdf_writes_the_printed_pages() {
    QString text;
    // The last line gets no line break, so an empty line at the end cannot affect the page count.
    for (int line = 1; line <= 150; ++line)
      text += QString("Line %1 of a report long enough for two pages%2").arg(line).arg(line < 150 ? "\n" : "");
    window_->memoResults->setPlainText(text);
    dialogs_.answers.push_back(Path("report").toStdString());
    window_->cmdSavePdf->click();
    QCOMPARE(dialogs_.requests.at(0).proposed_name, Documents("results.pdf"));
    QCOMPARE(dialogs_.requests.at(0).filter, std::string("PDF files (*.pdf)"));
    // ".pdf" added to a name typed without an extension.
    QVERIFY(File_bytes(Path("report.pdf")).startsWith("%PDF"));
    QVERIFY(ui_.shown.empty());

    // A file that cannot be written names its path and the reason.
    dialogs_.answers.push_back(Path("missing/report.pdf").toStdString());
    window_->cmdSavePdf->click();
    QCOMPARE(ui_.shown.size(), std::size_t{1});
    QCOMPARE(ui_.shown[0].text,
             "Cannot write " + Path("missing/report.pdf").toStdString() + ": " + System_reason(ENOENT) + ".");

    // Printed only now, after a failed save, from the same unchanged memo, so both PDF files come
    // from one text.
    window_->mnuPrint->trigger();
    QCOMPARE(printer_->jobs.size(), std::size_t{1});
    QVERIFY(printer_->jobs[0].pages.size() >= 2);
    const std::optional<QString> saved = Pdf_text(Path("report.pdf").toStdString());
    const std::optional<QString> printed = Pdf_text(printer_->jobs[0].pdf_path);
    // Placed after the checks that need no tool, so those run everywhere and only the comparison
    // of extracted text is skipped.
    if (!saved || !printed) QSKIP("pdftotext (poppler-utils) is not installed");
    QCOMPARE(*saved, *printed);
    // pdftotext ends each page with a form feed, so their number is the number of pages.
    QCOMPARE(saved->count(QChar('\f')), static_cast<qsizetype>(printer_->jobs[0].pages.size()));
    QVERIFY(saved->contains("Line 150 of a report"));
  }

  // The template's operations that the program never invokes.
  void template_open_save_and_select_all() {
    QFile file(Path("old.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("short\r\n" + QByteArray(76, 'x') + "\r\nend\r\n");
    file.close();
    window_->memoResults->setPlainText("replaced");
    dialogs_.answers.push_back(Path("old.txt").toStdString());
    // Called directly, since its button stays hidden in the window.
    window_->cmdOpenPreviousFileClick();
    QCOMPARE(dialogs_.requests.at(0).proposed_name, Documents("results.txt"));
    QVERIFY(!dialogs_.requests.at(0).save);
    // CR LF becomes a single line break on reading, and the one that ends the file adds no empty
    // line to the memo.
    QCOMPARE(window_->memoResults->toPlainText(), "short\n" + QString(76, 'x') + "\nend");
    QCOMPARE(window_->memoResults->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(window_->LastResultsFile(), Path("old.txt").toStdString());
    QCOMPARE(window_->SaveDialogFileName(), Path("old.txt").toStdString());

    window_->memoResults->appendPlainText("more");
    // No answer is queued, so a save dialog would be cancelled and write nothing. That the file
    // changes shows that the text goes straight to the name taken over from opening.
    window_->mnuSaveClick();
    QCOMPARE(File_bytes(Path("old.txt")), "short\r\n" + QByteArray(76, 'x') + "\r\nend\r\nmore");

    window_->mnuSelectAllClick();
    // Comparing lengths avoids the separators: the selection has a paragraph separator where the
    // plain text has "\n", one character each.
    QCOMPARE(window_->memoResults->textCursor().selectedText().size(),
             window_->memoResults->toPlainText().size());

    // No ".exe" in a Linux executable's path: no results folder.
    application_.executable_path = "/opt/quillmar/bin/Quillmar_ES";
    QCOMPARE(window_->GetResultsPath(), std::string());
    application_.executable_path = "/opt/quillmar/bin/Quillmar_ES.exe";
    // The folder lies beside the executable's own, not in it: the file name and "bin" are dropped
    // and "result_files" is added.
    QCOMPARE(window_->GetResultsPath(), std::string("/opt/quillmar/result_files"));
  }
};

// Supplies main() with a QApplication and runs the private slots as tests, using the functions
// whose names end in _data for their rows. The moc file is included below because the Q_OBJECT
// class is defined in this source and not in a header.
QTEST_MAIN(TestResultsWindow)
#include "test_results_window.moc"
