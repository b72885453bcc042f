// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/scripted_services.h"

#include <QPdfWriter>

#include "platform/application_title.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/text_printing.h"

namespace platform::qt {

// Serves desktop requests from preset values and keeps a record of each dialog and finished print
// job. Title derives from Executable_path, so setting executable_path changes both. Both dialogs
// go through Answer, and both print calls through Print_document, where the length of jobs numbers
// the next file.
std::string ScriptedApplication::Executable_path() const {
  return executable_path.empty() ? Running_executable_path() : executable_path;
}

std::string ScriptedApplication::Title() const { return Application_title_of(Executable_path()); }

std::optional<std::string> ScriptedFileDialogs::Save_file_name(const std::string& proposed_name,
                                                               const std::string& filter) {
  return Answer(true, proposed_name, filter);
}

std::optional<std::string> ScriptedFileDialogs::Open_file_name(const std::string& proposed_name,
                                                               const std::string& filter) {
  return Answer(false, proposed_name, filter);
}

std::optional<std::string> ScriptedFileDialogs::Answer(bool save, const std::string& proposed_name,
                                                       const std::string& filter) {
  // Logged before the queue is checked, so a dialog cancelled for want of an answer still leaves
  // its request.
  requests.push_back({save, proposed_name, filter});
  if (answers.empty()) return std::nullopt;
  std::optional<std::string> answer = answers.front();
  answers.pop_front();
  return answer;
}

void PdfPrinter::Print_text(const std::string& text, const std::string& font_family, int point_size) {
  Print_document({}, text, font_family, point_size);
}

void PdfPrinter::Print_document(const std::string& title, const std::string& text, const std::string& font_family,
                                int point_size) {
  // With two jobs recorded, the third prints to "job-3.pdf".
  Job job{text, font_family, point_size, folder_ + "/job-" + std::to_string(jobs.size() + 1) + ".pdf", {}, title};
  {
    QPdfWriter writer(To_qstring(job.pdf_path));
    writer.setTitle(To_qstring(title));
    // Must precede the printing, which reads the page's width and height from the writer to break
    // lines and pages.
    Set_print_margins(writer);
    job.pages = Print_text_pages(writer, To_qstring(text), Print_font(To_qstring(font_family), point_size));
  }
  // Reached only when printing succeeds: a Printer_error leaves jobs unchanged, and the next job
  // reuses the number.
  jobs.push_back(std::move(job));
}

}  // namespace platform::qt
