// SPDX-License-Identifier: GPL-3.0-or-later
// Numeric helpers: tolerance comparison, integer test, bound texts, argument
// checks, powers, floor, floating-point faults and the uniform generator.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "distrib/distrib.h"
#include "distrib/fp_faults.h"
#include "test_support.h"

namespace {

// Rows of inputs go straight into the numeric helpers, and each result is compared with a literal,
// a message text or an exception type. Arithmetic faults reach the caller as exceptions drawn from
// the floating-point status flags, which Fp_check reads and clears, so flag state matters between
// calls. The generator keeps its state in the globals Random_seed_1 and Random_seed_2. Each
// generator test therefore sets both seeds before it draws or reads them, and none depends on the
// order in which the tests run.
constexpr Extended Nan = std::numeric_limits<Extended>::quiet_NaN();
constexpr Extended Inf = std::numeric_limits<Extended>::infinity();

// The limit lies between 4.9e-12 and 5.1e-12 and does not scale with the operands: at 1e6 a gap of
// 1e-10 is only 1e-16 in relative terms, yet it counts as unequal.
TEST(NearlyEqual, AbsoluteToleranceIsStrict) {
  struct Case {
    Extended a, b;
    bool expected;
  };
  const Case cases[] = {
      {1, 1 + 4.9e-12L, true},  {1, 1 + 5.1e-12L, false}, {0, -4.9e-12L, true},
      {0, 5.1e-12L, false},     {1e6L, 1e6L, true},       {1e6L, 1e6L + 1e-10L, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Nearly_equal(c.a, c.b), c.expected) << static_cast<double>(c.a) << " vs " << static_cast<double>(c.b);
  }
}

TEST(IsInteger, BoundIsExclusiveAndToleranceAbsolute) {
  struct Case {
    Extended x;
    bool expected;
  };
  // The tolerance works on both sides of a whole number: 3.000000000004 and 2.999999999996 are
  // 4e-12 away and pass, while 3.00000000001 is 1e-11 away and fails. NaN and infinity give false
  // here instead of raising, unlike Nearly_equal on two infinities.
  const Case cases[] = {
      {2147483647.0L, false}, {2147483646.0L, true}, {-2147483646.0L, true}, {3.000000000004L, true},
      {2.999999999996L, true}, {3.00000000001L, false}, {2.5L, false},         {0, true},
      {Nan, false},           {Inf, false},
  };
  for (const Case& c : cases) EXPECT_EQ(Is_integer(c.x), c.expected) << static_cast<double>(c.x);
}

TEST(NumberText, TwelveDecimalsAtMostWithoutTrailingZeros) {
  struct Case {
    Extended x;
    const char* expected;
  };
  // Rounding happens at the twelfth decimal before zeros are stripped: 2/3 has a 6 in the
  // thirteenth place, so the text ends in 7. The 1e20 row exceeds the 64-bit integer range (about
  // 9.2e18), so the whole part cannot be formatted through such an integer.
  const Case cases[] = {
      {0, "0"},
      {2147483647.0L, "2147483647"},
      {-2147483647.0L, "-2147483647"},
      {1.0L / 3, "0.333333333333"},
      {2.0L / 3, "0.666666666667"},
      {1.0000001L, "1.0000001"},
      {-0.25L, "-0.25"},
      {5e-13L, "0.000000000001"},  // a half at the thirteenth decimal goes away from zero
      {4.9e-13L, "0"},
      {-1e-13L, "0"},  // no "-0" for a value that rounds to zero
      {1e20L, "100000000000000000000"},
  };
  for (const Case& c : cases) EXPECT_EQ(Number_text(c.x), c.expected);
}

TEST(StringTable, EveryLibraryIdentifierHasItsOwnText) {
  // Texts followed by a bound, or by a cap on rounds (ENoConvergence).
  const int bound_ids[] = {1301, 1302, 1303, 1305, 1306, 1307, 1309, 1310, 1311, 1315,
                           1364, 1371, 1372, 1373, 1374, 1375};
  const int plain_ids[] = {1304, 1308, 1312, 1361, 1362, 1363};
  for (int id : bound_ids) {
    const std::string text = Load_string(id);
    // An assertion that stops the test is needed here, because back() on an empty string is
    // undefined.
    ASSERT_FALSE(text.empty()) << id;
    EXPECT_EQ(text.back(), ' ') << id << ": the bound follows the text directly";
  }
  for (int id : plain_ids) EXPECT_FALSE(Load_string(id).empty()) << id;
  EXPECT_NE(Load_string(1301), Load_string(1305));
  // An identifier without a text, even one in a gap between used numbers such as 1313, yields an
  // empty string and not an exception.
  EXPECT_EQ(Load_string(1300), "");
  EXPECT_EQ(Load_string(1313), "");
}

TEST(CheckBound, RulesByIdentifierAndMessageWithFormattedBound) {
  struct Case {
    int id;
    Extended value, bound;
    const char* message;  // what the user reads; nullptr where the value passes
  };
  // Values equal to the bound tell the rules apart: 1301, 1305 and 1309 demand more than the
  // bound, 1303, 1307 and 1311 demand less, 1302, 1306 and 1310 accept equality from above, 1315
  // and 1364 from below. No tolerance applies, since 1e-300 already counts as greater than 0.
  const Case cases[] = {
      {1301, 0, 0, "Parameter 1 must be greater than 0"},
      {1301, 1e-300L, 0, nullptr},
      {1305, -1, 0, "Parameter 2 must be greater than 0"},
      {1309, 0.5L, 0.5L, "Parameter 3 must be greater than 0.5"},
      {1302, 0, 0, nullptr},
      {1302, -1e-300L, 0, "Argument must not be less than 0"},
      {1306, -1, 0, "Parameter 2 must not be less than 0"},
      {1310, 0, 0, nullptr},
      {1303, 2147483647.0L, 2147483647.0L, "Parameter 1 must be less than 2147483647"},
      {1307, 5, 2147483647.0L, nullptr},
      {1311, 3, 2.5L, "Parameter 3 must be less than 2.5"},
      {1315, 1, 1, nullptr},
      {1315, 1.0000001L, 1, "Probability must not be greater than 1"},
      {1364, 1e7L, 1e7L, nullptr},
      {1364, 1e7L + 1, 1e7L, "Degrees of freedom must not be greater than 10000000"},
      {1304, 2.5L, 0, nullptr},  // not a bound rule
      {1361, 1e10L, 0, nullptr},
      {9999, 1, 2, nullptr},  // unknown identifier
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    if (c.message == nullptr) {
      EXPECT_TRUE(Check_bound(c.id, c.value, c.bound));
    } else {
      EXPECT_EQ(test_support::Error_of<EArgumentError>([&] { Check_bound(c.id, c.value, c.bound); }), c.message);
    }
  }
}

TEST(RaiseIf, RaisesWithTheTextOfTheIdentifier) {
  // True means that nothing was raised, the same convention as Check_bound on a value that passes.
  EXPECT_TRUE(Raise_if(false, Msg_argument_too_large));
  EXPECT_EQ(test_support::Error_of<EArgumentError>([] { Raise_if(true, Msg_variance_undefined); }),
            "The variance of this distribution does not exist");
}

TEST(Powers, IntegerAndRealPaths) {
  struct Case {
    Extended actual, expected;
  };
  // The exponent -2147483648 has no positive counterpart in 32 bits, so negating it as an int32
  // would overflow; being even, it must turn -1 into 1. A negative exponent inverts the power:
  // 1.5^-3 = (2/3)^3 = 8/27.
  const Case cases[] = {
      {Real_power(0, 0), 1},
      {Real_power(0, 2.5L), 0},
      {Real_power(2, 3), 8},
      {Real_power(-2, 3), -8},  // whole exponent: integer path, negative base allowed
      {Real_power(2, 0.5L), std::sqrt(2.0L)},
      {Real_power(10, -2.5L), 1 / (100 * std::sqrt(10.0L))},
      {Int_power(2, -2), 0.25L},
      {Int_power(3, 13), 1594323},
      {Int_power(0, 0), 1},
      {Int_power(-1, std::numeric_limits<std::int32_t>::min()), 1},
      {Int_power(1.5L, -3), 8.0L / 27},
  };
  for (const Case& c : cases) ExpectRelNear(c.actual, c.expected, 1e-18L);
}

TEST(IntFloor, LargestIntegerNotAbove) {
  struct Case {
    Extended x;
    std::int32_t expected;
  };
  const Case cases[] = {
      {2.5L, 2},   {-2.5L, -3}, {-3, -3}, {0, 0}, {-0.1L, -1}, {2147483647.5L, 2147483647},
      {-2147483648.0L, std::numeric_limits<std::int32_t>::min()},
  };
  for (const Case& c : cases) EXPECT_EQ(Int_floor(c.x), c.expected) << static_cast<double>(c.x);
  for (const Extended x : {Extended(2147483648.0L), Extended(-2147483648.5L), Nan})
    EXPECT_THROW(Int_floor(x), EInvalidOp);
}

TEST(FloatingPointFaults, SurfaceAtTheFaultingOperation) {
  EXPECT_THROW(Real_power(-8, 1.0L / 3), EInvalidOp);  // logarithm of a negative base
  EXPECT_THROW(Real_power(0, -0.5L), EZeroDivide);      // logarithm of zero
  EXPECT_THROW(Real_power(0, -2), EZeroDivide);         // integer path: 1 / 0
  EXPECT_THROW(Int_power(0, -1), EZeroDivide);
  EXPECT_THROW(Int_power(10, 5000), EOverflow);
  EXPECT_THROW(Real_power(10, 5000.5L), EOverflow);  // exp overflows
  EXPECT_THROW(Real_power(2, Inf), EInvalidOp);      // frac(inf) is inf - inf
  EXPECT_THROW(Nearly_equal(Inf, Inf), EInvalidOp);
  EXPECT_NO_THROW(Int_power(1e-3000L, 2));  // underflow stays silent

  EXPECT_STREQ(EZeroDivide().what(), "Floating point division by zero");
  EXPECT_STREQ(EInvalidOp().what(), "Invalid floating point operation");
  EXPECT_STREQ(EOverflow().what(), "Floating point overflow");
}

TEST(FloatingPointFaults, FlagsLeftByOtherCodeAreNotBlamedOnTheLibrary) {
  // The flags are raised by operations on Extended, so that they are the
  // flags the library reads in either build (the processor's or the class's);
  // each operand is opaque, so that each operation runs where it stands.
  const auto invalid = [] { Fp_complete(Opaque(0) / Opaque(0)); };
  Fp_complete(1 / Opaque(0));
  Fp_complete(Opaque(std::numeric_limits<Extended>::max()) * 2);
  invalid();
  EXPECT_NO_THROW(Real_power(2, 0.5L));
  invalid();
  EXPECT_THROW(Fp_check(), EInvalidOp);
  EXPECT_EQ(Fp_raised(), 0) << "Fp_check clears the flags";
  Fp_complete(Opaque(1e-4000L) * Opaque(1e-4000L));  // underflow and inexact
  EXPECT_NO_THROW(Fp_check());
}

TEST(UniformRandom, FirstDrawsFromSeedsOneAndOne) {
  // From tests/reference/uniform_reference.py: 40014 s mod 2147483563 and
  // 40692 s mod 2147483399 in plain integer arithmetic, and the draw
  // z * 4.656613e-10 in exact fractions rounded to the extended format,
  // written to the 21 digits that name an extended value.
  struct Draw {
    std::int32_t seed_1, seed_2;
    Extended u;
  };
  // The draw combines both new seeds: 40014 - 40692 = -678, and adding 2147483562 gives z =
  // 2147482884. Each row continues from the seeds the previous one left, so the rows cannot be
  // reordered.
  const Draw draws[] = {
      {40014, 40692, 0.999999671491189200015L},             // z = 2147482884
      {1601120196, 1655838864, 0.974519621134402200041L},  // z = 2092764894
      {1346387765, 2103410263, 0.647483906661623200029L},  // z = 1390461064
  };
  Random_seed_1 = 1;
  Random_seed_2 = 1;
  for (const Draw& d : draws) {
    const Extended u = Uniform_random();
    EXPECT_EQ(Random_seed_1, d.seed_1);
    EXPECT_EQ(Random_seed_2, d.seed_2);
    EXPECT_EQ(u, d.u);
  }
}

// Both starting values lie outside the generator's normal state: one is negative, the other
// exceeds both moduli. Three draws show that the state has recovered as well as the first result.
TEST(UniformRandom, ExtremeSeedsStayInRange) {
  // -2147483648 is the wrapped start-up seed 2147483648.
  for (const std::int32_t seed : {std::numeric_limits<std::int32_t>::min(), std::int32_t{2147483647}}) {
    Random_seed_1 = seed;
    Random_seed_2 = seed;
    for (int i = 0; i < 3; ++i) {
      const Extended u = Uniform_random();
      EXPECT_GT(u, 0);
      EXPECT_LT(u, 1);
      EXPECT_GE(Random_seed_1, 0);
      EXPECT_GE(Random_seed_2, 0);
    }
  }
}

TEST(UniformRandom, ClockSeedsAreRoundedDrawsPlusOne) {
  Seed_random_from_clock();
  for (const std::int32_t seed : {Random_seed_1, Random_seed_2}) {
    // A rounded draw of 0 gives seed 1; at the top, 2147483647 + 1 wraps to the smallest int32,
    // the only negative value allowed.
    EXPECT_TRUE(seed >= 1 || seed == std::numeric_limits<std::int32_t>::min()) << seed;
  }
}

}  // namespace
