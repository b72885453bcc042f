// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/text_printing.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPdfWriter>
#include <QPageLayout>
#include <QPainter>
#include <algorithm>

#include "platform/services.h"

namespace platform::qt {
namespace {

// The longest leading part of `line` that fits in `width`, at least one
// character (a surrogate pair is never split) so that the layout always moves
// on.
qsizetype Fitting_length(const QString& line, const QFontMetricsF& metrics, qreal width) {
  qsizetype low = 1;
  qsizetype high = line.size();
  while (low < high) {
    const qsizetype middle = (low + high + 1) / 2;
    if (metrics.horizontalAdvance(line.left(middle)) <= width)
      low = middle;
    else
      high = middle - 1;
  }
  if (low < line.size() && line.at(low - 1).isHighSurrogate()) low = low > 1 ? low - 1 : low + 1;
  return low;
}

// The smallest size a print job's font is reduced to so that its widest line
// fits the page, and how much narrower than the page that line is made (so
// that rounding never breaks it).
constexpr qreal Smallest_point_size = 6;
constexpr qreal Fit_slack = 0.995;

// A rule of dashes, as ends each report in the results.
bool Is_rule(const QString& line) {
  const QString trimmed = line.trimmed();
  return trimmed.size() >= 10 && trimmed.count(QLatin1Char('-')) == trimmed.size();
}

}  // namespace

QFont Print_font(const QString& family, int point_size) {
  QFont font(family);
  font.setStyleHint(QFont::TypeWriter);
  font.setPointSize(point_size);
  return font;
}

QStringList Text_lines(const QString& text) {
  QString normalised = text;
  normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  normalised.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  QStringList lines = normalised.split(QLatin1Char('\n'));
  if (normalised.endsWith(QLatin1Char('\n'))) lines.removeLast();
  return lines;
}

void Set_print_margins(QPagedPaintDevice& device) {
  device.setPageMargins(QMarginsF(Print_margin_mm, Print_margin_mm, Print_margin_mm, Print_margin_mm),
                        QPageLayout::Millimeter);
}

std::vector<QStringList> Print_text_pages(QPagedPaintDevice& device, const QString& text, const QFont& font) {
  QPainter painter;
  if (!painter.begin(&device)) throw Printer_error("The printer could not start the print job");
  painter.setPen(Qt::black);
  const qreal width = device.width();
  // A line somewhat too wide for the page (a report's title line) is printed
  // in a smaller font rather than broken, down to Smallest_point_size.
  const QStringList lines = Text_lines(text);
  QFont fitted = font;
  qreal widest = 0;
  {
    const QFontMetricsF given(font, &device);
    for (const QString& line : lines) widest = std::max(widest, given.horizontalAdvance(line));
  }
  if (widest > width && font.pointSizeF() > Smallest_point_size)
    fitted.setPointSizeF(std::max(Smallest_point_size, font.pointSizeF() * width / widest * Fit_slack));
  painter.setFont(fitted);
  const QFontMetricsF metrics(painter.font(), &device);
  const qreal line_height = metrics.lineSpacing();
  // The foot of the page keeps two lines: a gap and the page number.
  const int lines_per_page = std::max(1, static_cast<int>(device.height() / line_height) - 2);

  // The text in pieces that fit the width, grouped in reports: a rule of
  // dashes ends one.
  std::vector<QStringList> blocks(1);
  for (const QString& line : lines) {
    QString rest = line;
    do {
      qsizetype length = rest.isEmpty() ? 0 : Fitting_length(rest, metrics, width);
      // Broken before a space where the piece has one past its start, so
      // that no word is cut (the space leads the rest, as an indent).
      if (length < rest.size()) {
        const qsizetype space = rest.lastIndexOf(QLatin1Char(' '), length);
        if (space > 0) length = space;
      }
      blocks.back().append(rest.left(length));
      rest.remove(0, length);
    } while (!rest.isEmpty());
    if (Is_rule(line)) blocks.emplace_back();
  }
  if (blocks.size() > 1 && blocks.back().isEmpty()) blocks.pop_back();

  std::vector<QStringList> pages(1);
  for (const QStringList& block : blocks) {
    const auto room = [&] { return lines_per_page - static_cast<int>(pages.back().size()); };
    // A report that fits on a page is not split across two.
    if (!pages.back().isEmpty() && block.size() <= lines_per_page && block.size() > room()) pages.emplace_back();
    for (const QString& piece : block) {
      if (room() == 0) pages.emplace_back();
      pages.back().append(piece);
    }
  }

  const int count = static_cast<int>(pages.size());
  for (int p = 0; p < count; ++p) {
    if (p > 0 && !device.newPage()) throw Printer_error("The print job could not be completed");
    const QStringList& page = pages[static_cast<std::size_t>(p)];
    for (qsizetype i = 0; i < page.size(); ++i)
      painter.drawText(QPointF(0, static_cast<qreal>(i) * line_height + metrics.ascent()), page[i]);
    const QString number = QStringLiteral("Page %1 of %2").arg(p + 1).arg(count);
    painter.drawText(QPointF((width - metrics.horizontalAdvance(number)) / 2,
                             static_cast<qreal>(lines_per_page + 1) * line_height + metrics.ascent()),
                     number);
  }
  if (!painter.end()) throw Printer_error("The print job could not be completed");
  return pages;
}

QByteArray Pdf_document(const QString& text, const QFont& font, const QString& title) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&buffer);
    writer.setTitle(title);
    writer.setCreator(QCoreApplication::applicationName());
    Set_print_margins(writer);
    Print_text_pages(writer, text, font);
  }
  return buffer.data();
}

}  // namespace platform::qt
