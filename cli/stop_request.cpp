// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/stop_request.h"

#include <csignal>

namespace cli {
namespace {

volatile std::sig_atomic_t Requested = 0;

extern "C" void On_stop(int signal) {
  if (Requested != 0) {
    // Asked again: the default action, which ends the program.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    return;
  }
  Requested = signal;
#ifdef _WIN32
  // The handler is reset to the default before it runs.
  std::signal(signal, On_stop);
#endif
}

}  // namespace

void Install_stop_handlers() {
  std::signal(SIGINT, On_stop);
  std::signal(SIGTERM, On_stop);
}

int Stop_signal() { return Requested; }

const char* Stop_signal_name(int signal) {
  if (signal == SIGINT) return "SIGINT";
  if (signal == SIGTERM) return "SIGTERM";
  return "a signal";
}

}  // namespace cli
