// SPDX-License-Identifier: GPL-3.0-or-later
// The one path from a case's eight texts to its report: the first refused
// input with its warning, the caller's hook between checking and computing,
// and report lines that continue a memo.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <variant>
#include <vector>

#include "analysis/case_entry.h"
#include "core/case_entry_support.h"
#include "platform/ui.h"

namespace {

// The worked example of the data file: X 100 (15), Y 50 (10), r .6, N 30;
// the case scores 110 on X and 40 on Y.
const CaseTexts Example = {"100", "15", "50", "10", ".6", "30", "110", "40"};

class CaseEntryTest : public test_support::Case_path_test {};

TEST_F(CaseEntryTest, FirstRefusedInputIsHandedBackUnshownAndNothingRuns) {
  struct Case {
    const char* why;
    std::vector<std::pair<int, const char*>> changes;  // (input index, text)
    int field;
    std::string warning;
  };
  const Case cases[] = {
      {"empty score on Y", {{7, ""}}, 7,
       "INPUT ERROR\r\r(  Case's OBTAINED score on Y :  )\r\rData has not been entered in this field."},
      {"SD of X 0 before N 2", {{1, "0"}, {5, "2"}}, 1,
       "INPUT ERROR\r(  Standard deviation for predictor variable (X) in sample:  0.000  )\r"
       "Standard deviations must have a positive value."},
      {"correlation 1", {{4, "1"}}, 4,
       "INPUT ERROR\r(  Correlation between predictor and criterion variable:  1.000  )\r"
       "The correlation must lie between  -1.0 and 1.0. "},
      {"sample size 20.5", {{5, "20.5"}}, 5,
       "INPUT ERROR\r(  Sample size:  20.500  )\rThe value for sample size must be an integer greater than 3."},
      {"not a number", {{0, "1e3"}}, 0,
       "INPUT ERROR\r(  Mean for predictor variable (X) in sample used to build the equation:  1e3  )\r\r"
       "Enter numeric data only."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    CaseTexts texts = Example;
    for (const auto& [index, text] : c.changes) texts[index] = text;
    Expect_refused(QuillmarEsProgram(), texts, c.field, c.warning);
  }
}

TEST_F(CaseEntryTest, AcceptedCaseRunsTheHookOnceAndGivesTheReport) {
  CaseRequest request;
  request.texts = Example;
  request.kind = LimitsKind::OneSidedUpper;
  request.notes.lines = {"first note", "second note"};
  int hook_runs = 0;
  const auto outcome = ComputeCase(QuillmarEsProgram(), request, [&] { ++hook_runs; });
  ASSERT_TRUE(std::holds_alternative<ComputedCase>(outcome));
  const ComputedCase& computed = std::get<ComputedCase>(outcome);
  EXPECT_EQ(hook_runs, 1);
  EXPECT_EQ(computed.checked.inputs.N, 30);
  EXPECT_DOUBLE_EQ(computed.checked.inputs.RXY, 0.6);
  EXPECT_DOUBLE_EQ(computed.checked.inputs.CaseY, 40);
  // The kind reached the limits: one-sided upper asks for no lower limit on
  // the percentage.
  EXPECT_TRUE(Is_nan(computed.results.PercentageLower));
  EXPECT_FALSE(Is_nan(computed.results.PercentageUpper));
  ASSERT_GE(computed.report_lines.size(), 3u);
  EXPECT_EQ(computed.report_lines[0], "");
  EXPECT_EQ(computed.report_lines[1], ProgramTitle);
  const auto notes_line = std::find(computed.report_lines.begin(), computed.report_lines.end(),
                                    " User's Notes: first note");
  ASSERT_NE(notes_line, computed.report_lines.end());
  EXPECT_EQ(*(notes_line + 1), std::string(15, ' ') + "second note");
  EXPECT_TRUE(ui.shown.empty());

  // The same case after an earlier report: a separator first, then the same
  // lines.
  request.memo_has_lines = true;
  const auto again = ComputeCase(QuillmarEsProgram(), request);
  const std::vector<std::string>& continued = std::get<ComputedCase>(again).report_lines;
  ASSERT_EQ(continued.size(), computed.report_lines.size() + 1);
  EXPECT_EQ(continued[0], std::string(36, '-'));
  EXPECT_EQ(std::vector<std::string>(continued.begin() + 1, continued.end()), computed.report_lines);
}

TEST_F(CaseEntryTest, InputsBeyondTheCountInUseAreNotRead) {
  CaseTexts texts = Example;
  texts[6] = "";
  texts[7] = "not read";
  const auto outcome = CheckCaseTexts(QuillmarEsProgram(), texts, 6);
  ASSERT_TRUE(std::holds_alternative<CheckedCase>(outcome));
  EXPECT_EQ(std::get<CheckedCase>(outcome).values[6], 0.0);
  EXPECT_EQ(std::get<CheckedCase>(outcome).values[7], 0.0);
}

}  // namespace
