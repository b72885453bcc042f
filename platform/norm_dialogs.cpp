// SPDX-License-Identifier: GPL-3.0-or-later
// The installed norm dialogs, the default that cancels, and the scripted
// ones of the tests.
#include "platform/norm_dialogs.h"

#include <atomic>

namespace platform {
namespace {

// No toolkit, no person to ask: nothing is saved or filled.
class Cancelling_norm_dialogs : public Norm_dialogs {
 public:
  std::optional<Norm_label> Ask_norm_label(const Norm_label&, bool) override { return std::nullopt; }
  std::optional<std::size_t> Choose_norm(const std::vector<Norm_line>&) override { return std::nullopt; }
};

Cancelling_norm_dialogs& Cancelling() {
  static Cancelling_norm_dialogs dialogs;
  return dialogs;
}

std::atomic<Norm_dialogs*> installed{nullptr};

}  // namespace

Norm_dialogs& Current_norm_dialogs() {
  Norm_dialogs* dialogs = installed.load();
  return dialogs != nullptr ? *dialogs : Cancelling();
}

Norm_dialogs* Install_norm_dialogs(Norm_dialogs* dialogs) { return installed.exchange(dialogs); }

std::optional<Norm_label> Scripted_norm_dialogs::Ask_norm_label(const Norm_label& proposed, bool asks_predictor) {
  label_requests.push_back({proposed, asks_predictor});
  if (label_answers.empty()) return std::nullopt;
  auto answer = label_answers.front();
  label_answers.pop_front();
  return answer;
}

std::optional<std::size_t> Scripted_norm_dialogs::Choose_norm(const std::vector<Norm_line>& lines) {
  lists_shown.push_back(lines);
  if (choice_answers.empty()) return std::nullopt;
  auto answer = choice_answers.front();
  choice_answers.pop_front();
  return answer;
}

}  // namespace platform
