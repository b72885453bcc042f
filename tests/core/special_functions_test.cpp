// SPDX-License-Identifier: GPL-3.0-or-later
// Ln_gamma, the regularized incomplete gamma function and the regularized
// incomplete beta function.
//
// Reference values: mpmath 1.2.1 at 40 digits.  The library's log-gamma is a
// six-term Lanczos series with an absolute error near 1e-11, and every other
// function inherits that error through its prefactor.  So that the tables can
// check the series and fractions at the level of their own 5e-12 stopping
// rule, their references use the same Lanczos series evaluated exactly:
//   lan(x)      the series arrangement with its decimal constants, in mpmath;
//   P           gammainc(a, 0, x, regularized=True) * exp(loggamma(a) - lan(a))
//               (1 - (1 - exact P) * that factor when x >= a + 1);
//   I           betainc(a, b, 0, x, regularized=True) * exp(dlan(a+b) - dlan(a)
//               - dlan(b)), dlan = lan - loggamma (complemented likewise when
//               x >= (a + 1)/(a + b + 2)).
#include <gtest/gtest.h>


#include <cmath>
#include <functional>
#include <limits>

#include "distrib/distrib.h"
#include "test_support.h"

namespace {

TEST(LnGamma, ReproducesTheSeriesArrangement) {
  // lan(x) in mpmath, 22 digits.  Its error against the exact log-gamma is
  // -3.8e-12 at 0.5, -4.6e-12 at 1, -1.2e-11 at 2 and -6.5e-11 at 100.
  struct Case {
    Extended x, expected;
  };
  const Case cases[] = {
      {0.5L, 0.5723649429209356464827L}, {3, 0.6931471805396546548085L},
      {10, 12.801827480010280622L},      {50, 144.5657439462511410133L},
      {100, 359.1342053695106392041L},   {1000, 5905.220423209172370815L},
  };
  for (const Case& c : cases) ExpectRelNear(Ln_gamma(c.x), c.expected, 1e-17L);
  // At the zeros of ln Gamma only the series' own error is left; the final
  // logarithm's rounding (about 3e-19 absolute) is a relative 1e-7 of it.
  ExpectRelNear(Ln_gamma(1), -4.565096885773001975879e-12L, 1e-6L);
  ExpectRelNear(Ln_gamma(2), -1.186695313779598241418e-11L, 1e-6L);
}

TEST(LnGamma, AbsoluteErrorAgainstExactLogGamma) {
  // The error is absolute (ln Gamma crosses zero at 1 and 2), so EXPECT_NEAR.
  // Its largest size on [0.5, 100] is 1.05e-10, near x = 40 (mpmath sweep).
  for (Extended x = 0.5L; x <= 100; x += 0.125L) {
    EXPECT_NEAR(static_cast<double>(Ln_gamma(x)), std::lgamma(static_cast<double>(x)), 1.1e-10) << x;
  }
  for (Extended x = 0.5L; x <= 2.5L; x += 0.0625L) {
    EXPECT_NEAR(static_cast<double>(Ln_gamma(x)), std::lgamma(static_cast<double>(x)), 2e-11) << x;
  }
  EXPECT_THROW(Ln_gamma(0), EZeroDivide);
}

TEST(LnGamma, SeveralAtOnceAreTheSingleValues) {
  const Extended arguments[] = {0.5L, 1, 3.25L, 130.5L, 1e6L + 0.5L};
  Extended values[5];
  Ln_gammas(arguments, values, 5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(values[i], Ln_gamma(arguments[i])) << double(arguments[i]);
  // A fault raises what the first faulting call raises.
  const Extended faulting[] = {2, 0, -1};
  EXPECT_THROW(Ln_gammas(faulting, values, 3), EZeroDivide);
  EXPECT_NO_THROW(Fp_check());
}

TEST(IncompleteGamma, MatchesReference) {
  struct Case {
    Extended x, a, expected;
  };
  const Case cases[] = {
      {0.5L, 1, 0.3934693402891628020562L},       // series
      {1, 0.5L, 0.8427007929528871664106L},       // series
      {2, 3, 0.3233235838234969876961L},          // series
      {3, 2, 0.8008517265261809448539L},          // x = a + 1: continued fraction
      {0.001L, 0.1L, 0.5267685683991551756553L},  // series, small x and a
      {10, 12, 0.3032238537213831399854L},        // series
      {20, 10, 0.9950045876913367944809L},        // continued fraction
      {50, 45, 0.7789597673530602860803L},        // continued fraction near the switch
      {30, 50, 0.0005188914625966777704685L},     // series, lower tail
      {1e-11L, 2, 5.000000000026001432356e-23L},  // series, far below 1
  };
  for (const Case& c : cases) ExpectRelNear(Incomplete_gamma(c.x, c.a), c.expected, 1e-11L);
}

TEST(IncompleteGamma, EdgesAndSwitchPoint) {
  for (const Extended a : {0.5L, 1.0L, 10.0L, 1e6L}) EXPECT_EQ(Incomplete_gamma(0, a), 0);
  // An argument within the library tolerance of 0 is still summed, so the
  // normal distribution function keeps its slope next to 0 (mpmath, 30 digits).
  ExpectRelNear(Incomplete_gamma(4e-12L, 0.5L), 2.256758334188016137e-6L, 1e-11L);
  EXPECT_EQ(Incomplete_gamma(3.5L, 2.5L), 1 - Gamma_fraction(3.5L, 2.5L));
  EXPECT_EQ(Incomplete_gamma(3.4L, 2.5L), Gamma_series(3.4L, 2.5L));
  // The series runs to its stopping rule however many terms that takes (a
  // cap of 100 terms once left 0.50334 here); the tail left beyond a term
  // below 5e-12 of the sum is some four times that term.
  ExpectRelNear(Gamma_series(1000, 1000), 0.5042052441846731927214L, 5e-11L);
}

TEST(IncompleteGamma, LargestShapesConvergeWithinTheCaps) {
  // The worst cases of the library's whole argument range, x at or just
  // below a + 1 for a near 2^31: the series takes some 250,000 terms and the
  // fraction some 10,000 rounds, far inside their caps.  Reference: Temme's
  // uniform expansion in mpmath (30 digits); the prefactor's rounding at
  // this size (a ln x near 5e10) limits the agreement to some 5e-8.
  ExpectRelNear(Incomplete_gamma(2147483640.5L, 2147483640), 0.5000071740415514642439L, 1e-7L);
  ExpectRelNear(Incomplete_gamma(2147483641, 2147483640), 0.5000114784664805343723L, 1e-7L);
}

TEST(SpecialFunctions, CapsRaiseNoConvergenceBeyondTheRange) {
  // Arguments beyond the library's range that would take each iteration far
  // past its cap.  Each raises ENoConvergence naming what did not converge;
  // the incomplete beta function does not turn it into 1.
  const Extended infinity = std::numeric_limits<Extended>::infinity();
  Extended first = -1, second = -1;
  const Extended huge_gammas[3] = {Ln_gamma(2e16L), Ln_gamma(1e16L), Ln_gamma(1e16L)};
  struct Case {
    const char* what;
    std::function<void()> action;
    const char* message;
  };
  const char* const gamma_series = "The incomplete gamma function's series did not converge within 1000000 rounds";
  const char* const beta_fraction =
      "The incomplete beta function's continued fraction did not converge within 100000 rounds";
  const Case cases[] = {
      {"series, a = x = 1e12", [] { Gamma_series(1e12L, 1e12L); }, gamma_series},
      {"series, x infinite", [&] { Gamma_series(infinity, 1); }, gamma_series},
      {"gamma fraction, a = 1e14", [] { Gamma_fraction(1e14L + 1, 1e14L); },
       "The incomplete gamma function's continued fraction did not converge within 100000 rounds"},
      {"beta fraction", [] { Beta_fraction(0.5L, 1e16L, 1e16L); }, beta_fraction},
      {"incomplete beta", [] { Incomplete_beta(0.5L, 1e16L, 1e16L); }, beta_fraction},
      {"incomplete beta pair",
       [&] { Incomplete_beta_pair(0.5L, 1e16L, 1e16L, 1e16L, huge_gammas, huge_gammas, first, second); },
       beta_fraction},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(test_support::Error_of<ENoConvergence>(c.action), c.message);
    EXPECT_NO_THROW(Fp_check());
  }
  EXPECT_EQ(first, -1);
  EXPECT_THROW(Gamma_series(std::numeric_limits<Extended>::quiet_NaN(), 1), EInvalidOp);
}

TEST(IncompleteGamma, ArgumentErrors) {
  struct Case {
    Extended x, a;
    const char* message;
  };
  const Case cases[] = {
      {-1, 1, "Argument must not be less than 0"},
      {1, 0, "Parameter 1 must be greater than 0"},
      {1, -2, "Parameter 1 must be greater than 0"},
      {3e9L, 1, "Argument must not be greater than 2147483647"},
      {1, 3e9L, "Argument must not be greater than 2147483647"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "x " << c.x << ", a " << c.a);
    EXPECT_EQ(test_support::Error_of<EArgumentError>([&] { Incomplete_gamma(c.x, c.a); }), c.message);
  }
  EXPECT_THROW(Gamma_fraction(std::numeric_limits<Extended>::quiet_NaN(), 1), EInvalidOp);
}

TEST(IncompleteBeta, MatchesReference) {
  struct Case {
    Extended x, a, b, expected;
  };
  const Case cases[] = {
      {0.3L, 2.5L, 4, 0.3521975859053514143208L},
      {0.9L, 10, 3, 0.8891300222542556634228L},  // complement
      {0.2L, 0.5L, 0.5L, 0.2951672353017413603664L},
      {0.01L, 3, 200, 0.3287618289684360331255L},
      {0.6L, 150, 100, 0.4965643896605360981032L},  // complement, large a and b
      {0.5L, 50, 60, 0.8309072938814070008067L},    // complement
      {0.8L, 49, 0.5L, 3.091594907800276470674e-6L},  // a t tail: df 98
      {0.02L, 0.5L, 49, 0.8395316366765836381951L},
  };
  for (const Case& c : cases) ExpectRelNear(Incomplete_beta(c.x, c.a, c.b), c.expected, 1e-11L);
}

TEST(IncompleteBeta, LargestParametersConvergeWithinTheCap) {
  // The largest a and b the non-central t passes (k + 1/2 near 2^31, n/2 near
  // 2^30), at the switch point where the fraction is slowest: some 6,000
  // rounds of the 100,000 allowed.  There I_x lies within O(1/sqrt(a)) of 1/2.
  const Extended a = 2147483647.5L;
  for (const Extended b : {Extended(1073741823.5L), a}) {
    SCOPED_TRACE(static_cast<double>(b));
    EXPECT_NEAR(static_cast<double>(Incomplete_beta((a + 1) / (a + b + 2), a, b)), 0.5, 1e-4);
  }
}

TEST(IncompleteBeta, EdgesAndFaultsGiveBounds) {
  EXPECT_EQ(Incomplete_beta(0, 2, 3), 0);
  EXPECT_EQ(Incomplete_beta(-0.5L, 2, 3), 0);
  EXPECT_EQ(Incomplete_beta(1, 2, 3), 1);
  EXPECT_EQ(Incomplete_beta(1.5L, 2, 3), 1);
  ExpectRelNear(Incomplete_beta(0.5L, 2, 2), 0.5L, 2e-11L);  // within 1e-11
  // Ln_gamma(0) and Ln_gamma(-1) divide by zero inside; the fault becomes 1.
  EXPECT_EQ(Incomplete_beta(0.5L, 0, 1), 1);
  EXPECT_EQ(Incomplete_beta(0.5L, -1, 2), 1);
  // Nothing of the fault is left behind for the next call.
  ExpectRelNear(Incomplete_beta(0.3L, 2.5L, 4), 0.3521975859053514143208L, 1e-11L);
  EXPECT_NO_THROW(Fp_check());
}

TEST(IncompleteBeta, PairGivesTheValuesOfTwoCalls) {
  // Side by side, bit for bit: the direct and the reflected fraction (x on
  // either side of (a + 1)/(a + b + 2)), lanes that stop at different
  // rounds, the ends of x, and a fault in one lane (ln Gamma values that
  // overflow the prefactor), where each value keeps its own call's handling.
  struct Case {
    Extended x, a1, a2, b;
  };
  const Case cases[] = {{0.65L, 130.5L, 131, 49},   {0.2L, 2.5L, 3, 4},     {0.9L, 2.5L, 3, 4},
                        {0.5L, 0.5L, 40, 3},        {0.999L, 1e4L, 1e4L + 0.5L, 3},
                        {0, 2, 3, 4},               {1, 2, 3, 4},           {1e-300L, 0.5L, 1, 1e5L}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "x " << double(c.x) << " a " << double(c.a1) << ", " << double(c.a2));
    const Extended r1[3] = {Ln_gamma(c.a1 + c.b), Ln_gamma(c.a1), Ln_gamma(c.b)};
    const Extended r2[3] = {Ln_gamma(c.a2 + c.b), Ln_gamma(c.a2), Ln_gamma(c.b)};
    Extended first = -1, second = -1;
    Incomplete_beta_pair(c.x, c.a1, c.a2, c.b, r1, r2, first, second);
    EXPECT_EQ(first, Incomplete_beta(c.x, c.a1, c.b, r1));
    EXPECT_EQ(second, Incomplete_beta(c.x, c.a2, c.b, r2));
  }
  const Extended overflowing[3] = {20000, 0, 0};
  const Extended sound[3] = {Ln_gamma(7.5L), Ln_gamma(2.5L), Ln_gamma(5)};
  Extended first = -1, second = -1;
  Incomplete_beta_pair(0.3L, 2.5L, 2.5L, 5, overflowing, sound, first, second);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, Incomplete_beta(0.3L, 2.5L, 5, sound));
  EXPECT_NO_THROW(Fp_check());
}

}  // namespace
