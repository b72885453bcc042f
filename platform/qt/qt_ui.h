// SPDX-License-Identifier: GPL-3.0-or-later
// Message dialogs and the beep on Qt: modal message boxes of the warning,
// confirmation, information and error kinds.
#pragma once

#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <string>

#include "platform/ui.h"

namespace platform::qt {

class QtUi : public Ui {
 public:
  void Warning(const std::string& text) override;
  bool Confirm(const std::string& text) override;
  bool Confirm_default_no(const std::string& text) override;
  void Information(const std::string& text) override;
  void Error_box(const std::string& text) override;
  void About(const std::string& caption, const std::string& text) override;
  Save_answer Ask_save(const std::string& text) override;
  void Beep() override;

  // The caption of every message box but the About box: the application's
  // title, so that each dialog says which program asks.
  static QString Caption();

  // A dialog text as the box shows it: a carriage return (alone or before a
  // line feed) breaks the line.
  static QString Shown_text(const std::string& text);

 private:
  static QMessageBox::StandardButton Show(QMessageBox::Icon icon, const QString& caption, const std::string& text,
                                          QMessageBox::StandardButtons buttons,
                                          QMessageBox::StandardButton default_button = QMessageBox::NoButton);
};

// While it lives, a modal dialog may run; when it ends, the window that was
// active before it is activated again and the control that had the keyboard
// focus gets it back (a dialog that opened another, such as a file dialog's
// question before a file is replaced, can leave no window active).
class Focus_keeper {
 public:
  Focus_keeper();
  ~Focus_keeper();
  Focus_keeper(const Focus_keeper&) = delete;
  Focus_keeper& operator=(const Focus_keeper&) = delete;
  // The window the dialog opens over.
  QWidget* Window() const { return window_; }

 private:
  QPointer<QWidget> window_;
  QPointer<QWidget> focus_;
};

}  // namespace platform::qt
