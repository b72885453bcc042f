// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own reading of typed numbers.  Deliberately narrower than a
// library conversion: spaces are ignored anywhere (so '1 2' is 12), a minus is
// accepted only as the very first character, there is at most one decimal
// point, and no sign '+', exponent or thousands separator is allowed.  Each
// step of the value is computed in extended precision and kept as a double.
#include "Metrics_Papers/numeric_entry.h"

#include <limits>

#include "distrib/extended.h"

NumberScan ScanNumber(const std::string& text) {
  // A digit this far behind the point adds less than half the smallest
  // double, so it cannot change the value; stopping the power of ten here also
  // keeps it from overflowing on absurdly long fractions.
  constexpr int Last_significant_place = 400;

  NumberScan result;
  double value = 0;
  bool integer_part = true;
  int place = 0;
  Extended place_power = 1;  // exactly 10^place while place <= 27
  bool negative = false;
  bool valid = true;

  for (std::string::size_type i = 0; i < text.size() && valid; ++i) {
    const char ch = text[i];
    if (ch == ' ') {
      continue;
    } else if (ch == '-') {
      if (i == 0) {
        negative = true;
      } else {
        valid = false;
        value = 0;
      }
    } else if (ch == '.') {
      if (!integer_part) valid = false;  // a second point; the digits so far stay
      integer_part = false;
      place = 1;
      place_power = 10;
    } else if (ch >= '0' && ch <= '9') {
      const int digit = ch - '0';
      if (integer_part) {
        value = static_cast<double>(static_cast<Extended>(value) * 10 + digit);
      } else {
        if (place <= Last_significant_place)
          value = static_cast<double>(digit / place_power + value);
        ++place;
        if (place <= Last_significant_place) place_power *= 10;
      }
    } else {
      value = 0;
      valid = false;
    }
  }

  // A number beyond the largest double (309 integer digits or more) would go
  // on as infinity and give a report of INF and zeros; it is refused like any
  // other text that is not a number the program can use, and a text refused
  // for another reason after such digits (a second point) does not hand the
  // infinity on either.
  if (!(value <= std::numeric_limits<double>::max())) {
    value = 0;
    valid = false;
  }

  result.value = negative ? -value : value;
  result.valid = valid;
  return result;
}
