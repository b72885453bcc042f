// SPDX-License-Identifier: GPL-3.0-or-later
// A desktop program's self-check (--smoke-test): a worked example through the
// real windows, with no one at the screen.
#pragma once

#include <array>
#include <string>

#include "analysis/program_description.h"
#include "platform/ui.h"

class TfrmTemplate;
class TfrmTemplateResults;

// Types `example` (the eight input texts) into the worksheet, presses Compute
// and checks that the windows carry an icon, that no message was shown, that
// the report reached the results window and that the summary-data file was
// stored.  Writes the report to standard output, and to standard error the
// six statistics that the worksheet read back at start and the data file's
// path.  `ui` must have been installed before the windows were created, so
// that any message of theirs is caught rather than waiting for a click.
// Returns the exit status: 0 when everything worked.
int RunSmokeTest(TfrmTemplate& worksheet, TfrmTemplateResults& results, const platform::ScriptedUi& ui,
                 const std::array<std::string, CaseFieldCount>& example);
