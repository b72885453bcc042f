// SPDX-License-Identifier: GPL-3.0-or-later
// A worksheet and its results window for the GUI tests: scripted dialogs and
// application object, and a temporary folder in place of the executable's
// folder for the summary-data file.
#pragma once

#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "TemplateForm/summary_data_file.h"
#include "TemplateForm/widgets/template_form.h"
#include "TemplateResults/widgets/template_results.h"
#include "platform/qt/scripted_services.h"
#include "platform/services.h"
#include "platform/ui.h"

// The inputs' two warnings, as the user reads them.
inline const std::string Numeric_only = "INPUT ERROR\r\rEnter numeric data only.";
inline const std::string Too_long = "Maximum length of input is 6 characters.";

// A dialog as "<kind>: <text>", so that a test compares all that was shown in
// one QCOMPARE and a failure lists every dialog.
inline QString Dialog(platform::Dialog_kind kind, const std::string& text) {
  const auto name = [kind] {
    switch (kind) {
      case platform::Dialog_kind::Warning:
        return "Warning";
      case platform::Dialog_kind::Confirmation:
        return "Confirmation";
      case platform::Dialog_kind::Information:
        return "Information";
      case platform::Dialog_kind::Error:
        return "Error";
      case platform::Dialog_kind::About:
        return "About";
      case platform::Dialog_kind::Save_question:
        return "Save question";
    }
    return "?";
  };
  return QStringLiteral("%1: %2").arg(QLatin1String(name()), QString::fromStdString(text));
}

// The warning after a Compute that could not store the data file at `path`
// for `reason`, as the user reads it; `older_file_kept` when a file stored
// before is still there for the next start to read.
inline std::string Save_failure_warning(const std::string& path, const std::string& reason,
                                        bool older_file_kept = false) {
  return "The sample's statistics could not be stored in\r" + path + "\r(" + reason +
         ").\r\rThe results are shown as usual, but " +
         (older_file_kept ? "the next start will fill in the statistics stored before, not these."
                          : "the statistics will not be filled in at the next start.");
}

class Worksheet_fixture {
 public:
  Worksheet_fixture() : previous_application_(platform::Install_application(&app)), scoped_ui_(ui) {}
  ~Worksheet_fixture() {
    worksheet.reset();
    results.reset();
    platform::Install_application(previous_application_);
  }
  Worksheet_fixture(const Worksheet_fixture&) = delete;
  Worksheet_fixture& operator=(const Worksheet_fixture&) = delete;

  // Creates both windows (the worksheet reads its file as it is created) and
  // shows the worksheet.
  void Start(TemplateFormOptions options = {}, const ProgramDescription& program = QuillmarEsProgram()) {
    if (!options.data_folder) options.data_folder = folder.path().toStdString();
    program_ = &program;
    worksheet = std::make_unique<TfrmTemplate>(program, options);
    results = std::make_unique<TfrmTemplateResults>();
    worksheet->Set_results_window(results.get());
    results->Set_worksheet(worksheet.get());
    worksheet->show();
    QVERIFY(QTest::qWaitForWindowExposed(worksheet.get()));
  }

  // Makes the worksheet the active window, as the keyboard tests need it.
  void Activate() const {
    worksheet->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(worksheet.get()));
  }

  // The data file of the program last started (the main program's before any).
  std::string Data_path() const { return SummaryDataPath(folder.path().toStdString(), program_->data_file_name); }
  bool Data_file_exists() const { return QFile::exists(QString::fromStdString(Data_path())); }
  std::string Data_file() const {
    std::ifstream in(Data_path(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  void Write_data_file(const std::string& bytes) const {
    std::ofstream out(Data_path(), std::ios::binary);
    out << bytes;
  }

  // Types the texts into inputs 1..8.
  void Fill(const std::vector<QString>& texts) const {
    for (int k = 1; k <= 8; ++k) worksheet->Input(k)->setText(texts.at(static_cast<std::size_t>(k - 1)));
  }

  // The dialogs shown since the last call, as (kind, text).
  std::vector<platform::ScriptedUi::Shown> Take_shown() {
    std::vector<platform::ScriptedUi::Shown> shown;
    shown.swap(ui.shown);
    return shown;
  }

  // The same, each as Dialog writes it.
  QStringList Take_dialogs() {
    QStringList dialogs;
    for (const platform::ScriptedUi::Shown& shown : Take_shown()) dialogs << Dialog(shown.kind, shown.text);
    return dialogs;
  }

  QTemporaryDir folder;
  platform::ScriptedUi ui;
  platform::qt::ScriptedApplication app;
  std::unique_ptr<TfrmTemplate> worksheet;
  std::unique_ptr<TfrmTemplateResults> results;

 private:
  const ProgramDescription* program_ = &QuillmarEsProgram();
  platform::Application* previous_application_;
  platform::Scoped_ui scoped_ui_;
};

// Leaves the started worksheet by `leave` twice, answering No and then Yes:
// No keeps the window and what was typed, Yes ends the program; the same
// question is asked each time, and nothing is saved on the way out.
inline void Check_leaving_asks_first(Worksheet_fixture& f, const std::function<void()>& leave) {
  TfrmTemplate& w = *f.worksheet;
  w.txtInput1->setText("100");
  f.ui.answers = {false, true};
  leave();
  QCOMPARE(f.app.terminate_calls, 0);
  QVERIFY(w.isVisible());
  QCOMPARE(w.txtInput1->text(), QStringLiteral("100"));
  leave();
  QCOMPARE(f.app.terminate_calls, 1);
  QCOMPARE(f.Take_dialogs(), QStringList(2, Dialog(platform::Dialog_kind::Confirmation, "Exit from program?")));
  QVERIFY(!f.Data_file_exists());
}
