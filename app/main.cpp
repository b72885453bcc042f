// Quillmar_ES: the desktop program.  Starts straight into the worksheet, with
// the results window created hidden beside it, and runs until the user
// leaves.  The summary-data file "quillmar_es.txt" lies beside the
// executable when that folder takes files, else in the user's data folder.
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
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

int main(int argc, char* argv[]) {
  if (!Display_available()) {
    // The command-line tool is built beside this program's folder.
    std::string tool = "quillmar-es";
    std::error_code error;
    const auto beside = std::filesystem::weakly_canonical(ExeFolder() + "/../cli/quillmar-es", error);
    if (!error && std::filesystem::exists(beside, error)) tool = beside.string();
    std::fprintf(stderr,
                 "Quillmar_ES: no display available (DISPLAY and WAYLAND_DISPLAY are unset); "
                 "run the command-line tool instead, e.g. %s --limits two-sided 100 15 50 10 .6 100 110 41 "
                 "(see %s --help).\n",
                 tool.c_str(), tool.c_str());
    return 1;
  }
  // The name gives the per-user data folder (~/.local/share/Quillmar_ES)
  // whatever the executable is called; the desktop file name ties the windows
  // to the desktop entry and its icon.
  QGuiApplication::setApplicationName(QStringLiteral("Quillmar_ES"));
  QGuiApplication::setDesktopFileName(QStringLiteral("org.quillmar.Quillmar_ES"));
  // --smoke-test: the worked example, mean 100 (SD 15) on X, 50 (SD 10) on Y,
  // r .6, N 100; the case scores 110 on X and 41 on Y.
  return RunTemplateProgram(argc, argv, QuillmarEsProgram(), {"100", "15", "50", "10", ".6", "100", "110", "41"});
}
