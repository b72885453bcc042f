// SPDX-License-Identifier: GPL-3.0-or-later
#include "TemplateForm/widgets/numeric_input.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <algorithm>
#include <memory>
#include <string>

#include "Metrics_Papers/numeric_entry.h"
#include "platform/guarded_handler.h"
#include "platform/ui.h"

namespace {

// Copying a line or a spreadsheet cell ends the text with a line break, which
// is not part of the number.
QString Without_final_line_break(QString text) {
  if (text.endsWith(QStringLiteral("\r\n")))
    text.chop(2);
  else if (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r')))
    text.chop(1);
  // Spaces around a copied cell ("  100 ") are no part of it either.
  while (text.startsWith(QLatin1Char(' '))) text.remove(0, 1);
  while (text.endsWith(QLatin1Char(' '))) text.chop(1);
  return text;
}

// A refusal of the rules: a beep, then its warning.
void Refuse(const std::string& warning) {
  platform::Current_ui().Beep();
  platform::Current_ui().Warning(warning);
}

// The inputs hold 8-bit text.
std::string Eight_bit(const QString& text) { return text.toLatin1().toStdString(); }

}  // namespace

bool TNumericEdit::Accepts(const QString& inserted, qsizetype length_after) const {
  bool accepted = false;
  platform::Run_guarded([&] {
    // The inputs hold 8-bit text: a character beyond it is refused as the
    // key filter refuses it.
    if (std::any_of(inserted.begin(), inserted.end(), [](QChar ch) { return ch.unicode() > 0xFF; })) {
      Refuse(FilterNumericKey('?').warning);
      return;
    }
    const EntryDecision decision = CheckInsertedEntry(Eight_bit(inserted), static_cast<std::size_t>(length_after), max_length_);
    if (!decision.accepted) Refuse(decision.warning);
    accepted = decision.accepted;
  });
  return accepted;
}

bool TNumericEdit::Refuses_key(const QKeyEvent& event) {
  // Keys that type no character (arrows, Home, End, Shift), Delete, which
  // edits without typing one, and the Ctrl combinations (the editing
  // shortcuts) pass untouched; what a paste brings is checked by the input
  // itself.
  const QString text = event.text();
  if (text.isEmpty() || event.key() == Qt::Key_Delete) return false;
  // Escape types nothing: it goes on to the window, as in a dialog.
  if (event.key() == Qt::Key_Escape) return false;
  if (event.modifiers() & Qt::ControlModifier) return false;
  // An Alt key that no button answers types nothing either.
  if (event.modifiers() & (Qt::AltModifier | Qt::MetaModifier)) return true;
  const char16_t code = text.at(0).unicode();
  // A character beyond the 8-bit range is refused like any other non-digit.
  const char key = code <= 0xFF ? static_cast<char>(code) : '?';
  const EntryDecision decision = FilterNumericKey(key);
  if (!decision.accepted) Refuse(decision.warning);
  return !decision.accepted;
}

void TNumericEdit::Keep_to_max_length() {
  if (static_cast<std::size_t>(text().size()) <= max_length_) return;
  const TrimmedEntry trimmed = CheckEntryLength(Eight_bit(text()), max_length_);
  Refuse(trimmed.warning);
  setText(QString::fromLatin1(trimmed.kept.data(), static_cast<qsizetype>(trimmed.kept.size())));
  selectAll();
}

void TNumericEdit::Paste(QClipboard::Mode mode) {
  if (isReadOnly()) return;
  const QString inserted = Without_final_line_break(QGuiApplication::clipboard()->text(mode));
  if (Accepts(inserted, text().size() - selectedText().size() + inserted.size())) insert(inserted);
}

void TNumericEdit::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Paste)) {
    Paste();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void TNumericEdit::contextMenuEvent(QContextMenuEvent* event) {
  const std::unique_ptr<QMenu> menu(createStandardContextMenu());
  // The menu's Paste is the action connected to paste(); it pastes through
  // the rules instead.
  for (QAction* action : menu->actions())
    if (disconnect(action, &QAction::triggered, this, &QLineEdit::paste) ||
        disconnect(action, SIGNAL(triggered()), this, SLOT(paste())))
      connect(action, &QAction::triggered, this, [this] { Paste(); });
  menu->exec(event->globalPos());
}

void TNumericEdit::mouseReleaseEvent(QMouseEvent* event) {
  // The X11 middle-button paste of the mouse selection.
  if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection() && !isReadOnly()) {
    deselect();
    Paste(QClipboard::Selection);
    return;
  }
  QLineEdit::mouseReleaseEvent(event);
}

void TNumericEdit::dropEvent(QDropEvent* event) {
  // Text dragged within the input was typed or pasted here already.
  if (event->source() == this || !event->mimeData()->hasText() || isReadOnly()) {
    QLineEdit::dropEvent(event);
    return;
  }
  const QString inserted = Without_final_line_break(event->mimeData()->text());
  if (!Accepts(inserted, text().size() + inserted.size())) {
    event->ignore();
    return;
  }
  deselect();
  setCursorPosition(cursorPositionAt(event->position().toPoint()));
  insert(inserted);
  event->acceptProposedAction();
  setFocus(Qt::MouseFocusReason);
}
