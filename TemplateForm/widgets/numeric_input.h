// SPDX-License-Identifier: GPL-3.0-or-later
// A numeric input of the worksheet.  Typing goes through the window's key
// filter one key at a time; text that arrives whole (pasted with the keyboard
// or the context menu, pasted with the middle mouse button, dropped) is taken
// only when it could have been typed and keeps the input to six characters,
// and is otherwise refused with the key filter's or the length limit's
// warning, the input keeping its text.
#pragma once

#include <QClipboard>
#include <QLineEdit>

class TNumericEdit : public QLineEdit {
  Q_OBJECT

 public:
  using QLineEdit::QLineEdit;

  // Pastes the clipboard, or the mouse selection, in place of the selected
  // text when the result passes the input's rules.
  void Paste(QClipboard::Mode mode = QClipboard::Clipboard);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // Whether `inserted`, leaving `length_after` characters in the input,
  // passes the rules (the refusal's warning shown when not).
  static bool Accepts(const QString& inserted, qsizetype length_after);
};
