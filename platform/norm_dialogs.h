// SPDX-License-Identifier: GPL-3.0-or-later
// The two dialogs of a worksheet's norm library commands: what a norm being
// saved is to be called (its name, source, abnormal direction and, on one
// predictor, that predictor's name), and which kept norm fills the
// worksheet.  An interface with no toolkit, as platform/ui.h: the windowed
// programs install a Qt implementation, tests a scripted one that records
// what was asked and answers from a queue; until one is installed every
// dialog is cancelled.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// A norm's label as the save dialog shows and returns it.
struct Norm_label {
  std::string name;
  std::string source;
  bool abnormal_high = false;  // false: low scores are abnormal
  std::string predictor_name;  // asked only on one predictor
};

// A line of the list of kept norms.
struct Norm_line {
  std::string name;
  std::string source;
  std::string kind;
};

class Norm_dialogs {
 public:
  virtual ~Norm_dialogs() = default;
  // The label of a norm to save, starting from `proposed`; the predictor's
  // name is asked when `asks_predictor`.  Nothing when cancelled.  OK takes
  // only a name that is not blank.
  virtual std::optional<Norm_label> Ask_norm_label(const Norm_label& proposed, bool asks_predictor) = 0;
  // The place in `lines` of the norm chosen; nothing when cancelled.
  virtual std::optional<std::size_t> Choose_norm(const std::vector<Norm_line>& lines) = 0;
};

Norm_dialogs& Current_norm_dialogs();
// Installs (not owned) and returns the previous one; nullptr restores the
// default, which cancels.
Norm_dialogs* Install_norm_dialogs(Norm_dialogs* dialogs);

// Records each dialog and answers from its queue; an empty queue cancels.
class Scripted_norm_dialogs : public Norm_dialogs {
 public:
  struct Label_request {
    Norm_label proposed;
    bool asks_predictor;
  };

  std::optional<Norm_label> Ask_norm_label(const Norm_label& proposed, bool asks_predictor) override;
  std::optional<std::size_t> Choose_norm(const std::vector<Norm_line>& lines) override;

  std::deque<std::optional<Norm_label>> label_answers;
  std::deque<std::optional<std::size_t>> choice_answers;
  std::vector<Label_request> label_requests;
  std::vector<std::vector<Norm_line>> lists_shown;
};

// Installs dialogs for the lifetime of a scope (tests).
class Scoped_norm_dialogs {
 public:
  explicit Scoped_norm_dialogs(Norm_dialogs& dialogs) : previous_(Install_norm_dialogs(&dialogs)) {}
  ~Scoped_norm_dialogs() { Install_norm_dialogs(previous_); }
  Scoped_norm_dialogs(const Scoped_norm_dialogs&) = delete;
  Scoped_norm_dialogs& operator=(const Scoped_norm_dialogs&) = delete;

 private:
  Norm_dialogs* previous_;
};

}  // namespace platform
