// SPDX-License-Identifier: GPL-3.0-or-later
// The user-interface services: the console default and the scripted ui.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/ui.h"

namespace {

using platform::Dialog_kind;

TEST(Ui, ConsoleDefaultWritesToStandardErrorAndAnswersNo) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "GoogleTest cannot capture the standard error of a WebAssembly program";
#endif
  platform::Ui& console = platform::Current_ui();
  testing::internal::CaptureStderr();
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
  EXPECT_EQ(platform::Install_ui(&first), nullptr);
  {
    platform::Scoped_ui scope(second);
    EXPECT_EQ(&platform::Current_ui(), &second);
  }
  EXPECT_EQ(&platform::Current_ui(), &first);
  EXPECT_EQ(platform::Install_ui(nullptr), &first);
  EXPECT_EQ(&platform::Current_ui(), &console);
}

TEST(Ui, CaptureTakesThisThreadsMessagesAndNests) {
  platform::ScriptedUi installed;
  platform::Scoped_ui scope(installed);
  std::vector<std::string> outer;
  {
    platform::Scoped_capture capture_outer(outer);
    platform::Current_ui().Warning("first");
    {
      std::vector<std::string> inner;
      platform::Scoped_capture capture_inner(inner);
      EXPECT_FALSE(platform::Current_ui().Confirm("question"));
      EXPECT_EQ(inner, (std::vector<std::string>{"question"}));
    }
    // Another thread is not captured.
    std::thread([] { platform::Current_ui().Information("elsewhere"); }).join();
    platform::Current_ui().Error_box("second.");
  }
  EXPECT_EQ(outer, (std::vector<std::string>{"first", "second."}));
  ASSERT_EQ(installed.shown.size(), 1u);
  EXPECT_EQ(installed.shown[0].text, "elsewhere");
  // The capture has ended: messages reach the installed ui again.
  platform::Current_ui().Warning("after");
  EXPECT_EQ(installed.shown.size(), 2u);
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
  ASSERT_EQ(ui.shown.size(), 5u);
  EXPECT_EQ(ui.shown[3].kind, Dialog_kind::Information);
  EXPECT_EQ(ui.shown[4].kind, Dialog_kind::Error);
  EXPECT_EQ(ui.shown[4].text, "e.");
  EXPECT_EQ(ui.beeps, 1);
}

}  // namespace
