// SPDX-License-Identifier: GPL-3.0-or-later
// The self-check (--smoke-test) of a worksheet on several predictors: a
// fixed example with three predictors through the real windows, the matrix
// entry window included, with no one at the screen.
#pragma once

#include "platform/ui.h"

class TfrmTemplate;
class TfrmTemplateResults;

// Types the example into the inputs and the grid, keeps its correlations as
// the stored matrix, presses Compute and Continue in the matrix window, and
// checks as RunSmokeTest does (icons, no message, a report, a data file).
// Writes the report to standard output.  Returns 0 when everything worked.
int RunRegressionSmokeTest(TfrmTemplate& worksheet, TfrmTemplateResults& results, const platform::ScriptedUi& ui);
