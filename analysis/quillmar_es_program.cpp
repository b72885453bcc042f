// SPDX-License-Identifier: GPL-3.0-or-later
// This program's description: a regression equation built from the means and
// SDs of X and Y and their correlation, applied to one case.
#include <cstdint>

#include "Metrics_Papers/numeric_entry.h"
#include "TemplateForm/description_text.h"
#include "analysis/program_description.h"

CaseInputs CaseInputsFromValues(const std::array<double, CaseFieldCount>& values) {
  CaseInputs inputs;
  inputs.MeanX = values[0];
  inputs.SdX = values[1];
  inputs.MeanY = values[2];
  inputs.SdY = values[3];
  inputs.RXY = values[4];
  // The sample size's check has made sure that it is whole and fits.
  inputs.N = static_cast<std::int32_t>(values[5]);
  inputs.CaseX = values[6];
  inputs.CaseY = values[7];
  return inputs;
}

namespace {

std::variant<FieldRefusal, CaseInputs> Case_from_values(const std::array<double, CaseFieldCount>& values) {
  return CaseInputsFromValues(values);
}

void Append_report(std::vector<std::string>& memo, const CheckedCase& checked, const CaseResults& results,
                   LimitsKind kind, const ReportNotes& notes) {
  AppendCaseReport(memo, checked.inputs, results, kind, notes.lines, notes.caption);
}

}  // namespace

const ProgramDescription& QuillmarEsProgram() {
  static const ProgramDescription program{
      ProgramTitle,
      DescriptionText,
      {{
          {"Mean for predictor variable (X) in sample used to build the equation:", nullptr},
          {"Standard deviation for predictor variable (X) in sample:", CheckStandardDeviation},
          {"Mean for the criterion variable (Y) in sample:", nullptr},
          {"Standard deviation for the criterion variable (Y) in sample:", CheckStandardDeviation},
          {"Correlation between predictor and criterion variable:", CheckCorrelation},
          {"Sample size:", CheckSampleSize},
          {"Case's score on the predictor (X) variable :", nullptr},
          {"Case's OBTAINED score on Y :", nullptr},
      }},
      DataFileName,
      Case_from_values,
      Append_report,
  };
  return program;
}
