// SPDX-License-Identifier: GPL-3.0-or-later
// The installed user-interface services and the two implementations that
// need no toolkit: the console default and the recording ScriptedUi.
#include "platform/ui.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace platform {
namespace {

// Until a window system installs its own services, messages go to standard
// error as one line "<kind>: <text>" (a carriage return, which a dialog shows
// as a line break, becomes a new line), and every question is answered No so
// that nothing destructive happens without a person to ask.
class Console_ui : public Ui {
 public:
  void Warning(const std::string& text) override { Write("Warning", text); }
  bool Confirm(const std::string& text) override {
    Write("Confirmation", text + " (answered No)");
    return false;
  }
  bool Confirm_default_no(const std::string& text) override { return Confirm(text); }
  void Information(const std::string& text) override { Write("Information", text); }
  void Error_box(const std::string& text) override { Write("Error", text); }
  void About(const std::string& caption, const std::string& text) override { Write("About", caption + "\r" + text); }
  Save_answer Ask_save(const std::string& text) override {
    Write("Confirmation", text + " (answered Cancel)");
    return Save_answer::Cancel;
  }
  // A console has no default beep worth sounding.
  void Beep() override {}

 private:
  void Write(const char* kind, const std::string& text) {
    const std::string line = std::string(kind) + ": " + Console_text(text) + '\n';
    // One write per message, so that messages from the command-line tool's
    // two worker threads never interleave.
    std::lock_guard<std::mutex> lock(mutex_);
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
  }

  std::mutex mutex_;
};

Console_ui& Console() {
  static Console_ui console;
  return console;
}

std::atomic<Ui*> installed{nullptr};

}  // namespace

std::string Console_text(const std::string& text) {
  std::string shown = text;
  for (char& ch : shown)
    if (ch == '\r') ch = '\n';
  return shown;
}

Ui& Current_ui() {
  Ui* ui = installed.load();
  return ui != nullptr ? *ui : Console();
}

Ui* Install_ui(Ui* ui) { return installed.exchange(ui); }

void ScriptedUi::Warning(const std::string& text) { shown.push_back({Dialog_kind::Warning, text}); }

bool ScriptedUi::Confirm(const std::string& text) {
  shown.push_back({Dialog_kind::Confirmation, text});
  if (answers.empty()) return false;
  const bool answer = answers.front();
  answers.pop_front();
  return answer;
}

bool ScriptedUi::Confirm_default_no(const std::string& text) {
  const bool answer = Confirm(text);
  shown.back().no_is_default = true;
  return answer;
}

void ScriptedUi::About(const std::string& caption, const std::string& text) {
  shown.push_back({Dialog_kind::About, text, false, caption});
}

Save_answer ScriptedUi::Ask_save(const std::string& text) {
  shown.push_back({Dialog_kind::Save_question, text});
  if (save_answers.empty()) return Save_answer::Cancel;
  const Save_answer answer = save_answers.front();
  save_answers.pop_front();
  return answer;
}

void ScriptedUi::Information(const std::string& text) {
  shown.push_back({Dialog_kind::Information, text});
}

void ScriptedUi::Error_box(const std::string& text) { shown.push_back({Dialog_kind::Error, text}); }

void ScriptedUi::Beep() { ++beeps; }

}  // namespace platform
