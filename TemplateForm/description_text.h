// SPDX-License-Identifier: GPL-3.0-or-later
// The description paragraph shown at the top of the worksheet: what the
// program does, how its data are kept, and when it was built.
#pragma once

#include <string>

extern const std::string DescriptionText;

// The companion's paragraph (the program that derives the correlation from a
// paired t).
extern const std::string PairedTDescriptionText;
