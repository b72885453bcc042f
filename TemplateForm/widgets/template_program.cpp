// SPDX-License-Identifier: GPL-3.0-or-later
#include "TemplateForm/widgets/template_program.h"

#include <QApplication>
#include <QFile>
#include <QIcon>

#include "TemplateForm/widgets/template_form.h"
#include "TemplateForm/widgets/template_smoke_test.h"
#include "TemplateResults/widgets/template_results.h"
#include "platform/norm_dialogs.h"
#include "platform/qt/picture_printer.h"
#include "platform/qt/qt_norm_dialogs.h"
#include "platform/qt/qt_services.h"
#include "platform/qt/qt_ui.h"
#include "platform/services.h"
#include "platform/ui.h"

namespace {

// The icon built into the executable, in every size it holds.
QIcon Built_in_icon() {
  QIcon icon;
  for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
    const QString file = QStringLiteral(":/icons/%1.png").arg(size);
    // A size with no resource is skipped, so the icon holds just the sizes found and stays null
    // when there are none.
    if (QFile::exists(file)) icon.addFile(file);
  }
  return icon;
}

}  // namespace

int RunTemplateProgram(int& argc, char** argv, const ProgramDescription& program,
                       const std::array<std::string, CaseFieldCount>& smoke_example) {
  TemplateProgramOptions options;
  // Capturing by reference is enough here: the call below runs the check, if at all, before it
  // returns, while smoke_example still exists.
  options.smoke_test = [&smoke_example](TfrmTemplate& worksheet, TfrmTemplateResults& results,
                                        const platform::ScriptedUi& ui) {
    return RunSmokeTest(worksheet, results, ui, smoke_example);
  };
  return RunTemplateProgram(argc, argv, program, options);
}

int RunTemplateProgram(int& argc, char** argv, const ProgramDescription& program,
                       const TemplateProgramOptions& options) {
  // Comes first because Qt needs the application object before any widget or pixmap is made.
  QApplication application(argc, argv);
  QApplication::setWindowIcon(Built_in_icon());
  const bool smoke_test = QApplication::arguments().contains(QStringLiteral("--smoke-test"));

  // The services are locals declared ahead of the windows' block, so they outlive both windows.
  platform::qt::QtUi ui;
  platform::ScriptedUi smoke_ui;
  platform::qt::QtApplication app;
  platform::qt::QtPrinter printer;
  platform::qt::QtFileDialogs file_dialogs;
  platform::qt::QtPicturePrinter picture_printer;
  platform::qt::QtNormDialogs norm_dialogs;
  // The cast gives both branches the common type platform::Ui*. This precedes the worksheet's
  // creation so that messages raised while it starts reach the chosen Ui.
  platform::Install_ui(smoke_test ? static_cast<platform::Ui*>(&smoke_ui) : &ui);
  platform::Install_application(&app);
  platform::Install_printer(&printer);
  platform::Install_file_dialogs(&file_dialogs);
  platform::qt::Install_picture_printer(&picture_printer);
  if (!smoke_test) platform::Install_norm_dialogs(&norm_dialogs);

  int code = 0;
  {
    // The inner block destroys both windows while the services are still installed.
    TfrmTemplate worksheet(program);
    TfrmTemplateResults results;
    // Linked before any Compute, which throws EWorksheetSetupError without a results window.
    worksheet.Set_results_window(&results);
    results.Set_worksheet(&worksheet);
    if (smoke_test) {
      // Must hold a callable when --smoke-test is given; an empty std::function throws
      // std::bad_function_call.
      code = options.smoke_test(worksheet, results, smoke_ui);
    } else {
      worksheet.show();
      code = application.exec();
    }
  }

  // Cleared in reverse order of installation, before the locals these pointers refer to are
  // destroyed.
  platform::Install_norm_dialogs(nullptr);
  platform::qt::Install_picture_printer(nullptr);
  platform::Install_file_dialogs(nullptr);
  platform::Install_printer(nullptr);
  platform::Install_application(nullptr);
  platform::Install_ui(nullptr);
  return code;
}
