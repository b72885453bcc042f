// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt services: the message boxes of the four kinds, the page layout that
// the printer and the PDF printer share, and the application object.
#include <QAbstractButton>
#include <QApplication>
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
  void message_boxes_have_the_captions_icons_and_buttons_of_their_kind() {
    platform::qt::ScriptedApplication application;
    application.executable_path = "/opt/quillmar/Quillmar_ES";
    platform::Install_application(&application);
    platform::qt::QtUi ui;
    bool answer = true;

    // A carriage return, alone or before a line feed, breaks the line.
    Seen_box seen = Answer_box([&] { ui.Warning("INPUT ERROR\r\rEnter numeric data only."); }, QMessageBox::Ok);
    QCOMPARE(seen.caption, QString("Warning"));
    QCOMPARE(seen.text, QString("INPUT ERROR\n\nEnter numeric data only."));
    QCOMPARE(seen.icon, QMessageBox::Warning);
    QCOMPARE(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));

    seen = Answer_box([&] { answer = ui.Confirm("Exit from program?"); }, QMessageBox::No);
    QCOMPARE(seen.caption, QString("Confirm"));
    QCOMPARE(seen.icon, QMessageBox::Question);
    QCOMPARE(seen.buttons, QMessageBox::Yes | QMessageBox::No);
    QVERIFY(!answer);
    Answer_box([&] { answer = ui.Confirm("Exit from program?"); }, QMessageBox::Yes);
    QVERIFY(answer);
    // Before a deletion Return answers No.
    seen = Answer_box([&] { answer = ui.Confirm_default_no("Delete?"); }, QMessageBox::Yes);
    QCOMPARE(seen.caption, QString("Confirm"));
    QCOMPARE(seen.buttons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(seen.default_button, QMessageBox::No);
    QVERIFY(answer);

    seen = Answer_box([&] { ui.About("About Quillmar_ES", "Quillmar_ES version 1.0\r\rLicence"); }, QMessageBox::Ok);
    QCOMPARE(seen.caption, QString("About Quillmar_ES"));
    QCOMPARE(seen.text, QString("Quillmar_ES version 1.0\n\nLicence"));
    QCOMPARE(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));

    seen = Answer_box([&] { ui.Information("one\r\ntwo"); }, QMessageBox::Ok);
    QCOMPARE(seen.caption, QString("Information"));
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
    const QFontMetricsF metrics(font, &writer);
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
    QCOMPARE(laid_out.last(), QString("line 300"));
    QVERIFY(QFileInfo(folder.filePath("layout.pdf")).size() > 0);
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
