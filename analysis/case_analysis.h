// SPDX-License-Identifier: GPL-3.0-or-later
// Single-case analysis: a regression equation built from a normative
// sample's summary statistics, applied to one case, with the case's
// statistics and their 95% limits.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "distrib/distrib.h"

struct CaseInputs {
  double MeanX = 0;
  double SdX = 0;
  double MeanY = 0;
  double SdY = 0;
  double RXY = 0;
  std::int32_t N = 0;
  double CaseX = 0;
  double CaseY = 0;
};

// The item index of the worksheet's "Required 95% limits..." radio group.
enum class LimitsKind : int { TwoSided = 0, OneSidedLower = 1, OneSidedUpper = 2 };

struct CaseResults {
  static constexpr Extended NotComputed = std::numeric_limits<Extended>::quiet_NaN();
  Extended Slope = 0;
  Extended Intercept = 0;
  Extended PredictedY = 0;
  Extended Discrepancy = 0;
  Extended SEest = 0;
  Extended SEnewCase = 0;
  Extended t = 0;
  std::int32_t df = 0;
  Extended OneTailedP = 0;
  Extended TwoTailedP = 0;
  Extended Percentage = 0;
  Extended theta = 0;
  Extended cdivtheta = 0;
  Extended ZOP = 0;
  // Limits; a limit that the LimitsKind does not ask for stays NotComputed.
  Extended par_l = NotComputed;
  Extended par_u = NotComputed;
  Extended PercentageLower = NotComputed;
  Extended PercentageUpper = NotComputed;
  Extended ZOPLower = NotComputed;
  Extended ZOPUpper = NotComputed;
};

// The limits of a case cannot be found: a discrepancy too extreme for the
// non-central t, a calculation that did not converge, or values outside the
// library's range; the message says which, and what to check.
class ELimitsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The point statistics (Slope down to ZOP).
void ComputeCaseStatistics(const CaseInputs& inputs, CaseResults& results);

// The correlation of X and Y recovered from the t of a paired-samples t test
// on the same N people, or why none can be.
struct PairedTCorrelation {
  bool derived = false;
  Extended r = 0;
  std::string refusal;  // when not derived: the sentence that says why
};
// Takes the means, SDs and N of `sample` (its RXY is not read), which must
// have passed the worksheet's checks (SDs above 0, N above 3).  Refuses a t or
// a difference between the means of 0, a t whose sign is not that of
// MeanX - MeanY, and inputs giving a correlation outside (-1, 1) once rounded
// to the double the analysis takes.
PairedTCorrelation CorrelationFromPairedT(const CaseInputs& sample, double paired_t);
// The limit fields, by non-centrality search; ELimitsError when they cannot
// be found.
void ComputeCaseLimits(const CaseInputs& inputs, LimitsKind kind, CaseResults& results);
// The non-centrality at which the p-quantile of the non-central t with df
// degrees of freedom equals observed (bracket expansion, then bisection to
// 1e-6 on the parameter).
Extended FindNoncentrality(Extended df, Extended observed, Extended p);

// The report's head: a separator when `lines` already holds lines, the
// title, the five lines that cite the methods, and the user's notes.
void AppendReportHead(std::vector<std::string>& lines, const std::string& title,
                      const char* const (&citations)[5], const std::vector<std::string>& notes,
                      const std::string& notes_caption);
// The effect size `name` (Z-OP, Z-CC) with the limits of `kind`, headed
// "Effect size (name) <about> (plus 95% ...)".
void AppendEffectSizeLines(std::vector<std::string>& lines, const CaseResults& results, LimitsKind kind,
                           const std::string& name, const std::string& about);
// The t test's lines: its value on its df and the two probabilities.
void AppendTTestLines(std::vector<std::string>& lines, const CaseResults& results);
// The percentage's limits of `kind`, the line after the percentage's own.
void AppendPercentageLimitsLines(std::vector<std::string>& lines, const CaseResults& results, LimitsKind kind);
// The report's analysis of the case, from "ANALYSIS OF THE INDIVIDUAL CASE"
// to the limits on the percentage: the part that a report on one predictor
// and one on several share word for word.
void AppendCaseAnalysis(std::vector<std::string>& lines, Extended case_y, const CaseResults& results,
                        LimitsKind kind);
// Appends the plain-text report of one case to `lines`, headed by `title`; a
// separator line first when `lines` already holds at least one line.  With a
// `paired_t`, the correlation was derived from it: the inputs show the paired
// t in the correlation's place, and the outputs open with the derived
// correlation (inputs.RXY).
void AppendCaseReport(std::vector<std::string>& lines, const std::string& title, const CaseInputs& inputs,
                      const CaseResults& results, LimitsKind kind, const std::vector<std::string>& notes,
                      const std::string& notes_caption, std::optional<double> paired_t = std::nullopt);
// The same, headed by this program's ProgramTitle.
void AppendCaseReport(std::vector<std::string>& lines, const CaseInputs& inputs,
                      const CaseResults& results, LimitsKind kind,
                      const std::vector<std::string>& notes, const std::string& notes_caption);

// Program-wide strings.
extern const std::string ProgramTitle;
extern const std::string DataFileName;
