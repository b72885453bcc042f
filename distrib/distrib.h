// SPDX-License-Identifier: GPL-3.0-or-later
// Probability and numerical library: the chief header.
//
// Declares the library's error classes, its numeric helpers and special
// functions, the uniform generator, and the family of distribution objects
// (normal, gamma, central t and non-central t).  Everything computes in the
// 80-bit extended format (Extended, distrib/extended.h).  Code outside the project includes this header and
// links quillmar_core.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "distrib/extended.h"

// The value that stands for an unbounded end throughout the library.
inline constexpr Extended Unbounded = 2147483647.0L;

// The largest size of non-centrality that the non-central t accepts: the
// largest extended value whose lambda = delta^2/2 (as the library rounds it)
// stays within Unbounded, just below 65536.  From 65536 - 2^-16 on, the normal
// tail Phi(-|delta|) leaves the incomplete gamma function's argument range
// and the distribution raises identifier 1361.
inline constexpr Extended Largest_noncentrality = 0xf.ffffffeffffffffp+12L;  // 65535.99998474121

// Library-wide tolerance (absolute in Nearly_equal, relative in the
// convergence tests of the special functions).
inline constexpr Extended Library_tolerance = 5e-12L;

// ---------------------------------------------------------------------------
// Errors
// ---------------------------------------------------------------------------

// A bad argument or parameter of a library operation.  Its message is the
// string-table text of a message identifier, followed for bound checks by the
// bound as Number_text formats it.
class EArgumentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A floating-point fault surfaced at the operation that caused it.
class EMathError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
class EZeroDivide : public EMathError {
 public:
  EZeroDivide();
};
class EInvalidOp : public EMathError {
 public:
  EInvalidOp();
};
class EOverflow : public EMathError {
 public:
  EOverflow();
};
// An iteration that met its cap on rounds before its stopping rule.  Each
// cap lies far above the rounds that any argument within the library's range
// was measured to need, so reaching one marks an argument the method cannot
// handle rather than a slow case.  The message is the text of `id` followed
// by the cap and " rounds".
class ENoConvergence : public EMathError {
 public:
  ENoConvergence(int id, std::int64_t cap);
};

// Clears the sticky floating-point status flags.
void Fp_clear();
// Raises EZeroDivide, EInvalidOp or EOverflow when the corresponding status
// flag is set (and clears the flags); underflow and inexact are ignored.
void Fp_check();

// Message identifiers of the library (texts in the program's string table).
enum Message_id : int {
  Msg_param1_above_lower = 1301,
  Msg_param1_at_or_above_lower = 1302,
  Msg_param1_below_upper = 1303,
  Msg_param1_integer = 1304,
  Msg_param2_above_lower = 1305,
  Msg_param2_at_or_above_lower = 1306,
  Msg_param2_below_upper = 1307,
  Msg_param2_integer = 1308,
  Msg_param3_above_lower = 1309,
  Msg_param3_at_or_above_lower = 1310,
  Msg_param3_below_upper = 1311,
  Msg_param3_integer = 1312,
  Msg_probability_at_most_upper = 1315,
  Msg_argument_too_large = 1361,
  Msg_mean_undefined = 1362,
  Msg_variance_undefined = 1363,
  Msg_degrees_of_freedom_at_most = 1364,
  // Non-convergence (ENoConvergence): the text, then the cap and " rounds".
  Msg_gamma_series_no_convergence = 1371,
  Msg_gamma_fraction_no_convergence = 1372,
  Msg_beta_fraction_no_convergence = 1373,
  Msg_quantile_no_convergence = 1374,
  Msg_noncentral_t_no_convergence = 1375,
  Msg_normal_rule_no_convergence = 1376,
  Msg_normal_tail_no_convergence = 1377,
};

// The text of a message identifier; an unknown identifier gives an empty text.
std::string Load_string(int id);

// ---------------------------------------------------------------------------
// Numeric helpers and special functions
// ---------------------------------------------------------------------------

bool Nearly_equal(Extended a, Extended b);
bool Is_integer(Extended x);
// x with the pattern "0.############" (at most twelve decimals, trailing zeros
// dropped, a point as decimal separator).
std::string Number_text(Extended x);
bool Raise_if(bool condition, int id);
bool Check_bound(int id, Extended value, Extended bound);
Extended Int_power(Extended x, std::int32_t n);
Extended Real_power(Extended base, Extended exponent);
std::int32_t Int_floor(Extended x);
Extended Ln_gamma(Extended xx);
// Ln_gamma of count values at once: the same values, raising what the calls
// one by one would raise.
void Ln_gammas(const Extended* xx, Extended* result, int count);
Extended Gamma_series(Extended x, Extended a);
Extended Gamma_fraction(Extended x, Extended a);
Extended Incomplete_gamma(Extended x, Extended a);
Extended Beta_fraction(Extended x, Extended a, Extended b);
Extended Incomplete_beta(Extended x, Extended a, Extended b);
// The same with ln Gamma(a + b), ln Gamma(a) and ln Gamma(b) supplied by a
// caller that keeps them (the non-central t reuses them from call to call).
Extended Incomplete_beta(Extended x, Extended a, Extended b, const Extended (&log_gammas)[3]);
// I_x(a1, b) and I_x(a2, b), each with its ln Gammas as above: the values of
// the two calls, their continued fractions evaluated side by side.
void Incomplete_beta_pair(Extended x, Extended a1, Extended a2, Extended b, const Extended (&log_gammas1)[3],
                          const Extended (&log_gammas2)[3], Extended& result1, Extended& result2);

// Combined multiplicative congruential generator (L'Ecuyer 1988).
extern std::int32_t Random_seed_1;
extern std::int32_t Random_seed_2;
Extended Uniform_random();
// Seeds Random_seed_1 and Random_seed_2 from the clock; runs once at start-up
// by itself and may be called again.
void Seed_random_from_clock();

// ---------------------------------------------------------------------------
// Distribution object model
// ---------------------------------------------------------------------------

struct tParameter {
  Extended Value = 0;
  bool Integer_valued = false;
  Extended Lower = 0;
  Extended Upper = 0;
};

class tDistribution {
 public:
  virtual ~tDistribution() = default;
  tDistribution(const tDistribution&) = delete;
  tDistribution& operator=(const tDistribution&) = delete;

  virtual bool Set_parameters(Extended first, Extended second, Extended third);
  virtual bool In_support(Extended x) const;
  virtual Extended Density(Extended x) const;
  virtual Extended Point_probability(Extended x) const;
  virtual Extended Distribution_function(Extended x) const;
  virtual Extended Interval_probability(Extended a, Extended b) const;
  virtual Extended Quantile(const Extended& p) const = 0;
  virtual bool Mean_exists() const;
  virtual bool Variance_exists() const;
  virtual Extended Mean() const = 0;
  virtual Extended Variance() const = 0;
  virtual Extended Standard_deviation() const;
  virtual Extended Random_value() const;

  std::uint8_t Parameter_count_value() const { return Parameter_count; }
  const tParameter& Parameter(int i) const { return Parameters[i]; }
  Extended Support_lower_value() const { return Support_lower; }
  Extended Support_upper_value() const { return Support_upper; }

 protected:
  tDistribution() = default;
  void Check_parameter(int i) const;

  std::uint8_t Parameter_count = 0;
  tParameter Parameters[4];  // indexed 1 to 3; element 0 unused
  Extended Support_lower = -Unbounded;
  Extended Support_upper = Unbounded;
};

class tContinuous_distribution : public tDistribution {
 public:
  // Bracketing followed by a safeguarded Newton iteration.
  Extended Quantile(const Extended& p) const override;

 protected:
  tContinuous_distribution() = default;
};

class tNormal_distribution : public tContinuous_distribution {
 public:
  tNormal_distribution(Extended mean, Extended variance);
  bool Set_parameters(Extended first, Extended second, Extended third) override;
  Extended Density(Extended x) const override;
  Extended Distribution_function(Extended x) const override;
  Extended Mean() const override;
  Extended Variance() const override;
  Extended Random_value() const override;

 private:
  Extended Mean_value = 0;
  Extended Variance_value = 0;
  Extended Sd_value = 0;
  Extended Log_density_constant = 0;
  Extended Ratio_bound = 0;
};

class tGamma_distribution : public tContinuous_distribution {
 public:
  tGamma_distribution(Extended shape, Extended rate);
  bool Set_parameters(Extended first, Extended second, Extended third) override;
  bool In_support(Extended x) const override;
  Extended Density(Extended x) const override;
  Extended Distribution_function(Extended x) const override;
  Extended Mean() const override;
  Extended Variance() const override;
  Extended Random_value() const override;

 private:
  Extended Shape = 0;
  Extended Rate = 0;
  Extended Log_density_constant = 0;
  Extended Generator_constant_1 = 0;
  Extended Generator_constant_2 = 0;
};

class tT_distribution : public tContinuous_distribution {
 public:
  explicit tT_distribution(Extended df);
  ~tT_distribution() override;
  bool Set_parameters(Extended first, Extended second, Extended third) override;
  Extended Density(Extended x) const override;
  Extended Distribution_function(Extended x) const override;
  bool Mean_exists() const override;
  bool Variance_exists() const override;
  Extended Mean() const override;
  Extended Variance() const override;
  Extended Random_value() const override;

 private:
  Extended Df = 0;
  // The degrees of freedom for which the two constants below were last
  // computed in full (0 before the first success).
  Extended Constants_df = 0;
  Extended Log_density_constant = 0;
  Extended Ratio_bound = 0;
  std::unique_ptr<tNormal_distribution> Normal_source;
  std::unique_ptr<tGamma_distribution> Gamma_source;
};

class tNon_central_t_distribution : public tContinuous_distribution {
 public:
  tNon_central_t_distribution(Extended df, Extended delta);
  ~tNon_central_t_distribution() override;
  bool Set_parameters(Extended first, Extended second, Extended third) override;
  Extended Density(Extended x) const override;
  Extended Distribution_function(Extended x) const override;
  // The distribution function at x (the same value) and its slope in the
  // non-centrality, dF/ddelta, from the same series: a guide for finding a
  // non-centrality, accurate to some 1e-10; NaN where the series is not
  // used (delta near 0, x outside the support).
  Extended Distribution_and_slope(Extended x, Extended& slope) const;
  // The distribution function at x summed in double precision from the same
  // terms, for a root-finder that needs F only to within a known distance:
  // error is set to a bound on |result - Distribution_function(x)|, and
  // slope (when not null) as Distribution_and_slope sets it.  Raises what
  // Distribution_function raises before its sums; where the double sums
  // could leave their range or run long, it is Distribution_function itself
  // (error 0).
  Extended Distribution_estimate(Extended x, Extended& error, Extended* slope = nullptr) const;
  bool Mean_exists() const override;
  bool Variance_exists() const override;
  Extended Mean() const override;
  Extended Variance() const override;

 private:
  Extended Series_function(Extended x, Extended* slope) const;
  // The distribution function's terms at the starting index for one x.
  struct tPoint_terms {
    bool Ready = false;
    Extended X = 0;  // reflected
    Extended Df = 0;
    std::int64_t K = -1;
    Extended Y = 0;
    Extended IA = 0, IB = 0, EA = 0, EB = 0;
    // The rounds away from K as the recurrences give them (they depend on
    // X, Df and K alone): Down[i] for j = K - 1 - i, Up[i] for j = K + 1 + i.
    // Only rounds of a sum that ran to its end without a fault are kept.
    struct tRound {
      Extended IA, IB, EA, EB;
    };
    std::vector<tRound> Down, Up;
    // New rounds of a sum beyond what is kept.
    std::vector<tRound> Scratch;
  };

  // Terms of the series that depend only on the parameters (the weights at
  // the starting index and the logarithms of the gamma functions), set up by
  // the first call that needs them and kept until the parameters change.
  struct tSeries_terms {
    bool Tail_ready = false;
    Extended Normal_tail = 0;  // Phi(-|delta|)
    bool Weights_ready = false;
    Extended Lambda = 0;
    std::int64_t Kmin = 0;
    std::int64_t K = 0;
    Extended Weight_p = 0;  // p_k
    Extended Weight_q = 0;  // q_k / |delta|
    // ln Gamma at h, k + 1/2 + h, k + 1 + h, k + 1/2, k + 1, k + 3/2, k + 2,
    // for these n and k (they outlive a change of delta that keeps k).
    bool Gammas_ready = false;
    Extended Gammas_df = 0;
    std::int64_t Gammas_k = -1;
    Extended Log_gamma_h = 0;
    Extended Log_gamma_h_df = 0;  // the n of Log_gamma_h (0: none)
    Extended Log_gamma_k_half_h = 0;
    Extended Log_gamma_k1_h = 0;
    Extended Log_gamma_k_half = 0;
    Extended Log_gamma_k1 = 0;
    Extended Log_gamma_k32 = 0;
    Extended Log_gamma_k2 = 0;
    tPoint_terms Point;
  };

  const tSeries_terms& Weights() const;
  void Prepare_gammas() const;
  Extended Normal_tail() const;
  tPoint_terms& Prepare_point(Extended xr, const tSeries_terms& t) const;

  Extended Df = 0;
  Extended Noncentrality = 0;
  const tT_distribution& Central() const;
  mutable std::unique_ptr<tT_distribution> Central_t;
  mutable tSeries_terms Terms;
};
