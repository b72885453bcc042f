// SPDX-License-Identifier: GPL-3.0-or-later
/*  The numbers behind a patient's profile (a forest plot of the tests'
 *  effect sizes).
 *
 *  The axis covers -/+ Min_half_range, the cut-off lines and every marker
 *  and limit, with Margin to spare, in steps of 1, 2 or 5 times a power of
 *  ten (NiceAxis).  The cut-off is drawn as the normal quantile z at
 *  1 - cutoff on each side: a guide for the eye, as whether a test is
 *  abnormal comes from its own t test on its norm's degrees of freedom.
 *
 *  Accuracy: the quantile of base_rate.cpp (about 1e-11).
 */
#include "analysis/profile_plot.h"

#include <algorithm>
#include <cmath>

#include "analysis/base_rate.h"
#include "distrib/number_format.h"

namespace {

constexpr Extended Min_half_range = 3;
constexpr Extended Margin = 0.25L;
constexpr int Z_intervals = 8;

}  // namespace

ProfilePlot ComputeProfilePlot(std::vector<ProfileRow> rows, Extended cutoff_percent, std::string title,
                               std::string caption) {
  ProfilePlot plot;
  plot.CutoffZ = -StandardNormalQuantile(cutoff_percent / 100);
  Extended low = -std::max(Min_half_range, plot.CutoffZ);
  Extended high = -low;
  for (const ProfileRow& row : rows) {
    plot.LabelCharacters = std::max(plot.LabelCharacters, row.Name.size());
    if (!row.Computed) continue;
    for (const Extended v : {row.Z, row.Lower, row.Upper}) {
      if (Is_nan(v)) continue;
      low = std::min(low, v);
      high = std::max(high, v);
    }
  }
  plot.ZAxis = NiceAxis(low - Margin, high + Margin, Z_intervals);
  plot.Rows = std::move(rows);
  plot.CutoffLabel = Format_pattern("%1.4g%% cut-off (one-tailed)", {static_cast<long double>(cutoff_percent)});
  plot.Title = std::move(title);
  plot.Caption = std::move(caption);
  return plot;
}
