// SPDX-License-Identifier: GPL-3.0-or-later
// The entry under a scripted user interface, which records whatever is
// shown, and the check of a refused input shared by the tests of Quillmar_ES
// and Quillmar_t_ES.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "analysis/assessment.h"
#include "analysis/program_description.h"
#include "platform/ui.h"

namespace test_support {

class Case_path_test : public testing::Test {
 protected:
  // `program` refuses `texts` at input `field` (counted from 0) with
  // `warning`: the refusal is handed back unshown, before anything is
  // computed.
  void Expect_refused(const ProgramDescription& program, const CaseTexts& texts, int field,
                      const std::string& warning) {
    const auto outcome = ReadRequest(OnePredictorRequest(program.kind, texts));
    ASSERT_TRUE(std::holds_alternative<Refusal>(outcome));
    EXPECT_EQ(std::get<Refusal>(outcome).place.input, field);
    EXPECT_EQ(std::get<Refusal>(outcome).warning, warning);
    // Showing the warning is the caller's.
    EXPECT_TRUE(ui.shown.empty());
  }

  platform::ScriptedUi ui;
  platform::Scoped_ui scope{ui};
};

}  // namespace test_support
