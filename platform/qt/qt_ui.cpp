// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/qt_ui.h"

#include <QApplication>
#include <QWidget>

#include "platform/qt/qt_text.h"
#include "platform/services.h"

namespace platform::qt {

const QString QtUi::Warning_caption = QStringLiteral("Warning");
const QString QtUi::Confirmation_caption = QStringLiteral("Confirm");
const QString QtUi::Information_caption = QStringLiteral("Information");

QString QtUi::Shown_text(const std::string& text) {
  QString shown = To_qstring(text);
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return shown;
}

QMessageBox::StandardButton QtUi::Show(QMessageBox::Icon icon, const QString& caption, const std::string& text,
                                       QMessageBox::StandardButtons buttons,
                                       QMessageBox::StandardButton default_button) {
  // Over the active window, so that the box is centred on it and blocks it.
  QMessageBox box(icon, caption, Shown_text(text), buttons, QApplication::activeWindow());
  if (default_button != QMessageBox::NoButton) box.setDefaultButton(default_button);
  box.setTextFormat(Qt::PlainText);
  box.setWindowModality(Qt::ApplicationModal);
  return static_cast<QMessageBox::StandardButton>(box.exec());
}

void QtUi::Warning(const std::string& text) {
  Show(QMessageBox::Warning, Warning_caption, text, QMessageBox::Ok);
}

bool QtUi::Confirm(const std::string& text) {
  return Show(QMessageBox::Question, Confirmation_caption, text, QMessageBox::Yes | QMessageBox::No) ==
         QMessageBox::Yes;
}

bool QtUi::Confirm_default_no(const std::string& text) {
  return Show(QMessageBox::Question, Confirmation_caption, text, QMessageBox::Yes | QMessageBox::No,
              QMessageBox::No) == QMessageBox::Yes;
}

void QtUi::About(const std::string& caption, const std::string& text) {
  QMessageBox box(QMessageBox::Information, To_qstring(caption), Shown_text(text), QMessageBox::Ok,
                  QApplication::activeWindow());
  box.setTextFormat(Qt::PlainText);
  if (!QApplication::windowIcon().isNull()) box.setIconPixmap(QApplication::windowIcon().pixmap(64));
  box.exec();
}

void QtUi::Information(const std::string& text) {
  Show(QMessageBox::Information, Information_caption, text, QMessageBox::Ok);
}

void QtUi::Error_box(const std::string& text) {
  Show(QMessageBox::Critical, To_qstring(Current_application().Title()), text, QMessageBox::Ok);
}

void QtUi::Beep() { QApplication::beep(); }

}  // namespace platform::qt
