// SPDX-License-Identifier: GPL-3.0-or-later
// The one drawing of a case's picture, for the screen, the PNG, SVG and PDF
// files and the printer alike: left, Y against X with the regression line,
// the 95% prediction band and the case's obtained and predicted scores;
// right, the t density with the tail beyond the case's t; a caption line
// with the inputs above both.
//
// Sizes are in logical pixels: text keeps its size whatever the area, and a
// file or a page gets the figure at its own size, scaled as a whole.
#pragma once

#include <QPointF>
#include <QRectF>
#include <QRgb>
#include <QSizeF>

#include "analysis/case_plot.h"

class QPainter;

// The figure's own size: the SVG's and the PDF's page, half the PNG's pixels.
inline constexpr QSizeF CasePlotFigureSize{960, 480};

// Colours from a palette that readers with the common colour-vision
// deficiencies tell apart, chosen also to differ in lightness so that a
// greyscale print keeps them apart: a pale band, a mid-grey tail, a dark line
// and a dark marker that also differs in shape.
namespace CasePlotColours {
inline constexpr QRgb Line = qRgb(0x00, 0x72, 0xB2);   // blue
inline constexpr QRgb Band = qRgb(0xC6, 0xE2, 0xF3);   // pale sky blue
inline constexpr QRgb Case = qRgb(0xD5, 0x5E, 0x00);   // vermilion
inline constexpr QRgb Tail = qRgb(0xE6, 0x9F, 0x00);   // orange
inline constexpr QRgb Grid = qRgb(0xE4, 0xE4, 0xE4);
inline constexpr QRgb Paper = qRgb(0xFF, 0xFF, 0xFF);
}  // namespace CasePlotColours

// The axes' box of one panel and the data ranges it shows.
struct CasePlotFrame {
  QRectF Box;
  Extended XLower = 0;
  Extended XUpper = 1;
  Extended YLower = 0;
  Extended YUpper = 1;
  QPointF Map(Extended x, Extended y) const;
};

struct CasePlotLayout {
  QRectF Caption;
  CasePlotFrame Scatter;
  CasePlotFrame Density;
  QRectF ScatterPanel;
  QRectF DensityPanel;
};

// Where everything goes when the figure fills `area`.
CasePlotLayout LayOutCasePlot(const QRectF& area, const CasePlot& plot);

// Draws the figure filling `area` (logical coordinates of the painter).
void PaintCasePlot(QPainter& painter, const QRectF& area, const CasePlot& plot);

// Draws the figure at CasePlotFigureSize, scaled as a whole to the largest
// size that fits `target` and centred there: pages and files.
void PaintCasePlotFitted(QPainter& painter, const QRectF& target, const CasePlot& plot);
