// SPDX-License-Identifier: GPL-3.0-or-later
// The installed desktop services, the defaults that need no window system,
// and the texts of the input/output failures.
#include "platform/services.h"

#include <atomic>
#include <cerrno>
#include <cstring>

#include "platform/application_title.h"
#include "platform/user_data_folder.h"

namespace platform {
namespace {

// Until a window system installs its own: the path, title and data folder of
// the running program, and nothing to close or raise.
class Default_application : public Application {
 public:
  std::string Executable_path() const override { return Running_executable_path(); }
  std::string Title() const override { return Application_title_of(Executable_path()); }
  // Named after the executable's file (without ".exe" on Windows), as the
  // Qt application names itself by default.
  std::string User_data_folder() const override {
    return User_data_folder_of(Program_name_of(Executable_path()));
  }
  void Terminate() override {}
  void Bring_to_front() override {}
};

// Without a window system there is no printer to print on.
class Default_printer : public Printer {
 public:
  void Print_text(const std::string&, const std::string&, int) override {
    throw Printer_error("No default printer");
  }
};

// Without a window system nobody can choose a file: every dialog is cancelled.
class Default_file_dialogs : public File_dialogs {
 public:
  std::optional<std::string> Save_file_name(const std::string&, const std::string&) override { return {}; }
  std::optional<std::string> Open_file_name(const std::string&, const std::string&) override { return {}; }
};

std::atomic<Application*> installed_application{nullptr};
std::atomic<Printer*> installed_printer{nullptr};
std::atomic<File_dialogs*> installed_file_dialogs{nullptr};

template <class Service, class Default>
Service& Current(const std::atomic<Service*>& installed) {
  static Default fallback;
  Service* service = installed.load();
  return service != nullptr ? *service : fallback;
}

// The classic runtime's text for an input/output failure code.
std::string Failure_text(int code) {
  switch (code) {
    case 2:
      return "File not found";
    case 3:
      return "Invalid filename";
    case 4:
      return "Too many open files";
    case 5:
      return "File access denied";
    case 100:
      return "Read beyond end of file";
    case 101:
      return "Disk full";
    case 106:
      return "Invalid numeric input";
    default:
      return "I/O error " + std::to_string(code);
  }
}

}  // namespace

Application& Current_application() { return Current<Application, Default_application>(installed_application); }
Printer& Current_printer() { return Current<Printer, Default_printer>(installed_printer); }
File_dialogs& Current_file_dialogs() {
  return Current<File_dialogs, Default_file_dialogs>(installed_file_dialogs);
}

Application* Install_application(Application* app) { return installed_application.exchange(app); }
Printer* Install_printer(Printer* printer) { return installed_printer.exchange(printer); }
File_dialogs* Install_file_dialogs(File_dialogs* dialogs) { return installed_file_dialogs.exchange(dialogs); }

In_out_error::In_out_error(int code) : code_(code), text_(Failure_text(code)) {}

In_out_error In_out_error::From_errno(int err) {
  In_out_error error(Code_from_errno(err));
  error.os_error_ = err;
  // The table's text for its code ("File access denied") would hide what is
  // wrong: a folder stands where the file should be.
  if (err == EISDIR) error.text_ = "Is a directory";
  return error;
}

std::string In_out_error::Reason() const { return os_error_ != 0 ? std::strerror(os_error_) : text_; }

std::string File_failure_text(const std::string& action, const std::string& path, const In_out_error& error) {
  return action + " " + path + ": " + error.Reason();
}

int In_out_error::Code_from_errno(int err) {
  switch (err) {
    case ENOENT:
      return 2;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      return 5;
    case EMFILE:
    case ENFILE:
      return 4;
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
    case EFBIG:
      return 101;
    case ENAMETOOLONG:
    case ENOTDIR:
    case EINVAL:
      return 3;
    default:
      return err;
  }
}

}  // namespace platform
