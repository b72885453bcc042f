// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/decimal_text.h"

#include <locale.h>

#include <cstdlib>

namespace platform {

#ifdef _WIN32
double C_decimal_value(const char* text) {
  // Created on the first call and kept for the whole run, so later conversions reuse it.
  static const _locale_t locale = ::_create_locale(LC_ALL, "C");
  return ::_strtod_l(text, nullptr, locale);
}
#else
double C_decimal_value(const char* text) {
  // Passed to each conversion, so the process's own locale stays unchanged.
  static const locale_t locale = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return ::strtod_l(text, nullptr, locale);
}
#endif

}  // namespace platform
