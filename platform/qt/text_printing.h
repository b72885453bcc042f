// SPDX-License-Identifier: GPL-3.0-or-later
// Printing plain text as a text device does: one job, a fixed font, line
// after line down the page and on to the next page when the page is full.
// Shared by the printer and the PDF printer of the tests, so that what the
// tests read back is what the printer lays out.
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

// Prints `text` on `device` in `font` as one job and returns the lines as
// laid out, page by page.  A line wider than the printable width continues on
// the next line, so that no character falls off the page.  Throws
// Printer_error (platform/services.h) when the device cannot start or finish
// the job.
std::vector<QStringList> Print_text_pages(QPagedPaintDevice& device, const QString& text, const QFont& font);

// The PDF document of `text` printed in `font` by Print_text_pages on a PDF
// writer's default page: what "Save as PDF" writes to disk.
QByteArray Pdf_document(const QString& text, const QFont& font);

}  // namespace platform::qt
