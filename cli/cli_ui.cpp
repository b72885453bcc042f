/*
 * Sends each message to the list the current thread has registered or, with none, to standard
 * error. The message methods all pass through Show, which chooses by a thread-local pointer.
 * Scoped_capture sets that pointer and later restores the earlier one, so captures nest.
 */
#include "cli/cli_ui.h"

#include <cstdio>

namespace cli {
namespace {
thread_local std::vector<std::string>* captured_messages = nullptr;
}  // namespace

std::string Console_text(const std::string& text) {
  std::string shown = text;
  for (char& ch : shown) {
    if (ch == '\r') ch = '\n';
  }
  return shown;
}

void Console_ui::Show(const std::string& kind, const std::string& text) {
  if (captured_messages != nullptr) {
    captured_messages->push_back(text);
    return;
  }
  const std::string line = kind + ": " + Console_text(text) + "\n";
  // Held through the flush so that threads sharing this object don't mix their messages.
  std::lock_guard<std::mutex> lock(mutex_);
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

void Console_ui::Warning(const std::string& text) { Show("warning", text); }

bool Console_ui::Confirm(const std::string& text) {
  Show("question", text + " (answered No)");
  return false;
}

void Console_ui::Information(const std::string& text) { Show("information", text); }

void Console_ui::Error_box(const std::string& text) { Show("error", text); }

Scoped_capture::Scoped_capture(std::vector<std::string>& messages) : previous_(captured_messages) {
  captured_messages = &messages;
}

// Captures must end on their own thread in reverse order of creation, or the pointer could outlive
// its list.
Scoped_capture::~Scoped_capture() { captured_messages = previous_; }

}  // namespace cli
