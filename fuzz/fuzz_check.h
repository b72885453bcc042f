// SPDX-License-Identifier: GPL-3.0-or-later
// What a fuzz target does when one of its properties fails: it prints the
// property and the values involved, then aborts, so that libFuzzer keeps the
// input as a crash artifact and prints the stack.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzz {

// The text with every byte outside printable ASCII written as \xNN, so that a
// report shows exactly which bytes were involved; a long text is cut after
// its first 200 bytes.
inline std::string Quoted(const std::string& text) {
  constexpr std::size_t Max_shown = 200;
  static const char hex[] = "0123456789abcdef";
  std::string out = "\"";
  for (const char ch : text.substr(0, Max_shown)) {
    const auto byte = static_cast<unsigned char>(ch);
    if (byte >= 32 && byte < 127 && ch != '"' && ch != '\\') {
      out += ch;
    } else {
      out += "\\x";
      out += hex[byte >> 4];
      out += hex[byte & 15];
    }
  }
  out += '"';
  if (text.size() > Max_shown) out += "... (" + std::to_string(text.size()) + " bytes)";
  return out;
}

// A real with every digit that tells it apart from its neighbours.
inline std::string Real_text(long double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.21Lg", value);
  return text;
}

[[noreturn]] inline void Fail(const char* property, const char* file, int line, const std::string& detail) {
  std::fprintf(stderr, "\n==== fuzz property failed at %s:%d\n  %s\n  %s\n", file, line, property, detail.c_str());
  std::fflush(stderr);
  std::abort();
}

}  // namespace fuzz

// Checks a property; `detail` (a std::string expression) is built only when
// the property fails.
#define FUZZ_REQUIRE(condition, detail)                                   \
  do {                                                                    \
    if (!(condition)) ::fuzz::Fail(#condition, __FILE__, __LINE__, detail); \
  } while (0)
