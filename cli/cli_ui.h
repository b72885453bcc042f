// The command-line tool's user-interface services: messages go to standard
// error, questions are answered No, and a thread may capture the messages
// that the core shows while it works on one case, so that they can be
// reported against that case afterwards.  Safe to use from several threads.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/ui.h"

namespace cli {

class Console_ui : public platform::Ui {
 public:
  void Warning(const std::string& text) override;
  bool Confirm(const std::string& text) override;
  void Information(const std::string& text) override;
  void Error_box(const std::string& text) override;
  void Beep() override {}

 private:
  void Show(const std::string& kind, const std::string& text);
  std::mutex mutex_;
};

// While it lives, every message shown on this thread is appended to
// `messages` (as shown, carriage returns included) instead of being written.
class Scoped_capture {
 public:
  explicit Scoped_capture(std::vector<std::string>& messages);
  ~Scoped_capture();
  Scoped_capture(const Scoped_capture&) = delete;
  Scoped_capture& operator=(const Scoped_capture&) = delete;

 private:
  std::vector<std::string>* previous_;
};

// A message as a terminal shows it: each carriage return (a dialog's line
// break) becomes a newline.
std::string Console_text(const std::string& text);

}  // namespace cli
