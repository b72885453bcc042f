// SPDX-License-Identifier: GPL-3.0-or-later
// The numbers behind the picture of one computed case: the regression line
// with the 95% prediction band for a new person over a range of X, the case's
// obtained and predicted points, and the t distribution on the case's degrees
// of freedom with the tail beyond the case's t.  Pure computation; the plot
// window and the exports only map these numbers to the page.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "analysis/case_analysis.h"

// One axis: its ends, and tick marks at every multiple of the step between
// them (the ends are multiples too).
struct PlotAxis {
  Extended Lower = 0;
  Extended Upper = 1;
  Extended Step = 1;
  std::vector<Extended> Ticks;
  std::vector<std::string> TickLabels;
};

// The axis with a step of 1, 2 or 5 times a power of ten that covers
// [low, high] (low < high) with about `intervals` steps, widened outwards to
// whole steps.
PlotAxis NiceAxis(Extended low, Extended high, int intervals);

// The regression line and the 95% prediction limits for a new person at X.
struct BandPoint {
  Extended X = 0;
  Extended Line = 0;
  Extended Lower = 0;
  Extended Upper = 0;
};

// The equation's prediction at x, plus and minus t_critical times the
// standard error for a new case at x (the case's own SEnewCase formula with
// x in place of the case's X).
BandPoint PredictionLimitsAt(const CaseInputs& inputs, const CaseResults& results, Extended t_critical,
                             Extended x);

struct DensityPoint {
  Extended T = 0;
  Extended Density = 0;
};

struct CasePlot {
  // Left panel: Y against X.
  PlotAxis XAxis;
  PlotAxis YAxis;
  Extended TCritical = 0;        // 97.5th percentile of t on df degrees of freedom
  std::vector<BandPoint> Band;   // evenly spaced from XAxis.Lower to XAxis.Upper
  BandPoint CaseBand;            // the line and limits at the case's X
  Extended CaseX = 0;
  Extended CaseY = 0;            // obtained
  Extended PredictedY = 0;

  // Right panel: the density of t on df degrees of freedom.
  PlotAxis TAxis;
  PlotAxis DensityAxis;
  std::int32_t df = 0;
  Extended t = 0;
  std::vector<DensityPoint> Curve;  // evenly spaced across TAxis
  // The curve from the case's t out to the end of the axis on the side of
  // its sign (the upper side for t = 0), starting exactly at t.
  std::vector<DensityPoint> Tail;
  bool UpperTail = true;
  Extended TailArea = 0;  // the probability beyond t on that side

  // Texts: the inputs, and the case's t with the figures of the report.
  std::string Caption;
  std::string TailLabel;
  std::string PercentageLabel;

  // The left panel's titles when it shows something other than Y on one
  // predictor X (empty: the single-predictor titles).
  std::string XTitle;
  std::string ScatterHeading;
  std::string LineLegend;
};

// The picture's numbers for a case whose statistics ComputeCaseStatistics
// has filled in.
CasePlot ComputeCasePlot(const CaseInputs& inputs, const CaseResults& results);

// The picture of a case on several predictors, where no single X carries
// the regression: the obtained score against the predicted score, the line
// obtained = predicted with the 95% prediction interval at the case
// (-/+ t(0.975, df) * SEnewCase) around it, and the same t panel.
// `caption` describes the inputs.
CasePlot ComputePredictedScorePlot(const CaseResults& results, Extended case_y, const std::string& caption);
