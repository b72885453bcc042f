// SPDX-License-Identifier: GPL-3.0-or-later
// The numbers behind a patient's profile: one row per test taken, its
// effect size (Z-OP, or Z-CC for a control sample) with its 95% limits, on
// one axis (a forest plot), with the cut-off's z drawn on the abnormal side
// of each direction and the abnormal tests marked.  Pure computation; the
// command line's SVG and the browser edition map these numbers to the page.
#pragma once

#include <string>
#include <vector>

#include "analysis/case_plot.h"

struct ProfileRow {
  std::string Name;
  bool Computed = false;  // a refused test keeps its row, with no marker
  bool Abnormal = false;
  bool AbnormalHigh = false;  // the norm's abnormal direction
  Extended Z = 0;
  Extended Lower = CaseResults::NotComputed;  // NaN when the limits kind leaves it out
  Extended Upper = CaseResults::NotComputed;
};

struct ProfilePlot {
  PlotAxis ZAxis;               // covers every marker, limit and cut-off line
  std::vector<ProfileRow> Rows;  // top to bottom, in the library's order
  Extended CutoffZ = 0;          // the cut-off as a z: lines at -CutoffZ and +CutoffZ
  std::string CutoffLabel;       // "5% cut-off (one-tailed)"
  std::string Title;             // the patient
  std::string Caption;           // the count of abnormal results and the base rate
  // The page's layout in units of one row's height: the longest name's
  // characters, for the label column's width.
  std::size_t LabelCharacters = 0;
};

// `rows` as the battery computed them; cutoff_percent in (0, 100).
ProfilePlot ComputeProfilePlot(std::vector<ProfileRow> rows, Extended cutoff_percent, std::string title,
                               std::string caption);
