// SPDX-License-Identifier: GPL-3.0-or-later
/*  The numbers behind the picture of one case.
 *
 *  Left panel: the regression line Y = a + bX of the equation built from the
 *  sample, with the 95% prediction band for a new person,
 *      a + bX -/+ t(0.975, N - 2) * SE_new(X),
 *      SE_new(X) = SEest * sqrt((X - mean_X)^2 / (SD_X^2 (N - 1)) + 1/N + 1),
 *  the textbook prediction interval for a single new observation from a
 *  simple regression, here written with the sample's summary statistics.
 *  At the case's X, SE_new is exactly the analysis' SEnewCase, so the case
 *  lies outside the band precisely when its two-tailed probability is below
 *  0.05.  The X range covers mean_X -/+ 3 SD_X and the case's X with half an
 *  SD to spare; the Y range covers the band and the case's obtained score.
 *
 *  Right panel: the density of t on N - 2 degrees of freedom over a range
 *  covering -/+4 and the case's t with half a unit to spare, and the area
 *  beyond the case's t on the side of its sign, which is the one-tailed
 *  probability of the report.
 *
 *  Departures: the percentile, the density and the tail area come from the
 *  library's central t distribution object (not from the report's
 *  closed-form t CDF, which agrees with it to about nine digits); the labels
 *  carry the report's own figures, so that the picture and the report never
 *  show different numbers.
 *
 *  Accuracy: the library's t quantile (better than 1e-12 relative) and
 *  density (about 1e-11, from its log-gamma); the band's arithmetic is that
 *  of the case statistics, in extended precision.
 */
#include "analysis/case_plot.h"
#include "distrib/elementary.h"

#include <algorithm>
#include <cmath>

#include "distrib/fp_faults.h"
#include "distrib/number_format.h"

namespace {

constexpr Extended Band_probability = 0.975L;  // upper point of a two-sided 95% band
constexpr int Band_points = 121;
constexpr int Curve_points = 401;
constexpr int Tail_points = 121;
// Ranges: mean_X -/+ 3 SD_X; the case's X and t with some room around them.
constexpr Extended X_sds = 3;
constexpr Extended Case_x_margin_sds = 0.5L;
// The predicted-score picture: the interval's half-width and as much again
// around the case's two scores.
constexpr Extended Predicted_margin_widths = 2;
constexpr Extended T_half_range = 4;
constexpr Extended Case_t_margin = 0.5L;
// Room above and below the band and the case's score, as a share of the Y
// range, so that the marker never sits on the frame.
constexpr Extended Y_padding = 0.03L;
// Room above the density's peak.
constexpr Extended Density_headroom = 1.1L;
constexpr int X_intervals = 8;
constexpr int Y_intervals = 6;
constexpr int T_intervals = 8;
constexpr int Density_intervals = 5;

// `count` evenly spaced points from `from` to `to`, both ends included.
template <class F>
void Sample(Extended from, Extended to, int count, F&& at) {
  for (int i = 0; i < count; ++i) {
    const Extended u = i == count - 1 ? to : from + (to - from) * i / (count - 1);
    at(u);
  }
}

}  // namespace

PlotAxis NiceAxis(Extended low, Extended high, int intervals) {
  // A fault that other code left unreported is not this axis's.
  Fp_clear();
  const Extended raw = (high - low) / intervals;
  int exponent = static_cast<int>(Floor(Log10(raw)));
  const Extended fraction = raw / Pow(10.0L, exponent);
  int multiple = fraction < 1.5L ? 1 : fraction < 3.5L ? 2 : fraction < 7.5L ? 5 : 10;
  if (multiple == 10) {
    multiple = 1;
    ++exponent;
  }
  Fp_check();

  PlotAxis axis;
  axis.Step = multiple * Pow(10.0L, exponent);
  const auto first = static_cast<long long>(Floor(low / axis.Step));
  const auto last = static_cast<long long>(Ceil(high / axis.Step));
  axis.Lower = first * axis.Step;
  axis.Upper = last * axis.Step;
  const int decimals = std::max(0, -exponent);
  for (long long k = first; k <= last; ++k) {
    axis.Ticks.push_back(k * axis.Step);
    axis.TickLabels.push_back(Fixed_text(k * axis.Step, decimals));
  }
  return axis;
}

BandPoint PredictionLimitsAt(const CaseInputs& inputs, const CaseResults& results, Extended t_critical,
                             Extended x) {
  const Extended n = inputs.N;
  const Extended n_less_1 = static_cast<Extended>(inputs.N - 1);
  const Extended sd_x = inputs.SdX;
  // In the order of the case's own SEnewCase, so that at the case's X the
  // two agree to the last bit and the band passes exactly through the
  // limits of the case's own test.
  const Extended from_mean = x - static_cast<Extended>(inputs.MeanX);
  const Extended leverage = (from_mean * from_mean) / (sd_x * sd_x * n_less_1);
  const Extended se_new = Sqrt(leverage + ((1 / n) + 1)) * results.SEest;
  BandPoint point;
  point.X = x;
  point.Line = results.Slope * x + results.Intercept;
  point.Lower = point.Line - t_critical * se_new;
  point.Upper = point.Line + t_critical * se_new;
  return point;
}

namespace {

// The right panel: the density of t on the case's df, its tail beyond the
// case's t and the labels, the same for every kind of picture.
void Compute_t_panel(CasePlot& plot, const tT_distribution& t_distribution, const CaseResults& results) {
  plot.TAxis = NiceAxis(std::min(-T_half_range, plot.t - Case_t_margin),
                        std::max(T_half_range, plot.t + Case_t_margin), T_intervals);
  Sample(plot.TAxis.Lower, plot.TAxis.Upper, Curve_points,
         [&](Extended u) { plot.Curve.push_back({u, t_distribution.Density(u)}); });
  plot.DensityAxis = NiceAxis(0, Density_headroom * t_distribution.Density(0), Density_intervals);
  plot.UpperTail = plot.t >= 0;
  Sample(plot.t, plot.UpperTail ? plot.TAxis.Upper : plot.TAxis.Lower, Tail_points,
         [&](Extended u) { plot.Tail.push_back({u, t_distribution.Density(u)}); });
  // By symmetry, from the lower tail: 1 - F(t) would lose digits far out.
  plot.TailArea = t_distribution.Distribution_function(-Abs(plot.t));
  plot.TailLabel = Format_pattern("Case: t = %1.4f on %1d df, one-tailed probability = %1.4f",
                                  {Real(results.t), std::int64_t{results.df}, Real(results.OneTailedP)});
  plot.PercentageLabel =
      Format_pattern("Estimated percentage of population more extreme = %1.6f%%", {Real(results.Percentage)});
}

}  // namespace

CasePlot ComputePredictedScorePlot(const CaseResults& results, Extended case_y, const std::string& caption) {
  CasePlot plot;
  plot.df = results.df;
  plot.t = results.t;
  plot.CaseX = results.PredictedY;
  plot.CaseY = case_y;
  plot.PredictedY = results.PredictedY;
  const tT_distribution t_distribution(plot.df);
  plot.TCritical = t_distribution.Quantile(Band_probability);

  // The interval's half-width at the case, the same at every predicted
  // score drawn: the band shows how far the case lies outside it.
  Fp_clear();
  const Extended half_width = plot.TCritical * results.SEnewCase;
  const Extended margin = Predicted_margin_widths * half_width;
  const Extended low = std::min(plot.PredictedY, plot.CaseY) - margin;
  const Extended high = std::max(plot.PredictedY, plot.CaseY) + margin;
  Fp_check_values(half_width);
  plot.XAxis = NiceAxis(low, high, X_intervals);
  Extended y_low = plot.CaseY;
  Extended y_high = plot.CaseY;
  Sample(plot.XAxis.Lower, plot.XAxis.Upper, Band_points, [&](Extended x) {
    plot.Band.push_back({x, x, x - half_width, x + half_width});
    y_low = std::min(y_low, plot.Band.back().Lower);
    y_high = std::max(y_high, plot.Band.back().Upper);
  });
  plot.CaseBand = {plot.CaseX, plot.PredictedY, plot.PredictedY - half_width, plot.PredictedY + half_width};
  const Extended y_padding = Y_padding * (y_high - y_low);
  Fp_check_values(y_padding);
  plot.YAxis = NiceAxis(y_low - y_padding, y_high + y_padding, Y_intervals);

  Compute_t_panel(plot, t_distribution, results);
  // The predicted score as the report prints it.
  plot.Caption = caption + ".  Case: predicted Y = " + Format_pattern("%1.3f", {Real(plot.PredictedY)}) +
                 ", obtained Y = " + Number_text(case_y);
  plot.XTitle = "Predicted Y";
  plot.ScatterHeading = "Obtained against predicted Y with the 95% prediction interval";
  plot.LineLegend = "Obtained = predicted";
  return plot;
}

CasePlot ComputeCasePlot(const CaseInputs& inputs, const CaseResults& results) {
  CasePlot plot;
  plot.df = results.df;
  plot.t = results.t;
  plot.CaseX = inputs.CaseX;
  plot.CaseY = inputs.CaseY;
  plot.PredictedY = results.PredictedY;

  const tT_distribution t_distribution(plot.df);
  plot.TCritical = t_distribution.Quantile(Band_probability);

  // Left panel.
  Fp_clear();
  const Extended mean_x = inputs.MeanX;
  const Extended sd_x = inputs.SdX;
  const Extended x_margin = Case_x_margin_sds * sd_x;
  plot.XAxis = NiceAxis(std::min(mean_x - X_sds * sd_x, plot.CaseX - x_margin),
                        std::max(mean_x + X_sds * sd_x, plot.CaseX + x_margin), X_intervals);
  Extended y_low = plot.CaseY;
  Extended y_high = plot.CaseY;
  Sample(plot.XAxis.Lower, plot.XAxis.Upper, Band_points, [&](Extended x) {
    plot.Band.push_back(PredictionLimitsAt(inputs, results, plot.TCritical, x));
    y_low = std::min(y_low, plot.Band.back().Lower);
    y_high = std::max(y_high, plot.Band.back().Upper);
  });
  plot.CaseBand = PredictionLimitsAt(inputs, results, plot.TCritical, plot.CaseX);
  const Extended y_padding = Y_padding * (y_high - y_low);
  Fp_check_values(y_padding);
  plot.YAxis = NiceAxis(y_low - y_padding, y_high + y_padding, Y_intervals);

  Compute_t_panel(plot, t_distribution, results);

  plot.Caption = "Mean X = " + Number_text(inputs.MeanX) + ", SD X = " + Number_text(inputs.SdX) +
                 "; mean Y = " + Number_text(inputs.MeanY) + ", SD Y = " + Number_text(inputs.SdY) +
                 "; r = " + Format_pattern("%1.3f", {Real(inputs.RXY)}) +
                 "; N = " + std::to_string(inputs.N) +
                 ".  Case: X = " + Number_text(inputs.CaseX) + ", obtained Y = " + Number_text(inputs.CaseY);
  return plot;
}
