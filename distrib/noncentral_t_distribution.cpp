// The non-central t distribution: (Z + delta) / sqrt(V/n), Z standard normal,
// V chi-square with n (real, positive) degrees of freedom.
//
// Distribution function: algorithm AS 243, Lenth, R.V. (1989), "Cumulative
// distribution function of the non-central t distribution", Appl. Statist.
// 38, 185-189.  With y = x^2/(x^2 + n), lambda = delta^2/2 and Poisson
// weights p_j, q_j,
//   F(x) = Phi(-delta) + sum_j [ p_j I_y(j + 1/2, n/2) + q_j I_y(j + 1, n/2) ] / 2
// summed outward in both directions from j = round(lambda): downward with no
// convergence test to lambda - 8 sqrt(lambda), upward until Lenth's bound
// 2 rem I_y(j + 3/2, n/2) on the neglected terms falls below 5e-12, rem being
// the Poisson mass not yet summed.  Only two incomplete beta functions are
// evaluated; the others follow by the recurrence
//   I_y(a, b) - I_y(a + 1, b) = Gamma(a + b) / (Gamma(a + 1) Gamma(b)) y^a (1 - y)^b.
// A negative delta is reflected: F(x; n, delta) = 1 - F(-x; n, -delta).
//
// Density: the term-by-term derivative of the same series (no incomplete
// beta function); its upward sum stops when the companion term q_j B_j falls
// below 5e-12.  At x = 0 only the j = 0 term is non-zero: e^(-lambda) times
// the central t density at 0.
//
// Departure in the density: the upward sum stops only once the companion
// term is below 5e-12 and no longer growing.  Stopping at the first term
// below 5e-12 loses the whole upper tail wherever the terms still rise past
// the starting index (x well above the mean): an absolute error of up to
// about 2e-6 for n = 5000, delta = 20 at 5 standard deviations, 2e-9 for
// n = 98, delta = 10.  Where the terms already fall the two rules agree.
//
// The starting steps EA, EB and the density's A, B are products of a ratio of
// gamma functions and the powers y^p (1 - y)^q.  Taken one by one, the ratio
// overflows the extended range where the powers underflow (for example
// n = 10000 with delta = 256, which the limit search reaches for large
// samples); they are combined through their logarithms instead, and only
// where y or 1 - y is 0 is the product formed directly.
//
// Departures from AS 243: the sum is not clamped to [0, 1]; the upward sum
// has no cap on its rounds (it ends by the error bound, or at once when
// rounding leaves rem negative); Phi(-delta) is computed before the series
// so that a delta beyond the argument range of Incomplete_gamma (|delta|
// above about 65536) is reported as such (identifier 1361) whatever the
// series would meet first.  For delta within 5e-12 of 0 both operations are
// those of the central t distribution, whose distribution function is the
// normal one above 1000 degrees of freedom.
//
// Decisions of our own: Mean for n at or below 1 raises identifier 1362 and
// Variance for n at or below 2 raises identifier 1363, where the moments do
// not exist (their formulas would fault or give a meaningless value).
//
// Accuracy: Lenth's bound limits the truncation error of the upward sum to
// 5e-12; the truncated lower tail of the Poisson weights holds less than
// about 1e-14.  The rest is the accuracy of Incomplete_beta and of the
// Lanczos Ln_gamma carried into the weights and the EA/EB steps.  Against
// high-precision values (tests/reference; n from 1 to 5000, delta from -40
// to 40, x into both far tails) the distribution function is within 1.1e-10
// absolute and the density within 3e-10 absolute.  The density's stopping
// rule is absolute, so where the density is below about 1e-7 its relative
// error can be large (tens of percent far out in the tails).
#include <cmath>
#include <cstdint>

#include "distrib/distrib.h"
#include "distrib/fp_faults.h"

namespace {

// exp(log_c) * y^p * (1 - y)^q, through logarithms so that a huge gamma
// ratio and tiny powers meet before either leaves the extended range.  Where
// y or 1 - y is 0 the direct product decides (0, or the fault of a zero
// raised to a negative power).
// A fault in computing log_c is still pending in the flags here (no clearing
// on entry) and surfaces at the first check.
Extended Scaled_powers(Extended log_c, Extended y, Extended p, Extended q) {
  if (y > 0 && y < 1) {
    const Extended log_y = Fp_checked(std::log(y));
    const Extended log_complement = Fp_checked(std::log(1 - y));
    return Fp_checked(std::exp(Fp_checked(log_c + p * log_y + q * log_complement)));
  }
  const Extended c = Fp_checked(std::exp(log_c));
  const Extended y_power = Real_power(y, p);
  const Extended complement_power = Real_power(1 - y, q);
  return Fp_checked(c * y_power * complement_power);
}

// Lenth's stopping bound, halved because the weights are carried halved.
constexpr Extended Cdf_error_bound = 2.5e-12L;
// The density's upward sum stops when the companion term falls below this.
constexpr Extended Density_term_tolerance = Library_tolerance;
// The downward sums stop this many Poisson standard deviations below lambda.
constexpr Extended Poisson_span = 8;
constexpr Extended Ln_2 = 0.693147180559945309417L;

// The set-up shared by the distribution function and the density.
struct Series_start {
  Extended x;        // x, reflected when delta is negative
  Extended d;        // |delta|
  Extended lambda;   // delta^2 / 2
  std::int64_t kmin; // lowest index summed
  std::int64_t k;    // index where the sums start
  Extended sgn;      // -1 when the reflected x is negative, else +1
};

// Steps 1 to 4 of the set-up: reflection, kmin, k and the sign.
Series_start Start_series(Extended x, Extended delta) {
  Series_start s{};
  s.x = delta < 0 ? -x : x;
  s.d = delta < 0 ? -delta : delta;
  Fp_clear();
  s.lambda = Fp_checked(s.d * s.d / 2);
  const Extended lowest = Fp_checked(s.lambda - Poisson_span * std::sqrt(s.lambda));
  s.kmin = Int_floor(lowest);
  if (s.kmin < 0) s.kmin = 0;
  // Round to nearest, ties to even (the default rounding mode).
  s.k = static_cast<std::int64_t>(std::nearbyint(s.lambda));
  if (s.k < s.kmin) s.k = s.kmin;
  s.sgn = s.x < 0 ? -1 : 1;
  return s;
}

// Step 5: k ln(lambda) - lambda, the common part of the log weights at k.
Extended Log_weight_base(const Series_start& s, std::int64_t k) {
  Fp_clear();
  const Extended log_lambda = Fp_checked(std::log(s.lambda));
  return Fp_checked(static_cast<Extended>(k) * log_lambda - s.lambda);
}

}  // namespace

tNon_central_t_distribution::tNon_central_t_distribution(Extended df, Extended delta) {
  Parameter_count = 2;
  Parameters[1] = tParameter{df, false, 0, Unbounded};
  Parameters[2] = tParameter{delta, false, -Unbounded, Unbounded};
  Central_t = std::make_unique<tT_distribution>(df);
  Set_parameters(df, delta, 0);
}

tNon_central_t_distribution::~tNon_central_t_distribution() { Central_t.reset(); }

bool tNon_central_t_distribution::Set_parameters(Extended first, Extended second, Extended third) {
  const bool result = tDistribution::Set_parameters(first, second, third);
  Df = first;
  Noncentrality = second;
  Central_t->Set_parameters(first, 0, 0);
  return result;
}

bool tNon_central_t_distribution::Mean_exists() const { return Df > 1; }

bool tNon_central_t_distribution::Variance_exists() const { return Df > 2; }

Extended tNon_central_t_distribution::Mean() const {
  Raise_if(!Mean_exists(), Msg_mean_undefined);
  Fp_clear();
  const Extended half_n_less_half = Fp_checked((Df - 1) / 2);
  const Extended half_n = Fp_checked(Df / 2);
  const Extended log_gamma_ratio = Ln_gamma(half_n_less_half) - Ln_gamma(half_n);
  const Extended factor = Fp_checked(std::exp(log_gamma_ratio));
  return Fp_checked(Noncentrality * std::sqrt(half_n) * factor);
}

Extended tNon_central_t_distribution::Variance() const {
  Raise_if(!Variance_exists(), Msg_variance_undefined);
  const Extended mean = Mean();
  Fp_clear();
  const Extended n = Df;
  const Extended delta = Noncentrality;
  return Fp_checked((delta * delta + 1) * (n / (n - 2)) - mean * mean);
}

Extended tNon_central_t_distribution::Distribution_function(Extended x) const {
  if (Nearly_equal(0, Noncentrality)) return Central_t->Distribution_function(x);
  if (!In_support(x)) return tDistribution::Distribution_function(x);

  const Extended n = Df;
  const Extended h = n / 2;
  Fp_clear();
  // Phi(-d), first: Incomplete_gamma checks the range of d^2/2.
  const Extended d = std::fabs(Noncentrality);
  const Extended normal_tail = Fp_checked((1 - Incomplete_gamma(Fp_checked(d * d / 2), 0.5L)) * 0.5L);

  const Series_start s = Start_series(x, Noncentrality);
  const Extended lambda = s.lambda;
  const std::int64_t k = s.k;
  const Extended kr = static_cast<Extended>(k);
  const Extended sgn = s.sgn;
  const Extended x_squared = Fp_checked(s.x * s.x);
  const Extended y = Fp_checked(x_squared / (x_squared + n));

  // Halved weights at k.
  const Extended log_base = Log_weight_base(s, k);
  const Extended log_gamma_k1 = Ln_gamma(kr + 1);
  const Extended P_k = Fp_checked(std::exp(log_base - log_gamma_k1) / 2);
  const Extended log_gamma_k32 = Ln_gamma(kr + 1.5L);
  const Extended Q_k = Fp_checked((s.d * 0.5L) * std::exp((log_base - Ln_2 / 2) - log_gamma_k32));

  const Extended IA_k = Incomplete_beta(y, kr + 0.5L, h);
  const Extended IB_k = Incomplete_beta(y, kr + 1, h);

  // EA = I_y(k + 1/2, h) - I_y(k + 3/2, h) and EB = I_y(k + 1, h) - I_y(k + 2, h).
  const Extended log_gamma_h = Ln_gamma(h);
  const Extended ea_log_ratio = Ln_gamma(kr + 0.5L + h) - Ln_gamma(kr + 1.5L);
  const Extended EA_k = Scaled_powers(ea_log_ratio - log_gamma_h, y, kr + 0.5L, h);
  const Extended eb_log_ratio = Ln_gamma(kr + 1 + h) - Ln_gamma(kr + 2);
  const Extended EB_k = Scaled_powers(eb_log_ratio - log_gamma_h, y, kr + 1, h);

  Fp_clear();
  Extended rem = 0.5L - P_k;
  Extended sum = Fp_checked(normal_tail + sgn * P_k * IA_k + Q_k * IB_k);

  // Downward to kmin, with no convergence test.
  Extended P = P_k, Q = Q_k, IA = IA_k, IB = IB_k, EA = EA_k, EB = EB_k;
  for (std::int64_t j = k - 1; j >= s.kmin; --j) {
    const Extended jr = static_cast<Extended>(j);
    P = P * (jr + 1) / lambda;
    Q = Q * (jr + 1.5L) / lambda;
    rem = rem - P;
    if (y > 0) {
      EA = EA * (jr + 1.5L) / (jr + 0.5L + h) / y;
      EB = EB * (jr + 2) / (jr + 1 + h) / y;
    }
    IA = IA + EA;
    IB = IB + EB;
    sum = Fp_checked(sum + sgn * P * IA + Q * IB);
  }

  // Upward from k until Lenth's bound on the rest is met.
  P = P_k, Q = Q_k, IA = IA_k, IB = IB_k, EA = EA_k, EB = EB_k;
  for (std::int64_t j = k + 1;; ++j) {
    const Extended jr = static_cast<Extended>(j);
    P = P * lambda / jr;
    Q = Q * lambda / (jr + 0.5L);
    rem = rem - P;
    IA = IA - EA;
    IB = IB - EB;
    sum = sum + sgn * P * IA + Q * IB;
    EA = EA * y * (jr - 0.5L + h) / (jr + 0.5L);
    EB = EB * y * (jr + h) / (jr + 1);
    Fp_check();
    if ((IA - EA) * rem < Cdf_error_bound) break;
  }

  return Noncentrality < 0 ? 1 - sum : sum;
}

Extended tNon_central_t_distribution::Density(Extended x) const {
  if (Nearly_equal(Noncentrality, 0)) return Central_t->Density(x);
  if (!In_support(x)) return 0;

  const Extended n = Df;
  const Extended h = n / 2;
  Series_start s = Start_series(x, Noncentrality);
  const bool at_zero = s.x == 0;
  if (at_zero) s.k = 0;
  const Extended lambda = s.lambda;
  const std::int64_t k = s.k;
  const Extended kr = static_cast<Extended>(k);
  const Extended sgn = s.sgn;
  const Extended xr = s.x;
  Fp_clear();
  const Extended x_squared = Fp_checked(xr * xr);
  const Extended divisor = x_squared + n;
  const Extended y = Fp_checked(x_squared / divisor);

  const Extended log_base = Log_weight_base(s, k);
  const Extended log_gamma_k1 = Ln_gamma(kr + 1);
  const Extended p_k = Fp_checked(std::exp(log_base - log_gamma_k1));
  const Extended log_gamma_k32 = Ln_gamma(kr + 1.5L);
  const Extended q_k = Fp_checked(s.d * std::exp((log_base - Ln_2 / 2) - log_gamma_k32));

  // The derivatives of I_y(k + 1/2, h)/2 and I_y(k + 1, h)/2 with respect to x.
  Extended A_k;
  Extended B_k;
  const Extended log_gamma_h = Ln_gamma(h);
  if (at_zero) {
    const Extended log_gamma_ratio = Ln_gamma(h + 0.5L) - Ln_gamma(0.5L);
    Fp_clear();
    const Extended log_root_n = Fp_checked(std::log(n) / 2);
    A_k = Fp_checked(std::exp((log_gamma_ratio - log_gamma_h) - log_root_n));
    B_k = 0;
  } else {
    Fp_clear();
    const Extended divisor_squared = Fp_checked(divisor * divisor);
    const Extended a_log_ratio = Ln_gamma(kr + 0.5L + h) - Ln_gamma(kr + 0.5L);
    const Extended a_terms = Scaled_powers(a_log_ratio - log_gamma_h, y, kr - 0.5L, h - 1);
    A_k = Fp_checked(xr * (n * a_terms) / divisor_squared);
    const Extended b_log_ratio = Ln_gamma(kr + 1 + h) - Ln_gamma(kr + 1);
    const Extended b_terms = Scaled_powers(b_log_ratio - log_gamma_h, y, kr, h - 1);
    B_k = Fp_checked(xr * (n * b_terms) / divisor_squared);
  }

  Fp_clear();
  Extended sum = Fp_checked(sgn * p_k * A_k + q_k * B_k);

  // Downward to kmin, with no convergence test.
  Extended p = p_k, q = q_k, A = A_k, B = B_k;
  for (std::int64_t j = k - 1; j >= s.kmin; --j) {
    const Extended jr = static_cast<Extended>(j);
    p = p * (jr + 1) / lambda;
    q = q * (jr + 1.5L) / lambda;
    if (!at_zero) {
      A = A * divisor / x_squared * (jr + 0.5L) / (jr + 0.5L + h);
      B = B * divisor / x_squared * (jr + 1) / (jr + 1 + h);
    }
    sum = Fp_checked(sum + sgn * p * A + q * B);
  }

  // Upward from k until the companion term is negligible and no longer
  // growing.  The terms are unimodal in j (the ratio of successive terms
  // falls with j), but far in the upper tail they peak well above k, so a
  // first term below the tolerance does not mean the rest are smaller: at
  // (n, delta, x) = (5000, 20, 25.1) the sum would stop at once and return
  // about 0 for a density of 1.9e-6.
  p = p_k, q = q_k, A = A_k, B = B_k;
  Extended previous_term = std::fabs(q_k * B_k);
  for (std::int64_t j = k + 1;; ++j) {
    const Extended jr = static_cast<Extended>(j);
    p = p * lambda / jr;
    q = q * lambda / (jr + 0.5L);
    A = A * x_squared / divisor * (jr - 0.5L + h) / (jr - 0.5L);
    B = B * x_squared / divisor * (jr + h) / jr;
    sum = Fp_checked(sum + sgn * p * A + q * B);
    const Extended term = std::fabs(q * B);
    if (term < Density_term_tolerance && term <= previous_term) break;
    previous_term = term;
  }
  return sum;
}
