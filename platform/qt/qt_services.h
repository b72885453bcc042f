// SPDX-License-Identifier: GPL-3.0-or-later
// The application object, the default printer and the file dialogs on Qt.
#pragma once

#include <QPrinter>
#include <QPrinterInfo>
#include <QString>
#include <functional>
#include <optional>
#include <string>

#include "platform/services.h"

namespace platform::qt {

class QtApplication : public Application {
 public:
  std::string Executable_path() const override;
  std::string Title() const override;
  // The platform's application data location, named after the application
  // ("~/.local/share/Quillmar_ES").
  std::string User_data_folder() const override;
  // Closes every window, then leaves the event loop.
  void Terminate() override;
  // Raises the visible top-level windows and activates one of them.
  void Bring_to_front() override;

  // True once Terminate has started: windows that refuse to be closed by the
  // user let the program's own end close them.
  static bool Terminating();
};

// The printer used as a text device: the print dialog first, then one job
// per call.
class QtPrinter : public Printer {
 public:
  using Printer_lookup = std::function<QPrinterInfo()>;
  // `lookup` finds the printer the dialog proposes; without one the dialog
  // proposes printing to a PDF file.
  explicit QtPrinter(Printer_lookup lookup = &QPrinterInfo::defaultPrinter);
  void Print_text(const std::string& text, const std::string& font_family, int point_size) override;
  void Print_document(const std::string& title, const std::string& text, const std::string& font_family,
                      int point_size) override;

 private:
  Printer_lookup lookup_;
};

// Sets `printer` up for a job titled `title` on the printer that `info`
// names, or, without one, for a PDF file `pdf_name` in the user's documents
// folder, and runs the print dialog over the active window.  False when the
// dialog was cancelled.
bool Run_print_dialog(QPrinter& printer, const QPrinterInfo& info, const QString& title, const QString& pdf_name);

class QtFileDialogs : public File_dialogs {
 public:
  std::optional<std::string> Save_file_name(const std::string& proposed_name, const std::string& filter) override;
  std::optional<std::string> Open_file_name(const std::string& proposed_name, const std::string& filter) override;
};

}  // namespace platform::qt
