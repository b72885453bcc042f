// SPDX-License-Identifier: GPL-3.0-or-later
// A numeric input of the worksheet.  Typing goes through the key filter one
// key at a time (the worksheet hands each key press over before the input
// sees it); text that arrives whole (pasted with the keyboard or the context
// menu, pasted with the middle mouse button, dropped) is taken, without the
// spaces and line break around it, when it holds no control character and
// keeps the input to six characters; Compute judges the rest and names the
// input.  The core's
// rules (Metrics_Papers/numeric_entry.h) decide; what they refuse, the input
// answers with a beep and their warning, keeping its text.
#pragma once

#include <QClipboard>
#include <QLineEdit>
#include <cstddef>

#include "Metrics_Papers/numeric_entry.h"

class TNumericEdit : public QLineEdit {
  Q_OBJECT

 public:
  using QLineEdit::QLineEdit;

  // Pastes the clipboard, or the mouse selection, in place of the selected
  // text when the result passes the input's rules.
  void Paste(QClipboard::Mode mode = QClipboard::Clipboard);

  // A key pressed in the input: true when the key filter refuses it (after
  // the beep and the warning), so that the key is to be swallowed.  Keys
  // that type nothing, Escape and the Ctrl combinations pass untouched; an
  // Alt or Meta key that types is swallowed silently.
  static bool Refuses_key(const QKeyEvent& event);
  // After a key release: a text longer than the limit (six characters
  // unless set) is cut to it, with the length limit's beep and warning, and
  // selected.
  void Keep_to_max_length();
  void Set_max_entry_length(std::size_t length) { max_length_ = length; }
  std::size_t Max_entry_length() const { return max_length_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // Whether `inserted`, leaving `length_after` characters in the input,
  // passes the rules (the refusal's beep and warning given when not).
  bool Accepts(const QString& inserted, qsizetype length_after) const;
  std::size_t max_length_ = MaxEntryLength;
};
