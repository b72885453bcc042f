// SPDX-License-Identifier: GPL-3.0-or-later
// The norm dialogs on Qt: a small form for a norm's label (name, source,
// which scores are abnormal, the predictor's name) and a list of the kept
// norms (name, source, kind) to choose one from.
#pragma once

#include "platform/norm_dialogs.h"

namespace platform::qt {

class QtNormDialogs : public Norm_dialogs {
 public:
  std::optional<Norm_label> Ask_norm_label(const Norm_label& proposed, bool asks_predictor) override;
  std::optional<std::size_t> Choose_norm(const std::vector<Norm_line>& lines) override;
};

}  // namespace platform::qt
