// SPDX-License-Identifier: GPL-3.0-or-later
// The report of a case against a control sample; see control_sample_report.h.
// The patterns are the report's own text, spaces included.
#include "analysis/control_sample_report.h"

#include <cstdint>

#include "distrib/number_format.h"

namespace {

// Lays out the report of a case against a control sample: its own inputs and difference lines, set
// between the head, effect size, t test and percentage blocks it shares with the regression
// report. The sample and the case's score are only echoed under INPUTS, while each statistic is
// read from `results`, which must have been computed from them beforehand.
const char* const Citation_lines[] = {
    " Method 1: significance test on the difference between a case's score and the mean of a small control",
    " sample (a modified t that treats the sample's mean and SD as estimates), with a point estimate of the",
    " percentage of the control population more extreme than the case and confidence limits on it.",
    " Method 2: the effect size Z-CC for the difference between the case and the controls, with interval",
    " estimates (confidence limits) on Z-CC found from the non-central t distribution.",
};

}  // namespace

// `lines` is only added to, so several reports can follow one another in the same vector. `kind`
// goes to both the effect size and the percentage limits, which keeps the two in step.
void AppendControlSampleReport(std::vector<std::string>& lines, const std::string& title,
                               const ControlSample& sample, double case_y, const CaseResults& results,
                               LimitsKind kind, const std::vector<std::string>& notes,
                               const std::string& notes_caption) {
  AppendReportHead(lines, title, Citation_lines, notes, notes_caption);

  lines.push_back(" INPUTS:");
  lines.push_back(Format_pattern(" Mean of the control sample =                 %7.3f", {Real(sample.Mean)}));
  lines.push_back(Format_pattern(" Standard deviation of the control sample =   %7.3f", {Real(sample.Sd)}));
  lines.push_back(Format_pattern(" Size of the control sample =                 %7d", {Integer(sample.N)}));
  lines.push_back(Format_pattern(" Case's score =                               %7.3f", {Real(case_y)}));
  lines.push_back("");
  lines.push_back("");

  lines.push_back(" ANALYSIS OF THE INDIVIDUAL CASE:");
  lines.push_back(Format_pattern(" Difference between the case's score and the control mean =  %1.4f",
                                 {Real(results.Discrepancy)}));
  lines.push_back("");

  // Z-CC has no fields of its own: the shared function reads ZOP, ZOPLower and ZOPUpper, and the
  // name passed here merely labels them.
  AppendEffectSizeLines(lines, results, kind, "Z-CC", "for the difference between the case and the controls");
  lines.push_back("");

  lines.push_back(" Significance test (modified t) on the difference between the case and the control sample:");
  AppendTTestLines(lines, results);
  lines.push_back("");

  // The percentage is of the tail on the case's side of the mean.
  const char* const side = results.Discrepancy < 0 ? "below" : "above";
  // The word is joined into the pattern before formatting. A discrepancy of -12 reads "scoring
  // below the case"; a discrepancy of exactly 0 counts as "above".
  lines.push_back(Format_pattern(" Estimated percentage of the control population scoring " + std::string(side) +
                                     " the case = %1.6f%%",
                                 {Real(results.Percentage)}));
  // Limits on the percentage just printed, so they refer to the same tail.
  AppendPercentageLimitsLines(lines, results, kind);
  lines.push_back("");
}
