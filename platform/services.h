// SPDX-License-Identifier: GPL-3.0-or-later
// Desktop services beyond message dialogs: the application object, the
// printer and the file dialogs.  Pure interfaces with no toolkit in them; the
// Qt implementations live in platform/qt, scripted ones for tests in
// platform/qt/scripted_services.h.
#pragma once

#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace platform {

// The running program.
class Application {
 public:
  virtual ~Application() = default;
  // Full path of the running executable (platform::Running_executable_path).
  virtual std::string Executable_path() const = 0;
  // The application's title: the executable's file name up to its first '.',
  // every letter after the first in lower case ("Quillmar_ES" -> "Quillmar_es").
  virtual std::string Title() const = 0;
  // The folder where this program keeps per-user data
  // ("~/.local/share/<program>"); it need not exist yet.  Empty when the user
  // has no home folder.
  virtual std::string User_data_folder() const = 0;
  // Ends the program: every window closes, nothing is saved.
  virtual void Terminate() = 0;
  // Brings the application's windows to the front of the desktop.
  virtual void Bring_to_front() = 0;
};

// A print job that cannot be done: no printer, or the job failed part way.
// Its text is what the error box shows.
class Printer_error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A file of the user's that cannot be read, written or deleted, told as the
// error box tells it (File_failure_text, or an export's own sentence).
class File_error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The printer, used as a text device.
class Printer {
 public:
  virtual ~Printer() = default;
  // Opens the print dialog (printer, copies, printing to a PDF file) and,
  // unless it is cancelled, prints `text` as one job in the given font at the
  // given size.  Throws Printer_error when the job fails.
  virtual void Print_text(const std::string& text, const std::string& font_family, int point_size) = 0;
  // As Print_text, the job (and a PDF file it prints to) titled `title`.
  virtual void Print_document(const std::string& title, const std::string& text, const std::string& font_family,
                              int point_size) {
    static_cast<void>(title);
    Print_text(text, font_family, point_size);
  }
};

// Modal file dialogs.  Each returns the chosen full file name, or nothing
// when the user cancelled.
class File_dialogs {
 public:
  virtual ~File_dialogs() = default;
  // Save dialog: proposes `proposed_name`, filters on `filter` (e.g. "*.txt"),
  // asks before overwriting an existing file.
  virtual std::optional<std::string> Save_file_name(const std::string& proposed_name,
                                                    const std::string& filter) = 0;
  virtual std::optional<std::string> Open_file_name(const std::string& proposed_name,
                                                    const std::string& filter) = 0;
};

Application& Current_application();
Printer& Current_printer();
File_dialogs& Current_file_dialogs();
// Install (not owned); nullptr restores the default.  Return the previous one.
Application* Install_application(Application* app);
Printer* Install_printer(Printer* printer);
File_dialogs* Install_file_dialogs(File_dialogs* dialogs);

// Input/output failure of the program's own files, with the code and text of
// the classic runtime's table (2 "File not found", 3 "Invalid filename",
// 4 "Too many open files", 5 "File access denied", 100 "Read beyond end of
// file", 101 "Disk full", 106 "Invalid numeric input", other "I/O error %d").
class In_out_error : public std::exception {
 public:
  explicit In_out_error(int code);
  // A failure reported by the operating system with error number `err`; its
  // text is the table's, except for EISDIR (code 5): "Is a directory".
  static In_out_error From_errno(int err);
  int Code() const { return code_; }
  const char* what() const noexcept override { return text_.c_str(); }
  // The operating system's error number; 0 for a failure of the file's
  // contents (such as invalid numeric input).
  int Os_error() const { return os_error_; }
  // The operating system's wording of the failure, else the table's text.
  std::string Reason() const;
  // Maps an errno value to the table's code (ENOENT 2, EACCES/EPERM/EROFS 5,
  // EMFILE/ENFILE 4, ENOSPC/EDQUOT 101, ENAMETOOLONG/EINVAL 3, else the errno).
  static int Code_from_errno(int err);

 private:
  int code_;
  int os_error_ = 0;
  std::string text_;
};

// A file failure as the error box tells it: what could not be done, the
// file's full path and the reason ("Cannot write /home/u/results.txt: Permission
// denied").  The error box adds the full stop.
std::string File_failure_text(const std::string& action, const std::string& path, const In_out_error& error);

// Runs f(); an input/output failure it raises comes out as a File_error
// whose text is File_failure_text, for the error box.
template <class F>
void Naming_file(const std::string& action, const std::string& path, F&& f) {
  try {
    std::forward<F>(f)();
  } catch (const In_out_error& error) {
    throw File_error(File_failure_text(action, path, error));
  }
}

}  // namespace platform
