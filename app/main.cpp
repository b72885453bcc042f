// Quillmar_ES: the desktop program.  Starts straight into the worksheet, with
// the results window created hidden beside it, and runs until the user
// leaves.  The summary-data file "quillmar_es.txt" lies beside the
// executable.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "Metrics_Papers/exe_folder.h"
#include "TemplateForm/widgets/template_form.h"
#include "TemplateResults/widgets/template_results.h"
#include "platform/qt/qt_services.h"
#include "platform/qt/qt_ui.h"
#include "platform/services.h"
#include "platform/ui.h"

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
  QApplication application(argc, argv);

  platform::qt::QtUi ui;
  platform::qt::QtApplication app;
  platform::qt::QtPrinter printer;
  platform::qt::QtFileDialogs file_dialogs;
  platform::Install_ui(&ui);
  platform::Install_application(&app);
  platform::Install_printer(&printer);
  platform::Install_file_dialogs(&file_dialogs);

  TfrmTemplate worksheet(QuillmarEsProgram());
  TfrmTemplateResults results;
  worksheet.Set_results_window(&results);
  results.Set_worksheet(&worksheet);
  worksheet.show();
  const int code = application.exec();

  platform::Install_file_dialogs(nullptr);
  platform::Install_printer(nullptr);
  platform::Install_application(nullptr);
  platform::Install_ui(nullptr);
  return code;
}
