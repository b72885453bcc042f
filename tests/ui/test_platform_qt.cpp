// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt services: the message boxes of the four kinds, the page layout that
// the printer and the PDF printer share, and the application object.
#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QFontMetricsF>
#include <QMessageBox>
#include <QPushButton>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "core/error_of.h"
#include "platform/qt/picture_printer.h"
#include "platform/qt/qt_services.h"
#include "platform/qt/qt_ui.h"
#include "platform/qt/scripted_services.h"
#include "platform/qt/text_printing.h"
#include "platform/services.h"

namespace {

struct Seen_box {
  QString caption;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
  QMessageBox::StandardButton default_button = QMessageBox::NoButton;
};

// Runs `show` while a timer reads the modal message box it opens and
// presses `press` on it.
Seen_box Answer_box(const std::function<void()>& show, QMessageBox::StandardButton press) {
  Seen_box seen;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    seen = {box->windowTitle(), box->text(), box->icon(), box->standardButtons(),
            box->standardButton(box->defaultButton())};
    box->button(press)->click();
  });
  show();
  return seen;
}

}  // namespace

class TestPlatformQt : public QObject {
  Q_OBJECT

 private slots:
  // Every box but the About box is captioned with the application's title.
  void message_boxes_have_the_captions_icons_and_buttons_of_their_kind() {
    platform::qt::ScriptedApplication application;
    application.executable_path = "/opt/quillmar/Quillmar_ES";
    platform::Install_application(&application);
    platform::qt::QtUi ui;
    bool answer = true;

    // A carriage return, alone or before a line feed, breaks the line.
    Seen_box seen = Answer_box([&] { ui.Warning("INPUT ERROR\r\rEnter numeric data only."); }, QMessageBox::Ok);
    QCOMPARE(seen.caption, QString("Quillmar_es"));
    QCOMPARE(seen.text, QString("INPUT ERROR\n\nEnter numeric data only."));
    QCOMPARE(seen.icon, QMessageBox::Warning);
    QCOMPARE(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));

    seen = Answer_box([&] { answer = ui.Confirm("Exit from program?"); }, QMessageBox::No);
    QCOMPARE(seen.caption, QString("Quillmar_es"));
    QCOMPARE(seen.icon, QMessageBox::Question);
    QCOMPARE(seen.buttons, QMessageBox::Yes | QMessageBox::No);
    QVERIFY(!answer);
    Answer_box([&] { answer = ui.Confirm("Exit from program?"); }, QMessageBox::Yes);
    QVERIFY(answer);
    // Before a deletion Return answers No.
    // Before unsaved work is lost: Save, Discard or Cancel, Cancel the default
    // (Escape answers it too).
    const struct {
      QMessageBox::StandardButton press;
      platform::Save_answer answer;
    } save_cases[] = {{QMessageBox::Save, platform::Save_answer::Save},
                      {QMessageBox::Discard, platform::Save_answer::Discard},
                      {QMessageBox::Cancel, platform::Save_answer::Cancel}};
    for (const auto& c : save_cases) {
      platform::Save_answer given{};
      seen = Answer_box([&] { given = ui.Ask_save("Not saved.\rSave?"); }, c.press);
      QCOMPARE(seen.caption, QString("Quillmar_es"));
      QCOMPARE(seen.text, QString("Not saved.\nSave?"));
      QCOMPARE(seen.buttons, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
      QCOMPARE(seen.default_button, QMessageBox::Cancel);
      QCOMPARE(given, c.answer);
    }
    platform::Save_answer on_escape = platform::Save_answer::Discard;
    QTimer::singleShot(0, [] {
      if (QWidget* box = QApplication::activeModalWidget()) QTest::keyClick(box, Qt::Key_Escape);
    });
    on_escape = ui.Ask_save("Not saved.");
    QCOMPARE(on_escape, platform::Save_answer::Cancel);

    seen = Answer_box([&] { answer = ui.Confirm_default_no("Delete?"); }, QMessageBox::Yes);
    QCOMPARE(seen.caption, QString("Quillmar_es"));
    QCOMPARE(seen.buttons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(seen.default_button, QMessageBox::No);
    QVERIFY(answer);

    seen = Answer_box([&] { ui.About("About Quillmar_ES", "Quillmar_ES version 1.0\r\rLicence"); }, QMessageBox::Ok);
    QCOMPARE(seen.caption, QString("About Quillmar_ES"));
    QCOMPARE(seen.text, QString("Quillmar_ES version 1.0\n\nLicence"));
    QCOMPARE(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));

    seen = Answer_box([&] { ui.Information("one\r\ntwo"); }, QMessageBox::Ok);
    QCOMPARE(seen.caption, QString("Quillmar_es"));
    QCOMPARE(seen.text, QString("one\ntwo"));
    QCOMPARE(seen.icon, QMessageBox::Information);

    // The error box takes the application's title; a text that is not UTF-8
    // is shown as 8-bit text.
    seen = Answer_box([&] { ui.Error_box("File access denied \xb1."); }, QMessageBox::Ok);
    QCOMPARE(seen.caption, QString("Quillmar_es"));
    QCOMPARE(seen.text, QString::fromUtf8("File access denied \xc2\xb1."));
    QCOMPARE(seen.icon, QMessageBox::Critical);
    QCOMPARE(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    platform::Install_application(nullptr);
  }

  void text_lines_break_at_every_kind_of_line_break() {
    const struct {
      const char* text;
      QStringList lines;
    } cases[] = {
        {"", {""}},
        {"\n", {""}},  // the break that follows every printed text
        {"a\r\nb\rc\nd\n", {"a", "b", "c", "d"}},
        {"a\n\n", {"a", ""}},
    };
    for (const auto& c : cases) QCOMPARE(platform::qt::Text_lines(QString::fromLatin1(c.text)), c.lines);
  }

  void pages_fill_up_and_wide_lines_continue_on_the_next_line() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QFont font = platform::qt::Print_font("Courier New", 8);
    QStringList lines;
    for (int i = 1; i <= 300; ++i) lines.append(QString("line %1").arg(i));
    const QString wide = QString("0123456789").repeated(40);
    lines.insert(10, wide);

    QPdfWriter writer(folder.filePath("layout.pdf"));
    const std::vector<QStringList> pages = platform::qt::Print_text_pages(writer, lines.join('\n') + '\n', font);

    QVERIFY(pages.size() >= 2);
    for (std::size_t p = 0; p + 1 < pages.size(); ++p) QCOMPARE(pages[p].size(), pages[0].size());
    QStringList laid_out;
    for (const QStringList& page : pages) laid_out += page;
    // A line this wide prints in the smallest font, and still breaks.
    QFont smallest = font;
    smallest.setPointSizeF(6);
    const QFontMetricsF metrics(smallest, &writer);
    for (const QString& piece : laid_out) QVERIFY(metrics.horizontalAdvance(piece) <= writer.width());
    // The wide line's pieces stand between "line 10" and "line 11"; how many
    // characters each holds depends on the font the machine has.
    QCOMPARE(laid_out.indexOf("line 10"), 9);
    const qsizetype wide_pieces = laid_out.indexOf("line 11") - 10;
    QVERIFY(wide_pieces >= 2);
    // Nothing is lost or added: the pieces of the wide line put together
    // give it back.
    QCOMPARE(laid_out.size(), lines.size() - 1 + wide_pieces);
    QCOMPARE(laid_out.mid(10, wide_pieces).join(QString()), wide);
    // A wide line of words breaks between them, never inside one.
    const QString words = QString(" Reasoning").repeated(60);
    QPdfWriter word_writer(folder.filePath("words.pdf"));
    const std::vector<QStringList> word_pages = platform::qt::Print_text_pages(word_writer, words + '\n', font);
    const QStringList word_pieces = word_pages.front();
    QVERIFY(word_pieces.size() >= 2);
    QCOMPARE(word_pieces.join(QString()), words);
    for (const QString& piece : word_pieces) QVERIFY2(piece.endsWith("Reasoning"), qPrintable(piece));
    QCOMPARE(laid_out.last(), QString("line 300"));
    QVERIFY(QFileInfo(folder.filePath("layout.pdf")).size() > 0);
  }

  // Reports of 45 lines, each ended by the rule that separates them, then
  // one longer than a page: a report that fits on a page starts a new page
  // rather than break; the long one runs on.  Every page is numbered, the
  // text stands inside 20 mm margins, and the PDF carries its title.
  void printed_pages_keep_reports_whole_inside_margins_and_numbered() {
    QStringList lines;
    for (int report = 1; report <= 3; ++report) {
      for (int line = 1; line <= 45; ++line) lines << QString("report %1 line %2").arg(report).arg(line);
      lines << QString(36, QLatin1Char('-'));
    }
    for (int line = 1; line <= 200; ++line) lines << QString("long report line %1").arg(line);
    const QByteArray pdf =
        platform::qt::Pdf_document(lines.join('\n') + '\n', platform::qt::Print_font("Courier New", 8),
                                   "Results viewer: x");

    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    std::vector<QStringList> pages;
    {
      QPdfWriter writer(&buffer);
      platform::qt::Set_print_margins(writer);
      pages = platform::qt::Print_text_pages(writer, lines.join('\n'), platform::qt::Print_font("Courier New", 8));
    }
    QVERIFY(pages.size() >= 6);
    QCOMPARE(pages[0].first(), QString("report 1 line 1"));
    QCOMPARE(pages[1].first(), QString("report 2 line 1"));
    QCOMPARE(pages[2].first(), QString("report 3 line 1"));
    // The long one runs on from where the third ends, filling its pages.
    QCOMPARE(pages[2].at(46), QString("long report line 1"));
    QCOMPARE(pages[3].size(), pages[2].size());
    QCOMPARE(pages[4].size(), pages[2].size());
    QStringList laid_out;
    for (const QStringList& page : pages) laid_out += page;
    QCOMPARE(laid_out, lines);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QFile file(folder.filePath("results.pdf"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(pdf);
    file.close();
    if (QStandardPaths::findExecutable("pdfinfo").isEmpty()) QSKIP("pdfinfo (poppler-utils) is not installed");
    QProcess info;
    info.start("pdfinfo", {file.fileName()});
    QVERIFY(info.waitForFinished(30000));
    const QString facts = QString::fromUtf8(info.readAllStandardOutput());
    QVERIFY2(facts.contains(QRegularExpression("Title: +Results viewer: x\n")), qPrintable(facts));
    QVERIFY2(facts.contains(QRegularExpression(QString("Pages: +%1\n").arg(pages.size()))), qPrintable(facts));
    // Where each word lies on the page, in points.
    QProcess boxes;
    boxes.start("pdftotext", {"-bbox", file.fileName(), "-"});
    QVERIFY(boxes.waitForFinished(30000));
    const QString words = QString::fromUtf8(boxes.readAllStandardOutput());
    const QRegularExpression word(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="[\d.]+" yMax="[\d.]+">([^<]*)</word>)re");
    const qreal margin = 20 / 25.4 * 72;
    int numbers = 0;
    for (const QRegularExpressionMatch& m : word.globalMatch(words)) {
      QVERIFY2(m.captured(1).toDouble() >= margin - 0.5, qPrintable(m.captured(0)));
      QVERIFY2(m.captured(2).toDouble() >= margin - 0.5, qPrintable(m.captured(0)));
      if (m.captured(3) == "Page") ++numbers;
    }
    QCOMPARE(numbers, static_cast<int>(pages.size()));
    QVERIFY(words.contains(QString(">%1</word>").arg(pages.size())));
  }

  void a_job_the_device_cannot_start_is_a_printer_error() {
    // A PDF writer whose file cannot be created refuses the painter.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QPdfWriter writer(folder.filePath("no such folder/job.pdf"));
    const std::string refused = "The printer could not start the print job";
    QCOMPARE(test_support::Error_of<platform::Printer_error>(
                 [&] { platform::qt::Print_text_pages(writer, "report\n", QFont()); }),
             refused);
    QCOMPARE(test_support::Error_of<platform::Printer_error>(
                 [&] { platform::qt::Print_picture_page(writer, [](QPainter&, const QRectF&) {}); }),
             refused);
  }

  void application_title_comes_from_the_executable() {
    platform::qt::QtApplication application;
    QCOMPARE(QString::fromStdString(application.Executable_path()), QCoreApplication::applicationFilePath());
    QCOMPARE(application.Title(), std::string("test_platform_qt"));
  }

  // Last: the application object stays terminating afterwards.
  void bring_to_front_leaves_hidden_windows_hidden_and_terminate_closes_every_window() {
    platform::qt::QtApplication application;
    QWidget first, second, hidden;
    first.show();
    second.show();
    QVERIFY(QTest::qWaitForWindowExposed(&second));
    application.Bring_to_front();
    QVERIFY(!hidden.isVisible());
    QVERIFY(first.isVisible() && second.isVisible());

    QVERIFY(!platform::qt::QtApplication::Terminating());
    application.Terminate();
    QVERIFY(platform::qt::QtApplication::Terminating());
    QVERIFY(!first.isVisible());
    QVERIFY(!second.isVisible());
  }
};

QTEST_MAIN(TestPlatformQt)
#include "test_platform_qt.moc"
