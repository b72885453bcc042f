// SPDX-License-Identifier: GPL-3.0-or-later
#include "TemplateResults/widgets/case_plot_export.h"

#include <QFileInfo>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include "TemplateResults/widgets/case_plot_painter.h"
#include "platform/qt/qt_text.h"
#include "platform/services.h"

namespace {

// The PNG's pixels per logical pixel: sharp when pasted into a document or
// shown on a high-density screen.
constexpr int Png_scale = 2;
// Logical pixels are 1/96 inch; the PDF page is in points, 1/72 inch.
constexpr qreal Logical_dpi = 96;
constexpr qreal Points_per_inch = 72;
// An inch is 0.0254 m, so this is about 39.37; PNG resolution is stored per metre.
constexpr qreal Inches_per_metre = 1 / 0.0254;

platform::File_error Cannot_write(const std::string& path) {
  return platform::File_error("The plot could not be written to " + path);
}

QString Title_of(const CasePlot& plot) { return platform::qt::To_qstring(plot.Caption); }

void Save_png(const QString& path, const CasePlot& plot) {
  // 960 x 480 logical pixels become an image of 1920 x 960 real ones.
  QImage image((CasePlotFigureSize * Png_scale).toSize(), QImage::Format_RGB32);
  // Set before the painter starts, so that it works in logical pixels: the drawing below still
  // fills 960 x 480 and comes out at twice the detail.
  image.setDevicePixelRatio(Png_scale);
  // Recorded in the file so that a document places it at the figure's size.
  const int dots_per_metre = qRound(Logical_dpi * Png_scale * Inches_per_metre);
  // 96 * 2 * 39.37 rounds to 7559 dots per metre, at which 1920 pixels measure 10 inches, the same
  // width as the PDF's page.
  image.setDotsPerMeterX(dots_per_metre);
  image.setDotsPerMeterY(dots_per_metre);
  image.setText(QStringLiteral("Description"), Title_of(plot));
  {
    // The painter's block ends before the save, so that painting on the image has finished by
    // then.
    QPainter painter(&image);
    PaintCasePlot(painter, QRectF(QPointF(0, 0), CasePlotFigureSize), plot);
  }
  if (!image.save(path, "PNG")) throw Cannot_write(path.toStdString());
}

void Save_svg(const QString& path, const CasePlot& plot, const QString& program_title) {
  QSvgGenerator generator;
  generator.setFileName(path);
  generator.setSize(CasePlotFigureSize.toSize());
  generator.setViewBox(QRectF(QPointF(0, 0), CasePlotFigureSize));
  // Makes one SVG unit a logical pixel of 1/96 inch, so 960 units measure 10 inches.
  generator.setResolution(qRound(Logical_dpi));
  generator.setTitle(program_title);
  generator.setDescription(Title_of(plot));
  QPainter painter;
  if (!painter.begin(&generator)) throw Cannot_write(path.toStdString());
  PaintCasePlot(painter, QRectF(QPointF(0, 0), CasePlotFigureSize), plot);
  if (!painter.end()) throw Cannot_write(path.toStdString());
}

void Save_pdf(const QString& path, const CasePlot& plot, const QString& program_title) {
  QPdfWriter writer(path);
  // The factor is 72 / 96 = 0.75: 960 x 480 logical pixels give a page of 720 x 360 points.
  const QSizeF page = CasePlotFigureSize * (Points_per_inch / Logical_dpi);
  // ExactMatch keeps the page from being swapped for a standard size that is nearly the same.
  writer.setPageSize(QPageSize(page, QPageSize::Point, QString(), QPageSize::ExactMatch));
  // With no margins, the writer's width and height below span the whole page.
  writer.setPageMargins(QMarginsF(0, 0, 0, 0));
  writer.setTitle(Title_of(plot));
  writer.setCreator(program_title);
  QPainter painter;
  if (!painter.begin(&writer)) throw Cannot_write(path.toStdString());
  // The writer measures in its own device dots, not logical pixels, so the figure is scaled as a
  // whole to fit them.
  PaintCasePlotFitted(painter, QRectF(0, 0, writer.width(), writer.height()), plot);
  if (!painter.end()) throw Cannot_write(path.toStdString());
}

}  // namespace

std::optional<PlotFileFormat> PlotFileFormatOf(const std::string& path) {
  // Only the part after the last dot counts: "a.b.PNG" gives "png", while "plot.png.txt" gives
  // "txt" and so no format.
  const QString suffix = QFileInfo(platform::qt::To_qstring(path)).suffix().toLower();
  if (suffix == QLatin1String("png")) return PlotFileFormat::Png;
  if (suffix == QLatin1String("svg")) return PlotFileFormat::Svg;
  if (suffix == QLatin1String("pdf")) return PlotFileFormat::Pdf;
  return std::nullopt;
}

// The format alone decides what is written; the path's extension is not checked against it here.
void SaveCasePlot(const std::string& path, PlotFileFormat format, const CasePlot& plot,
                  const std::string& program_title) {
  const QString name = platform::qt::To_qstring(path);
  switch (format) {
    case PlotFileFormat::Png:
      Save_png(name, plot);
      return;
    case PlotFileFormat::Svg:
      Save_svg(name, plot, platform::qt::To_qstring(program_title));
      return;
    case PlotFileFormat::Pdf:
      Save_pdf(name, plot, platform::qt::To_qstring(program_title));
      return;
  }
}
