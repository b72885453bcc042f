// SPDX-License-Identifier: GPL-3.0-or-later
// A batch asked to stop by SIGINT or SIGTERM: the handlers only note the
// signal; the batch sees it between reads, takes no more rows, writes those
// already finished and returns the status a shell expects (128 + signal).
// A second signal of the same kind ends the program at once, as usual.
#pragma once

namespace cli {

// Installs the handlers (the command line does, before a batch).
void Install_stop_handlers();

// The signal that asked to stop, or 0.
int Stop_signal();

// "SIGINT", "SIGTERM", or "signal N".
const char* Stop_signal_name(int signal);

}  // namespace cli
