// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/plot_json.h"

namespace web {

namespace {

// The JSON library keeps floating-point numbers as double, so each Extended value is narrowed here
// before it is stored.
double D(const Extended& value) { return static_cast<double>(value); }

nlohmann::json Axis(const PlotAxis& axis) {
  // Starting from array() rather than a default value, which is null, makes an axis without ticks
  // give [].
  nlohmann::json ticks = nlohmann::json::array();
  for (const Extended& tick : axis.Ticks) ticks.push_back(D(tick));
  // The braces become an object only because every inner pair starts with a string; otherwise the
  // library would build nested arrays.
  return {{"lower", D(axis.Lower)}, {"upper", D(axis.Upper)}, {"ticks", ticks}, {"labels", axis.TickLabels}};
}

nlohmann::json Band_point(const BandPoint& point) {
  // Four bare numbers make an array, so a reader depends on this order: x, line, lower, upper.
  return {D(point.X), D(point.Line), D(point.Lower), D(point.Upper)};
}

nlohmann::json Curve(const std::vector<DensityPoint>& points) {
  nlohmann::json curve = nlohmann::json::array();
  // Each point is appended as a nested pair: T 1.5 with density 0.13 adds [1.5, 0.13].
  for (const DensityPoint& point : points) curve.push_back({D(point.T), D(point.Density)});
  return curve;
}

}  // namespace

nlohmann::json Plot_json(const CasePlot& plot) {
  nlohmann::json band = nlohmann::json::array();
  for (const BandPoint& point : plot.Band) band.push_back(Band_point(point));
  // "case_band" has the same four positions as an element of "band", and "tail" the same pairs as
  // "curve".
  return {{"x_axis", Axis(plot.XAxis)},
          {"y_axis", Axis(plot.YAxis)},
          {"band", band},
          {"case_band", Band_point(plot.CaseBand)},
          {"case_x", D(plot.CaseX)},
          {"case_y", D(plot.CaseY)},
          {"predicted_y", D(plot.PredictedY)},
          {"t_axis", Axis(plot.TAxis)},
          {"density_axis", Axis(plot.DensityAxis)},
          {"df", plot.df},
          {"t", D(plot.t)},
          {"curve", Curve(plot.Curve)},
          {"tail", Curve(plot.Tail)},
          {"upper_tail", plot.UpperTail},
          {"tail_area", D(plot.TailArea)},
          {"caption", plot.Caption},
          {"tail_label", plot.TailLabel},
          {"percentage_label", plot.PercentageLabel},
          {"x_title", plot.XTitle},
          {"scatter_heading", plot.ScatterHeading},
          {"line_legend", plot.LineLegend}};
}

nlohmann::json Profile_json(const ProfilePlot& plot) {
  nlohmann::json rows = nlohmann::json::array();
  for (const ProfileRow& row : plot.Rows) {
    // NaN marks an absent limit. Both branches are wrapped as json to give the conditional one
    // type: lower NaN and upper 1.5 give null and 1.5.
    rows.push_back({{"name", row.Name},
                    {"computed", row.Computed},
                    {"abnormal", row.Abnormal},
                    {"abnormal_high", row.AbnormalHigh},
                    {"z", D(row.Z)},
                    {"lower", Is_nan(row.Lower) ? nlohmann::json() : nlohmann::json(D(row.Lower))},
                    {"upper", Is_nan(row.Upper) ? nlohmann::json() : nlohmann::json(D(row.Upper))}});
  }
  return {{"z_axis", Axis(plot.ZAxis)},
          {"rows", rows},
          {"cutoff_z", D(plot.CutoffZ)},
          {"cutoff_label", plot.CutoffLabel},
          {"title", plot.Title},
          {"caption", plot.Caption},
          {"label_characters", plot.LabelCharacters}};
}

}  // namespace web
