// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/qt_services.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QPrinter>
#include <QStandardPaths>
#include <QWidget>

#include "platform/application_title.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_ui.h"
#include "platform/qt/text_printing.h"

namespace platform::qt {
namespace {

// Answers the core's requests for application data, printing and file names through Qt. Dialogs
// run modally over the window that a Focus_keeper recorded, and that window is activated again
// afterwards. A cancelled file dialog gives no value, and a cancelled print dialog ends the call
// without printing. Printing sets the margins first, then runs the dialog, then draws the pages on
// the same printer object. The flag below is shared by Terminate and Terminating and is not
// cleared once set.
bool terminating = false;

std::optional<std::string> Run_file_dialog(QFileDialog::AcceptMode mode, const std::string& proposed_name,
                                           const std::string& filter) {
  // Declared before the dialog so that it is destroyed after it: the focus goes back once the
  // dialog is gone.
  const Focus_keeper keeper;
  QFileDialog dialog(keeper.Window());
  dialog.setAcceptMode(mode);
  dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setNameFilter(To_qstring(filter));
  // A typed name without an extension gets the filter's, before the dialog
  // asks about replacing an existing file.
  const QRegularExpressionMatch extension =
      QRegularExpression(QStringLiteral("\\*\\.(\\w+)")).match(To_qstring(filter));
  // Only the first pattern counts: "Text (*.txt *.csv)" gives "txt", while "All (*.*)" has no
  // match and sets no suffix.
  if (mode == QFileDialog::AcceptSave && extension.hasMatch()) dialog.setDefaultSuffix(extension.captured(1));
  // The save dialog asks before an existing file is replaced (Qt's default,
  // stated here because the program relies on it).
  dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
  dialog.selectFile(To_qstring(proposed_name));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return To_std(dialog.selectedFiles().constFirst());
}

}  // namespace

std::string QtApplication::Executable_path() const { return Running_executable_path(); }

std::string QtApplication::Title() const { return Application_title_of(Executable_path()); }

std::string QtApplication::User_data_folder() const {
  return To_std(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

void QtApplication::Terminate() {
  // Closing the main window asks to end the program again; once is enough.
  if (terminating) return;
  // Set before the windows are closed, because their close handling can call Terminate again and
  // can ask Terminating whether to give way.
  terminating = true;
  QApplication::closeAllWindows();
  QApplication::quit();
}

bool QtApplication::Terminating() { return terminating; }

void QtApplication::Bring_to_front() {
  QWidget* to_activate = QApplication::activeWindow();
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    const Qt::WindowType type = widget->windowType();
    // Leaves out hidden widgets and other top-level kinds such as tool tips and popups, which must
    // not be raised or activated.
    if (!widget->isVisible() || (type != Qt::Window && type != Qt::Dialog)) continue;
    widget->raise();
    // The window that was already active is preferred; otherwise the first visible one in the list
    // is taken.
    if (to_activate == nullptr) to_activate = widget;
  }
  if (to_activate != nullptr) to_activate->activateWindow();
}

QtPrinter::QtPrinter(Printer_lookup lookup) : lookup_(std::move(lookup)) {}

bool Run_print_dialog(QPrinter& printer, const QPrinterInfo& info, const QString& title, const QString& pdf_name) {
  if (!info.isNull()) {
    printer.setPrinterName(info.printerName());
  } else {
    // With no printer to propose, the job starts out as a PDF file in the documents folder, or in
    // the home folder when the documents folder does not exist.
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    printer.setOutputFileName(QDir(QFileInfo(documents).isDir() ? documents : QDir::homePath()).filePath(pdf_name));
  }
  // The job's name on the printer's queue, and the title of a PDF file.
  printer.setDocName(title);
  printer.setCreator(QCoreApplication::applicationName());
  const Focus_keeper keeper;
  // The dialog writes the user's choices into `printer`, so the caller prints with them after a
  // true result.
  QPrintDialog dialog(&printer, keeper.Window());
  dialog.setObjectName(QStringLiteral("printDialog"));
  return dialog.exec() == QDialog::Accepted;
}

void QtPrinter::Print_text(const std::string& text, const std::string& font_family, int point_size) {
  // Takes the application's title as the job title; the print dialog appears here too.
  Print_document(Application_title_of(Running_executable_path()), text, font_family, point_size);
}

void QtPrinter::Print_document(const std::string& title, const std::string& text, const std::string& font_family,
                               int point_size) {
  QPrinter printer(QPrinter::HighResolution);
  Set_print_margins(printer);
  if (!Run_print_dialog(printer, lookup_(), To_qstring(title), QStringLiteral("results.pdf"))) return;
  Print_text_pages(printer, To_qstring(text), Print_font(To_qstring(font_family), point_size));
  // Some failures show only in the printer's state after drawing, so it is checked once the pages
  // are done.
  if (printer.printerState() == QPrinter::Error) throw Printer_error("The print job failed");
}

std::optional<std::string> QtFileDialogs::Save_file_name(const std::string& proposed_name,
                                                         const std::string& filter) {
  // The mode also decides which names are accepted: saving allows a new name, opening requires an
  // existing file.
  return Run_file_dialog(QFileDialog::AcceptSave, proposed_name, filter);
}

std::optional<std::string> QtFileDialogs::Open_file_name(const std::string& proposed_name,
                                                         const std::string& filter) {
  return Run_file_dialog(QFileDialog::AcceptOpen, proposed_name, filter);
}

}  // namespace platform::qt
