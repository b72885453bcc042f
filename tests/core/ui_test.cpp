// SPDX-License-Identifier: GPL-3.0-or-later
// The user-interface services: the console default and the scripted ui.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui.h"

namespace {

using platform::Dialog_kind;

TEST(Ui, ConsoleDefaultWritesToStandardErrorAndAnswersNo) {
#ifdef __EMSCRIPTEN__
  // The skip returns from the test at once, so the capture below never starts on that platform.
  GTEST_SKIP() << "GoogleTest cannot capture the standard error of a WebAssembly program";
#endif
  platform::Ui& console = platform::Current_ui();
  testing::internal::CaptureStderr();
  // Each carriage return should come out as a newline, so the two here become the blank line in
  // the expected text.
  console.Warning("INPUT ERROR\r\rEnter numeric data only.");
  const bool answer = console.Confirm("Exit from program?");
  console.Beep();
  const std::string written = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(answer);
  EXPECT_EQ(written,
            "Warning: INPUT ERROR\n\nEnter numeric data only.\n"
            "Confirmation: Exit from program? (answered No)\n");
}

TEST(Ui, InstallReturnsThePreviousAndNullRestoresTheConsole) {
  platform::Ui& console = platform::Current_ui();
  platform::ScriptedUi first, second;
  // Null, not the console's address, stands for "nothing installed", so this needs every earlier
  // test to have removed its own ui.
  EXPECT_EQ(platform::Install_ui(&first), nullptr);
  {
    platform::Scoped_ui scope(second);
    EXPECT_EQ(&platform::Current_ui(), &second);
  }
  EXPECT_EQ(&platform::Current_ui(), &first);
  // Only an address was installed, so it must be withdrawn before `first` goes out of scope.
  EXPECT_EQ(platform::Install_ui(nullptr), &first);
  EXPECT_EQ(&platform::Current_ui(), &console);
}

TEST(Ui, ScriptedUiRecordsAndAnswersFromItsQueue) {
  platform::ScriptedUi ui;
  ui.answers = {true, false};
  EXPECT_TRUE(ui.Confirm("a"));
  EXPECT_FALSE(ui.Confirm("b"));
  EXPECT_FALSE(ui.Confirm("c"));  // queue empty: No
  ui.Information("i");
  ui.Error_box("e.");
  ui.Beep();
  // Three questions, one information and one error make five; the beep is counted apart. ASSERT
  // stops here on a shorter list, before the indexing below.
  ASSERT_EQ(ui.shown.size(), 5u);
  EXPECT_EQ(ui.shown[3].kind, Dialog_kind::Information);
  EXPECT_EQ(ui.shown[4].kind, Dialog_kind::Error);
  EXPECT_EQ(ui.shown[4].text, "e.");
  EXPECT_EQ(ui.beeps, 1);
}

}  // namespace
