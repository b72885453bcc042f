// SPDX-License-Identifier: GPL-3.0-or-later
#include "TemplateResults/widgets/case_plot_painter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>

#include "platform/qt/qt_text.h"

namespace {

using platform::qt::To_qstring;

// Spacing, in logical pixels.
constexpr qreal Pad = 8;
constexpr qreal Caption_height = 20;
constexpr qreal Title_height = 22;
constexpr qreal Tick_length = 4;
constexpr qreal Tick_label_height = 16;
constexpr qreal Axis_title_height = 18;
constexpr qreal Footer_line_height = 18;
// Box_in keeps this many lines free below the axes and Footer_of hands them out; the legend's two
// rows and the density panel's two labels fill them exactly.
constexpr int Footer_lines = 2;
constexpr qreal Panel_gap = 14;
// Share of the width that the scatter panel takes.
constexpr qreal Scatter_share = 0.56;
// Marker sizes: half the diamond's diagonal, the predicted point's radius.
constexpr qreal Case_marker_half = 7;
constexpr qreal Predicted_radius = 4.5;

// Text sizes in pixels, so that they stay the same on screen, in files and
// under scaling.
constexpr int Caption_pixels = 12;
constexpr int Title_pixels = 13;
constexpr int Tick_pixels = 11;
constexpr int Label_pixels = 12;

const char* const X_title = "X (predictor)";
const char* const Y_title = "Y (criterion)";
const char* const T_title = "t";
const char* const Density_title = "Density";
const char* const Scatter_heading = "Regression of Y on X with the 95% prediction band";
const char* const Legend_line = "Regression line";
const char* const Legend_band = "95% prediction band";
const char* const Legend_case = "Case's obtained score";
const char* const Legend_predicted = "Predicted score";

// The style hint lets Qt pick another sans-serif face where DejaVu Sans is not installed.
QFont Plot_font(int pixels, bool bold = false) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

QString Density_heading(const CasePlot& plot) {
  return QStringLiteral("t distribution on %1 df, tail beyond the case").arg(plot.df);
}

// The metrics must be those of the font that Draw_axes uses for tick labels, or the room kept for
// them is wrong. An axis without labels gives 0.
qreal Widest_label(const PlotAxis& axis, const QFontMetricsF& metrics) {
  qreal widest = 0;
  for (const std::string& label : axis.TickLabels)
    widest = std::max(widest, metrics.horizontalAdvance(To_qstring(label)));
  return widest;
}

// The axes' box inside a panel: a title above; tick labels, the axis title
// and the footer below; the rotated axis title and tick labels on the left.
QRectF Box_in(const QRectF& panel, qreal tick_label_width) {
  // Draw_axes ends the tick labels 6 pixels left of the box (the tick plus 2), so the tick length
  // plus 4 reserved here leaves 2 pixels between the widest label and the rotated title.
  const qreal left = panel.left() + Axis_title_height + tick_label_width + Tick_length + 4;
  const qreal top = panel.top() + Title_height;
  const qreal right = panel.right() - Pad;
  // Takes 36 + 18 + 16 + 4 + 2 = 76 pixels off the panel's bottom, in the order footer, axis
  // title, tick labels, ticks and a small gap.
  const qreal bottom = panel.bottom() - Footer_lines * Footer_line_height - Axis_title_height -
                       Tick_label_height - Tick_length - 2;
  // In a very low panel the bottom would rise above the top; the box is then kept one pixel high,
  // so that Map does not turn the picture upside down.
  return QRectF(QPointF(left, top), QPointF(right, std::max(bottom, top + 1)));
}

// Measures with the painter's current font, so the caller sets the font first. Text too long for
// the rectangle ends in an ellipsis instead of running into its neighbour.
void Draw_text(QPainter& painter, const QRectF& rect, int flags, const QString& text) {
  const QString shown = QFontMetricsF(painter.font()).elidedText(text, Qt::ElideRight, rect.width());
  painter.drawText(rect, flags, shown);
}

// Grid, box, ticks, tick labels and the two axis titles of one panel.
void Draw_axes(QPainter& painter, const QRectF& panel, const CasePlotFrame& frame, const PlotAxis& x_axis,
               const PlotAxis& y_axis, const QString& x_title, const QString& y_title) {
  const QRectF& box = frame.Box;
  painter.save();
  painter.setPen(QPen(QColor(CasePlotColours::Grid), 1));
  for (const Extended x : x_axis.Ticks) {
    // Just one coordinate of the mapped point is used for a grid line or tick; the 0 given for the
    // other has no effect on it.
    const qreal px = frame.Map(x, 0).x();
    painter.drawLine(QPointF(px, box.top()), QPointF(px, box.bottom()));
  }
  for (const Extended y : y_axis.Ticks) {
    const qreal py = frame.Map(0, y).y();
    painter.drawLine(QPointF(box.left(), py), QPointF(box.right(), py));
  }

  painter.setPen(QPen(Qt::black, 1));
  painter.setFont(Plot_font(Tick_pixels));
  // Labels are looked up by the tick's index, so an axis needs at least as many labels as ticks.
  for (std::size_t i = 0; i < x_axis.Ticks.size(); ++i) {
    const qreal px = frame.Map(x_axis.Ticks[i], 0).x();
    painter.drawLine(QPointF(px, box.bottom()), QPointF(px, box.bottom() + Tick_length));
    // A rectangle 80 pixels wide, centred on the tick, centres the label under it.
    painter.drawText(QRectF(px - 40, box.bottom() + Tick_length, 80, Tick_label_height),
                     Qt::AlignHCenter | Qt::AlignTop, To_qstring(x_axis.TickLabels[i]));
  }
  for (std::size_t i = 0; i < y_axis.Ticks.size(); ++i) {
    const qreal py = frame.Map(0, y_axis.Ticks[i]).y();
    painter.drawLine(QPointF(box.left() - Tick_length, py), QPointF(box.left(), py));
    // The 100 pixels are room to the left; right alignment sets every label's end 6 pixels from
    // the box, whatever its length.
    painter.drawText(QRectF(box.left() - Tick_length - 2 - 100, py - Tick_label_height / 2, 100, Tick_label_height),
                     Qt::AlignRight | Qt::AlignVCenter, To_qstring(y_axis.TickLabels[i]));
  }

  painter.setFont(Plot_font(Label_pixels));
  const qreal x_title_top = box.bottom() + Tick_length + Tick_label_height;
  painter.drawText(QRectF(box.left(), x_title_top, box.width(), Axis_title_height), Qt::AlignCenter, x_title);
  // The Y title reads upwards along the left edge of the panel.
  painter.translate(panel.left() + Axis_title_height, box.center().y());
  // The origin now lies on the right edge of the title's strip, level with the middle of the box.
  // After the turn, x runs up the page and y to the right.
  painter.rotate(-90);
  // Centred on the origin along the box's height, with the text's bottom on the strip's right
  // edge. The 1000 is spare room to the left, not a size that shows.
  painter.drawText(QRectF(-box.height() / 2, -1000, box.height(), 1000), Qt::AlignHCenter | Qt::AlignBottom,
                   y_title);
  // Undoes the shift and the turn as well as the pen and font; without it, all later drawing would
  // be rotated.
  painter.restore();
}

void Draw_box(QPainter& painter, const QRectF& box) {
  painter.save();
  painter.setPen(QPen(Qt::black, 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(box);
  painter.restore();
}

QPolygonF Diamond(QPointF centre, qreal half) {
  return QPolygonF({centre + QPointF(0, -half), centre + QPointF(half, 0), centre + QPointF(0, half),
                    centre + QPointF(-half, 0)});
}

// Leaves its pen and brush set in the painter, as Draw_predicted_marker does; Draw_scatter and
// Draw_legend call both between save and restore. Sharing them keeps the legend's marks the same
// as the plot's.
void Draw_case_marker(QPainter& painter, QPointF centre) {
  painter.setPen(QPen(Qt::black, 1.5));
  painter.setBrush(QColor(CasePlotColours::Case));
  painter.drawPolygon(Diamond(centre, Case_marker_half));
}

void Draw_predicted_marker(QPainter& painter, QPointF centre) {
  painter.setPen(QPen(Qt::black, 1.5));
  painter.setBrush(Qt::white);
  painter.drawEllipse(centre, Predicted_radius, Predicted_radius);
}

QPen Band_edge_pen() {
  QPen pen(QColor(CasePlotColours::Line), 1.2);
  pen.setStyle(Qt::DashLine);
  return pen;
}

void Draw_scatter(QPainter& painter, const CasePlotLayout& layout, const CasePlot& plot) {
  const CasePlotFrame& frame = layout.Scatter;
  painter.save();
  // Parts of the band or line beyond the axis ranges map to points outside the box; the clip keeps
  // them off the labels and the other panel.
  painter.setClipRect(frame.Box);

  QPolygonF band;
  QPolygonF upper;
  QPolygonF lower;
  QPolygonF line;
  for (const BandPoint& p : plot.Band) {
    upper << frame.Map(p.X, p.Upper);
    lower << frame.Map(p.X, p.Lower);
    line << frame.Map(p.X, p.Line);
  }
  band << upper;
  // The lower edge is added backwards so that the outline runs round the band: U1 U2 U3 L3 L2 L1.
  // Added forwards, it would cross itself.
  for (auto it = lower.crbegin(); it != lower.crend(); ++it) band << *it;
  // The fill has no outline, as that would also draw the band's two end sides; the dashed edges
  // are drawn separately below.
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(CasePlotColours::Band));
  painter.drawPolygon(band);
  painter.setPen(Band_edge_pen());
  painter.setBrush(Qt::NoBrush);
  painter.drawPolyline(upper);
  painter.drawPolyline(lower);
  painter.setPen(QPen(QColor(CasePlotColours::Line), 2.5));
  painter.drawPolyline(line);

  // The discrepancy: from the obtained score to the predicted one.
  const QPointF obtained = frame.Map(plot.CaseX, plot.CaseY);
  // Both points share CaseX, so the line between them is vertical and its length is the
  // discrepancy on the Y scale.
  const QPointF predicted = frame.Map(plot.CaseX, plot.PredictedY);
  painter.setPen(QPen(QColor(CasePlotColours::Case), 2));
  painter.drawLine(obtained, predicted);
  // The case's marker comes last and stays on top where the two scores nearly coincide.
  Draw_predicted_marker(painter, predicted);
  Draw_case_marker(painter, obtained);
  painter.restore();
}

void Draw_density(QPainter& painter, const CasePlotLayout& layout, const CasePlot& plot) {
  const CasePlotFrame& frame = layout.Density;
  painter.save();
  painter.setClipRect(frame.Box);

  QPolygonF tail;
  // Starts and ends the outline at density 0, so that the shape closes along the axis; without
  // these two points it would close with a slanted line from the last density to the first. Tail
  // must hold at least one point, since front and back are undefined on an empty vector.
  tail << frame.Map(plot.Tail.front().T, 0);
  for (const DensityPoint& p : plot.Tail) tail << frame.Map(p.T, p.Density);
  tail << frame.Map(plot.Tail.back().T, 0);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(CasePlotColours::Tail));
  painter.drawPolygon(tail);

  QPolygonF curve;
  // Drawn after the tail, so that the fill does not cover the curve.
  for (const DensityPoint& p : plot.Curve) curve << frame.Map(p.T, p.Density);
  painter.setPen(QPen(Qt::black, 2));
  painter.setBrush(Qt::NoBrush);
  painter.drawPolyline(curve);

  // The case's t, across the whole height so that it shows even where the
  // density is too small to see.
  QPen t_pen(QColor(CasePlotColours::Case), 2);
  t_pen.setStyle(Qt::DashLine);
  painter.setPen(t_pen);
  const qreal px = frame.Map(plot.t, 0).x();
  painter.drawLine(QPointF(px, frame.Box.top()), QPointF(px, frame.Box.bottom()));
  painter.restore();
}

// Two lines under the scatter panel: what each mark stands for.
void Draw_legend(QPainter& painter, const QRectF& area, const char* line_legend) {
  painter.save();
  painter.setFont(Plot_font(Label_pixels));
  const QFontMetricsF metrics(painter.font());
  const qreal sample = 26;
  // Two columns by two rows. The text starts 32 pixels into its column (sample 26, gap 6) and is
  // column - 36 wide, so it stops 4 pixels short of the next column.
  const qreal column = area.width() / 2;
  const auto entry = [&](int row, int col, const char* text, auto&& draw_sample) {
    const QRectF sample_rect(area.left() + col * column, area.top() + row * Footer_line_height + 3, sample,
                             Footer_line_height - 6);
    draw_sample(sample_rect);
    // The sample has just changed the pen, so it is set back before the text.
    painter.setPen(Qt::black);
    Draw_text(painter,
              QRectF(sample_rect.right() + 6, area.top() + row * Footer_line_height, column - sample - 10,
                     Footer_line_height),
              Qt::AlignLeft | Qt::AlignVCenter, QString::fromLatin1(text));
  };
  entry(0, 0, line_legend, [&](const QRectF& r) {
    painter.setPen(QPen(QColor(CasePlotColours::Line), 2.5));
    painter.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
  });
  entry(0, 1, Legend_band, [&](const QRectF& r) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(CasePlotColours::Band));
    painter.drawRect(r);
    painter.setPen(Band_edge_pen());
    // Dashes along the top and bottom only, as the band has them in the plot.
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.bottomLeft(), r.bottomRight());
  });
  entry(1, 0, Legend_case, [&](const QRectF& r) { Draw_case_marker(painter, r.center()); });
  entry(1, 1, Legend_predicted, [&](const QRectF& r) { Draw_predicted_marker(painter, r.center()); });
  painter.restore();
}

// The strip at the panel's foot, of the same height that Box_in leaves free; the two must change
// together.
QRectF Footer_of(const QRectF& panel) {
  return QRectF(panel.left(), panel.bottom() - Footer_lines * Footer_line_height, panel.width(),
                Footer_lines * Footer_line_height);
}

}  // namespace

// Turns each value into its share of the axis range and then into a place in the box, with y
// counted up from the bottom because the painter's y grows downwards. With YLower 0, YUpper 10, a
// box bottom at 200 and a height of 100, y = 2.5 gives 200 - 25 = 175. Values outside the range
// land outside the box, and the two limits of an axis must differ.
QPointF CasePlotFrame::Map(Extended x, Extended y) const {
  const Extended u = (x - XLower) / (XUpper - XLower);
  const Extended v = (y - YLower) / (YUpper - YLower);
  return {Box.left() + static_cast<qreal>(u) * Box.width(), Box.bottom() - static_cast<qreal>(v) * Box.height()};
}

// For the 960 x 480 figure the inside is 944 x 464, the caption takes y 8 to 28 and the panels
// start at 32. The scatter panel is (944 - 14) x 0.56 = 520.8 wide, and the density panel takes
// the remaining 409.2 after the gap.
CasePlotLayout LayOutCasePlot(const QRectF& area, const CasePlot& plot) {
  CasePlotLayout layout;
  const QRectF inner = area.adjusted(Pad, Pad, -Pad, -Pad);
  layout.Caption = QRectF(inner.left(), inner.top(), inner.width(), Caption_height);
  const qreal top = layout.Caption.bottom() + 4;
  const qreal scatter_width = (inner.width() - Panel_gap) * Scatter_share;
  layout.ScatterPanel = QRectF(QPointF(inner.left(), top), QPointF(inner.left() + scatter_width, inner.bottom()));
  layout.DensityPanel = QRectF(QPointF(layout.ScatterPanel.right() + Panel_gap, top), inner.bottomRight());

  // Labels are measured before the boxes are placed, as wider tick labels push a box's left edge
  // to the right.
  const QFontMetricsF ticks(Plot_font(Tick_pixels));
  layout.Scatter.Box = Box_in(layout.ScatterPanel, Widest_label(plot.YAxis, ticks));
  layout.Scatter.XLower = plot.XAxis.Lower;
  layout.Scatter.XUpper = plot.XAxis.Upper;
  layout.Scatter.YLower = plot.YAxis.Lower;
  layout.Scatter.YUpper = plot.YAxis.Upper;
  layout.Density.Box = Box_in(layout.DensityPanel, Widest_label(plot.DensityAxis, ticks));
  layout.Density.XLower = plot.TAxis.Lower;
  layout.Density.XUpper = plot.TAxis.Upper;
  layout.Density.YLower = plot.DensityAxis.Lower;
  layout.Density.YUpper = plot.DensityAxis.Upper;
  return layout;
}

void PaintCasePlot(QPainter& painter, const QRectF& area, const CasePlot& plot) {
  // The order below is the stacking order: paper, grid and axes, data, then the boxes' outlines.
  // Saving and restoring hands the painter back with the caller's hints, pen and font.
  const CasePlotLayout layout = LayOutCasePlot(area, plot);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  painter.fillRect(area, QColor(CasePlotColours::Paper));
  painter.setPen(Qt::black);

  painter.setFont(Plot_font(Caption_pixels));
  Draw_text(painter, layout.Caption, Qt::AlignLeft | Qt::AlignVCenter, To_qstring(plot.Caption));

  painter.setFont(Plot_font(Title_pixels, true));
  // Centred over the axes' box, not the panel, whose left part holds the labels. A heading given
  // by the plot replaces the standard one, as with the X title and the line's legend below.
  Draw_text(painter, QRectF(layout.Scatter.Box.left(), layout.ScatterPanel.top(), layout.Scatter.Box.width(), Title_height),
            Qt::AlignHCenter | Qt::AlignTop,
            plot.ScatterHeading.empty() ? QString::fromLatin1(Scatter_heading) : To_qstring(plot.ScatterHeading));
  Draw_text(painter, QRectF(layout.Density.Box.left(), layout.DensityPanel.top(), layout.Density.Box.width(), Title_height),
            Qt::AlignHCenter | Qt::AlignTop, Density_heading(plot));

  Draw_axes(painter, layout.ScatterPanel, layout.Scatter, plot.XAxis, plot.YAxis,
            plot.XTitle.empty() ? QString::fromLatin1(X_title) : To_qstring(plot.XTitle), QString::fromLatin1(Y_title));
  Draw_axes(painter, layout.DensityPanel, layout.Density, plot.TAxis, plot.DensityAxis, QString::fromLatin1(T_title),
            QString::fromLatin1(Density_title));
  Draw_scatter(painter, layout, plot);
  Draw_density(painter, layout, plot);
  // Drawn after the data, so that fills and curves reaching the edge do not cover the frame.
  Draw_box(painter, layout.Scatter.Box);
  Draw_box(painter, layout.Density.Box);

  Draw_legend(painter, Footer_of(layout.ScatterPanel),
              plot.LineLegend.empty() ? Legend_line : plot.LineLegend.c_str());
  const QRectF labels = Footer_of(layout.DensityPanel);
  painter.setFont(Plot_font(Label_pixels));
  painter.setPen(Qt::black);
  Draw_text(painter, QRectF(labels.left(), labels.top(), labels.width(), Footer_line_height),
            Qt::AlignLeft | Qt::AlignVCenter, To_qstring(plot.TailLabel));
  Draw_text(painter, QRectF(labels.left(), labels.top() + Footer_line_height, labels.width(), Footer_line_height),
            Qt::AlignLeft | Qt::AlignVCenter, To_qstring(plot.PercentageLabel));
  painter.restore();
}

void PaintCasePlotFitted(QPainter& painter, const QRectF& target, const CasePlot& plot) {
  // The smaller ratio makes both sides fit: a 480 x 300 target gives min(0.5, 0.625) = 0.5, a 480
  // x 240 figure with 30 free above and below.
  const qreal scale = std::min(target.width() / CasePlotFigureSize.width(),
                               target.height() / CasePlotFigureSize.height());
  const QSizeF size = CasePlotFigureSize * scale;
  painter.save();
  // Shifted before scaling, so that the offset counts in the target's units; the other way round
  // it would be multiplied by the scale.
  painter.translate(target.center() - QPointF(size.width() / 2, size.height() / 2));
  painter.scale(scale, scale);
  PaintCasePlot(painter, QRectF(QPointF(0, 0), CasePlotFigureSize), plot);
  painter.restore();
}
