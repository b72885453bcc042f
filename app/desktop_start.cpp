// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/desktop_start.h"

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "Metrics_Papers/exe_folder.h"
#include "TemplateForm/widgets/template_program.h"
#include "platform/display.h"

namespace {

// What --help prints.
void Print_usage(const DesktopProgram& desktop) {
  // The four %s take, in order, the name, the name, cli_arguments and the name, so a change to the
  // text has to keep the argument list in step.
  std::printf(
      "Usage: %s [--smoke-test]\n"
      "       %s --help\n"
      "\n"
      "Opens the worksheet of the desktop calculator: type the sample's summary\n"
      "statistics and the case's scores, then Compute; reports collect in the\n"
      "results window, which saves, prints and plots them.\n"
      "\n"
      "  --smoke-test  compute a worked example without anyone at the screen, print\n"
      "                its report and exit (0 when it passed)\n"
      "  --help        print this help and exit\n"
      "\n"
      "The same analysis on the command line, for one case or a file of cases:\n"
      "  quillmar-es %s\n"
      "(see quillmar-es --help).  Manual: man %s\n",
      desktop.name.c_str(), desktop.name.c_str(), desktop.cli_arguments.c_str(), desktop.name.c_str());
}

}  // namespace

int StartDesktopProgram(int& argc, char** argv, const DesktopProgram& desktop) {
  return StartDesktopProgram(argc, argv, desktop, TemplateProgramOptions{});
}

int StartDesktopProgram(int& argc, char** argv, const DesktopProgram& desktop, const TemplateProgramOptions& options) {
  // Help is looked for at every position after the program's own name and before the display
  // check, so it also prints on a machine without a screen. Other arguments are passed on
  // unchanged.
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--help" || argument == "-h") {
      Print_usage(desktop);
      return 0;
    }
  }
  // Checked before any application object is made, because Qt aborts the process when it cannot
  // open a display.
  if (!platform::Display_available()) {
    // The command-line tool is built beside this program's folder.
    std::string tool = "quillmar-es";
    std::error_code error;
    // With the error_code overloads a path that cannot be resolved does not throw; the message
    // then keeps the bare command name, which a shell looks up on its PATH.
    const auto beside = std::filesystem::weakly_canonical(ExeFolder() + "/../cli/quillmar-es", error);
    if (!error && std::filesystem::exists(beside, error)) tool = beside.string();
    std::fprintf(stderr,
                 "%s: no display available (DISPLAY and WAYLAND_DISPLAY are unset); "
                 "run the command-line tool instead, e.g. %s %s "
                 "(see %s --help).\n",
                 desktop.name.c_str(), tool.c_str(), desktop.cli_arguments.c_str(), tool.c_str());
    return 1;
  }
  // Both setters are static, so the names are already in place when RunTemplateProgram starts.
  QGuiApplication::setApplicationName(QString::fromStdString(desktop.name));
  QGuiApplication::setDesktopFileName(QString::fromStdString(desktop.desktop_file_name));
  // Quillmar_MR_ES hands over eight empty example texts, so it relies on its smoke_test being set
  // to take this branch.
  if (options.smoke_test) return RunTemplateProgram(argc, argv, desktop.program, options);
  return RunTemplateProgram(argc, argv, desktop.program, desktop.smoke_example);
}
