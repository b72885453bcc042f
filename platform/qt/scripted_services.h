// SPDX-License-Identifier: GPL-3.0-or-later
// Desktop services for tests: an application object that records what was
// asked of it, file dialogs that answer from a queue, and a printer that
// prints into PDF files through the same page layout as the real printer.
#pragma once

#include <QStringList>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/services.h"

namespace platform::qt {

class ScriptedApplication : public Application {
 public:
  // The running test executable unless set.
  std::string executable_path;
  // None unless set.
  std::string user_data_folder;

  std::string Executable_path() const override;
  std::string Title() const override;
  std::string User_data_folder() const override { return user_data_folder; }
  void Terminate() override { ++terminate_calls; }
  void Bring_to_front() override { ++bring_to_front_calls; }

  int terminate_calls = 0;
  int bring_to_front_calls = 0;
};

// Each dialog takes the next answer (a full file name, or nothing for a
// cancelled dialog); an empty queue cancels.
class ScriptedFileDialogs : public File_dialogs {
 public:
  struct Request {
    bool save;  // save dialog, else open dialog
    std::string proposed_name;
    std::string filter;
  };

  std::optional<std::string> Save_file_name(const std::string& proposed_name, const std::string& filter) override;
  std::optional<std::string> Open_file_name(const std::string& proposed_name, const std::string& filter) override;

  std::deque<std::optional<std::string>> answers;
  std::vector<Request> requests;

 private:
  std::optional<std::string> Answer(bool save, const std::string& proposed_name, const std::string& filter);
};

// Prints job k (from 1) into "<folder>/job-<k>.pdf".
class PdfPrinter : public Printer {
 public:
  struct Job {
    std::string text;
    std::string font_family;
    int point_size;
    std::string pdf_path;
    std::vector<QStringList> pages;  // the lines as laid out
    std::string title = {};
  };

  explicit PdfPrinter(std::string folder) : folder_(std::move(folder)) {}
  void Print_text(const std::string& text, const std::string& font_family, int point_size) override;
  void Print_document(const std::string& title, const std::string& text, const std::string& font_family,
                      int point_size) override;

  std::vector<Job> jobs;

 private:
  std::string folder_;
};

}  // namespace platform::qt
