// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a decimal number with "." as its point whatever the user's locale:
// the windowed program may run under a locale that writes a comma.
#pragma once

namespace platform {

// strtod in the "C" locale: the value of the decimal number at the start of
// `text`, correctly rounded; beyond the range of a double it is infinite, and
// a value too small to hold is zero or subnormal.
double C_decimal_value(const char* text);

}  // namespace platform
