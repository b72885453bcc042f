// SPDX-License-Identifier: GPL-3.0-or-later
// The number formatter: fixed point rounded from the 18-digit decimal form,
// the general format of the data file's display form, and the patterns.
#include <gtest/gtest.h>

#include <clocale>
#include <limits>
#include <stdexcept>
#include <string>

#include "distrib/number_format.h"
#include "test_support.h"

namespace {

TEST(FixedText, RoundsHalfAwayFromZeroOnTheDecimalForm) {
  struct Case {
    long double value;
    int decimals;
    const char* expected;
  };
  const Case cases[] = {
      {0.0625L, 3, "0.063"},  // printf would give 0.062 (ties to even)
      {-0.0625L, 3, "-0.063"},
      {2.5L, 0, "3"},
      {-2.5L, 0, "-3"},
      {0.125L, 2, "0.13"},
      // 1.005L is 1.00499999999999999997..., 1.00500000000000000 in 18 digits;
      // the double 1.005 is 1.00499999999999989... in 18 digits.
      {1.005L, 2, "1.01"},
      {1.005, 2, "1.00"},
      {9.9995L, 3, "10.000"},  // carry into a new digit
      {0.9999996L, 6, "1.000000"},
      {0.0005L, 3, "0.001"},
      {0.0004L, 3, "0.000"},
      {-0.0004L, 3, "0.000"},  // no minus sign on a value that rounds to zero
      {-0.0L, 3, "0.000"},
      {1e-20L, 2, "0.00"},
      {123456, 3, "123456.000"},
      {-13, 4, "-13.0000"},
      {1e20L, 1, "100000000000000000000.0"},
      {std::numeric_limits<long double>::infinity(), 3, "INF"},
      {-std::numeric_limits<long double>::infinity(), 3, "-INF"},
      {std::numeric_limits<long double>::quiet_NaN(), 3, "NAN"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Fixed_text(c.value, c.decimals), c.expected) << static_cast<double>(c.value) << " to " << c.decimals;
  }
}

TEST(GeneralText, DisplayFormWithSixSignificantDigits) {
  struct Case {
    long double value;
    bool plain;
    const char* expected;
  };
  const Case cases[] = {
      // The display form's own examples.
      {100, false, "100"},
      {0.6L, false, "0.6"},
      {12.5L, false, "12.5"},
      {-0.25L, false, "-0.25"},
      {0.0001L, false, "0.0001"},
      {5e-5L, false, "5E-5"},
      {1234567, false, "1.23457E6"},
      {3.14159265L, false, "3.14159"},
      {0, false, "0"},
      // Edges of the fixed range and rounding across it.
      {123456.7L, false, "123457"},
      {999999.5L, false, "1E6"},
      {0.00012345678L, false, "0.000123457"},
      {1.5e300L, false, "1.5E300"},
      {-2.5e-7L, false, "-2.5E-7"},
      // Plain: the same digits without exponent.
      {5e-5L, true, "0.00005"},
      {1234567, true, "1234570"},
      {std::numeric_limits<long double>::quiet_NaN(), false, "NAN"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(General_text(c.value, 6, c.plain), c.expected) << static_cast<double>(c.value);
  }
}

TEST(FormatPattern, ReportAndEntryPatterns) {
  struct Case {
    const char* pattern;
    std::initializer_list<Format_arg> args;
    const char* expected;
  };
  const Case cases[] = {
      {"%7.3f", {100.0L}, "100.000"},
      {"%7.3f", {0.6L}, "  0.600"},
      {"%7.3f", {123456.0L}, "123456.000"},  // wider than its field: printed whole
      {"%7d", {std::int64_t{100}}, "    100"},
      {" t value on %3D df =      %7.4f", {std::int64_t{98}, -1.6052L}, " t value on  98 df =      -1.6052"},
      {" = %1.6f%%", {5.583547L}, " = 5.583547%"},
      {" %3.4f%% to %3.4f%% ", {2.61134L, 9.89066L}, " 2.6113% to 9.8907% "},
      {"(95%% CI = %3.3f  to  %3.3f)", {-1.9405L, -1.2875L}, "(95% CI = -1.941  to  -1.288)"},
      {" %1.3f", {0.234L}, " 0.234"},
      {"%3.3f", {-0.0004L}, "0.000"},
      {"%1.6g", {5e-5L}, "5E-5"},
      {"%8.6g", {12.5L}, "    12.5"},
      {"%5.3d", {std::int64_t{-7}}, " -007"},
      {"100%%", {}, "100%"},
  };
  for (const Case& c : cases) EXPECT_EQ(Format_pattern(c.pattern, c.args), c.expected) << c.pattern;
}

TEST(FormatPattern, MalformedPatternsAndArguments) {
  const auto error = [](std::string_view pattern, std::initializer_list<Format_arg> args) {
    return test_support::Error_of<Format_pattern_error>([&] { Format_pattern(pattern, args); });
  };
  EXPECT_EQ(error("%", {}), "Format pattern ends inside a conversion");
  EXPECT_EQ(error("%7.3", {1.0L}), "Format pattern ends inside a conversion");
  EXPECT_EQ(error("%7.3x", {1.0L}), "Format pattern has an unknown conversion");
  EXPECT_EQ(error("%7.3f", {}), "Format pattern lacks an argument");
  EXPECT_EQ(error("%7.3f", {std::int64_t{1}}), "Format pattern needs a real argument");
  EXPECT_EQ(error("%7d", {1.0L}), "Format pattern needs an integer argument");
  EXPECT_EQ(error("%99999999999f", {1.0L}), "Format pattern field too large");
}

}  // namespace

// The desktop programs take the user's locale, whose decimal point the C
// library's formatting uses: a comma, or the two-byte Arabic separator
// (U+066B in ps_AF).  The formatter's output is the same in each.
TEST(FixedText, IsTheSameInEveryLocale) {
  const std::string saved = std::setlocale(LC_ALL, nullptr);
  int tried = 0;
  for (const char* name : {"de_DE.UTF-8", "ps_AF.UTF-8", "fa_IR.UTF-8"}) {
    if (std::setlocale(LC_ALL, name) == nullptr) continue;
    ++tried;
    SCOPED_TRACE(name);
    EXPECT_EQ(Fixed_text(100, 3), "100.000");
    EXPECT_EQ(Fixed_text(-0.5L, 3), "-0.500");
    EXPECT_EQ(Fixed_text(0.0625L, 3), "0.063");
  }
  std::setlocale(LC_ALL, saved.c_str());
  if (tried == 0) GTEST_SKIP() << "none of the locales is installed";
}
