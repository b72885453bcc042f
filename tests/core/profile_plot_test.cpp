// SPDX-License-Identifier: GPL-3.0-or-later
// The profile's geometry: an axis that holds every marker, limit and
// cut-off line, the rows kept in order with their marks, the cut-off's z.
#include <gtest/gtest.h>

#include <cmath>

#include "analysis/profile_plot.h"

namespace {

TEST(ProfilePlot, TheAxisHoldsEveryLimitAndBothCutOffLines) {
  const Extended nan = CaseResults::NotComputed;
  const struct {
    const char* why;
    std::vector<ProfileRow> rows;
    Extended cutoff;
    Extended least, most;  // what the axis must reach
  } cases[] = {
      {"small effects: the axis keeps -3 .. 3", {{"A", true, false, false, 0.5L, -0.2L, 1.1L}}, 5, -3, 3},
      {"a far limit widens it", {{"A", true, true, false, -4.2L, -6.75L, -2.5L}, {"Longer name", true, false, true, 1, 0.2L, 9.5L}},
       5, -6.75L, 9.5L},
      {"a one-sided limit and a refused test", {{"A", true, false, false, -1, nan, -0.5L}, {"B", false, false, false, 40, 40, 40}},
       1, -3, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const ProfilePlot plot = ComputeProfilePlot(c.rows, c.cutoff, "Patient 1", "caption");
    EXPECT_LE(plot.ZAxis.Lower, c.least);
    EXPECT_GE(plot.ZAxis.Upper, c.most);
    EXPECT_LE(plot.ZAxis.Lower, -plot.CutoffZ);
    EXPECT_GE(plot.ZAxis.Upper, plot.CutoffZ);
    // The refused row's numbers are not drawn, so they do not stretch it.
    EXPECT_LT(plot.ZAxis.Upper, 20);
    ASSERT_EQ(plot.Rows.size(), c.rows.size());
    for (std::size_t i = 0; i < c.rows.size(); ++i) EXPECT_EQ(plot.Rows[i].Name, c.rows[i].Name);
  }
  const ProfilePlot five = ComputeProfilePlot({}, 5, "", "");
  EXPECT_NEAR(static_cast<double>(five.CutoffZ), 1.6448536269514722, 1e-10);
  EXPECT_EQ(five.CutoffLabel, "5% cut-off (one-tailed)");
  EXPECT_EQ(ComputeProfilePlot({{"Trail making B", false, false, false, 0, 0, 0}}, 2.5L, "", "").LabelCharacters, 14u);
}

}  // namespace
