/*
 * Keeps the caption of each of the eight inputs, picks the range check for a position and maps
 * eight values onto named inputs. All three go by the same 0-based position, so reordering the
 * inputs means changing the captions, the switch and the mapping together.
 */
#include "analysis/case_fields.h"

#include <cstdint>

#include "Metrics_Papers/numeric_entry.h"

const std::array<const char*, CaseFieldCount> CaseFieldCaptions = {
    "Mean for predictor variable (X) in sample used to build the equation:",
    "Standard deviation for predictor variable (X) in sample:",
    "Mean for the criterion variable (Y) in sample:",
    "Standard deviation for the criterion variable (Y) in sample:",
    "Correlation between predictor and criterion variable:",
    "Sample size:",
    "Case's score on the predictor (X) variable :",
    "Case's OBTAINED score on Y :",
};

bool CheckCaseField(int index, const std::string& caption, double value) {
  switch (index) {
    case 1:
    case 3:
      return CheckStandardDeviation(caption, value);
    case 4:
      return CheckCorrelation(caption, value);
    case 5:
      return CheckSampleSize(caption, value);
    default:
      return true;
  }
}

CaseInputs CaseInputsFromValues(const std::array<double, CaseFieldCount>& values) {
  CaseInputs inputs;
  inputs.MeanX = values[0];
  inputs.SdX = values[1];
  inputs.MeanY = values[2];
  inputs.SdY = values[3];
  inputs.RXY = values[4];
  // Converting a double outside the 32-bit range is undefined, so index 5 must have passed its
  // check first.
  inputs.N = static_cast<std::int32_t>(values[5]);
  inputs.CaseX = values[6];
  inputs.CaseY = values[7];
  return inputs;
}
