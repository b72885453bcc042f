// SPDX-License-Identifier: GPL-3.0-or-later
// The plain-text report of one case, appended line by line to the results
// memo.  The layout is fixed column for column: the patterns below are the
// report's own text, spaces included, and every number goes through
// Format_pattern.
#include <optional>
#include <string>
#include <vector>

#include "analysis/case_analysis.h"
#include "distrib/number_format.h"

namespace {

// Builds one case's report by pushing finished lines onto the caller's vector, so the order of the
// calls is the layout of the page. The short AppendCaseReport forwards to the titled one, which
// writes the head, the inputs and the equation and then hands over to AppendCaseAnalysis for the
// effect size, the t test and the percentage. Statistics are printed as they stand in `results`;
// nothing is recomputed, so `inputs`, `results` and `kind` must belong to the same analysis. The
// smaller Append functions also serve the control sample report, so a change to their wording
// shows in both.
const std::string Separator(36, '-');
// Fifteen spaces put later notes under the first one only when the caption has 13 characters: one
// space, the caption and one more space precede notes[0].
const std::string Notes_continuation_indent(15, ' ');

// What the method lines say is ours to word: a description of each method,
// naming no one.
const char* const Citation_lines[] = {
    " Method 1: significance test and point estimate of the abnormality of the discrepancy between a case's",
    " obtained score and the score predicted by a regression equation built from a normative sample's summary",
    " statistics (mean, SD and correlation), with confidence limits on the estimate of abnormality.",
    " Method 2: the effect size Z-OP for the discrepancy between the obtained and predicted scores, with",
    " interval estimates (confidence limits) on Z-OP found from the non-central t distribution.",
};

}  // namespace

// Supplies ProgramTitle as the title and leaves `paired_t` to the default in the declaration.
void AppendCaseReport(std::vector<std::string>& lines, const CaseInputs& inputs, const CaseResults& results,
                      LimitsKind kind, const std::vector<std::string>& notes, const std::string& notes_caption) {
  AppendCaseReport(lines, ProgramTitle, inputs, results, kind, notes, notes_caption);
}

// `paired_t` only changes which rows are printed. It is not converted here, so inputs.RXY must
// already hold the correlation derived from it.
void AppendCaseReport(std::vector<std::string>& lines, const std::string& title, const CaseInputs& inputs,
                      const CaseResults& results, LimitsKind kind, const std::vector<std::string>& notes,
                      const std::string& notes_caption, std::optional<double> paired_t) {
  // The head has to come before any other line, because it looks at whether `lines` is empty to
  // decide on the separator.
  AppendReportHead(lines, title, Citation_lines, notes, notes_caption);

  lines.push_back(" INPUTS:");
  lines.push_back(Format_pattern(" Mean for predictor variable (X) in sample used to build the equation = %7.3f",
                                 {Real(inputs.MeanX)}));
  lines.push_back(Format_pattern(" Standard deviation for predictor variable (X) in sample =              %7.3f",
                                 {Real(inputs.SdX)}));
  lines.push_back(Format_pattern(" Mean for the criterion variable (Y) in sample =                        %7.3f",
                                 {Real(inputs.MeanY)}));
  lines.push_back(Format_pattern(" Standard deviation for the criterion variable (Y) in sample =          %7.3f",
                                 {Real(inputs.SdY)}));
  // One of the two rows is printed, never both, so the block shows what was entered: a correlation
  // that came from a paired t appears under OUTPUTS instead.
  if (paired_t) {
    lines.push_back(Format_pattern(" t value from a paired samples t-test on X and Y =                      %7.3f",
                                   {Real(*paired_t)}));
  } else {
    lines.push_back(Format_pattern(" Correlation between predictor and criterion variable =                 %7.3f",
                                   {Real(inputs.RXY)}));
  }
  lines.push_back(Format_pattern(" Sample size =                                                      %7d",
                                 {Integer(inputs.N)}));
  lines.push_back(Format_pattern(" Case's score on the predictor (X) variable =                           %7.3f",
                                 {Real(inputs.CaseX)}));
  lines.push_back(Format_pattern(" Case's OBTAINED score on Y =                                           %7.3f",
                                 {Real(inputs.CaseY)}));
  lines.push_back("");
  lines.push_back("");

  lines.push_back(" OUTPUTS:");
  if (paired_t) lines.push_back(Format_pattern(" Correlation derived from the paired t = %1.3f", {Real(inputs.RXY)}));
  // The plus sign is fixed text and the slope carries its own sign inside the parentheses:
  // intercept 20 and slope -0.5 print as 20.0000 + (-0.5000 * X).
  lines.push_back(
      Format_pattern(" Regression equation built from the summary data:  Predicted Y =  %3.4f + (%3.4f * X)",
                     {Real(results.Intercept), Real(results.Slope)}));
  lines.push_back(Format_pattern(" Standard error of estimate for regression equation =  %3.4f ", {Real(results.SEest)}));
  lines.push_back("");
  AppendCaseAnalysis(lines, inputs.CaseY, results, kind);
}

// The effect size and its limits of `kind`: a heading, then the point and
// its limits, as the report on a regression and the one on a control sample
// both give them.
void AppendEffectSizeLines(std::vector<std::string>& lines, const CaseResults& results, LimitsKind kind,
                           const std::string& name, const std::string& about) {
  // The heading is pushed as it is and so has a single percent sign, while `point` is a pattern
  // and needs it doubled. `name` becomes part of that pattern, so a percent sign in it would be
  // read as a conversion.
  const std::string heading = " Effect size (" + name + ") " + about + " (plus 95% ";
  const std::string point = " Effect size (" + name + ") = %2.3f (95%% ";
  // Each kind adds two lines. There is no default branch, so a new LimitsKind would add nothing
  // here until it gets a case of its own.
  switch (kind) {
    case LimitsKind::TwoSided:
      lines.push_back(heading + "CI): ");
      // The values must follow the order of the pattern: point, lower, upper. For example -1.25
      // with limits -1.9 and -0.6 gives -1.250 (95% CI = -1.900  to  -0.600).
      lines.push_back(Format_pattern(point + "CI = %3.3f  to  %3.3f)",
                                     {Real(results.ZOP), Real(results.ZOPLower), Real(results.ZOPUpper)}));
      break;
    case LimitsKind::OneSidedLower:
      lines.push_back(heading + "lower limit): ");
      // A one-sided report prints just the limit asked for; ZOPUpper is not read in this branch.
      lines.push_back(Format_pattern(point + "lower limit = %3.3f )", {Real(results.ZOP), Real(results.ZOPLower)}));
      break;
    case LimitsKind::OneSidedUpper:
      lines.push_back(heading + "upper limit): ");
      lines.push_back(Format_pattern(point + "upper limit = %3.3f )", {Real(results.ZOP), Real(results.ZOPUpper)}));
      break;
  }
}

// Takes the obtained score by itself rather than a CaseInputs, so it needs nothing about the
// predictor.
void AppendCaseAnalysis(std::vector<std::string>& lines, Extended case_y, const CaseResults& results,
                        LimitsKind kind) {
  lines.push_back(" ANALYSIS OF THE INDIVIDUAL CASE:");
  lines.push_back(Format_pattern(" Case's OBTAINED score on Y =                      %7.3f", {Real(case_y)}));
  lines.push_back(Format_pattern(" Case's PREDICTED score from regression equation = %7.3f", {Real(results.PredictedY)}));
  // The discrepancy comes from `results`, not from `case_y`, so the two agree only if the caller
  // passes the score that was analysed. Obtained 70 against predicted 85.5 shows as -15.5000.
  lines.push_back(Format_pattern(
      " Discrepancy (obtained minus predicted) between individual's obtained and predicted scores =  %1.4f",
      {Real(results.Discrepancy)}));
  lines.push_back("");

  AppendEffectSizeLines(lines, results, kind, "Z-OP", "for discrepancy between obtained and predicted scores");
  lines.push_back("");

  lines.push_back(
      " Significance test (t) on the discrepancy between case's obtained and predicted scores:");
  AppendTTestLines(lines, results);
  lines.push_back("");

  // The percentage is printed without scaling and must already run from 0 to 100: 2.5 appears as
  // 2.500000%.
  lines.push_back(Format_pattern(
      " Estimated percentage of population obtaining a discrepancy more extreme than case = %1.6f%%",
      {Real(results.Percentage)}));
  AppendPercentageLimitsLines(lines, results, kind);
  lines.push_back("");
}

void AppendTTestLines(std::vector<std::string>& lines, const CaseResults& results) {
  lines.push_back(Format_pattern(" t value on %3D df =      %7.4f", {Integer(results.df), Real(results.t)}));
  lines.push_back(Format_pattern(" One-tailed probability = %7.4f", {Real(results.OneTailedP)}));
  lines.push_back(Format_pattern(" Two-tailed probability = %7.4f", {Real(results.TwoTailedP)}));
}

// Must be given the same `kind` as AppendEffectSizeLines, or the report would mix two-sided and
// one-sided limits. The limits are on the same 0 to 100 scale as the percentage.
void AppendPercentageLimitsLines(std::vector<std::string>& lines, const CaseResults& results, LimitsKind kind) {
  switch (kind) {
    case LimitsKind::TwoSided:
      lines.push_back(Format_pattern(" 95%% confidence limits on the percentage = %3.4f%% to %3.4f%% ",
                                     {Real(results.PercentageLower), Real(results.PercentageUpper)}));
      break;
    case LimitsKind::OneSidedLower:
      lines.push_back(Format_pattern(" 95%% (one-sided) lower confidence limit on the percentage = %4.4f%%",
                                     {Real(results.PercentageLower)}));
      break;
    case LimitsKind::OneSidedUpper:
      lines.push_back(Format_pattern(" 95%% (one-sided) upper confidence limit on the percentage = %4.4f%%",
                                     {Real(results.PercentageUpper)}));
      break;
  }
}

// The array reference fixes the number of citation lines at five, so a list of another length does
// not compile. The blank line after the third splits them into three lines on the first method and
// two on the second.
void AppendReportHead(std::vector<std::string>& lines, const std::string& title,
                      const char* const (&citations)[5], const std::vector<std::string>& notes,
                      const std::string& notes_caption) {
  // Tested before anything is pushed, so a separator stands between reports but not above the
  // first.
  if (!lines.empty()) lines.push_back(Separator);
  lines.push_back("");
  lines.push_back(title);
  lines.push_back("");
  lines.push_back(" THIS PROGRAM IMPLEMENTS METHODS DEVELOPED IN THE FOLLOWING PAPERS:");
  lines.push_back(citations[0]);
  lines.push_back(citations[1]);
  lines.push_back(citations[2]);
  lines.push_back("");
  lines.push_back(citations[3]);
  lines.push_back(citations[4]);
  lines.push_back("");
  lines.push_back("");

  // The notes as a memo lists them: text that ends with a line break shows
  // an empty last line, which is not a line of the notes.
  std::size_t note_count = notes.size();
  // Drops one empty last line at most: {"a", "", ""} still lists "a" and an indented blank, while
  // {""} leaves no notes and the whole block is skipped.
  if (note_count > 0 && notes.back().empty()) --note_count;
  if (note_count > 0) {
    lines.push_back(" " + notes_caption + " " + notes[0]);
    for (std::size_t i = 1; i < note_count; ++i) lines.push_back(Notes_continuation_indent + notes[i]);
    // Closes the notes with a line holding one space, not an empty string.
    lines.push_back(" ");
  }
}
