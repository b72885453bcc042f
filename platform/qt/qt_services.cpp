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
#include "platform/qt/text_printing.h"

namespace platform::qt {
namespace {

bool terminating = false;

std::optional<std::string> Run_file_dialog(QFileDialog::AcceptMode mode, const std::string& proposed_name,
                                           const std::string& filter) {
  QFileDialog dialog(QApplication::activeWindow());
  dialog.setAcceptMode(mode);
  dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setNameFilter(To_qstring(filter));
  // A typed name without an extension gets the filter's, before the dialog
  // asks about replacing an existing file.
  const QRegularExpressionMatch extension =
      QRegularExpression(QStringLiteral("\\*\\.(\\w+)")).match(To_qstring(filter));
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
  terminating = true;
  QApplication::closeAllWindows();
  QApplication::quit();
}

bool QtApplication::Terminating() { return terminating; }

void QtApplication::Bring_to_front() {
  QWidget* to_activate = QApplication::activeWindow();
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    const Qt::WindowType type = widget->windowType();
    if (!widget->isVisible() || (type != Qt::Window && type != Qt::Dialog)) continue;
    widget->raise();
    if (to_activate == nullptr) to_activate = widget;
  }
  if (to_activate != nullptr) to_activate->activateWindow();
}

QtPrinter::QtPrinter(Printer_lookup lookup) : lookup_(std::move(lookup)) {}

void QtPrinter::Print_text(const std::string& text, const std::string& font_family, int point_size) {
  QPrinter printer(QPrinter::HighResolution);
  const QPrinterInfo info = lookup_();
  if (!info.isNull()) {
    printer.setPrinterName(info.printerName());
  } else {
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    printer.setOutputFileName(QDir(QFileInfo(documents).isDir() ? documents : QDir::homePath())
                                  .filePath(QStringLiteral("results.pdf")));
  }
  printer.setDocName(To_qstring(Application_title_of(Running_executable_path())));
  QPrintDialog dialog(&printer, QApplication::activeWindow());
  dialog.setObjectName(QStringLiteral("printDialog"));
  if (dialog.exec() != QDialog::Accepted) return;
  Print_text_pages(printer, To_qstring(text), Print_font(To_qstring(font_family), point_size));
  if (printer.printerState() == QPrinter::Error) throw Printer_error("The print job failed");
}

std::optional<std::string> QtFileDialogs::Save_file_name(const std::string& proposed_name,
                                                         const std::string& filter) {
  return Run_file_dialog(QFileDialog::AcceptSave, proposed_name, filter);
}

std::optional<std::string> QtFileDialogs::Open_file_name(const std::string& proposed_name,
                                                         const std::string& filter) {
  return Run_file_dialog(QFileDialog::AcceptOpen, proposed_name, filter);
}

}  // namespace platform::qt
