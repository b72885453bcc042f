// SPDX-License-Identifier: GPL-3.0-or-later
// The program's user-interface services that core code may call: modal
// message dialogs, the default beep and the error box.
//
// The core never links a GUI toolkit; it calls the interface below.  The
// windowed program installs a Qt implementation, tests a ScriptedUi that
// records what was shown and answers from a script; the command-line tool
// keeps the console default.  Nothing in the core shows a message while it
// computes: a refusal is returned as a value, a failure raised as one of the
// library's errors.
#pragma once

#include <deque>
#include <string>
#include <vector>

namespace platform {

enum class Dialog_kind { Warning, Confirmation, Information, Error, About, Save_question };

// The answers to a question asked before unsaved work would be lost.
enum class Save_answer { Save, Discard, Cancel };

class Ui {
 public:
  virtual ~Ui() = default;
  // Warning icon, the "Warning" caption, one OK button.
  virtual void Warning(const std::string& text) = 0;
  // Question icon, Yes and No buttons; true when answered Yes.
  virtual bool Confirm(const std::string& text) = 0;
  // As Confirm, but Return answers No: for questions before something is
  // deleted.
  virtual bool Confirm_default_no(const std::string& text) = 0;
  // Information icon, one OK button.
  virtual void Information(const std::string& text) = 0;
  // Error icon, one OK button, the application's title as caption; the text
  // is shown as given (callers append the full stop).
  virtual void Error_box(const std::string& text) = 0;
  // The program's About box: `caption` as its title, `text` as shown.
  virtual void About(const std::string& caption, const std::string& text) = 0;
  // Warning icon, Save, Discard and Cancel buttons; Return and Escape answer
  // Cancel, so that nothing is lost by a key pressed in haste.
  virtual Save_answer Ask_save(const std::string& text) = 0;
  // The system's default beep.
  virtual void Beep() = 0;
};

// The installed implementation; a console implementation (messages to
// standard error, confirmations answered No) until one is installed.
Ui& Current_ui();
// Installs ui (not owned) and returns the previous one; nullptr restores the
// console implementation.
Ui* Install_ui(Ui* ui);

// A message as a terminal shows it: each carriage return (a dialog's line
// break) becomes a newline.
std::string Console_text(const std::string& text);

// Records every dialog and beep, and answers confirmations from a queue
// (No when the queue is empty).
class ScriptedUi : public Ui {
 public:
  struct Shown {
    Dialog_kind kind;
    std::string text;
    bool no_is_default = false;  // a confirmation that Return answers No
    std::string caption = {};    // the About box's title
  };

  void Warning(const std::string& text) override;
  bool Confirm(const std::string& text) override;
  bool Confirm_default_no(const std::string& text) override;
  void Information(const std::string& text) override;
  void Error_box(const std::string& text) override;
  void About(const std::string& caption, const std::string& text) override;
  Save_answer Ask_save(const std::string& text) override;
  void Beep() override;

  std::vector<Shown> shown;
  int beeps = 0;
  std::deque<bool> answers;
  // Answers to Ask_save; Cancel when empty.
  std::deque<Save_answer> save_answers;
};

// Installs a ui for the lifetime of a scope (tests).
class Scoped_ui {
 public:
  explicit Scoped_ui(Ui& ui) : previous_(Install_ui(&ui)) {}
  ~Scoped_ui() { Install_ui(previous_); }
  Scoped_ui(const Scoped_ui&) = delete;
  Scoped_ui& operator=(const Scoped_ui&) = delete;

 private:
  Ui* previous_;
};

}  // namespace platform
