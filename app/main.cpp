// Quillmar_ES: the desktop program.  Starts straight into the worksheet, with
// the results window created hidden beside it, and runs until the user
// leaves.  The summary-data file "quillmar_es.txt" lies beside the
// executable.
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
  return RunTemplateProgram(argc, argv, QuillmarEsProgram());
}
