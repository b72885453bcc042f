// SPDX-License-Identifier: GPL-3.0-or-later
// The case path under a scripted user interface, which records whatever is
// shown, and the check of a refused input shared by both programs' tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "analysis/case_entry.h"
#include "platform/ui.h"

namespace test_support {

class Case_path_test : public testing::Test {
 protected:
  // `program` refuses `texts` at input `field` (counted from 0) with
  // `warning`: the refusal is handed back unshown, and the hook between
  // checking and computing never runs.
  void Expect_refused(const ProgramDescription& program, const CaseTexts& texts, int field,
                      const std::string& warning) {
    CaseRequest request;
    request.texts = texts;
    int hook_runs = 0;
    const auto outcome = ComputeCase(program, request, [&] { ++hook_runs; });
    ASSERT_TRUE(std::holds_alternative<FieldRefusal>(outcome));
    EXPECT_EQ(std::get<FieldRefusal>(outcome).field, field);
    EXPECT_EQ(std::get<FieldRefusal>(outcome).warning, warning);
    EXPECT_EQ(hook_runs, 0);
    // Showing the warning is the caller's.
    EXPECT_TRUE(ui.shown.empty());
  }

  platform::ScriptedUi ui;
  platform::Scoped_ui scope{ui};
};

}  // namespace test_support
