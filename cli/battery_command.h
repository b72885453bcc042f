// SPDX-License-Identifier: GPL-3.0-or-later
// The command line's battery: --norms LIBRARY.json --battery PATIENTS.csv
// with --cutoff, --limits, --format, --plot and --jobs.
#pragma once

#include <cstddef>
#include <map>
#include <string>

#include "analysis/case_analysis.h"
#include "cli/batch.h"

namespace cli {

// `options` as the command line gave them, by name.  Returns the exit
// status.
int Run_battery_command(const std::map<std::string, std::string>& options, LimitsKind limits, Batch_format format,
                        std::size_t jobs);

}  // namespace cli
