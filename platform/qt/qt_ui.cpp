// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/qt_ui.h"

#include <QApplication>
#include <QWidget>

#include "platform/qt/qt_text.h"
#include "platform/services.h"

namespace platform::qt {

// Shows the program's messages as modal boxes and gives the focus back afterwards. A Focus_keeper
// records the active window and focused control when built and restores them when destroyed, so it
// must be built before the box opens. Most messages go through Show, which returns the button
// pressed; About builds its own box for its caption and icon.
Focus_keeper::Focus_keeper() : window_(QApplication::activeWindow()), focus_(QApplication::focusWidget()) {}

Focus_keeper::~Focus_keeper() {
  // A window that was hidden meanwhile is left alone, as activating it would serve nothing.
  if (window_ == nullptr || !window_->isVisible()) return;
  window_->activateWindow();
  // The control gets the focus only if it is still visible and still belongs to the recorded
  // window.
  if (focus_ != nullptr && focus_->window() == window_.data() && focus_->isVisible())
    focus_->setFocus(Qt::ActiveWindowFocusReason);
}

QString QtUi::Caption() { return To_qstring(Current_application().Title()); }

QString QtUi::Shown_text(const std::string& text) {
  QString shown = To_qstring(text);
  // Pairs are replaced first; otherwise the CR of each CR LF would become a line break of its own
  // and "a\r\nb" would show an empty line.
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return shown;
}

QMessageBox::StandardButton QtUi::Show(QMessageBox::Icon icon, const QString& caption, const std::string& text,
                                       QMessageBox::StandardButtons buttons,
                                       QMessageBox::StandardButton default_button) {
  // Over the active window, so that the box is centred on it and blocks it.
  const Focus_keeper keeper;
  QMessageBox box(icon, caption, Shown_text(text), buttons, keeper.Window());
  if (default_button != QMessageBox::NoButton) box.setDefaultButton(default_button);
  // Keeps Qt from reading markup into a message that contains characters such as "<".
  box.setTextFormat(Qt::PlainText);
  box.setWindowModality(Qt::ApplicationModal);
  return static_cast<QMessageBox::StandardButton>(box.exec());
}

void QtUi::Warning(const std::string& text) {
  Show(QMessageBox::Warning, Caption(), text, QMessageBox::Ok);
}

bool QtUi::Confirm(const std::string& text) {
  // Escape counts as No, the only button of that role, so dismissing the box does not confirm.
  return Show(QMessageBox::Question, Caption(), text, QMessageBox::Yes | QMessageBox::No) ==
         QMessageBox::Yes;
}

bool QtUi::Confirm_default_no(const std::string& text) {
  return Show(QMessageBox::Question, Caption(), text, QMessageBox::Yes | QMessageBox::No,
              QMessageBox::No) == QMessageBox::Yes;
}

Save_answer QtUi::Ask_save(const std::string& text) {
  const QMessageBox::StandardButton answer =
      Show(QMessageBox::Warning, Caption(), text, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
           QMessageBox::Cancel);
  if (answer == QMessageBox::Save) return Save_answer::Save;
  if (answer == QMessageBox::Discard) return Save_answer::Discard;
  // Any other result counts as Cancel, so dismissing the box neither saves nor discards.
  return Save_answer::Cancel;
}

void QtUi::About(const std::string& caption, const std::string& text) {
  const Focus_keeper keeper;
  QMessageBox box(QMessageBox::Information, To_qstring(caption), Shown_text(text), QMessageBox::Ok,
                  keeper.Window());
  box.setTextFormat(Qt::PlainText);
  // The application's icon, when there is one, takes the place of the information symbol.
  if (!QApplication::windowIcon().isNull()) box.setIconPixmap(QApplication::windowIcon().pixmap(64));
  box.exec();
}

void QtUi::Information(const std::string& text) {
  Show(QMessageBox::Information, Caption(), text, QMessageBox::Ok);
}

void QtUi::Error_box(const std::string& text) {
  Show(QMessageBox::Critical, Caption(), text, QMessageBox::Ok);
}

void QtUi::Beep() { QApplication::beep(); }

}  // namespace platform::qt
