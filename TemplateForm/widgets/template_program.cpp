#include "TemplateForm/widgets/template_program.h"

#include <QApplication>

#include "TemplateForm/widgets/template_form.h"
#include "TemplateResults/widgets/template_results.h"
#include "platform/qt/picture_printer.h"
#include "platform/qt/qt_services.h"
#include "platform/qt/qt_ui.h"
#include "platform/services.h"
#include "platform/ui.h"

int RunTemplateProgram(int& argc, char** argv, const ProgramDescription& program) {
  QApplication application(argc, argv);

  platform::qt::QtUi ui;
  platform::qt::QtApplication app;
  platform::qt::QtPrinter printer;
  platform::qt::QtFileDialogs file_dialogs;
  platform::qt::QtPicturePrinter picture_printer;
  platform::Install_ui(&ui);
  platform::Install_application(&app);
  platform::Install_printer(&printer);
  platform::Install_file_dialogs(&file_dialogs);
  platform::qt::Install_picture_printer(&picture_printer);

  int code = 0;
  {
    TfrmTemplate worksheet(program);
    TfrmTemplateResults results;
    worksheet.Set_results_window(&results);
    results.Set_worksheet(&worksheet);
    worksheet.show();
    code = application.exec();
  }

  platform::qt::Install_picture_printer(nullptr);
  platform::Install_file_dialogs(nullptr);
  platform::Install_printer(nullptr);
  platform::Install_application(nullptr);
  platform::Install_ui(nullptr);
  return code;
}
