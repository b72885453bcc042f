// Wiring of the results window: its layout, Save Output byte for byte, Clear
// Results, Return to Worksheet, Exit, and printing into PDF files through the
// same page layout as the printer.  Runs on the offscreen platform with
// scripted dialogs, application and printer.
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QWindow>
#include <QtTest>
#include <QtTest/qtestspontaneevent.h>
#include <memory>
#include <optional>

#include "TemplateResults/widgets/template_results.h"
#include "platform/qt/qt_services.h"
#include "platform/qt/scripted_services.h"
#include "platform/services.h"
#include "platform/ui.h"

using platform::Dialog_kind;

namespace {

QByteArray File_bytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return "<missing>";
  return file.readAll();
}

// The text of a PDF file as poppler's pdftotext extracts it, page breaks as
// form feeds; nothing when the tool (Debian package poppler-utils) is not
// installed, and then only the laid-out lines are checked.
std::optional<QString> Pdf_text(const std::string& path) {
  if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) return std::nullopt;
  QProcess process;
  process.start(QStringLiteral("pdftotext"),
                {QStringLiteral("-layout"), QString::fromStdString(path), QStringLiteral("-")});
  process.waitForFinished(30000);
  return QString::fromUtf8(process.readAllStandardOutput());
}

}  // namespace

class TestResultsWindow : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<QTemporaryDir> folder_;
  platform::ScriptedUi ui_;
  platform::qt::ScriptedApplication application_;
  platform::qt::ScriptedFileDialogs dialogs_;
  std::unique_ptr<platform::qt::PdfPrinter> printer_;
  std::unique_ptr<platform::Scoped_ui> installed_ui_;
  std::unique_ptr<TfrmTemplateResults> window_;

  QString Path(const char* name) const { return folder_->filePath(QString::fromLatin1(name)); }
  // Types `text` into the memo key by key, characters beyond ASCII included.
  void Type(const QString& text) {
    for (const QChar ch : text)
      QTest::sendKeyEvent(QTest::Click, window_->memoResults, Qt::Key_unknown, QString(ch), Qt::NoModifier);
  }
  // Selects characters [from, to) of the memo.
  void Select(int from, int to) {
    QTextCursor cursor = window_->memoResults->textCursor();
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    window_->memoResults->setTextCursor(cursor);
  }

 private slots:
  void init() {
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
    ui_ = platform::ScriptedUi();
    application_ = platform::qt::ScriptedApplication();
    dialogs_ = platform::qt::ScriptedFileDialogs();
    printer_ = std::make_unique<platform::qt::PdfPrinter>(folder_->path().toStdString());
    installed_ui_ = std::make_unique<platform::Scoped_ui>(ui_);
    platform::Install_application(&application_);
    platform::Install_file_dialogs(&dialogs_);
    platform::Install_printer(printer_.get());
    LastResultsFile.clear();
    window_ = std::make_unique<TfrmTemplateResults>();
  }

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
    // No title-bar buttons.
    for (Qt::WindowType hint : {Qt::WindowSystemMenuHint, Qt::WindowCloseButtonHint, Qt::WindowMinimizeButtonHint,
                                Qt::WindowMaximizeButtonHint})
      QVERIFY(!(w.windowFlags() & hint));

    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.centralWidget()->size(), QSize(792, 554));
    QCOMPARE(w.minimumSize(), w.maximumSize());
    QCOMPARE(w.Panel1->geometry(), QRect(12, 2, 765, 468));
    QCOMPARE(w.memoResults->geometry(), QRect(8, 8, 749, 452));
    QCOMPARE(w.Panel2->geometry(), QRect(12, 482, 765, 49));
    QCOMPARE(w.Panel2->frameShadow(), QFrame::Sunken);
    const struct {
      QPushButton* button;
      const char* caption;
      QRect geometry;
    } buttons[] = {
        {w.cmdOpenPreviousFile, "Open Results File", {28, 440, 161, 37}},
        {w.cmdSaveOutput, "Save Output", {28, 488, 161, 37}},
        {w.cmdClearResults, "Clear Results", {220, 488, 161, 37}},
        {w.cmdReturn, "Return to Worksheet", {411, 488, 161, 37}},
        {w.cmdExit, "Exit", {603, 488, 161, 37}},
    };
    for (const auto& b : buttons) {
      QCOMPARE(b.button->text(), QString(b.caption));
      QCOMPARE(b.button->geometry(), b.geometry);
      QVERIFY(b.button->font().bold());
      QCOMPARE(b.button->font().pixelSize(), 13);
    }
    QCOMPARE(w.font().pixelSize(), 11);
    QCOMPARE(w.memoResults->font().family(), QString("Courier New"));
    QCOMPARE(w.memoResults->font().pixelSize(), 12);
    QCOMPARE(w.memoResults->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QVERIFY(!w.memoResults->isReadOnly());

    // Tab order: the memo, then the buttons of the row, then the hidden one.
    QWidget* expected[] = {w.memoResults, w.cmdSaveOutput, w.cmdClearResults, w.cmdReturn, w.cmdExit,
                           w.cmdOpenPreviousFile};
    for (std::size_t i = 1; i < std::size(expected); ++i) {
      QWidget* next = expected[i - 1]->nextInFocusChain();
      while (next != expected[i] && next->focusPolicy() == Qt::NoFocus) next = next->nextInFocusChain();
      QCOMPARE(next, expected[i]);
    }

    QCOMPARE(w.File1->title(), QString("Printer options..."));
    QCOMPARE(w.File1->actions(), (QList<QAction*>{w.mnuPrint, w.mnuPrintSelection}));
    QCOMPARE(w.mnuPrint->text(), QString("Print All"));
    QCOMPARE(w.mnuPrintSelection->text(), QString("Print Selection"));
  }

  void shown_it_brings_the_program_forward_with_the_focus_on_return() {
    // As Compute does it: shown from the active worksheet, which then hides.
    QWidget worksheet;
    worksheet.show();
    QVERIFY(QTest::qWaitForWindowActive(&worksheet));
    window_->show();
    worksheet.hide();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    QCOMPARE(application_.bring_to_front_calls, 1);
    QCOMPARE(QApplication::focusWidget(), window_->cmdReturn);
    window_->hide();
    window_->memoResults->setFocus();
    window_->show();
    QCOMPARE(application_.bring_to_front_calls, 2);
    QCOMPARE(window_->focusWidget(), window_->cmdReturn);
  }

  void save_output_writes_the_memo_as_typed_in_crlf_lines_of_utf8() {
    window_->show();
    window_->memoResults->setPlainText("Line one\n\nZ-OP = 1.25");
    window_->memoResults->moveCursor(QTextCursor::End);
    QTest::keyClick(window_->memoResults, Qt::Key_Return);
    Type(QString::fromUtf8("\xc3\xa9t\xc3\xa9 \xe2\x82\xac"));  // "été €"
    dialogs_.answers.push_back(Path("first.txt").toStdString());
    window_->cmdSaveOutput->click();

    // Lines joined by CR LF, nothing after the last line, no byte-order mark.
    QCOMPARE(File_bytes(Path("first.txt")), QByteArray("Line one\r\n\r\nZ-OP = 1.25\r\n\xc3\xa9t\xc3\xa9 \xe2\x82\xac"));
    QCOMPARE(dialogs_.requests.size(), std::size_t{1});
    QVERIFY(dialogs_.requests[0].save);
    QCOMPARE(dialogs_.requests[0].proposed_name, std::string("results.txt"));
    QCOMPARE(dialogs_.requests[0].filter, std::string("*.txt"));
    QCOMPARE(LastResultsFile, Path("first.txt").toStdString());
    QCOMPARE(window_->OpenDialogFileName(), Path("first.txt").toStdString());
    QVERIFY(ui_.shown.empty());

    // The second save proposes the first name; an empty memo gives an empty
    // file, a memo ending in a line break keeps it.
    window_->cmdClearResultsClick();
    dialogs_.answers.push_back(Path("second.txt").toStdString());
    window_->cmdSaveOutput->click();
    QCOMPARE(dialogs_.requests.at(1).proposed_name, Path("first.txt").toStdString());
    QCOMPARE(File_bytes(Path("second.txt")), QByteArray(""));
    QVERIFY(QFileInfo(Path("second.txt")).exists());

    window_->memoResults->setPlainText("a\n");
    dialogs_.answers.push_back(Path("second.txt").toStdString());
    window_->cmdSaveOutput->click();
    QCOMPARE(dialogs_.requests.at(2).proposed_name, Path("second.txt").toStdString());
    QCOMPARE(File_bytes(Path("second.txt")), QByteArray("a\r\n"));
  }

  void cancelled_save_writes_nothing() {
    window_->memoResults->setPlainText("report");
    window_->cmdSaveOutput->click();
    QCOMPARE(dialogs_.requests.size(), std::size_t{1});
    QVERIFY(QDir(folder_->path()).isEmpty());
    QVERIFY(LastResultsFile.empty());
    QVERIFY(ui_.shown.empty());
    // A cancelled dialog keeps proposing the name it proposed.
    window_->cmdSaveOutput->click();
    QCOMPARE(dialogs_.requests.at(1).proposed_name, std::string("results.txt"));
  }

  void failed_save_shows_the_error_box_and_keeps_the_memo() {
    window_->memoResults->setPlainText("report");
    // A folder that does not exist, and a "folder" that is a file.
    dialogs_.answers.push_back(Path("missing/out.txt").toStdString());
    window_->cmdSaveOutput->click();
    QFile file(Path("plain"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    dialogs_.answers.push_back(Path("plain/out.txt").toStdString());
    window_->cmdSaveOutput->click();

    QCOMPARE(ui_.shown.size(), std::size_t{2});
    QCOMPARE(ui_.shown[0].kind, Dialog_kind::Error);
    QCOMPARE(ui_.shown[0].text, std::string("File not found."));
    QCOMPARE(ui_.shown[1].kind, Dialog_kind::Error);
    QCOMPARE(ui_.shown[1].text, std::string("Invalid filename."));  // ENOTDIR
    QCOMPARE(window_->memoResults->toPlainText(), QString("report"));
  }

  void clear_results_empties_the_memo_and_touches_no_file() {
    window_->memoResults->setPlainText("first report\nsecond report");
    window_->cmdClearResults->click();
    QVERIFY(window_->memoResults->document()->isEmpty());
    QVERIFY(dialogs_.requests.empty());
    QVERIFY(QDir(folder_->path()).isEmpty());
  }

  void return_to_worksheet_swaps_the_windows_and_keeps_the_reports() {
    QWidget worksheet;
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
    ui_.answers = {false, true};
    window_->cmdExit->click();
    QCOMPARE(ui_.shown.size(), std::size_t{1});
    QCOMPARE(ui_.shown[0].kind, Dialog_kind::Confirmation);
    QCOMPARE(ui_.shown[0].text, std::string("Exit from program?"));
    QCOMPARE(application_.terminate_calls, 0);
    QVERIFY(window_->isVisible());

    window_->cmdExit->click();
    QCOMPARE(ui_.shown.size(), std::size_t{2});
    QCOMPARE(application_.terminate_calls, 1);
  }

  void the_window_system_cannot_close_it() {
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    // A close asked for by the window manager (Alt+F4, a task bar menu).
    QCloseEvent close;
    QSpontaneKeyEvent::setSpontaneous(&close);
    // Delivered straight to the handler: sending it would clear the flag.
    struct Exposed : TfrmTemplateResults {
      using TfrmTemplateResults::closeEvent;
    };
    void (TfrmTemplateResults::*handler)(QCloseEvent*) = &Exposed::closeEvent;
    (window_.get()->*handler)(&close);
    QVERIFY(!close.isAccepted());
    QVERIFY(window_->isVisible());
    // The program's own closes still close it.
    QVERIFY(window_->close());
    QVERIFY(!window_->isVisible());
  }

  void print_all_prints_the_edited_memo_as_one_job() {
    window_->memoResults->setPlainText("Quillmar report\nZ-OP = 1.25\n\nlast line");
    window_->memoResults->moveCursor(QTextCursor::End);
    QTest::keyClicks(window_->memoResults, " typed");
    window_->mnuPrint->trigger();

    QCOMPARE(printer_->jobs.size(), std::size_t{1});
    const platform::qt::PdfPrinter::Job& job = printer_->jobs[0];
    QCOMPARE(job.text, std::string("Quillmar report\nZ-OP = 1.25\n\nlast line typed\n"));
    QCOMPARE(job.font_family, std::string("Courier New"));
    QCOMPARE(job.point_size, 8);
    QCOMPARE(job.pages.size(), std::size_t{1});
    QCOMPARE(job.pages[0], (QStringList{"Quillmar report", "Z-OP = 1.25", "", "last line typed"}));
    QVERIFY(QFileInfo(QString::fromStdString(job.pdf_path)).size() > 0);
    if (const std::optional<QString> printed = Pdf_text(job.pdf_path)) {
      QVERIFY2(printed->contains("Quillmar report"), qPrintable(*printed));
      QVERIFY2(printed->contains("last line typed"), qPrintable(*printed));
    }

    window_->mnuPrint->trigger();
    QCOMPARE(printer_->jobs.size(), std::size_t{2});
  }

  void print_selection_prints_only_the_selected_characters() {
    window_->memoResults->setPlainText("alpha beta\ngamma delta");
    Select(6, 16);  // "beta", the line break, "gamma"
    window_->mnuPrintSelection->trigger();

    QCOMPARE(printer_->jobs.size(), std::size_t{1});
    const platform::qt::PdfPrinter::Job& job = printer_->jobs[0];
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
    window_->mnuPrintSelection->trigger();
    QVERIFY(printer_->jobs.empty());
    QCOMPARE(ui_.shown.size(), std::size_t{1});
    QCOMPARE(ui_.shown[0].kind, Dialog_kind::Warning);
    QCOMPARE(ui_.shown[0].text, std::string("You have not selected any text."));
  }

  void printing_without_a_default_printer_shows_the_error_box() {
    platform::qt::QtPrinter no_printer([] { return QPrinterInfo(); });
    platform::Install_printer(&no_printer);
    window_->memoResults->setPlainText("report");
    window_->mnuPrint->trigger();
    Select(0, 3);
    window_->mnuPrintSelection->trigger();
    platform::Install_printer(printer_.get());

    QCOMPARE(ui_.shown.size(), std::size_t{2});
    for (const auto& shown : ui_.shown) {
      QCOMPARE(shown.kind, Dialog_kind::Error);
      QCOMPARE(shown.text, std::string("There is no default printer installed."));
    }
    QCOMPARE(window_->memoResults->toPlainText(), QString("report"));
  }

  // The template's operations that the program never invokes.
  void template_open_save_and_select_all() {
    QFile file(Path("old.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("short\r\n" + QByteArray(76, 'x') + "\r\nend\r\n");
    file.close();
    window_->memoResults->setPlainText("replaced");
    dialogs_.answers.push_back(Path("old.txt").toStdString());
    window_->cmdOpenPreviousFileClick();
    QCOMPARE(dialogs_.requests.at(0).proposed_name, std::string("results.txt"));
    QVERIFY(!dialogs_.requests.at(0).save);
    QCOMPARE(window_->memoResults->toPlainText(), "short\n" + QString(76, 'x') + "\nend");
    QCOMPARE(window_->memoResults->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(LastResultsFile, Path("old.txt").toStdString());
    QCOMPARE(window_->SaveDialogFileName(), Path("old.txt").toStdString());

    window_->memoResults->appendPlainText("more");
    window_->mnuSaveClick();
    QCOMPARE(File_bytes(Path("old.txt")), "short\r\n" + QByteArray(76, 'x') + "\r\nend\r\nmore");

    window_->mnuSelectAllClick();
    QCOMPARE(window_->memoResults->textCursor().selectedText().size(),
             window_->memoResults->toPlainText().size());

    // No ".exe" in a Linux executable's path: no results folder.
    application_.executable_path = "/opt/quillmar/bin/Quillmar_ES";
    QCOMPARE(window_->GetResultsPath(), std::string());
    application_.executable_path = "/opt/quillmar/bin/Quillmar_ES.exe";
    QCOMPARE(window_->GetResultsPath(), std::string("/opt/quillmar/result_files"));
  }
};

QTEST_MAIN(TestResultsWindow)
#include "test_results_window.moc"
