// SPDX-License-Identifier: GPL-3.0-or-later
// Printing plain text: one job, a fixed font, line after line down the page
// inside margins of 20 mm, each page numbered at its foot.  A report (the
// lines up to and including a rule of dashes) that would break across pages
// but fits on one starts a new page.  Shared by the printer, Save as PDF and
// the PDF printer of the tests, so that what the tests read back is what the
// printer lays out.
#pragma once

#include <QByteArray>
#include <QFont>
#include <QPagedPaintDevice>
#include <QString>
#include <QStringList>
#include <vector>

namespace platform::qt {

// The font of a print job: `family` (a monospace family substituted when it
// is not installed) at `point_size` points.
QFont Print_font(const QString& family, int point_size);

// The lines of `text`: it breaks at CR LF, LF and lone CR; a line break at
// the very end ends the last line and starts no further one.
QStringList Text_lines(const QString& text);

// The margin on every side of a printed page, in millimetres.
inline constexpr qreal Print_margin_mm = 20;

// Gives `device` the margins of a printed page.
void Set_print_margins(QPagedPaintDevice& device);

// Prints `text` on `device` in `font` as one job and returns the lines as
// laid out, page by page (without the page numbers).  When the widest line
// is wider than the printable width the font is made smaller to fit it, down
// to 6 points; a line still too wide continues on the next line, so that no
// character falls off the page.  The device's margins are used as they are set (see
// Set_print_margins).  Throws Printer_error (platform/services.h) when the
// device cannot start or finish the job.
std::vector<QStringList> Print_text_pages(QPagedPaintDevice& device, const QString& text, const QFont& font);

// The PDF document of `text` printed in `font` by Print_text_pages on a PDF
// writer's default page with the print margins, titled `title`: what
// "Save as PDF" writes to disk.
QByteArray Pdf_document(const QString& text, const QFont& font, const QString& title);

}  // namespace platform::qt
