// SPDX-License-Identifier: GPL-3.0-or-later
// Message dialogs and the beep on Qt: modal message boxes of the warning,
// confirmation, information and error kinds.
#pragma once

#include <QMessageBox>
#include <QString>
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
  void Beep() override;

  // Captions of the kinds; the error box takes the application's title.
  static const QString Warning_caption;
  static const QString Confirmation_caption;
  static const QString Information_caption;

  // A dialog text as the box shows it: a carriage return (alone or before a
  // line feed) breaks the line.
  static QString Shown_text(const std::string& text);

 private:
  static QMessageBox::StandardButton Show(QMessageBox::Icon icon, const QString& caption, const std::string& text,
                                          QMessageBox::StandardButtons buttons,
                                          QMessageBox::StandardButton default_button = QMessageBox::NoButton);
};

}  // namespace platform::qt
