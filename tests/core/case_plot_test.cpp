// SPDX-License-Identifier: GPL-3.0-or-later
// The numbers behind the picture of a case: the prediction band, the t
// density and its tail, the ranges and the texts.
//
// Pinned values: mpmath at 30 digits, from the same double inputs, by
// tests/reference/case_plot_reference.py (the percentile by root finding on
// the incomplete-beta form of the t distribution function, the limits from
// their definition, the density from the gamma function).
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "analysis/case_plot.h"
#include "core/test_support.h"

namespace {

// The library's t quantile and band arithmetic are good to well beyond this.
constexpr Extended Tol = 1e-12L;
// Its t density goes through its log-gamma, good to about 5e-12.
constexpr Extended Density_tol = 2e-11L;

const CaseInputs Example_even{100, 15, 50, 10, 0.6, 100, 110, 41};
const CaseInputs Example_odd{50, 10, 50, 10, 0.5, 21, 60, 75};
// The smallest df that the picture meets in practice, with a negative slope.
const CaseInputs Negative_small{20, 4, 30, 6, -0.7, 5, 26, 31};

CasePlot Plot_of(const CaseInputs& inputs) {
  CaseResults results;
  ComputeCaseStatistics(inputs, results);
  return ComputeCasePlot(inputs, results);
}

BandPoint Limits_at(const CaseInputs& inputs, Extended x) {
  CaseResults results;
  ComputeCaseStatistics(inputs, results);
  return PredictionLimitsAt(inputs, results, ComputeCasePlot(inputs, results).TCritical, x);
}

}  // namespace

TEST(CasePlot, PredictionBandAgainstReference) {
  struct Row {
    const char* name;
    CaseInputs inputs;
    Extended t_critical, x, line, lower, upper;
  };
  const Row rows[] = {
      {"even, left end", Example_even, 1.9844674545084818133L, 50, 30, 13.096364039092841484L, 46.903635960907159996L},
      {"even, case's X", Example_even, 1.9844674545084818133L, 110, 54, 37.928283212138014903L,
       70.071716787861984801L},
      {"even, right end", Example_even, 1.9844674545084818133L, 150, 70, 53.096364039092840004L,
       86.903635960907158516L},
      {"odd, far left", Example_odd, 2.0930240544083097692L, 20, 35, 12.241495200890078074L, 57.758504799109921926L},
      {"odd, case's X", Example_odd, 2.0930240544083097692L, 60, 55, 35.516415198358985258L, 74.483584801641014742L},
      {"N = 5, negative r", Negative_small, 3.1824463052837095927L, 8, 42.6L, 13.353335769172017065L,
       71.846664230827981336L},
      {"N = 5, case's X", Negative_small, 3.1824463052837095927L, 26, 23.7L, 2.7959057667270061195L,
       44.60409423327299468L},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ExpectRelNear(Plot_of(row.inputs).TCritical, row.t_critical, Tol);
    const BandPoint at = Limits_at(row.inputs, row.x);
    ExpectRelNear(at.Line, row.line, Tol);
    ExpectRelNear(at.Lower, row.lower, Tol);
    ExpectRelNear(at.Upper, row.upper, Tol);
  }
}

TEST(CasePlot, TDensityAndTailAgainstReference) {
  struct Row {
    const char* name;
    CaseInputs inputs;
    Extended t, tail_area, density_at_t, density_at_0;
    bool upper_tail;
  };
  const Row rows[] = {
      {"even: negative t, lower tail", Example_even, -1.6051848877833649736L, 0.055835468324022337193L,
       0.11012602021683857009L, 0.39792588511270707013L, false},
      {"odd: positive t, upper tail", Example_odd, 2.148499955954741721L, 0.022389342120284455192L,
       0.044736430450349124636L, 0.39372980729260360388L, true},
      {"N = 5", Negative_small, 1.1113544442214094447L, 0.17373498015591617643L, 0.18443055864010738932L,
       0.36755259694786136634L, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const CasePlot plot = Plot_of(row.inputs);
    ExpectRelNear(plot.t, row.t, Tol);
    ExpectRelNear(plot.TailArea, row.tail_area, 1e-10L);
    EXPECT_EQ(plot.UpperTail, row.upper_tail);
    // The tail starts exactly at the case's t and runs out to the axis end
    // on its side.
    ASSERT_FALSE(plot.Tail.empty());
    EXPECT_EQ(plot.Tail.front().T, plot.t);
    ExpectRelNear(plot.Tail.front().Density, row.density_at_t, Density_tol);
    EXPECT_EQ(plot.Tail.back().T, row.upper_tail ? plot.TAxis.Upper : plot.TAxis.Lower);
    // The curve spans the axis; its middle sample of an axis symmetric
    // about zero is the peak.
    EXPECT_EQ(plot.Curve.front().T, plot.TAxis.Lower);
    EXPECT_EQ(plot.Curve.back().T, plot.TAxis.Upper);
    ASSERT_EQ(plot.TAxis.Lower, -plot.TAxis.Upper);
    ExpectRelNear(plot.Curve[plot.Curve.size() / 2].Density, row.density_at_0, Density_tol);
    EXPECT_GE(plot.DensityAxis.Upper, row.density_at_0);
  }
  // The ends of the even example's axis, -4 and 4.
  const CasePlot even = Plot_of(Example_even);
  ExpectRelNear(even.Curve.front().Density, 0.0002232044231479257886L, Density_tol);
}

TEST(CasePlot, CaseLiesOnTheBandAtItsOwnX) {
  // At the case's X the band is the case's predicted score -/+ t(0.975) times
  // its SEnewCase; the case leaves the band exactly when |t| exceeds the
  // percentile.
  for (const CaseInputs& inputs : {Example_even, Example_odd, Negative_small}) {
    CaseResults results;
    ComputeCaseStatistics(inputs, results);
    const CasePlot plot = ComputeCasePlot(inputs, results);
    EXPECT_EQ(plot.CaseBand.Line, results.PredictedY);
    ExpectRelNear(plot.CaseBand.Upper - plot.CaseBand.Line, plot.TCritical * results.SEnewCase, 1e-17L);
    const bool outside = plot.CaseY < plot.CaseBand.Lower || plot.CaseY > plot.CaseBand.Upper;
    EXPECT_EQ(outside, Abs(results.t) > plot.TCritical);
  }
  // The odd example lies above its band (t 2.1485 > 2.0930).
  const CasePlot odd = Plot_of(Example_odd);
  EXPECT_GT(odd.CaseY, odd.CaseBand.Upper);
}

TEST(CasePlot, RangesCoverTheSampleAndTheCase) {
  struct Row {
    const char* name;
    CaseInputs inputs;
  };
  const Row rows[] = {
      {"even", Example_even},
      {"N = 5, negative r", Negative_small},
      {"case far outside the band and beyond 3 SD on X", {100, 15, 50, 10, 0.6, 100, 190, 130}},
      {"case far below", {100, 15, 50, 10, 0.6, 30, 40, -60}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const CaseInputs& in = row.inputs;
    const CasePlot plot = Plot_of(in);
    EXPECT_LE(plot.XAxis.Lower, std::min(in.MeanX - 3 * in.SdX, in.CaseX - in.SdX / 2));
    EXPECT_GE(plot.XAxis.Upper, std::max(in.MeanX + 3 * in.SdX, in.CaseX + in.SdX / 2));
    EXPECT_EQ(plot.Band.front().X, plot.XAxis.Lower);
    EXPECT_EQ(plot.Band.back().X, plot.XAxis.Upper);
    for (const BandPoint& p : plot.Band) {
      EXPECT_LE(plot.YAxis.Lower, p.Lower);
      EXPECT_GE(plot.YAxis.Upper, p.Upper);
    }
    EXPECT_LT(plot.YAxis.Lower, plot.CaseY);
    EXPECT_GT(plot.YAxis.Upper, plot.CaseY);
    EXPECT_LE(plot.TAxis.Lower, std::min<Extended>(-4.0L, plot.t - 0.5L));
    EXPECT_GE(plot.TAxis.Upper, std::max<Extended>(4.0L, plot.t + 0.5L));
  }
}

TEST(CasePlot, NiceAxes) {
  struct Row {
    Extended low, high;
    int intervals;
    Extended lower, upper, step;
    std::vector<std::string> labels;
  };
  const Row rows[] = {
      {55, 145, 8, 50, 150, 10, {"50", "60", "70", "80", "90", "100", "110", "120", "130", "140", "150"}},
      {-4, 4, 8, -4, 4, 1, {"-4", "-3", "-2", "-1", "0", "1", "2", "3", "4"}},
      {0, 0.4377, 5, 0, 0.5, 0.1, {"0.0", "0.1", "0.2", "0.3", "0.4", "0.5"}},
      {-31.3, 4, 8, -35, 5, 5, {"-35", "-30", "-25", "-20", "-15", "-10", "-5", "0", "5"}},
      {11.2, 88.6, 4, 0, 100, 20, {"0", "20", "40", "60", "80", "100"}},
      {0.0012, 0.0071, 5, 0.001, 0.008, 0.001,
       {"0.001", "0.002", "0.003", "0.004", "0.005", "0.006", "0.007", "0.008"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << row.low << " to " << row.high);
    const PlotAxis axis = NiceAxis(row.low, row.high, row.intervals);
    ExpectRelNear(axis.Lower, row.lower, 1e-15L);
    ExpectRelNear(axis.Upper, row.upper, 1e-15L);
    ExpectRelNear(axis.Step, row.step, 1e-15L);
    EXPECT_EQ(axis.TickLabels, row.labels);
    EXPECT_EQ(axis.Ticks.size(), row.labels.size());
  }
}

TEST(CasePlot, TextsCarryTheInputsAndTheReportsFigures) {
  const CasePlot plot = Plot_of(Example_even);
  EXPECT_EQ(plot.Caption,
            "Mean X = 100, SD X = 15; mean Y = 50, SD Y = 10; r = 0.600; N = 100.  Case: X = 110, obtained Y = 41");
  // As the report prints them: t -1.6052 on 98 df, one-tailed 0.0558,
  // percentage 5.583547.
  EXPECT_EQ(plot.TailLabel, "Case: t = -1.6052 on 98 df, one-tailed probability = 0.0558");
  EXPECT_EQ(plot.PercentageLabel, "Estimated percentage of population more extreme = 5.583547%");
}
