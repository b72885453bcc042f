// SPDX-License-Identifier: GPL-3.0-or-later
// The plain-text report of one case against a control sample alone (mean,
// SD and N, no predictor), in the layout of the report on one predictor.
#pragma once

#include <string>
#include <vector>

#include "analysis/multiple_regression.h"

// Appends the report to `lines`, headed by `title`; a separator line first
// when `lines` already holds at least one line.
void AppendControlSampleReport(std::vector<std::string>& lines, const std::string& title,
                               const ControlSample& sample, double case_y, const CaseResults& results,
                               LimitsKind kind, const std::vector<std::string>& notes,
                               const std::string& notes_caption);
