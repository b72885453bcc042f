// SPDX-License-Identifier: GPL-3.0-or-later
// The decimal conversions' big integer: the long division's rare branches,
// which random values almost never reach (a quotient digit estimated one
// too large and the divisor added back, a quotient too large for 64 bits),
// and the exact scaling that the conversions are built on.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "distrib/big_unsigned.h"

namespace {

// hi * 2^shift + low
Big_unsigned Make(std::uint64_t hi, int shift, std::uint32_t low = 0) {
  Big_unsigned n(hi);
  n.Shift_left(shift);
  n.Add(low);
  return n;
}

TEST(BigUnsigned, LongDivision) {
  struct Case {
    const char* what;
    Big_unsigned dividend;
    Big_unsigned divisor;
    std::uint64_t quotient;  // by Python's integers
    bool inexact;
    bool fits;
  };
  const Case cases[] = {
      // Warren's test of the add-back step: the first estimate of the
      // quotient digit is one too large.
      {"add back", Make(0x7fffffff80000000, 64), Make(0x8000000000000000, 32, 1), 0xfffffffe, true, true},
      {"estimate corrected", Make(0x8000000000000000, 64), Make(0x8000000000000000, 32, 3), 0xffffffff, true, true},
      {"exact", Make(0xfffffffffffffff0, 95), Make(0xfffffffffffffff0, 32), std::uint64_t{1} << 63, false, true},
      {"one-limb divisor", Make(1, 64), Big_unsigned(3), 6148914691236517205, true, true},
      {"divisor larger", Big_unsigned(5), Make(1, 40), 0, true, true},
      {"quotient beyond 64 bits", Make(1, 200), Make(1, 100), 0, false, false},
  };
  for (const Case& c : cases) {
    const Big_unsigned::Quotient q = c.dividend.Divide(c.divisor);
    EXPECT_EQ(q.fits, c.fits) << c.what;
    if (c.fits) {
      EXPECT_EQ(q.value, c.quotient) << c.what;
      EXPECT_EQ(q.inexact, c.inexact) << c.what;
    }
  }
}

TEST(BigUnsigned, PowersOfFiveFromTheTableAndByLimbs) {
  // 5^200 both ways, and its decimal digits (Python: 5**200).
  Big_unsigned by_limbs(1);
  by_limbs.Multiply_by_power_of_five(200);
  const std::string expected =
      "62230152778611417071440640537801242405902521687211671331011166147896988340353834411839448231257136169569665"
      "895551224821247160434722900390625";
  EXPECT_EQ(by_limbs.Decimal_text(), expected);
  EXPECT_EQ(Big_unsigned::Power_of_five(200).Decimal_text(), expected);
  // Dividing it back out leaves the factor exactly.
  Big_unsigned product(0xfffffffffffffffb);
  product.Multiply(Big_unsigned::Power_of_five(4000));
  const Big_unsigned::Quotient q = product.Divide(Big_unsigned::Power_of_five(4000));
  EXPECT_TRUE(q.fits);
  EXPECT_FALSE(q.inexact);
  EXPECT_EQ(q.value, 0xfffffffffffffffb);
}

TEST(BigUnsigned, ScaledFloor) {
  struct Case {
    std::uint64_t x;
    int two, five;
    std::uint64_t floor;
    bool exact;
  };
  const Case cases[] = {
      {3, 0, 0, 3, true},
      {3, -1, 0, 1, false},       // 1.5
      {10, 0, -1, 2, true},       // 10 / 5
      {11, 0, -1, 2, false},
      {1, 4, 2, 400, true},       // 2^4 5^2
      // By Python's integers:
      {7, 100, -43, 7, false},              // floor(7 * 2^100 / 5^43)
      {1, -200, 100, 4909093465, false},    // floor(5^100 / 2^200)
      {1, -240, 100, 0, false},             // 5^100 / 2^240 < 1
  };
  for (const Case& c : cases) {
    const Scaled_integer s = Scaled_floor(c.x, c.two, c.five);
    EXPECT_TRUE(s.fits);
    EXPECT_EQ(s.floor, c.floor) << c.x << " 2^" << c.two << " 5^" << c.five;
    EXPECT_EQ(s.exact, c.exact) << c.x << " 2^" << c.two << " 5^" << c.five;
  }
  EXPECT_FALSE(Scaled_floor(1, 64, 0).fits);
}

}  // namespace
