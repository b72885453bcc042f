// SPDX-License-Identifier: GPL-3.0-or-later
// What a desktop program's main() does: without a display, say how to run
// the command-line tool instead; otherwise run the program on the worksheet
// template.
#pragma once

#include <array>
#include <string>

#include "TemplateForm/widgets/template_program.h"
#include "analysis/program_description.h"

struct DesktopProgram {
  const ProgramDescription& program;
  // The name in messages; also the application's name, which gives the
  // per-user data folder (~/.local/share/<name>) whatever the executable is
  // called.
  std::string name;
  // Ties the windows to the desktop entry and its icon.
  std::string desktop_file_name;
  // The command-line tool's arguments for a case of the same kind.
  std::string cli_arguments;
  // The eight input texts of the worked example that --smoke-test runs.
  std::array<std::string, CaseFieldCount> smoke_example;
};

// Returns the exit code.
int StartDesktopProgram(int& argc, char** argv, const DesktopProgram& desktop);
// The same for a program with its own switches and self-check (smoke_example
// is then not used).
int StartDesktopProgram(int& argc, char** argv, const DesktopProgram& desktop, const TemplateProgramOptions& options);
