// SPDX-License-Identifier: GPL-3.0-or-later
// The message of an error of a named class, for tests that check both which
// error an action raises and what it says.  Free of any test framework, so
// that the GoogleTest and the Qt Test suites share it.
#pragma once

#include <functional>
#include <string>

namespace test_support {

// The message of the error of class E that `action` raises, or "(no error)"
// when it raises none.  Another class propagates and fails the test.
template <class E>
std::string Error_of(const std::function<void()>& action) {
  try {
    action();
  } catch (const E& error) {
    return error.what();
  }
  return "(no error)";
}

}  // namespace test_support
