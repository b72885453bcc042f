// SPDX-License-Identifier: GPL-3.0-or-later
#include "TemplateForm/widgets/template_smoke_test.h"

#include <QIcon>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>
#include <cstdio>

#include "Metrics_Papers/data_folder.h"
#include "TemplateForm/summary_data_file.h"
#include "TemplateForm/widgets/template_form.h"
#include "TemplateResults/widgets/template_results.h"

namespace {

int Fail(const std::string& why) {
  std::fprintf(stderr, "smoke test failed: %s\n", why.c_str());
  return 1;
}

}  // namespace

int RunSmokeTest(TfrmTemplate& worksheet, TfrmTemplateResults& results, const platform::ScriptedUi& ui,
                 const std::array<std::string, CaseFieldCount>& example) {
  // Gathered before the example is typed in, since that overwrites all eight inputs. Input 1 alone
  // decides between "none" and the six texts.
  std::string restored;
  for (int k = 1; k <= 6; ++k) restored += (k > 1 ? " " : "") + worksheet.Input(k)->text().toStdString();
  std::fprintf(stderr, "statistics read at start: %s\n",
               worksheet.Input(1)->text().isEmpty() ? "none" : restored.c_str());

  worksheet.show();
  for (int k = 1; k <= CaseFieldCount; ++k) worksheet.Input(k)->setText(QString::fromStdString(example[k - 1]));
  // click() runs the connected handler before it returns, so the checks below see the finished
  // Compute without an event loop.
  worksheet.cmdCompute->click();

  if (worksheet.windowIcon().isNull() || results.windowIcon().isNull()) return Fail("the windows have no icon");
  // Any message counts as a failure, even if a report was made. It is tested ahead of the report
  // so that the message, which may explain a missing report, is what gets printed; only the first
  // one is quoted.
  if (!ui.shown.empty()) {
    std::string message = ui.shown.front().text;
    std::replace(message.begin(), message.end(), '\r', ' ');  // a dialog's line breaks
    return Fail("the program showed \"" + message + "\"");
  }
  const std::string report = results.memoResults->toPlainText().toStdString();
  if (!results.isVisible() || report.empty()) return Fail("no report in the results window");
  // Built from DataFolder(), so it fits a worksheet created without a data_folder of its own, as
  // RunTemplateProgram does.
  const std::string path = SummaryDataPath(DataFolder(), worksheet.Program().data_file_name);
  if (!SummaryDataExists(path)) return Fail("no data file at " + path);

  // Standard output gets the report only after every check has passed; diagnostics go to standard
  // error.
  std::fputs(report.c_str(), stdout);
  std::fprintf(stderr, "data file: %s\n", path.c_str());
  return 0;
}
