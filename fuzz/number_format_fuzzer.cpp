// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: the number formatter on arbitrary extended-precision values.
//
// The first ten bytes of the input are the 80-bit value itself (sign,
// exponent, significand with its explicit integer bit), so that every
// encoding is tried: zeros, subnormals, pseudo-denormals, unnormals,
// infinities, NaNs and pseudo-NaNs as well as ordinary values.  The value
// goes through the patterns the program uses ("%7.3f", "%3.4f", "%1.6g",
// " %1.3f") and through Fixed_text and General_text directly; each run checks:
//   * a pattern's text is the conversion's text padded on the left to the
//     pattern's width;
//   * a value that is not finite is written "NAN", "INF" or "-INF";
//   * a finite value's fixed-point text has the form -?digits.decimals, has
//     no minus sign when it shows zero, and reads back (strtold) to within
//     half a unit of its last decimal, plus the rounding of the 18-digit
//     decimal form it is rounded from (a hundredth of a unit for a value
//     below 10^9);
//   * a finite value's general text (exponent and plain forms) reads back to
//     within half a unit of its sixth significant digit.
// Texts are read back for values up to 10^4932: next to the largest finite
// value (about 1.19e4932) the 18-digit form may lie beyond it.  Encodings
// that arithmetic never produces (pseudo-denormals, unnormals, pseudo-NaNs,
// pseudo-infinities) only have to be formatted without a fault: the C
// library's printf reads a pseudo-denormal as a different value from the one
// the processor computes with.
// Bytes after the first ten are a pattern of their own for Format_pattern
// with the value and an integer as arguments: it may only fail with
// Format_pattern_error.
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "distrib/number_format.h"
#include "fuzz/fuzz_check.h"

namespace {

using fuzz::Quoted;
using fuzz::Real_text;

constexpr std::size_t Value_bytes = 10;
// Values read back are checked up to here (LDBL_MAX is about 1.19e4932).
constexpr long double Near_largest = 1e4932L;

// Whether the explicit integer bit agrees with the exponent: 0 for zeros and
// subnormals, 1 for everything else.
bool Canonical(const std::uint8_t* bytes) {
  const unsigned exponent = (bytes[9] & 0x7fu) << 8 | bytes[8];
  const bool integer_bit = (bytes[7] & 0x80u) != 0;
  return integer_bit == (exponent != 0);
}

std::string Pad(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

bool Is_digit(char ch) { return ch >= '0' && ch <= '9'; }

// The value that strtold reads from all of `text`.
long double Read_back(const std::string& text, long double value) {
  char* end = nullptr;
  const long double read = std::strtold(text.c_str(), &end);
  FUZZ_REQUIRE(end != nullptr && *end == '\0', Quoted(text) + " for " + Real_text(value));
  return read;
}

// Round-off of the 18-significant-digit decimal form and of reading the text
// back: both are tiny next to the units checked.
long double Slack(long double value) { return std::fabs(value) * 1e-17L + LDBL_TRUE_MIN; }

void Check_fixed(long double value, int decimals, bool canonical) {
  const std::string text = Fixed_text(value, decimals);
  if (!canonical) return;
  if (!std::isfinite(value)) {
    FUZZ_REQUIRE(text == "NAN" || text == (value < 0 ? "-INF" : "INF"), Quoted(text));
    return;
  }
  // Form: -?digits.decimals
  std::size_t i = text[0] == '-' ? 1 : 0;
  const std::size_t integer_start = i;
  while (i < text.size() && Is_digit(text[i])) ++i;
  FUZZ_REQUIRE(i > integer_start && i + 1 + decimals == text.size() && text[i] == '.',
               Quoted(text) + " for " + Real_text(value));
  for (++i; i < text.size(); ++i) FUZZ_REQUIRE(Is_digit(text[i]), Quoted(text));
  if (text[0] == '-') {
    FUZZ_REQUIRE(value < 0, Quoted(text) + " for " + Real_text(value));
    FUZZ_REQUIRE(text.find_first_of("123456789") != std::string::npos, Quoted(text) + " shows a negative zero");
  }

  // Next to the largest finite value the 18-digit form may lie beyond it,
  // and strtold then reads infinity.
  if (std::fabs(value) > Near_largest) return;
  const long double read = Read_back(text, value);
  const long double half_unit = 0.5L * std::pow(10.0L, -decimals) * (1 + 1e-15L);
  const long double error = std::fabs(read - value);
  FUZZ_REQUIRE(error <= half_unit + Slack(value),
               Quoted(text) + " reads back as " + Real_text(read) + " for " + Real_text(value));
  // Below 10^9 the 18-digit form keeps at least five digits beyond the
  // fourth decimal, so the text is within half a unit to a hundredth.
  if (std::fabs(value) < 1e9L)
    FUZZ_REQUIRE(error <= half_unit * 1.01L, Quoted(text) + " reads back as " + Real_text(read) + " for " +
                                                 Real_text(value));
}

void Check_general(long double value, bool plain, bool canonical) {
  const std::string text = General_text(value, 6, plain);
  if (!canonical) return;
  if (!std::isfinite(value)) {
    FUZZ_REQUIRE(text == "NAN" || text == (value < 0 ? "-INF" : "INF"), Quoted(text));
    return;
  }
  if (value == 0) {
    FUZZ_REQUIRE(text == "0", Quoted(text));
    return;
  }
  if (plain) FUZZ_REQUIRE(text.find('E') == std::string::npos, Quoted(text));
  FUZZ_REQUIRE(text.find_first_of("+e") == std::string::npos, Quoted(text));
  FUZZ_REQUIRE((text[0] == '-') == (value < 0), Quoted(text) + " for " + Real_text(value));
  // Subnormal values are read back with fewer digits than six.
  if (std::fabs(value) < LDBL_MIN || std::fabs(value) > Near_largest) return;
  const long double read = Read_back(text, value);
  const long double allowed = 5e-6L * std::fabs(value) * (1 + 1e-12L) + Slack(value);
  FUZZ_REQUIRE(std::fabs(read - value) <= allowed,
               Quoted(text) + " reads back as " + Real_text(read) + " for " + Real_text(value));
}

void Check_patterns(long double value) {
  FUZZ_REQUIRE(Format_pattern("%7.3f", {value}) == Pad(Fixed_text(value, 3), 7), Real_text(value));
  FUZZ_REQUIRE(Format_pattern("%3.4f", {value}) == Pad(Fixed_text(value, 4), 3), Real_text(value));
  FUZZ_REQUIRE(Format_pattern(" %1.3f", {value}) == " " + Fixed_text(value, 3), Real_text(value));
  FUZZ_REQUIRE(Format_pattern("%1.6g", {value}) == General_text(value, 6), Real_text(value));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < Value_bytes) return 0;
  static_assert(sizeof(long double) >= Value_bytes, "long double is not the 80-bit extended type");
  long double value = 0;
  std::memcpy(&value, data, Value_bytes);

  Check_patterns(value);
  const bool canonical = Canonical(data);
  Check_fixed(value, 3, canonical);
  Check_fixed(value, 4, canonical);
  Check_general(value, false, canonical);
  Check_general(value, true, canonical);

  if (size > Value_bytes) {
    const std::string pattern(reinterpret_cast<const char*>(data) + Value_bytes, size - Value_bytes);
    std::int64_t integer;
    std::memcpy(&integer, data, sizeof integer);
    try {
      Format_pattern(pattern, {value, integer});
    } catch (const Format_pattern_error&) {
    }
  }
  return 0;
}
