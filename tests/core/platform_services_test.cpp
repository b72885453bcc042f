// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop services' defaults, the texts of the input/output failures and
// the application title rule.
#include <gtest/gtest.h>

#include <cerrno>
#include <stdexcept>

#include "platform/application_title.h"
#include "platform/services.h"

namespace {

using platform::In_out_error;

// A code with no text of its own still gives a usable message: 20 and 1000 come out as "I/O error
// " followed by the number.
TEST(InOutError, CarriesTheCodeAndTheRuntimeText) {
  const struct {
    int code;
    const char* text;
  } cases[] = {
      {2, "File not found"},          {3, "Invalid filename"}, {4, "Too many open files"},
      {5, "File access denied"},      {100, "Read beyond end of file"},
      {101, "Disk full"},             {106, "Invalid numeric input"},
      {20, "I/O error 20"},           {1000, "I/O error 1000"},
  };
  for (const auto& c : cases) {
    const In_out_error error(c.code);
    EXPECT_EQ(error.Code(), c.code);
    EXPECT_STREQ(error.what(), c.text);
  }
}

// Several system errors share one runtime code, so the mapping can't be reversed: ENOSPC and EFBIG
// both give 101, whose text is "Disk full". EIO has no runtime counterpart here and passes through
// with its own number.
TEST(InOutError, MapsSystemErrorsToRuntimeCodes) {
  const struct {
    int err;
    int code;
  } cases[] = {
      {ENOENT, 2},  {EACCES, 5},   {EPERM, 5},          {EROFS, 5},   {EMFILE, 4},  {ENFILE, 4},
      {ENOSPC, 101}, {ENAMETOOLONG, 3}, {EINVAL, 3}, {ENOTDIR, 3}, {EISDIR, 5}, {EFBIG, 101}, {EIO, EIO},
#ifdef EDQUOT  // not in Windows' C library
      {EDQUOT, 101},
#endif
  };
  for (const auto& c : cases) EXPECT_EQ(In_out_error::Code_from_errno(c.err), c.code) << "errno " << c.err;
}

// Both slash and backslash end a folder name, whatever the platform. QUILL.X.EXE is cut at its
// first dot to QUILL, then everything after the first letter is lowered, giving Quill. The first
// letter is kept as it stands, so quillmar gains no capital.
TEST(ApplicationTitle, IsTheFileNameUpToItsFirstDotWithOneCapital) {
  const struct {
    const char* path;
    const char* title;
  } cases[] = {
      {"/opt/quillmar/Quillmar_ES", "Quillmar_es"},
      {"C:\\Tools\\Quillmar_ES.exe", "Quillmar_es"},
      {"/home/u/my.exercises/QUILL.X.EXE", "Quill"},  // dots in folders play no part
      {"quillmar", "quillmar"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::Application_title_of(c.path), c.title) << c.path;
}

TEST(Services, DefaultsWorkWithoutAWindowSystem) {
  platform::Application& application = platform::Current_application();
  // This test program is tests/core_tests in the build folder.
#if defined(_WIN32)
  EXPECT_TRUE(application.Executable_path().ends_with("\\core_tests.exe")) << application.Executable_path();
  EXPECT_EQ(application.Title(), "core_tests");
#elif defined(__EMSCRIPTEN__)
  // Under node the running executable is node itself, which runs the
  // program's script.
  EXPECT_FALSE(application.Executable_path().empty());
#else
  EXPECT_TRUE(application.Executable_path().ends_with("/core_tests")) << application.Executable_path();
  EXPECT_EQ(application.Title(), "core_tests");
#endif

  // Caught by hand rather than with EXPECT_THROW, because the message is compared as well.
  try {
    platform::Current_printer().Print_text("report\n", "Courier New", 8);
    ADD_FAILURE() << "printed without a printer";
  } catch (const platform::Printer_error& e) {
    EXPECT_STREQ(e.what(), "No default printer");
  }

  // Unlike the printer, the default dialogs don't throw; they return an empty optional.
  EXPECT_FALSE(platform::Current_file_dialogs().Save_file_name("results.txt", "*.txt").has_value());
  EXPECT_FALSE(platform::Current_file_dialogs().Open_file_name("results.txt", "*.txt").has_value());
}

// Appends each printed text, so a test can tell which installed printer received it; font and size
// are ignored.
class Recording_printer : public platform::Printer {
 public:
  void Print_text(const std::string& text, const std::string&, int) override { printed += text; }
  std::string printed;
};

// Install_printer reports the default as null, not by its address, so the first call also shows
// that no earlier test left a printer installed.
TEST(Services, InstallReturnsThePreviousAndNullRestoresTheDefault) {
  platform::Printer& fallback = platform::Current_printer();
  Recording_printer first, second;
  EXPECT_EQ(platform::Install_printer(&first), nullptr);
  EXPECT_EQ(platform::Install_printer(&second), &first);
  platform::Current_printer().Print_text("x", "Courier New", 8);
  EXPECT_EQ(second.printed, "x");
  // The printers are locals of this test and are installed by address, so the default must be back
  // before they are destroyed.
  EXPECT_EQ(platform::Install_printer(nullptr), &second);
  EXPECT_EQ(&platform::Current_printer(), &fallback);
}

}  // namespace
