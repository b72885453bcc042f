// Running a program on the worksheet template: what a desktop program's
// main() does once it knows a display is there.
#pragma once

#include "analysis/program_description.h"

// Creates the Qt application, installs the Qt services, creates the
// worksheet for `program` (which reads its data file) and the hidden results
// window, shows the worksheet and runs until the program ends.  Returns the
// event loop's exit code.  `argc` must outlive the call (Qt keeps it).
int RunTemplateProgram(int& argc, char** argv, const ProgramDescription& program);
