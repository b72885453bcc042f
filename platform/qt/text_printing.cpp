// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/text_printing.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPdfWriter>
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

std::vector<QStringList> Print_text_pages(QPagedPaintDevice& device, const QString& text, const QFont& font) {
  QPainter painter;
  if (!painter.begin(&device)) throw Printer_error("The printer could not start the print job");
  painter.setFont(font);
  painter.setPen(Qt::black);
  const QFontMetricsF metrics(painter.font(), &device);
  const qreal width = device.width();
  const qreal line_height = metrics.lineSpacing();
  const int lines_per_page = std::max(1, static_cast<int>(device.height() / line_height));

  std::vector<QStringList> pages(1);
  const auto put = [&](const QString& piece) {
    if (pages.back().size() == lines_per_page) {
      device.newPage();
      pages.emplace_back();
    }
    const qreal baseline = static_cast<qreal>(pages.back().size()) * line_height + metrics.ascent();
    painter.drawText(QPointF(0, baseline), piece);
    pages.back().append(piece);
  };
  for (const QString& line : Text_lines(text)) {
    QString rest = line;
    do {
      const qsizetype length = rest.isEmpty() ? 0 : Fitting_length(rest, metrics, width);
      put(rest.left(length));
      rest.remove(0, length);
    } while (!rest.isEmpty());
  }
  if (!painter.end()) throw Printer_error("The print job could not be completed");
  return pages;
}

QByteArray Pdf_document(const QString& text, const QFont& font) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&buffer);
    Print_text_pages(writer, text, font);
  }
  return buffer.data();
}

}  // namespace platform::qt
