// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/memo_lines.h"

#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

namespace platform::qt {

// Reads a memo by walking its document's text blocks, one for each paragraph, and appends through
// a cursor on the same document. Paragraph_lines and Wrapped_lines drop at most one empty last
// line, so "a" followed by two line breaks gives "a" and "".
std::vector<std::string> Paragraph_lines(const QPlainTextEdit& memo) {
  std::vector<std::string> lines;
  if (memo.document()->isEmpty()) return lines;
  for (QTextBlock block = memo.document()->begin(); block.isValid(); block = block.next())
    lines.push_back(block.text().toStdString());
  if (lines.back().empty()) lines.pop_back();
  return lines;
}

std::vector<std::string> Wrapped_lines(const QPlainTextEdit& memo) {
  std::vector<std::string> lines;
  const QTextDocument* document = memo.document();
  auto* layout = qobject_cast<QPlainTextDocumentLayout*>(document->documentLayout());
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
    // Lines are laid out on demand; without this, a block not yet displayed could report no lines.
    if (layout != nullptr) layout->ensureBlockLayout(block);
    const QString text = block.text();
    const QTextLayout* text_layout = block.layout();
    const int count = text_layout != nullptr ? text_layout->lineCount() : 0;
    // An unwrapped, empty or not laid out paragraph is taken whole.
    if (count <= 1) {
      lines.push_back(text.toStdString());
      continue;
    }
    for (int i = 0; i < count; ++i) {
      const QTextLine line = text_layout->lineAt(i);
      lines.push_back(text.mid(line.textStart(), line.textLength()).toStdString());
    }
  }
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

QStringList Typed_lines(const QPlainTextEdit& memo) {
  QStringList lines;
  // A block's text holds a typed line break as U+2028. Splitting keeps empty pieces, so an empty
  // memo gives one empty line.
  for (QTextBlock block = memo.document()->begin(); block.isValid(); block = block.next())
    lines.append(block.text().split(QChar::LineSeparator));
  return lines;
}

void Append_paragraph_lines(QPlainTextEdit& memo, const std::vector<std::string>& lines) {
  if (lines.empty()) return;
  // Decides on which side of each line the break goes: adding b and c to "a" gives "a\nb\nc",
  // while adding them to "a\n" gives "a\nb\nc\n".
  const bool finished = memo.document()->isEmpty() || memo.document()->lastBlock().text().isEmpty();
  QString text;
  for (const std::string& line : lines) {
    if (!finished) text += QLatin1Char('\n');
    text += QString::fromStdString(line);
    if (finished) text += QLatin1Char('\n');
  }
  QTextCursor cursor(memo.document());
  cursor.movePosition(QTextCursor::End);
  cursor.insertText(text);
  memo.setTextCursor(cursor);
}

}  // namespace platform::qt
