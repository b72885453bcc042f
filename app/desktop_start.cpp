// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/desktop_start.h"

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "Metrics_Papers/exe_folder.h"
#include "TemplateForm/widgets/template_program.h"

namespace {

// Whether Qt will find a display: an X or Wayland session, or a platform
// chosen explicitly (such as "offscreen").
bool Display_available() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

}  // namespace

int StartDesktopProgram(int& argc, char** argv, const DesktopProgram& desktop) {
  if (!Display_available()) {
    // The command-line tool is built beside this program's folder.
    std::string tool = "quillmar-es";
    std::error_code error;
    const auto beside = std::filesystem::weakly_canonical(ExeFolder() + "/../cli/quillmar-es", error);
    if (!error && std::filesystem::exists(beside, error)) tool = beside.string();
    std::fprintf(stderr,
                 "%s: no display available (DISPLAY and WAYLAND_DISPLAY are unset); "
                 "run the command-line tool instead, e.g. %s %s "
                 "(see %s --help).\n",
                 desktop.name.c_str(), tool.c_str(), desktop.cli_arguments.c_str(), tool.c_str());
    return 1;
  }
  QGuiApplication::setApplicationName(QString::fromStdString(desktop.name));
  QGuiApplication::setDesktopFileName(QString::fromStdString(desktop.desktop_file_name));
  return RunTemplateProgram(argc, argv, desktop.program, desktop.smoke_example);
}
