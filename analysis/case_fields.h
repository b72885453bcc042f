// The eight inputs of one computation as the worksheet presents them: the
// caption of each input's label (which the refusal messages quote) and the
// range check that follows its reading.  The worksheet, its Compute command
// and the command-line tool all read a case by these rules.
#pragma once

#include <array>
#include <string>

#include "analysis/case_analysis.h"

inline constexpr int CaseFieldCount = 8;

// Label captions of inputs 1 to 8 (index 0 to 7).
extern const std::array<const char*, CaseFieldCount> CaseFieldCaptions;

// The range check of input `index` (0-based) on its parsed value: the
// standard deviations, the correlation and the sample size are checked (a
// refusal shows its warning); the other inputs always pass.
bool CheckCaseField(int index, const std::string& caption, double value);

// The case from the eight accepted values in input order; the sample size is
// truncated to N (its check has made sure that it is whole and fits).
CaseInputs CaseInputsFromValues(const std::array<double, CaseFieldCount>& values);
