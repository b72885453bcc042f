// SPDX-License-Identifier: GPL-3.0-or-later
// The one wrapper that every event handler of the windows goes through: a
// failure that escapes the handler (an input/output error of the data file, an
// argument error or floating-point fault of the library) ends the handler and
// is shown in the error box as its text followed by a full stop; the program
// keeps running.
#pragma once

#include <exception>
#include <string>
#include <utility>

#include "platform/ui.h"

namespace platform {

// Runs f(); shows any escaping failure in the error box.
template <class F>
void Run_guarded(F&& f) {
  try {
    std::forward<F>(f)();
  } catch (const std::exception& e) {
    Current_ui().Error_box(std::string(e.what()) + ".");
  } catch (...) {
    Current_ui().Error_box("Unknown failure.");
  }
}

// Wraps a handler so that connecting it to a signal cannot forget the guard.
template <class F>
auto Guarded(F f) {
  return [f = std::move(f)](auto&&... args) mutable {
    Run_guarded([&] { f(std::forward<decltype(args)>(args)...); });
  };
}

}  // namespace platform
