// SPDX-License-Identifier: GPL-3.0-or-later
// SoftExtended against the processor's x87 long double, bit for bit and
// flag for flag: every operation on ten million random operands or pairs
// (soft_extended_operands.h draws them), then a table of the special cases
// with their results written out, which holds on every processor.
//
// Under AddressSanitizer or in an unoptimised build the random checks run
// one million operands each; QUILLMAR_SOFT_EXTENDED_OPERANDS in the
// environment sets the number for a run.
#include <gtest/gtest.h>

#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "distrib/soft_extended.h"
#include "tests/core/soft_extended_operands.h"

namespace {

using soft_extended_test::Bias;
using soft_extended_test::Operand_source;
using soft_extended_test::Top;

// Gives the raw encoding as sign and exponent, a colon, then the significand, so 1 reads
// 3fff:8000000000000000. The tests below compare these strings rather than the values where bits
// matter: as numbers a NaN differs from itself and -0 equals 0, while as text equal NaNs match and
// the two zeros do not.
std::string Hex(SoftExtended x) {
  char text[40];
  const Extended_bits b = Bits_of(x);
  std::snprintf(text, sizeof text, "%04x:%016llx", b.sign_exponent, static_cast<unsigned long long>(b.significand));
  return text;
}

#if defined(__x86_64__) && __LDBL_MANT_DIG__ == 64

// The flags that take part in a comparison with the processor. Hw_flags() tests the same three, so
// inexact and underflow never decide a check against the x87; a flag added here must be added
// there and in Hw_clear() as well.
constexpr int Fault_flags = Soft_fp_invalid | Soft_fp_divide_by_zero | Soft_fp_overflow;

#if defined(__SANITIZE_ADDRESS__) || !defined(__OPTIMIZE__)
constexpr long Default_operands = 1'000'000;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// g++ announces AddressSanitizer with a macro and clang through __has_feature. The test of the
// feature sits in an inner #if because a preprocessor without __has_feature could not parse the
// call, even behind a defined() on the same line.
constexpr long Default_operands = 1'000'000;
#else
constexpr long Default_operands = 10'000'000;
#endif
#else
constexpr long Default_operands = 10'000'000;
#endif

// How many operands one check runs. A value in the environment wins over the platform's default,
// on Windows too; an unset or empty variable leaves the default. Expect_agreement receives the
// number as its loop count, so it applies to each operation separately and not to the whole
// program.
long Operands() {
#ifdef _WIN32
  // The Windows build runs its tests under an emulator on the build machine
  // (some fifty times slower); the class is the same code the Linux build
  // compares ten million times.
  constexpr long Platform_operands = 100'000;
#else
  constexpr long Platform_operands = Default_operands;
#endif
  const char* text = std::getenv("QUILLMAR_SOFT_EXTENDED_OPERANDS");
  if (text == nullptr || *text == '\0') return Platform_operands;
  return std::strtol(text, nullptr, 10);
}

// What one operation left: up to 80 bits of result and the fault flags.
struct Outcome {
  // For an extended result, low holds the significand and the bottom 16 bits of high the sign and
  // exponent; for any other type, low holds the value's own bytes. Both start at zero because
  // results narrower than 64 bits fill only part of low, and leftover bytes would make equal
  // results differ. The comparison is of bits, so the sign of a zero and the payload of a NaN
  // count.
  std::uint64_t low = 0;
  std::uint64_t high = 0;
  int flags = 0;
  bool operator==(const Outcome&) const = default;
};


// The width of four is a minimum: for frexp, high also carries the returned exponent above bit 16,
// so 0.5 with exponent 1 prints as 13ffe.
std::string Describe(const Outcome& o) {
  char text[80];
  std::snprintf(text, sizeof text, "%04llx:%016llx flags %d", static_cast<unsigned long long>(o.high),
                static_cast<unsigned long long>(o.low), o.flags);
  return text;
}

Outcome Of(SoftExtended x, int flags) {
  const Extended_bits b = Bits_of(x);
  return {b.significand, b.sign_exponent, flags};
}

// The class's side of a comparison. Clearing first and reading straight after the call makes the
// flags those of this one operation, and the mask leaves the three that the processor's side
// reports.
Outcome Soft(const std::function<SoftExtended()>& op) {
  Soft_fp_clear();
  const SoftExtended r = op();
  return Of(r, Soft_fp_flags() & Fault_flags);
}

// Builds the long double from its encoding: eight bytes of significand, then two of sign and
// exponent, the x87's layout in memory. Copying bytes instead of converting lets a signalling NaN
// arrive still signalling and keeps the class's own conversion to long double out of the
// reference.
long double Hw(SoftExtended x) {
  const Extended_bits b = Bits_of(x);
  long double v = 0;
  std::memcpy(&v, &b.significand, 8);
  std::memcpy(reinterpret_cast<char*>(&v) + 8, &b.sign_exponent, 2);
  return v;
}

// The inverse of Hw(). It reads only the ten bytes that carry the value; a long double occupies
// sixteen here, and the contents of the padding are not defined.
SoftExtended Soft_of(long double v) {
  std::uint64_t s = 0;
  std::uint16_t e = 0;
  std::memcpy(&s, &v, 8);
  std::memcpy(&e, reinterpret_cast<const char*>(&v) + 8, 2);
  return Soft_from_bits(s, e);
}

// Only the fault flags are cleared, and only when set: inexact is raised by
// almost every operation and clearing rewrites the x87 environment.
void Hw_clear() {
  constexpr int Faults = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;
  if (std::fetestexcept(Faults) != 0) std::feclearexcept(Faults);
}
int Hw_flags() { return std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW); }
// Outcome compares flags as plain integers, one side built from the FE_ constants and the other
// from the class's own, so the two sets must use the same bits.
static_assert(FE_INVALID == Soft_fp_invalid && FE_DIVBYZERO == Soft_fp_divide_by_zero &&
              FE_OVERFLOW == Soft_fp_overflow);

// The operation on the processor: operands read from volatile storage after
// the flags are cleared, the result written to volatile storage before they
// are read, so that the compiler cannot move the operation across either.
template <class Op>
Outcome Hw_long_double(Op op) {
  Hw_clear();
  volatile long double r = op();
  const int flags = Hw_flags();
  return Of(Soft_of(r), flags);
}
// As Hw_long_double, for results of another type: the bytes of the value go into low, and high
// stays zero. The copy v is there because memcpy does not take a pointer to volatile storage.
template <class T, class Op>
Outcome Hw_value(Op op) {
  Hw_clear();
  volatile T r = op();
  const int flags = Hw_flags();
  T v = r;
  Outcome o;
  o.flags = flags;
  std::memcpy(&o.low, &v, sizeof v);
  return o;
}
// The conversion to unsigned 64 bits as g++ compiles it, which the class
// follows: clang branches otherwise on a NaN (giving 0 where g++ gives
// 2^63), so under clang the g++ sequence is written out.
unsigned long long Hw_to_uint64(long double x) {
#if defined(__clang__)
  constexpr long double Two_63 = 9223372036854775808.0L;
  // Written as a negated >= so that a NaN, for which the comparison is false, takes this branch.
  // The signed conversion then gives the bit pattern of 2^63, the result g++ has.
  if (!(x >= Two_63)) return static_cast<unsigned long long>(static_cast<long long>(x));
  // Values from 2^63 up are brought into signed range, converted, and given their top bit back:
  // 2^63 + 5 becomes 5 and then 5 with bit 63 set. For 2^64 the difference is 2^63, which the
  // signed conversion turns into the pattern of bit 63 alone, and the exclusive or makes that 0.
  return static_cast<unsigned long long>(static_cast<long long>(x - Two_63)) ^ (std::uint64_t{1} << 63);
#else
  return static_cast<unsigned long long>(x);
#endif
}

// The class's counterpart of Hw_value. It fills Outcome in the same way, low from the bytes of the
// value and high left at zero, which is what allows the two to be compared directly.
template <class T>
Outcome Soft_value(const std::function<T()>& op) {
  Soft_fp_clear();
  T v = op();
  Outcome o;
  o.flags = Soft_fp_flags() & Fault_flags;
  std::memcpy(&o.low, &v, sizeof v);
  return o;
}

// The operands of the latest check, described only when it fails.
struct Operands_seen {
  SoftExtended a;
  SoftExtended b;
  long long n = 0;
  int count = 0;  // of SoftExtended operands (0 when n is the only one)
  // Each form of Set writes only the fields it names and leaves the rest as they were. That is
  // enough because Expect_agreement makes a new object for each operation, and a check uses the
  // same form every time; mixing forms in one check could print an old n.
  void Set(SoftExtended x) { a = x, count = 1; }
  void Set(SoftExtended x, SoftExtended y) { a = x, b = y, count = 2; }
  void Set(SoftExtended x, long long m) { a = x, n = m, count = 1; }
  void Set(long long m) { n = m, count = 0; }
  // Count says which fields are meaningful. With one SoftExtended operand, n is added only when it
  // is not zero, so an ldexp by 0 shows the operand alone.
  std::string Text() const {
    std::string text = count >= 1 ? Hex(a) : std::to_string(n);
    if (count == 2) text += ", " + Hex(b);
    if (count == 1 && n != 0) text += ", " + std::to_string(n);
    return text;
  }
};

// Runs `check` (which returns the processor's outcome and the class's, and
// notes its operands) the given number of times; reports the first
// mismatches.
void Expect_agreement(const char* operation, long count,
                      const std::function<std::pair<Outcome, Outcome>(Operands_seen&)>& check) {
  // Mismatches are counted here and asserted once at the end, so ten million operands cost one
  // assertion and a broken operation yields one message with its total.
  long mismatches = 0;
  std::string first;
  Operands_seen operands;
  for (long i = 0; i < count; ++i) {
    // The check stores its operands before it returns, so on a mismatch they belong to this round.
    // The processor's outcome must come first in the pair, or the message would name the sides the
    // wrong way round.
    const auto [hardware, soft] = check(operands);
    if (hardware == soft) continue;
    // The first five mismatches are described; later ones only add to the count, which keeps the
    // message short when an operation is wrong everywhere.
    if (++mismatches <= 5) {
      first += "\n  " + operands.Text() + ": x87 " + Describe(hardware) + ", class " + Describe(soft);
    }
  }
  EXPECT_EQ(mismatches, 0) << operation << " differs on " << mismatches << " of " << count << first;
}


// The same operation in both arithmetics. Plain function pointers suffice because the lambdas in
// the tables capture nothing, and a function such as Fmod can be given by name.
struct Binary_case {
  const char* name;
  long double (*hw)(long double, long double);
  SoftExtended (*soft)(SoftExtended, SoftExtended);
};

// Both sides receive the same pair, one as encodings and the other rebuilt by Hw(). The generator
// lives outside the check and is captured by reference, so its state advances from one round to
// the next; a given seed and count therefore repeat the same operands, and a reported mismatch can
// be reproduced.
void Expect_binary_agreement(const Binary_case& c, std::uint64_t seed) {
  Operand_source source(seed);
  Expect_agreement(c.name, Operands(), [&](Operands_seen& operands) {
    const std::pair<SoftExtended, SoftExtended> pair = source.Pair();
    const SoftExtended a = pair.first, b = pair.second;
    operands.Set(a, b);
    // Volatile copies make the compiler load the operands at run time. Without them it could fold
    // or move the operation, and the processor's flags would not be those of this operation.
    volatile long double ha = Hw(a), hb = Hw(b);
    return std::pair{Hw_long_double([&] { return c.hw(ha, hb); }), Soft([&] { return c.soft(a, b); })};
  });
}

TEST(SoftExtendedAgainstX87, Arithmetic) {
  const Binary_case cases[] = {
      {"+", [](long double a, long double b) { return a + b; }, [](SoftExtended a, SoftExtended b) { return a + b; }},
      {"-", [](long double a, long double b) { return a - b; }, [](SoftExtended a, SoftExtended b) { return a - b; }},
      {"*", [](long double a, long double b) { return a * b; }, [](SoftExtended a, SoftExtended b) { return a * b; }},
      {"/", [](long double a, long double b) { return a / b; }, [](SoftExtended a, SoftExtended b) { return a / b; }},
  };
  // Each operation has its own seed, so its operands do not depend on how many the operations
  // before it drew. The other tests start from seeds of their own (10, 100, 200 and so on).
  std::uint64_t seed = 1;
  for (const Binary_case& c : cases) Expect_binary_agreement(c, seed++);
}

// The remainder of numbers far apart in magnitude takes the processor (and
// the class) hundreds of steps: a test of its own.
TEST(SoftExtendedAgainstX87, Remainder) {
  Expect_binary_agreement({"fmod", [](long double a, long double b) { return std::fmod(a, b); }, Fmod}, 10);
}

TEST(SoftExtendedAgainstX87, UnaryFunctions) {
#ifdef _WIN32
  GTEST_SKIP() << "the reference here is the C library's long double functions, and MinGW-w64's neither raise "
                  "the processor's flags nor quiet a signalling NaN as the x87 does";
#endif
  // The counterpart of Binary_case for one operand, drawn by Single() instead of Pair().
  struct Case {
    const char* name;
    long double (*hw)(long double);
    SoftExtended (*soft)(SoftExtended);
  };
  // std::nearbyint rounds in the current rounding mode. That is to nearest with ties to even
  // unless a program changes it, which is why it can serve as the reference for Round_even; 2.5
  // gives 2 on both sides.
  const Case cases[] = {
      {"sqrt", [](long double a) { return std::sqrt(a); }, [](SoftExtended a) { return Sqrt(a); }},
      {"floor", [](long double a) { return std::floor(a); }, Floor},
      {"ceil", [](long double a) { return std::ceil(a); }, Ceil},
      {"trunc", [](long double a) { return std::trunc(a); }, Trunc},
      {"nearbyint", [](long double a) { return std::nearbyint(a); }, Round_even},
      {"negate", [](long double a) { return -a; }, [](SoftExtended a) { return -a; }},
      {"fabs", [](long double a) { return std::fabs(a); }, [](SoftExtended a) { return Abs(a); }},
  };
  std::uint64_t seed = 100;
  for (const Case& c : cases) {
    Operand_source source(seed++);
    Expect_agreement(c.name, Operands(), [&](Operands_seen& operands) {
      const SoftExtended a = source.Single();
      operands.Set(a);
      volatile long double ha = Hw(a);
      return std::pair{Hw_long_double([&] { return c.hw(ha); }), Soft([&] { return c.soft(a); })};
    });
  }
}

TEST(SoftExtendedAgainstX87, FrexpAndLdexp) {
#ifdef _WIN32
  GTEST_SKIP() << "the reference here is the C library's frexpl and ldexpl, and MinGW-w64's keep a signalling NaN "
                  "signalling where the x87 quiets it";
#endif
  // Both checks below draw from this one generator, so the ldexp operands start where frexp left
  // off. A different operand count changes them too.
  Operand_source source(200);
  Expect_agreement("frexp", Operands(), [&](Operands_seen& operands) {
    const SoftExtended a = source.Single();
    operands.Set(a);
    volatile long double ha = Hw(a);
    // Both exponents start at zero, so neither is read uninitialised if a function leaves it
    // alone; the C standard does not specify what frexp stores for an infinity or a NaN.
    int he = 0, se = 0;
    Outcome hw = Hw_long_double([&] { return std::frexp(ha, &he); });
    Outcome soft = Soft([&] { return Frexp(a, &se); });
    // The exponent goes into bits 16 to 47 of high, above the 16 bits of sign and exponent, so
    // that one comparison covers both results. Going through 32 unsigned bits keeps a negative
    // exponent inside that field: -1 becomes 0xffffffff there. The packing has to follow both
    // calls, since they are what fill he and se.
    hw.high |= static_cast<std::uint64_t>(static_cast<std::uint32_t>(he)) << 16;
    soft.high |= static_cast<std::uint64_t>(static_cast<std::uint32_t>(se)) << 16;
    return std::pair{hw, soft};
  });
  Expect_agreement("ldexp", Operands(), [&](Operands_seen& operands) {
    const SoftExtended a = source.Single();
    int e = 0;
    // Four kinds of scale. Small ones mostly stay in range. Those up to 33000 can cross the whole
    // range, since the smallest subnormal, 2^-16445, and the overflow limit, 2^16384, are 32829
    // powers of two apart. Those from 16300 to 16500, of either sign, put operands near 1 at the
    // two limits.
    switch (source.Below(4)) {
      case 0: e = source.Between(-70, 70); break;
      case 1: e = source.Between(-33000, 33000); break;
      case 2:
        e = source.Between(16300, 16500);
        if ((source.Bits() & 1) != 0) e = -e;
        break;
      // Any int at all, the low 32 bits of a draw. Adding such a scale to an exponent can overflow
      // an int, so an implementation has to limit it first.
      default: e = static_cast<int>(source.Bits());
    }
    operands.Set(a, static_cast<long long>(e));
    volatile long double ha = Hw(a);
    return std::pair{Hw_long_double([&] { return std::ldexp(ha, e); }), Soft([&] { return Ldexp(a, e); })};
  });
}

// Which comparisons raise the invalid flag on a quiet NaN is what g++ (and
// clang with -ftrapping-math) compiles: == and != do not, the ordered ones do.
TEST(SoftExtendedAgainstX87, Comparisons) {
  // The result is a bool, so the outcome holds 0 or 1 in low, and what remains to compare is the
  // flags. Pair() supplies the equal magnitudes and the NaNs that separate these operators.
  struct Case {
    const char* name;
    bool (*hw)(long double, long double);
    bool (*soft)(SoftExtended, SoftExtended);
  };
  const Case cases[] = {
      {"==", [](long double a, long double b) { return a == b; }, [](SoftExtended a, SoftExtended b) { return a == b; }},
      {"!=", [](long double a, long double b) { return a != b; }, [](SoftExtended a, SoftExtended b) { return a != b; }},
      {"<", [](long double a, long double b) { return a < b; }, [](SoftExtended a, SoftExtended b) { return a < b; }},
      {"<=", [](long double a, long double b) { return a <= b; }, [](SoftExtended a, SoftExtended b) { return a <= b; }},
      {">", [](long double a, long double b) { return a > b; }, [](SoftExtended a, SoftExtended b) { return a > b; }},
      {">=", [](long double a, long double b) { return a >= b; }, [](SoftExtended a, SoftExtended b) { return a >= b; }},
  };
  std::uint64_t seed = 300;
  for (const Case& c : cases) {
    Operand_source source(seed++);
    Expect_agreement(c.name, Operands(), [&](Operands_seen& operands) {
      const std::pair<SoftExtended, SoftExtended> pair = source.Pair();
      const SoftExtended a = pair.first, b = pair.second;
      operands.Set(a, b);
      volatile long double ha = Hw(a), hb = Hw(b);
      return std::pair{Hw_value<bool>([&] { return c.hw(ha, hb); }),
                       Soft_value<bool>([&] { return c.soft(a, b); })};
    });
  }
}

// Checks the reference rather than the class: it runs the compiled long double comparisons and no
// SoftExtended operator. If it fails, the compiler has chosen other comparison instructions, and
// mismatches in Comparisons may come from that. ComparisonsWithNan holds the class itself to the
// same rule.
TEST(SoftExtendedAgainstX87, ComparisonFlagsOnQuietNan) {
  const SoftExtended nan = std::numeric_limits<SoftExtended>::quiet_NaN();
  volatile long double hnan = Hw(nan), hone = 1;
  const int hw[] = {
      Hw_value<bool>([&] { return hnan == hone; }).flags, Hw_value<bool>([&] { return hnan != hone; }).flags,
      Hw_value<bool>([&] { return hnan < hone; }).flags,  Hw_value<bool>([&] { return hnan <= hone; }).flags,
      Hw_value<bool>([&] { return hnan > hone; }).flags,  Hw_value<bool>([&] { return hnan >= hone; }).flags,
  };
  // In the order of the array above: == and != leave the flags alone, and the four ordered
  // comparisons raise invalid.
  const int expected[] = {0, 0, FE_INVALID, FE_INVALID, FE_INVALID, FE_INVALID};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(hw[i], expected[i]) << "comparison " << i;
}

TEST(SoftExtendedAgainstX87, LimitsAreLongDoubles) {
  using S = std::numeric_limits<SoftExtended>;
  using L = std::numeric_limits<long double>;
  // Compared as encodings through Hex, because the two NaN rows could never be equal as numbers.
  const std::pair<SoftExtended, long double> rows[] = {
      {S::max(), L::max()},           {S::lowest(), L::lowest()},     {S::min(), L::min()},
      {S::denorm_min(), L::denorm_min()}, {S::epsilon(), L::epsilon()}, {S::round_error(), L::round_error()},
      {S::infinity(), L::infinity()}, {S::quiet_NaN(), L::quiet_NaN()}, {S::signaling_NaN(), L::signaling_NaN()},
  };
  for (const auto& [soft, hardware] : rows) EXPECT_EQ(Hex(soft), Hex(Soft_of(hardware)));
  EXPECT_EQ(S::digits, L::digits);
  EXPECT_EQ(S::min_exponent, L::min_exponent);
  EXPECT_EQ(S::max_exponent, L::max_exponent);
  EXPECT_EQ(S::max_digits10, L::max_digits10);
}

TEST(SoftExtendedAgainstX87, ConversionsOut) {
  Operand_source source(400);
  // Draws an operand for the conversions below and records it. It always starts from Single() and
  // in three cases of four replaces the result by a value near some limit. Since all the
  // conversions share the source, each continues the sequence of the one before.
  auto single = [&](Operands_seen& operands) {
    SoftExtended a = source.Single();
    // Values near the integer limits and the float and double edges.
    const int side = (source.Bits() & 1) != 0 ? 1 : -1;
    switch (source.Below(4)) {
      // Magnitudes from 2^29 to just under 2^65, on both sides of the limits 2^31, 2^63 and 2^64
      // of the integer types.
      case 0: a = source.Random(Bias + source.Between(29, 64)); break;
      // With side at 1 these exponents surround 2^128, where float overflows; with side at -1 they
      // surround 2^-126, its smallest normal number.
      case 1: a = source.Random(Bias + side * source.Between(120, 130)); break;
      // The same for double: overflow at 2^1024 upwards, and downwards the smallest normal number
      // 2^-1022 and the smallest subnormal 2^-1074.
      case 2: a = source.Random(Bias + side * source.Between(1018, 1080)); break;
      default: break;
    }
    operands.Set(a);
    return a;
  };
  Expect_agreement("to double", Operands(), [&](Operands_seen& operands) {
    const SoftExtended a = single(operands);
    volatile long double ha = Hw(a);
    return std::pair{Hw_value<double>([&] { return static_cast<double>(ha); }),
                     Soft_value<double>([&] { return static_cast<double>(a); })};
  });
  Expect_agreement("to float", Operands(), [&](Operands_seen& operands) {
    const SoftExtended a = single(operands);
    volatile long double ha = Hw(a);
    return std::pair{Hw_value<float>([&] { return static_cast<float>(ha); }),
                     Soft_value<float>([&] { return static_cast<float>(a); })};
  });
  Expect_agreement("to int32", Operands(), [&](Operands_seen& operands) {
    const SoftExtended a = single(operands);
    volatile long double ha = Hw(a);
    return std::pair{Hw_value<int>([&] { return static_cast<int>(ha); }),
                     Soft_value<int>([&] { return static_cast<int>(a); })};
  });
  Expect_agreement("to int64", Operands(), [&](Operands_seen& operands) {
    const SoftExtended a = single(operands);
    volatile long double ha = Hw(a);
    return std::pair{Hw_value<long long>([&] { return static_cast<long long>(ha); }),
                     Soft_value<long long>([&] { return static_cast<long long>(a); })};
  });
  // The width of long differs between the platforms, 64 bits on Linux and 32 on Windows, so this
  // checks the class's choice of limits for the type as well as the conversion.
  Expect_agreement("to long", Operands(), [&](Operands_seen& operands) {
    const SoftExtended a = single(operands);
    volatile long double ha = Hw(a);
    return std::pair{Hw_value<long>([&] { return static_cast<long>(ha); }),
                     Soft_value<long>([&] { return static_cast<long>(a); })};
  });
  Expect_agreement("to uint64", Operands(), [&](Operands_seen& operands) {
    const SoftExtended a = single(operands);
    volatile long double ha = Hw(a);
    return std::pair{Hw_value<unsigned long long>([&] { return Hw_to_uint64(ha); }),
                     Soft_value<unsigned long long>([&] { return static_cast<unsigned long long>(a); })};
  });
  Expect_agreement("to long double", Operands(), [&](Operands_seen& operands) {
    SoftExtended a = single(operands);
    if (Is_nan(a)) a = 0;  // its payload is not carried
    // A round trip: the encoding before is the reference for the encoding after. Both flags are
    // given as 0, so this check compares bits alone.
    return std::pair{Of(a, 0), Of(Soft_of(static_cast<long double>(a)), 0)};
  });
}

TEST(SoftExtendedAgainstX87, ConversionsIn) {
  Operand_source source(500);
  // Raw bits for the conversions below. Unshifted they cover all encodings of a double, infinities
  // and NaNs included. A shift of 12 or more clears its sign and exponent and leaves a subnormal
  // or zero; for a float, taken from the upper half, 9 is enough. For the integer checks the shift
  // gives small values.
  auto random_bits = [&] {
    std::uint64_t bits = source.Bits();
    if (source.Below(4) == 0) bits >>= source.Between(1, 63);  // small values and subnormals
    return bits;
  };
  Expect_agreement("from double", Operands(), [&](Operands_seen& operands) {
    const std::uint64_t bits = random_bits();
    double d = 0;
    std::memcpy(&d, &bits, sizeof d);
    // The operand recorded is the bit pattern as a signed decimal number, not the value of the
    // double, so a mismatch is reproduced by copying those bits back.
    operands.Set(static_cast<long long>(bits));
    volatile double hd = d;
    return std::pair{Hw_long_double([&] { return static_cast<long double>(hd); }), Soft([&] { return SoftExtended(d); })};
  });
  Expect_agreement("from float", Operands(), [&](Operands_seen& operands) {
    const std::uint32_t bits = static_cast<std::uint32_t>(random_bits() >> 32);
    float f = 0;
    std::memcpy(&f, &bits, sizeof f);
    operands.Set(static_cast<long long>(bits));
    volatile float hf = f;
    return std::pair{Hw_long_double([&] { return static_cast<long double>(hf); }), Soft([&] { return SoftExtended(f); })};
  });
  Expect_agreement("from uint64", Operands(), [&](Operands_seen& operands) {
    const std::uint64_t bits = random_bits();
    operands.Set(static_cast<long long>(bits));
    // All 64 bits fit the significand, so the conversion is exact. The upper half of the range is
    // the delicate part: the x87 loads integers as signed, and a value with bit 63 set needs a
    // correction of 2^64 on the processor's side.
    volatile std::uint64_t u = bits;
    return std::pair{Hw_long_double([&] { return static_cast<long double>(u); }),
                     Soft([&] { return SoftExtended(static_cast<unsigned long long>(bits)); })};
  });
  Expect_agreement("from int64", Operands(), [&](Operands_seen& operands) {
    const std::int64_t v = static_cast<std::int64_t>(random_bits());
    operands.Set(static_cast<long long>(v));
    volatile std::int64_t i = v;
    return std::pair{Hw_long_double([&] { return static_cast<long double>(i); }),
                     Soft([&] { return SoftExtended(static_cast<long long>(v)); })};
  });
  Expect_agreement("from int32", Operands(), [&](Operands_seen& operands) {
    const std::int32_t v = static_cast<std::int32_t>(random_bits());
    operands.Set(static_cast<long long>(v));
    volatile std::int32_t i = v;
    return std::pair{Hw_long_double([&] { return static_cast<long double>(i); }), Soft([&] { return SoftExtended(v); })};
  });
  // The constexpr decoding of a long double, here run on random values.
  Expect_agreement("from long double", Operands(), [&](Operands_seen& operands) {
    SoftExtended a = source.Single();
    // Moderate(100) keeps the exponent within 100 of the bias and so cannot yield another NaN. The
    // replacement comes before Set, so the operand recorded is the one used.
    if (Is_nan(a)) a = source.Moderate(100);
    operands.Set(a);
    return std::pair{Of(a, 0), Of(SoftExtended(Hw(a)), 0)};
  });
}

#else

// Keeps the suite visible in the report as skipped where there is no x87 long double to compare
// with. The tests after the #endif need no reference and run in either case.
TEST(SoftExtendedAgainstX87, Arithmetic) { GTEST_SKIP() << "long double is not the x87 format here"; }

#endif

// Literals decoded at compile time, as the library's constants are, and
// arithmetic on them there.
constexpr SoftExtended Largest_noncentrality = 0xf.ffffffeffffffffp+12L;
constexpr SoftExtended Tenth = 0.1L;
// The lowest bit of a subnormal, 2^(-16382 - 63), so its encoding is significand 1 with exponent
// 0.
constexpr SoftExtended Smallest = 0x1p-16445L;
// Equal to 2^16384 - 2^16320: all 64 bits of the significand set at the largest finite exponent.
constexpr SoftExtended Largest = 0xf.fffffffffffffffp+16380L;
constexpr SoftExtended Negative_zero = -0.0L;
// Doubling is exact and gives 2^17 - 2^-15 - 2^-47. Adding a tenth carries past 2^17, so the
// exponent rises to Bias + 17, the last place becomes 2^-46, and the sum has to be rounded there.
constexpr SoftExtended Sum = Largest_noncentrality * 2 + Tenth;
// The bits of 1/3 repeat as 1010, so what lies beyond the 64th bit is more than half a unit and
// the last digit rounds up from a to b.
constexpr SoftExtended Third = SoftExtended(1) / 3;
constexpr SoftExtended Root_two = Sqrt(SoftExtended(2));

TEST(SoftExtended, LongDoubleLiteralsDecodeExactly) {
  struct Row {
    SoftExtended value;
    std::uint64_t significand;
    std::uint16_t sign_exponent;
  };
  // The bits of each: a hexadecimal literal's own digits; for 0.1, the sum,
  // 1/3 and sqrt(2) the exact value rounded to 64 bits by rational
  // arithmetic (Python's fractions; the integer square root for sqrt(2)).
  const Row rows[] = {
      {Largest_noncentrality, 0xfffffffeffffffff, Bias + 15},
      {Tenth, 0xcccccccccccccccd, Bias - 4},
      {Smallest, 1, 0},
      {Largest, 0xffffffffffffffff, 0x7ffe},
      {Negative_zero, 0, 0x8000},
      {Sum, 0x80000665e6666666, Bias + 17},
      {Third, 0xaaaaaaaaaaaaaaab, Bias - 2},
      {Root_two, 0xb504f333f9de6484, Bias},  // sqrt(2) = 0x1.6a09e667f3bcc908b2fb...
  };
  for (const Row& row : rows) {
    const Extended_bits bits = Bits_of(row.value);
    EXPECT_EQ(bits.significand, row.significand) << Hex(row.value);
    EXPECT_EQ(bits.sign_exponent, row.sign_exponent) << Hex(row.value);
  }
}

// The special cases, with their results and flags written out (the x87's,
// as the processor gives them): these hold on every processor.
TEST(SoftExtended, SpecialCases) {
  const SoftExtended inf = std::numeric_limits<SoftExtended>::infinity();
  const SoftExtended max = std::numeric_limits<SoftExtended>::max();
  const SoftExtended tiny = std::numeric_limits<SoftExtended>::denorm_min();
  // Bit 63 of these significands is the integer bit and bit 62 marks a NaN as quiet. The low
  // digits are payloads that show which operand a result came from; qnan_big has the larger
  // payload and also a negative sign, so its sign must travel with it.
  const SoftExtended qnan = Soft_from_bits(0xc000000000001234, 0x7fff);
  const SoftExtended qnan_big = Soft_from_bits(0xc000000000005678, 0xffff);
  const SoftExtended snan = Soft_from_bits(0x8000000000000042, 0x7fff);
  // The x87's own answer to an invalid operation: a negative quiet NaN with no payload.
  const SoftExtended indefinite = Soft_from_bits(0xc000000000000000, 0xffff);
  // The negative zero is made by negating a SoftExtended, since the integer -0 is plain 0.
  const SoftExtended zero = 0, negative_zero = -zero, one = 1, two = 2;
  // The operation is stored as a function so that it runs in the loop, between clearing the flags
  // and reading them, and not while the table is built.
  struct Row {
    const char* what;
    std::function<SoftExtended()> op;
    SoftExtended expected;
    int flags;
  };
  // Several rows turn on ties to even in units of tiny: tiny / 2 is half a unit and gives 0, tiny
  // * 1.5 lies between 1 and 2 and gives 2, while 1.5 scaled by 2^-16446 is three quarters and
  // gives 1. In the payload row a double has room for 52 fraction bits, so the low 11 bits go and
  // 0x5678 becomes 0x5000.
  const Row rows[] = {
      {"0 * inf", [&] { return zero * inf; }, indefinite, Soft_fp_invalid},
      {"inf - inf", [&] { return inf - inf; }, indefinite, Soft_fp_invalid},
      {"inf + inf", [&] { return inf + inf; }, inf, 0},
      {"0 / 0", [&] { return zero / zero; }, indefinite, Soft_fp_invalid},
      {"inf / inf", [&] { return inf / inf; }, indefinite, Soft_fp_invalid},
      {"1 / 0", [&] { return one / zero; }, inf, Soft_fp_divide_by_zero},
      {"1 / -0", [&] { return one / negative_zero; }, -inf, Soft_fp_divide_by_zero},
      {"inf / 0", [&] { return inf / zero; }, inf, 0},
      {"1 / inf", [&] { return one / inf; }, zero, 0},
      {"sqrt(-1)", [&] { return Sqrt(-one); }, indefinite, Soft_fp_invalid},
      {"sqrt(-inf)", [&] { return Sqrt(-inf); }, indefinite, Soft_fp_invalid},
      {"sqrt(-0)", [&] { return Sqrt(negative_zero); }, negative_zero, 0},
      {"sqrt(inf)", [&] { return Sqrt(inf); }, inf, 0},
      {"sqrt(4)", [&] { return Sqrt(two * two); }, two, 0},
      {"-0 + 0", [&] { return negative_zero + zero; }, zero, 0},
      {"-0 + -0", [&] { return negative_zero + negative_zero; }, negative_zero, 0},
      {"-0 - 0", [&] { return negative_zero - zero; }, negative_zero, 0},
      {"x - x", [&] { return max - max; }, zero, 0},
      {"-x + x", [&] { return -tiny + tiny; }, zero, 0},
      {"-1 * 0", [&] { return -one * zero; }, negative_zero, 0},
      {"max + max", [&] { return max + max; }, inf, Soft_fp_overflow},
      {"max * -2", [&] { return max * -two; }, -inf, Soft_fp_overflow},
      {"max / 0.5", [&] { return max / SoftExtended(0.5); }, inf, Soft_fp_overflow},
      {"tiny / 2", [&] { return tiny / two; }, zero, 0},
      {"tiny * 1.5", [&] { return tiny * SoftExtended(1.5); }, Soft_from_bits(2, 0), 0},
      {"tiny + tiny", [&] { return tiny + tiny; }, Soft_from_bits(2, 0), 0},
      {"smallest normal - tiny", [&] { return std::numeric_limits<SoftExtended>::min() - tiny; },
       Soft_from_bits(Top - 1, 0), 0},
      {"qnan + 1", [&] { return qnan + one; }, qnan, 0},
      {"1 * qnan", [&] { return one * qnan; }, qnan, 0},
      {"qnan + qnan (larger significand)", [&] { return qnan + qnan_big; }, qnan_big, 0},
      {"qnan / qnan (larger significand)", [&] { return qnan_big / qnan; }, qnan_big, 0},
      {"snan + 1 (quietened)", [&] { return snan + one; }, Soft_from_bits(0xc000000000000042, 0x7fff), Soft_fp_invalid},
      {"snan + qnan (the quiet one)", [&] { return snan + qnan; }, qnan, Soft_fp_invalid},
      {"sqrt(snan)", [&] { return Sqrt(snan); }, Soft_from_bits(0xc000000000000042, 0x7fff), Soft_fp_invalid},
      {"fmod(1, 0)", [&] { return Fmod(one, zero); }, indefinite, Soft_fp_invalid},
      {"fmod(inf, 1)", [&] { return Fmod(inf, one); }, indefinite, Soft_fp_invalid},
      {"fmod(-5, 3)", [&] { return Fmod(SoftExtended(-5), SoftExtended(3)); }, SoftExtended(-2), 0},
      {"fmod(-6, 3)", [&] { return Fmod(SoftExtended(-6), SoftExtended(3)); }, negative_zero, 0},
      {"fmod(max, tiny)", [&] { return Fmod(max, tiny); }, zero, 0},
      {"fmod(1, inf)", [&] { return Fmod(one, inf); }, one, 0},
      {"round_even(2.5)", [&] { return Round_even(SoftExtended(2.5)); }, two, 0},
      {"round_even(-0.5)", [&] { return Round_even(SoftExtended(-0.5)); }, negative_zero, 0},
      {"round_even(0.75)", [&] { return Round_even(SoftExtended(0.75)); }, one, 0},
      {"floor(-0.25)", [&] { return Floor(SoftExtended(-0.25)); }, -one, 0},
      {"ceil(-0.25)", [&] { return Ceil(SoftExtended(-0.25)); }, negative_zero, 0},
      {"trunc(-1.75)", [&] { return Trunc(SoftExtended(-1.75)); }, -one, 0},
      {"ldexp(1, 16384)", [&] { return Ldexp(one, 16384); }, inf, Soft_fp_overflow},
      {"ldexp(1, -16445)", [&] { return Ldexp(one, -16445); }, tiny, 0},
      {"ldexp(1, -16446)", [&] { return Ldexp(one, -16446); }, zero, 0},
      {"ldexp(1.5, -16446)", [&] { return Ldexp(SoftExtended(1.5), -16446); }, tiny, 0},
      {"double max to float", [&] { return SoftExtended(static_cast<float>(SoftExtended(1e300))); }, inf,
       Soft_fp_overflow},
      {"max to double", [&] { return SoftExtended(static_cast<double>(max)); }, inf, Soft_fp_overflow},
      {"double NaN payload", [&] { return SoftExtended(static_cast<double>(qnan_big)); },
       Soft_from_bits(0xc000000000005000, 0xffff), 0},
      {"double signalling NaN", [&] { return SoftExtended(__builtin_nans("")); },
       Soft_from_bits(0xe000000000000000, 0x7fff), Soft_fp_invalid},
  };
  for (const Row& row : rows) {
    Soft_fp_clear();
    const SoftExtended r = row.op();
    // Not masked as in Soft(): any further flag bit would fail the row. Rows that round or
    // underflow to zero, such as tiny / 2, expect exactly 0.
    const int flags = Soft_fp_flags();
    EXPECT_EQ(Hex(r), Hex(row.expected)) << row.what;
    EXPECT_EQ(flags, row.flags) << row.what;
  }
}

TEST(SoftExtended, IntegerConversionsOutOfRange) {
  // All results pass through long long so that one table serves the three integer types. An
  // unsigned 2^63 therefore appears as INT64_MIN.
  struct Row {
    const char* what;
    std::function<long long()> op;
    long long expected;
    int flags;
  };
  const SoftExtended nan = std::numeric_limits<SoftExtended>::quiet_NaN();
  const SoftExtended two_63 = Ldexp(SoftExtended(1), 63);
  // The range is judged after truncation: -2^31 - 0.5 becomes -2^31 and raises nothing, while
  // -2^31 - 1 is invalid. A negative value converted to unsigned wraps without a flag, so -5.5
  // becomes 2^64 - 5, which reads as -5 here.
  const Row rows[] = {
      {"int64(NaN)", [&] { return static_cast<long long>(nan); }, INT64_MIN, Soft_fp_invalid},
      {"int64(2^63)", [&] { return static_cast<long long>(two_63); }, INT64_MIN, Soft_fp_invalid},
      {"int64(-2^63)", [&] { return static_cast<long long>(-two_63); }, INT64_MIN, 0},
      {"int64(-2.9)", [&] { return static_cast<long long>(SoftExtended(-2.9)); }, -2, 0},
      {"int32(2^31)", [&] { return static_cast<int>(SoftExtended(2147483648.0)); }, INT32_MIN, Soft_fp_invalid},
      {"int32(-2^31 - 0.5)", [&] { return static_cast<int>(SoftExtended(-2147483648.5)); }, INT32_MIN, 0},
      {"int32(-2^31 - 1)", [&] { return static_cast<int>(SoftExtended(-2147483649.0)); }, INT32_MIN,
       Soft_fp_invalid},
      {"uint64(2^63)", [&] { return static_cast<long long>(static_cast<unsigned long long>(two_63)); }, INT64_MIN, 0},
      {"uint64(2^64)", [&] { return static_cast<long long>(static_cast<unsigned long long>(two_63 * 2)); }, 0,
       Soft_fp_invalid},
      {"uint64(-5.5)", [&] { return static_cast<long long>(static_cast<unsigned long long>(SoftExtended(-5.5))); },
       -5, 0},
      {"uint64(NaN)", [&] { return static_cast<long long>(static_cast<unsigned long long>(nan)); }, INT64_MIN,
       Soft_fp_invalid},
  };
  for (const Row& row : rows) {
    Soft_fp_clear();
    EXPECT_EQ(row.op(), row.expected) << row.what;
    EXPECT_EQ(Soft_fp_flags(), row.flags) << row.what;
  }
}

// The product by 32-bit halves that serves where the processor has no
// 64-by-64-bit multiplication, against the compiler's 128-bit product, on
// the extremes and on random pairs.
TEST(SoftExtended, ProductByHalves) {
  using soft_extended_detail::U128;
  Operand_source source(600);
  // Values on either side of the boundary between the halves. For the largest value squared, all
  // four partial products are (2^32 - 1)^2, and the two middle ones together exceed 64 bits, so a
  // lost carry shows.
  const std::uint64_t extremes[] = {0, 1, 0xffffffff, 0x100000000, ~std::uint64_t{0}, Top, Top - 1};
  for (std::uint64_t a : extremes) {
    for (std::uint64_t b : extremes) {
      // One factor is widened before multiplying; otherwise the reference would itself be cut to
      // 64 bits.
      EXPECT_TRUE(soft_extended_detail::Product_by_halves(a, b) == static_cast<U128>(a) * b) << a << " * " << b;
    }
  }
  long wrong = 0;
  for (int i = 0; i < 1'000'000; ++i) {
    // Random shifts vary the lengths of the factors, so that empty upper halves occur as well;
    // unshifted draws would almost never have one.
    const std::uint64_t a = source.Bits() >> source.Below(64), b = source.Bits() >> source.Below(64);
    if (soft_extended_detail::Product_by_halves(a, b) != static_cast<U128>(a) * b) ++wrong;
  }
  EXPECT_EQ(wrong, 0);
}

TEST(SoftExtended, ComparisonsWithNan) {
  const SoftExtended qnan = std::numeric_limits<SoftExtended>::quiet_NaN();
  const SoftExtended snan = std::numeric_limits<SoftExtended>::signaling_NaN();
  const SoftExtended one = 1;
  struct Row {
    const char* what;
    std::function<bool()> op;
    bool expected;
    int flags;
  };
  // A quiet NaN raises invalid in the ordered comparisons alone, a signalling one in == too. The
  // rows with zeros check that the sign of a zero is ignored, and the last that an infinity lies
  // beyond the largest finite number.
  const Row rows[] = {
      {"qnan == 1", [&] { return qnan == one; }, false, 0},
      {"qnan != qnan", [&] { return qnan != qnan; }, true, 0},
      {"snan == 1", [&] { return snan == one; }, false, Soft_fp_invalid},
      {"qnan < 1", [&] { return qnan < one; }, false, Soft_fp_invalid},
      {"1 <= qnan", [&] { return one <= qnan; }, false, Soft_fp_invalid},
      {"qnan > 1", [&] { return qnan > one; }, false, Soft_fp_invalid},
      {"1 >= qnan", [&] { return one >= qnan; }, false, Soft_fp_invalid},
      {"-0 == 0", [&] { return -SoftExtended(0) == SoftExtended(0); }, true, 0},
      {"-0 < 0", [&] { return -SoftExtended(0) < SoftExtended(0); }, false, 0},
      {"-inf < -max", [&] { return -std::numeric_limits<SoftExtended>::infinity() < std::numeric_limits<SoftExtended>::lowest(); }, true, 0},
  };
  for (const Row& row : rows) {
    Soft_fp_clear();
    // This line runs the operation, so it has to stay between the clearing above and the reading
    // of the flags below.
    EXPECT_EQ(row.op(), row.expected) << row.what;
    EXPECT_EQ(Soft_fp_flags(), row.flags) << row.what;
  }
}

}  // namespace
