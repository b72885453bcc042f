// SPDX-License-Identifier: GPL-3.0-or-later
// A memo's text as lines, by the three rules the program needs, and adding
// lines to a memo.  The names say the rule:
//   Paragraph_lines: one line per paragraph, as a memo's line list counts
//     them (the empty line after a final line break is not a line);
//   Wrapped_lines: one line per displayed line, so a paragraph wrapped at the
//     memo's width gives several (the notes go into the report as shown);
//   Typed_lines: one line per paragraph and per line break typed inside one
//     (Shift+Return), a final empty line kept: the text saved and printed.
#pragma once

#include <QStringList>
#include <string>
#include <vector>

class QPlainTextEdit;

namespace platform::qt {

std::vector<std::string> Paragraph_lines(const QPlainTextEdit& memo);
std::vector<std::string> Wrapped_lines(const QPlainTextEdit& memo);
QStringList Typed_lines(const QPlainTextEdit& memo);

// Adds `lines` to the end of the memo the way a memo's line list adds a
// line: into the empty last line of a text that ends with a line break,
// followed by a line break; otherwise after a line break behind the text's
// unfinished last line.  The cursor ends behind the new text.
void Append_paragraph_lines(QPlainTextEdit& memo, const std::vector<std::string>& lines);

}  // namespace platform::qt
