// SPDX-License-Identifier: GPL-3.0-or-later
// Running a program on the worksheet template: what a desktop program's
// main() does once it knows a display is there.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "analysis/program_description.h"
#include "platform/ui.h"

class TfrmTemplate;
class TfrmTemplateResults;

// Creates the Qt application, installs the Qt services, creates the
// worksheet for `program` (which reads its data file) and the hidden results
// window, shows the worksheet and runs until the program ends.  Returns the
// event loop's exit code.  `argc` must outlive the call (Qt keeps it).
//
// The windows take the icon built into the executable as the resources
// ":/icons/<size>.png".  With "--smoke-test" among the arguments the program
// runs its self-check on `smoke_example` (the eight input texts of a worked
// example) instead of waiting for the user, and returns its status
// (RunSmokeTest).
int RunTemplateProgram(int& argc, char** argv, const ProgramDescription& program,
                       const std::array<std::string, CaseFieldCount>& smoke_example = {});

// A program whose worksheet is not the eight inputs of one case (the grid
// and the matrix on): the self-check that --smoke-test runs in place of
// typing the eight texts of a worked example.
struct TemplateProgramOptions {
  std::function<int(TfrmTemplate&, TfrmTemplateResults&, const platform::ScriptedUi&)> smoke_test;
};
int RunTemplateProgram(int& argc, char** argv, const ProgramDescription& program,
                       const TemplateProgramOptions& options);
