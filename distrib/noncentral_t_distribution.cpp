// SPDX-License-Identifier: GPL-3.0-or-later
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
// below 5e-12 and, falling, leaves at most 1e-10 beyond it (see below).
// A delta whose lambda exceeds 2147483647 raises identifier 1361, as the
// distribution function does.  At x = 0 only the j = 0 term is non-zero: e^(-lambda) times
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
// ends by Lenth's bound (or at once when rounding leaves rem negative), or
// by the same bound with the Poisson tail beyond the current term bounded
// directly in place of rem, a thousand times tighter: for large lambda rem
// carries more rounding than the bound allows (7e-11 at lambda 1.3e8) and
// Lenth's test alone ran 5.5e8 rounds (36 s) at n = 98, delta = -16384.
// Where rem is sound Lenth's test decides first and the value is that of the
// plain series.  A sum that runs past 2^23 rounds raises ENoConvergence
// (identifier 1375): none does for n up to 10^7, the most the t test takes;
// the distribution function's upward sum takes at most 358,749 rounds in the
// extreme sweep (|delta| near 65536) and 792 in everyday cases.
// Phi(-delta) is computed before the series so that a delta beyond the
// argument range of Incomplete_gamma (|delta| above Largest_noncentrality,
// just below 65536) is reported as such (identifier 1361) whatever the
// series would meet first.  For delta within 5e-12 of 0 both operations are
// those of the central t distribution, whose distribution function is the
// normal one above 1000 degrees of freedom.
//
// Terms that depend only on (n, delta) -- Phi(-delta), lambda, k, the
// weights at k and the logarithms of the gamma functions at k and n/2 -- are
// computed by the first call that needs them and kept until Set_parameters
// changes delta (the gamma functions: until n or k changes), so that the
// many calls of a quantile, and the quantiles of a limit search, repeat none
// of them.  They are computed exactly as a fresh call would compute them, so
// no value changes; an error is not kept, and the next call raises it again.
// The sums themselves run a stretch of rounds at a time, the incomplete beta
// recurrences of a stretch first and its weighted sum after, so that each
// loop holds few values on the x87 stack; the operations and their order
// are those of the plain series.
//
// Distribution_and_slope also sums dF/ddelta, term by term (d p_j/d|delta| =
// p_j (2j/|delta| - |delta|), and the same for q_j plus q_j/|delta|), as a
// guide for a root-finder: F is the same value, the slope good to about
// 1e-10 relative.  The central t, which answers for delta within 5e-12 of
// 0, is made on first use.
//
// Distribution_estimate sums the same series in double precision from the
// same terms at k, for a root-finder that needs only to know on which side
// of a probability F lies: within its bound (about 1e-11) of the value
// above, at a fraction of the cost (see the sums themselves).
//
// Decisions of our own: Mean for n at or below 1 raises identifier 1362 and
// Variance for n at or below 2 raises identifier 1363, where the moments do
// not exist (their formulas would fault or give a meaningless value).
//
// Accuracy: Lenth's bound limits the truncation error of the upward sum to
// 5e-12; the truncated lower tail of the Poisson weights holds less than
// about 1e-14.  The rest is the accuracy of Incomplete_beta and of the
// Lanczos Ln_gamma carried into the weights and the EA/EB steps; for large
// lambda that is the rounding of ln Gamma near 2e9 (values near 4e10, so a
// relative error of some 1e-9 in every weight).  Against high-precision
// values (tests/reference; n from 1 to 10^6, delta from -65000 to 40000, x
// into both far tails) the distribution function is within 1.1e-10 absolute
// for |delta| up to 40 and 9e-10 up to 65000, the density within 3e-10.  The density's stopping
// rule is absolute, so where the density is below about 1e-7 its relative
// error can be large (tens of percent far out in the tails).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "distrib/distrib.h"
#include "distrib/elementary.h"
#include "distrib/fp_faults.h"

namespace {

// exp(log_c) * y^p * (1 - y)^q, through logarithms so that a huge gamma
// ratio and tiny powers meet before either leaves the extended range; log_y
// and log_complement are ln y and ln(1 - y), used only for y strictly
// between 0 and 1.  Where y or 1 - y is 0 the direct product decides (0, or
// the fault of a zero raised to a negative power).
Extended Scaled_powers(Extended log_c, Extended y, Extended log_y, Extended log_complement, Extended p,
                       Extended q) {
  if (y > 0 && y < 1) {
    return Fp_checked(Exp(log_c + p * log_y + q * log_complement));
  }
  Fp_clear();
  const Extended c = Fp_checked(Exp(log_c));
  const Extended y_power = Real_power(y, p);
  const Extended complement_power = Real_power(1 - y, q);
  return Fp_checked(c * y_power * complement_power);
}

// ln y and ln(1 - y) where both are finite (no fault is possible there).
struct Log_powers {
  Extended log_y = 0;
  Extended log_complement = 0;
};

Log_powers Logs_of(Extended y) {
  Log_powers logs;
  if (y > 0 && y < 1) {
    logs.log_y = Ln(y);
    logs.log_complement = Ln(1 - y);
  }
  return logs;
}

// Lenth's stopping bound, halved because the weights are carried halved.
constexpr Extended Cdf_error_bound = 2.5e-12L;
// The same bound with the Poisson mass beyond the current term bounded
// directly, a thousand times tighter so that it decides only where rem's
// rounding keeps Lenth's test from ever being met.
constexpr Extended Direct_tail_bound = 2.5e-15L;
// The density's upward sum stops when the companion term falls below this.
constexpr Extended Density_term_tolerance = Library_tolerance;
// ... and once the terms, falling, leave less than this beyond them.  Where
// lambda is small the first test decides alone; where it is large (terms
// falling by a factor close to 1 per step) stopping at the first term below
// 5e-12 lost most of the density: 2.6e-7 of 5.3e-7 at df 1, delta -65000,
// x -19500.
constexpr Extended Density_tail_bound = 1e-10L;
// The downward sums stop this many Poisson standard deviations below lambda.
constexpr Extended Poisson_span = 8;
constexpr Extended Ln_2 = 0.693147180559945309417L;
// No upward sum needs more rounds than this for df up to 10^7 (the
// distribution function about 10 sqrt(lambda) <= 5e5, the density at most
// about n/2 more to reach the peak of its terms); reaching it raises
// ENoConvergence.
constexpr std::int64_t Max_upward_rounds = std::int64_t{1} << 23;
// The distribution function keeps the incomplete beta values of at most
// this many rounds each way (64 bytes a round); everyday sums need a few
// hundred, and a longer sum computes its further rounds afresh each time.
constexpr std::size_t Max_kept_rounds = 4096;
// The density's sums read the fault flags once in this many rounds and at
// their end.
constexpr std::int64_t Check_interval = 32;
// The distribution function's sums take the rounds this many at a time and
// read the fault flags after each stretch; its upward sum computes new
// rounds this many at a time.
constexpr std::int64_t Stretch = 32;
constexpr std::int64_t Fresh_up_stretch = 16;

// v rounded to a whole number in the current rounding mode (to nearest,
// ties to even, by default), as nearbyint rounds it, for 0 <= v < 2^62:
// v + 2^63 has a unit last place, and its significand is 2^63 plus the
// result.  Spares nearbyint's and a conversion's changes of the x87 control
// word.
std::int64_t Whole_part(Extended v) {
  constexpr Extended Shift = 0x1p63L;
  const Extended value = v + Shift;
  return static_cast<std::int64_t>(Bits_of(value).significand - (std::uint64_t{1} << 63));
}

[[noreturn]] void Raise_not_converged() { throw ENoConvergence(Msg_noncentral_t_no_convergence, Max_upward_rounds); }

// The halved Poisson weights of the current round and the mass not yet
// summed, carried from round to round.
struct tWeights {
  Extended P;
  Extended Q;
  Extended Rem;
};

// The rounds below round j + 1 (which `r` holds on entry, and the last of
// them on return): I_y(j + 1/2, h) = I_y(j + 3/2, h) + EA with EA the step
// at j, and the same for I_y(j + 1, h); count of them into out.
template <class Round>
void Recur_down(Round& r, std::int64_t j, std::int64_t count, Extended y, Extended h, Round* out) {
  for (std::int64_t m = 0; m < count; ++m, --j) {
    const Extended jr = static_cast<Extended>(j);
    if (y > 0) {
      r.EA = r.EA * (jr + 1.5L) / (jr + 0.5L + h) / y;
      r.EB = r.EB * (jr + 2) / (jr + 1 + h) / y;
    }
    r.IA = r.IA + r.EA;
    r.IB = r.IB + r.EB;
    out[m] = r;
  }
}

// The rounds from j up: I_y at j from the steps at j - 1, then the steps at j.
template <class Round>
void Recur_up(Round& r, std::int64_t j, std::int64_t count, Extended y, Extended h, Round* out) {
  for (std::int64_t m = 0; m < count; ++m, ++j) {
    const Extended jr = static_cast<Extended>(j);
    r.IA = r.IA - r.EA;
    r.IB = r.IB - r.EB;
    r.EA = r.EA * y * (jr - 0.5L + h) / (jr + 0.5L);
    r.EB = r.EB * y * (jr + h) / (jr + 1);
    out[m] = r;
  }
}

// Rounds first to first + count - 1 of one direction of the sum (count may
// shrink, to what is kept or to what the kept rounds have room for): kept
// ones where they are, new ones computed by `recur` from `last`, the round
// before `first`, and kept while there is room (else written to scratch).
template <class Round, class Recur>
const Round* Stretch_of(std::vector<Round>& kept, std::vector<Round>& scratch, std::int64_t first,
                        std::int64_t& count, Round& last, Recur recur) {
  const auto kept_count = static_cast<std::int64_t>(kept.size());
  if (first < kept_count) {
    count = std::min(count, kept_count - first);
    return kept.data() + first;
  }
  Round* out;
  constexpr auto Room = static_cast<std::int64_t>(Max_kept_rounds);
  if (first == kept_count && first < Room) {
    count = std::min(count, Room - first);
    kept.resize(static_cast<std::size_t>(first + count));
    out = kept.data() + first;
  } else {
    scratch.resize(static_cast<std::size_t>(count));
    out = scratch.data();
  }
  recur(last, first, count, out);
  return out;
}

// dF/d|delta| summed alongside F (for a root-finder's first step; no value
// of the distribution depends on it): with a_j = d ln p_j / d|delta| =
// 2j/|delta| - |delta|, the round j contributes sgn P_j I_A a_j +
// Q_j I_B (a_j + 1/|delta|).  The sums write the products P_j I_A and
// Q_j I_B of a stretch, as doubles, to Terms (which adds nothing to their
// loops' chains), and the slope takes them in a loop of its own.
struct tSlope_sum {
  Extended Sum = 0;
  Extended Two_over_d = 0;
  Extended D = 0;
  Extended Inverse_d = 0;
  double Terms[2 * Stretch] = {};

  // In double precision: a guide needs no more, and the loop stays off the
  // x87 unit that the sums keep busy.
  template <bool Negative>
  void Add(std::int64_t j0, std::int64_t step, std::int64_t count) {
    const auto two_over_d = static_cast<double>(Two_over_d);
    const auto d = static_cast<double>(D);
    const auto inverse_d = static_cast<double>(Inverse_d);
    double total = 0;
    for (std::int64_t m = 0; m < count; ++m) {
      const double a = static_cast<double>(j0 + step * m) * two_over_d - d;
      const double pa = Terms[2 * m];
      const double qb = Terms[2 * m + 1];
      total += (Negative ? -pa : pa) * a + qb * (a + inverse_d);
    }
    Sum += total;
  }
};

// The terms of round m of a stretch, added to sum (and kept for the slope).
// The sign's product is exact, so a negative sgn subtracts the same product.
template <bool Negative, bool With_slope>
void Add_round(Extended& s, tSlope_sum& slope, std::int64_t m, Extended P, Extended Q, Extended IA, Extended IB) {
  const Extended pa = P * IA;
  const Extended qb = Q * IB;
  if constexpr (Negative) {
    s = s - pa + qb;
  } else {
    s = s + pa + qb;
  }
  if constexpr (With_slope) {
    slope.Terms[2 * m] = static_cast<double>(pa);
    slope.Terms[2 * m + 1] = static_cast<double>(qb);
  }
}

// sum + sgn P_j I_y(j + 1/2, h) + Q_j I_y(j + 1, h) (halved weights) for the
// rounds j = j0, j0 - 1, ... given, the weights carried down by
// P_(j-1) = P_j j / lambda.
template <bool Negative, bool With_slope, class Round>
void Sum_down(Extended& sum, tWeights& w, tSlope_sum& slope, const Round* rounds, std::int64_t count,
              std::int64_t j0, Extended lambda) {
  Extended s = sum, P = w.P, Q = w.Q, rem = w.Rem;
  for (std::int64_t m = 0; m < count; ++m) {
    const Extended jr = static_cast<Extended>(j0 - m);
    P = P * (jr + 1) / lambda;
    Q = Q * (jr + 1.5L) / lambda;
    rem = rem - P;
    Add_round<Negative, With_slope>(s, slope, m, P, Q, rounds[m].IA, rounds[m].IB);
  }
  sum = s;
  w = {P, Q, rem};
  if constexpr (With_slope) slope.Add<Negative>(j0, -1, count);
}

// The same upward, j = j0, j0 + 1, ..., until Lenth's bound on the rest is
// met; returns the number of rounds summed when it is, 0 when it is not.
// rem carries the rounding of every weight subtracted from it (about 7e-11
// at lambda 1.3e8), so for large lambda it can stay above the bound until
// I_y itself dies away, hundreds of millions of rounds on.  The second test
// replaces rem by a bound of its own on the Poisson mass beyond j: for j
// above lambda the weights fall at least by lambda/(j + 2) per step, so the
// rest is at most P_j (lambda/(j + 1)) / (1 - lambda/(j + 2)), k being at
// least lambda - 1/2.  Where rem is sound Lenth's test decides first.
template <bool Negative, bool With_slope, class Round>
std::int64_t Sum_up(Extended& sum, tWeights& w, tSlope_sum& slope, const Round* rounds, std::int64_t count,
                    std::int64_t j0, Extended lambda) {
  Extended s = sum, P = w.P, Q = w.Q, rem = w.Rem;
  std::int64_t used = 0;
  for (std::int64_t m = 0; m < count; ++m) {
    const Extended jr = static_cast<Extended>(j0 + m);
    P = P * lambda / jr;
    Q = Q * lambda / (jr + 0.5L);
    rem = rem - P;
    const Round& r = rounds[m];
    Add_round<Negative, With_slope>(s, slope, m, P, Q, r.IA, r.IB);
    const Extended next_beta = r.IA - r.EA;
    if (next_beta * rem < Cdf_error_bound) {
      used = m + 1;
      break;
    }
    const Extended tail = P * (lambda / (jr + 1)) / (1 - lambda / (jr + 2));
    if (next_beta * tail < Direct_tail_bound) {
      used = m + 1;
      break;
    }
  }
  sum = s;
  w = {P, Q, rem};
  if constexpr (With_slope) slope.Add<Negative>(j0, 1, used > 0 ? used : count);
  return used;
}

}  // namespace

tNon_central_t_distribution::tNon_central_t_distribution(Extended df, Extended delta) {
  Parameter_count = 2;
  Parameters[1] = tParameter{df, false, 0, Unbounded};
  Parameters[2] = tParameter{delta, false, -Unbounded, Unbounded};
  Set_parameters(df, delta, 0);
}

tNon_central_t_distribution::~tNon_central_t_distribution() { Central_t.reset(); }

bool tNon_central_t_distribution::Set_parameters(Extended first, Extended second, Extended third) {
  const bool result = tDistribution::Set_parameters(first, second, third);
  if (second != Noncentrality) {
    Terms.Tail_ready = false;
    Terms.Weights_ready = false;
  }
  Df = first;
  Noncentrality = second;
  return result;
}

// The central t with these degrees of freedom, which answers for a delta
// within 5e-12 of 0; made on first use, since a limit search seldom needs it.
const tT_distribution& tNon_central_t_distribution::Central() const {
  if (Central_t == nullptr) {
    Central_t = std::make_unique<tT_distribution>(Df);
  } else {
    Central_t->Set_parameters(Df, 0, 0);
  }
  return *Central_t;
}

// lambda, kmin, k (set-up steps 2 and 3) and the weights p_k and q_k / d
// through logarithms (step 5); they depend on delta alone.  A delta whose
// lambda exceeds 2147483647 raises identifier 1361, as the normal tail of the
// distribution function does: the density has no such call, and its sums
// would otherwise run for some 8 sqrt(lambda) rounds down alone.
const tNon_central_t_distribution::tSeries_terms& tNon_central_t_distribution::Weights() const {
  if (!Terms.Weights_ready) {
    const Extended d = Abs(Noncentrality);
    Fp_clear();
    const Extended lambda = Fp_checked(d * d / 2);
    Raise_if(lambda > Unbounded, Msg_argument_too_large);
    const Extended lowest = Fp_checked(lambda - Poisson_span * Sqrt(lambda));
    // kmin = max(floor(lowest), 0); Int_floor only for what it refuses.
    constexpr Extended Int_range = 2147483648.0L;
    std::int64_t kmin = 0;
    if (lowest >= 0 && lowest < Int_range) {
      kmin = Whole_part(lowest);
      if (static_cast<Extended>(kmin) > lowest) --kmin;
    } else if (!(lowest < 0 && lowest >= -Int_range)) {
      kmin = std::max<std::int64_t>(Int_floor(lowest), 0);
    }
    // Round to nearest, ties to even (the default rounding mode).
    std::int64_t k = Whole_part(lambda);
    if (k < kmin) k = kmin;
    Terms.Lambda = lambda;
    Terms.Kmin = kmin;
    Terms.K = k;
    Prepare_gammas();
    Fp_clear();
    const Extended log_lambda = Fp_checked(Ln(lambda));
    const Extended log_base = Fp_checked(static_cast<Extended>(k) * log_lambda - lambda);
    Terms.Weight_p = Fp_checked(Exp(log_base - Terms.Log_gamma_k1));
    Terms.Weight_q = Fp_checked(Exp((log_base - Ln_2 / 2) - Terms.Log_gamma_k32));
    Terms.Weights_ready = true;
  }
  // The weights outlive a change of n; the gamma functions at n/2 do not.
  Prepare_gammas();
  return Terms;
}

// The logarithms of the gamma functions at Terms.K and n/2: the weights,
// the steps EA, EB, A, B and the two incomplete beta functions use them.
void tNon_central_t_distribution::Prepare_gammas() const {
  if (Terms.Gammas_ready && Terms.Gammas_df == Df && Terms.Gammas_k == Terms.K) return;
  Terms.Gammas_ready = false;
  const Extended h = Df / 2;
  const Extended kr = static_cast<Extended>(Terms.K);
  const Extended arguments[6] = {kr + 1, kr + 1.5L, kr + 0.5L, kr + 2, kr + 0.5L + h, kr + 1 + h};
  Extended values[6];
  Ln_gammas(arguments, values, 6);
  Terms.Log_gamma_k1 = values[0];
  Terms.Log_gamma_k32 = values[1];
  Terms.Log_gamma_k_half = values[2];
  Terms.Log_gamma_k2 = values[3];
  Terms.Log_gamma_k_half_h = values[4];
  Terms.Log_gamma_k1_h = values[5];
  // Last: the only one that can fault (h below the extended range's reach);
  // it depends on n alone.
  if (Terms.Log_gamma_h_df != Df) {
    Terms.Log_gamma_h_df = 0;
    Terms.Log_gamma_h = Ln_gamma(h);
    Terms.Log_gamma_h_df = Df;
  }
  Terms.Gammas_df = Df;
  Terms.Gammas_k = Terms.K;
  Terms.Gammas_ready = true;
}

bool tNon_central_t_distribution::Mean_exists() const { return Df > 1; }

bool tNon_central_t_distribution::Variance_exists() const { return Df > 2; }

Extended tNon_central_t_distribution::Mean() const {
  Raise_if(!Mean_exists(), Msg_mean_undefined);
  Fp_clear();
  const Extended half_n_less_half = Fp_checked((Df - 1) / 2);
  const Extended half_n = Fp_checked(Df / 2);
  const Extended log_gamma_ratio = Ln_gamma(half_n_less_half) - Ln_gamma(half_n);
  const Extended factor = Fp_checked(Exp(log_gamma_ratio));
  return Fp_checked(Noncentrality * Sqrt(half_n) * factor);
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
  return Series_function(x, nullptr);
}

Extended tNon_central_t_distribution::Distribution_and_slope(Extended x, Extended& slope) const {
  slope = std::numeric_limits<Extended>::quiet_NaN();
  return Series_function(x, &slope);
}

// Phi(-|delta|), kept until delta changes; first in every evaluation of the
// series, since Incomplete_gamma checks the range of delta^2/2.
Extended tNon_central_t_distribution::Normal_tail() const {
  if (!Terms.Tail_ready) {
    const Extended d = Abs(Noncentrality);
    Fp_clear();
    Terms.Normal_tail = Fp_checked((1 - Incomplete_gamma(Fp_checked(d * d / 2), 0.5L)) * 0.5L);
    Terms.Tail_ready = true;
  }
  return Terms.Normal_tail;
}

// The terms at the starting index k for the reflected point xr (see
// Series_function), computed unless Point holds them for xr, n and k.
tNon_central_t_distribution::tPoint_terms& tNon_central_t_distribution::Prepare_point(Extended xr,
                                                                                       const tSeries_terms& t) const {
  const Extended n = Df;
  const Extended h = n / 2;
  const std::int64_t k = t.K;
  const Extended kr = static_cast<Extended>(k);
  tPoint_terms& point = Terms.Point;
  if (!(point.Ready && point.X == xr && point.Df == n && point.K == k)) {
    point.Ready = false;
    point.Down.clear();
    point.Up.clear();
    const Extended x_squared = xr * xr;
    const Extended y = x_squared / (x_squared + n);
    const Log_powers logs = Logs_of(y);
    point.Y = y;
    Incomplete_beta_pair(y, kr + 0.5L, kr + 1, h, {t.Log_gamma_k_half_h, t.Log_gamma_k_half, t.Log_gamma_h},
                         {t.Log_gamma_k1_h, t.Log_gamma_k1, t.Log_gamma_h}, point.IA, point.IB);
    // EA = I_y(k + 1/2, h) - I_y(k + 3/2, h) and EB = I_y(k + 1, h) - I_y(k + 2, h).
    const Extended ea_log_ratio = t.Log_gamma_k_half_h - t.Log_gamma_k32;
    point.EA = Scaled_powers(ea_log_ratio - t.Log_gamma_h, y, logs.log_y, logs.log_complement, kr + 0.5L, h);
    const Extended eb_log_ratio = t.Log_gamma_k1_h - t.Log_gamma_k2;
    point.EB = Scaled_powers(eb_log_ratio - t.Log_gamma_h, y, logs.log_y, logs.log_complement, kr + 1, h);
    point.X = xr;
    point.Df = n;
    point.K = k;
  }
  return point;
}

Extended tNon_central_t_distribution::Series_function(Extended x, Extended* slope) const {
  if (Nearly_equal(0, Noncentrality)) return Central().Distribution_function(x);
  if (!In_support(x)) return tDistribution::Distribution_function(x);

  const Extended n = Df;
  const Extended h = n / 2;
  const Extended d = Abs(Noncentrality);
  const Extended normal_tail = Normal_tail();
  const tSeries_terms& t = Weights();

  const Extended lambda = t.Lambda;
  const std::int64_t k = t.K;
  const Extended kr = static_cast<Extended>(k);
  const Extended xr = Noncentrality < 0 ? -x : x;
  const Extended sgn = xr < 0 ? -1 : 1;

  // Halved weights at k.
  const Extended P_k = t.Weight_p / 2;
  const Extended Q_k = (d * 0.5L) * t.Weight_q;

  // The incomplete beta functions at k and the steps EA and EB depend on the
  // reflected x, n and k only, and so do those of every round the sums
  // visit: a search that moves delta at a fixed x keeps them while k stays,
  // and takes them from Point rather than repeat the recurrences (the same
  // operations on the same values, so the same values to the last bit).
  tPoint_terms& point = Prepare_point(xr, t);
  // Rounds computed by a sum that then raised are not kept: the next call
  // computes them again, and raises again.
  point.Ready = false;
  const Extended y = point.Y;
  const tPoint_terms::tRound at_k{point.IA, point.IB, point.EA, point.EB};
  const bool negative = sgn < 0;

  Extended sum = normal_tail + sgn * P_k * at_k.IA + Q_k * at_k.IB;
  tSlope_sum slope_sum;
  if (slope != nullptr) {
    constexpr Extended Inverse_root_two_pi = 0.398942280401432677940L;
    slope_sum.Two_over_d = 2 / d;
    slope_sum.D = d;
    slope_sum.Inverse_d = 1 / d;
    const Extended a_k = kr * slope_sum.Two_over_d - d;
    slope_sum.Sum = -Inverse_root_two_pi * Exp(-lambda) + sgn * P_k * at_k.IA * a_k +
                    Q_k * at_k.IB * (a_k + slope_sum.Inverse_d);
  }
  // The four forms of the sums: sign of x, and with or without the slope.
  const auto sum_down = [&](auto&&... args) {
    if (slope == nullptr) {
      negative ? Sum_down<true, false>(args...) : Sum_down<false, false>(args...);
    } else {
      negative ? Sum_down<true, true>(args...) : Sum_down<false, true>(args...);
    }
  };
  const auto sum_up = [&](auto&&... args) {
    if (slope == nullptr) return negative ? Sum_up<true, false>(args...) : Sum_up<false, false>(args...);
    return negative ? Sum_up<true, true>(args...) : Sum_up<false, true>(args...);
  };

  // Downward to kmin, with no convergence test, a stretch at a time.
  tWeights weights{P_k, Q_k, 0.5L - P_k};  // rem: the Poisson mass not yet summed
  tPoint_terms::tRound last = at_k;
  const std::int64_t down_rounds = k - t.Kmin;
  for (std::int64_t first = 0; first < down_rounds;) {
    std::int64_t count = std::min(Stretch, down_rounds - first);
    const tPoint_terms::tRound* rounds =
        Stretch_of(point.Down, point.Scratch, first, count, last, [&](auto& r, std::int64_t i, std::int64_t n, auto* out) {
          Recur_down(r, k - 1 - i, n, y, h, out);
        });
    sum_down(sum, weights, slope_sum, rounds, count, k - 1 - first, lambda);
    last = rounds[count - 1];
    first += count;
    Fp_check_values(sum);
  }
  Fp_check_values(sum);

  // Upward from k until Lenth's bound on the rest is met (see Sum_up); the
  // rounds not yet kept are computed Fresh_up_stretch at a time, so that a
  // sum computes at most that many beyond its last (they are kept for the
  // next call, which may need them).
  weights.P = P_k;
  weights.Q = Q_k;
  last = at_k;
  for (std::int64_t first = 0;;) {
    std::int64_t count = first < static_cast<std::int64_t>(point.Up.size()) ? Stretch : Fresh_up_stretch;
    const tPoint_terms::tRound* rounds =
        Stretch_of(point.Up, point.Scratch, first, count, last, [&](auto& r, std::int64_t i, std::int64_t n, auto* out) {
          Recur_up(r, k + 1 + i, n, y, h, out);
        });
    const std::int64_t used = sum_up(sum, weights, slope_sum, rounds, count, k + 1 + first, lambda);
    if (used > 0) {
      Fp_check_values(sum, rounds[used - 1].EA, rounds[used - 1].EB, weights.Rem);
      break;
    }
    last = rounds[count - 1];
    first += count;
    Fp_check_values(sum, last.EA, last.EB, weights.Rem);
    if (first >= Max_upward_rounds) Raise_not_converged();
  }
  point.Ready = true;

  // F(x; -|delta|) = 1 - G(-x; |delta|) has the same slope in delta as G in |delta|.
  if (slope != nullptr) *slope = slope_sum.Sum;
  return Noncentrality < 0 ? 1 - sum : sum;
}

// The double-precision sums of Distribution_estimate: the series of
// Series_function from the same terms at k, the same rounds and the same
// stopping rule, with a bound on how far the result lies from the 80-bit sum.
//
// Each recurrence is a product by a ratio that does not depend on the
// previous round, so the ratios of a stretch are formed first (a loop
// without a chain between its rounds, one division a round, which the
// compiler may vectorise) and the chains that follow are a multiplication
// and an addition a round.
//
// Error: with u = 2^-53, a ratio carries at most about 6 roundings, so a
// weight or a step m rounds from k is within 7 m u of the 80-bit one
// (whose own rounding, 2^-11 of this, is covered by the factor 2 below);
// an incomplete beta value, a running sum of positive steps below k and a
// difference of them above (bounded by I at k, at most 1), within 8 m u of
// its value or of 1.  A round's terms P I_A + Q I_B are therefore within
// 12 m u (P + Q) of the 80-bit ones, and the sum adds a rounding of at most
// u times the sum of the magnitudes per round.  Both sums stop where
// Lenth's bound puts the rest below 5e-12, so they may stop at different
// rounds: 1e-11 covers the rest either leaves out.
namespace {

constexpr double Unit_roundoff = 0x1p-53;
constexpr Extended Truncation_allowance = 1e-11L;
// Rounds each way beyond which the estimate leaves the work to the 80-bit
// sum (its bound grows with them): about 8 sqrt(lambda) below k, so
// |delta| up to about 700, far more than everyday searches need.
constexpr std::int64_t Max_estimate_rounds = 4096;
constexpr std::int64_t Estimate_stretch = 64;
constexpr std::int64_t First_up_stretch = 8;
// Terms at k inside this range keep every term of the sums inside the
// double range (the steps and weights are at most 1 and fall away from k
// to at most 1e-14 of their peak where they matter).
constexpr Extended Smallest_start = 1e-250L;
constexpr Extended Largest_start = 1e250L;

bool In_double_range(Extended v) { return v >= Smallest_start && v <= Largest_start; }

struct tEstimate_state {
  double P, Q, IA, IB, EA, EB, Rem;
  double Sum, Slope;
  double Magnitude;  // Phi(-|delta|) and the sum of |terms|
  double Weighted;   // sum over rounds of (P + Q) m, m rounds from k
};

struct tEstimate_constants {
  double Sgn, Lambda, Y, H;
  double Two_over_d, D, Inverse_d;
};

// Rounds j = k - 1 down to kmin.
template <bool With_slope>
void Estimate_down(tEstimate_state& e, const tEstimate_constants& c, std::int64_t k, std::int64_t kmin) {
  double ra[Estimate_stretch], rb[Estimate_stretch], rp[Estimate_stretch], rq[Estimate_stretch];
  const double inverse_y = 1 / c.Y;
  const double inverse_lambda = 1 / c.Lambda;
  for (std::int64_t first = k - 1; first >= kmin; first -= Estimate_stretch) {
    const std::int64_t count = std::min<std::int64_t>(Estimate_stretch, first - kmin + 1);
    for (std::int64_t m = 0; m < count; ++m) {
      const auto j = static_cast<double>(first - m);
      const double a = j + 0.5 + c.H;
      const double b = j + 1 + c.H;
      const double inverse = inverse_y / (a * b);
      ra[m] = (j + 1.5) * b * inverse;
      rb[m] = (j + 2) * a * inverse;
      rp[m] = (j + 1) * inverse_lambda;
      rq[m] = (j + 1.5) * inverse_lambda;
    }
    double P = e.P, Q = e.Q, IA = e.IA, IB = e.IB, EA = e.EA, EB = e.EB, rem = e.Rem;
    double s = e.Sum, slope = e.Slope, magnitude = e.Magnitude, weighted = e.Weighted;
    for (std::int64_t m = 0; m < count; ++m) {
      EA *= ra[m];
      EB *= rb[m];
      IA += EA;
      IB += EB;
      P *= rp[m];
      Q *= rq[m];
      rem -= P;
      const double pa = P * IA;
      const double qb = Q * IB;
      s += c.Sgn * pa + qb;
      magnitude += pa + qb;
      const auto j = static_cast<double>(first - m);
      weighted += (P + Q) * static_cast<double>(k - (first - m));
      if constexpr (With_slope) {
        const double a = j * c.Two_over_d - c.D;
        slope += c.Sgn * pa * a + qb * (a + c.Inverse_d);
      }
    }
    e = {P, Q, IA, IB, EA, EB, rem, s, slope, magnitude, weighted};
  }
}

// Rounds j = k + 1 up until Lenth's bound on the rest is met (as Sum_up);
// the number of rounds, or 0 when that takes more than Max_estimate_rounds.
template <bool With_slope>
std::int64_t Estimate_up(tEstimate_state& e, const tEstimate_constants& c, std::int64_t k) {
  double ra[Estimate_stretch], rb[Estimate_stretch], rp[Estimate_stretch], rq[Estimate_stretch],
      rt[Estimate_stretch];
  // Most sums end within a few dozen rounds, so the stretches start short
  // and double (the ratios of a stretch are formed whether used or not).
  std::int64_t count = First_up_stretch;
  for (std::int64_t first = k + 1; first <= k + Max_estimate_rounds;
       first += count, count = std::min(2 * count, Estimate_stretch)) {
    count = std::min(count, k + Max_estimate_rounds + 1 - first);
    for (std::int64_t m = 0; m < count; ++m) {
      const auto j = static_cast<double>(first + m);
      const double j_half = j + 0.5;
      const double j_one = j + 1;
      const double inverse = 1 / (j * j_half * j_one);
      ra[m] = c.Y * (j - 0.5 + c.H) * (j * j_one) * inverse;
      rb[m] = c.Y * (j + c.H) * (j * j_half) * inverse;
      rp[m] = c.Lambda * (j_half * j_one) * inverse;
      rq[m] = c.Lambda * (j * j_one) * inverse;
      // The Poisson mass beyond j is at most P_j rt (see Sum_up).
      rt[m] = c.Lambda * (j + 2) / (j_one * (j + 2 - c.Lambda));
    }
    double P = e.P, Q = e.Q, IA = e.IA, IB = e.IB, EA = e.EA, EB = e.EB, rem = e.Rem;
    double s = e.Sum, slope = e.Slope, magnitude = e.Magnitude, weighted = e.Weighted;
    bool done = false;
    std::int64_t last = first;
    for (std::int64_t m = 0; m < count; ++m) {
      IA -= EA;
      IB -= EB;
      EA *= ra[m];
      EB *= rb[m];
      P *= rp[m];
      Q *= rq[m];
      rem -= P;
      const double pa = P * IA;
      const double qb = Q * IB;
      s += c.Sgn * pa + qb;
      magnitude += pa + qb;
      const std::int64_t j = first + m;
      weighted += (P + Q) * static_cast<double>(j - k);
      if constexpr (With_slope) {
        const double a = static_cast<double>(j) * c.Two_over_d - c.D;
        slope += c.Sgn * pa * a + qb * (a + c.Inverse_d);
      }
      const double next_beta = IA - EA;
      if (next_beta * rem < static_cast<double>(Cdf_error_bound) ||
          next_beta * (P * rt[m]) < static_cast<double>(Direct_tail_bound)) {
        done = true;
        last = j;
        break;
      }
    }
    e = {P, Q, IA, IB, EA, EB, rem, s, slope, magnitude, weighted};
    if (done) return last - k;
  }
  return 0;
}

}  // namespace

Extended tNon_central_t_distribution::Distribution_estimate(Extended x, Extended& error, Extended* slope) const {
  error = 0;
  if (Nearly_equal(0, Noncentrality) || !In_support(x)) return Series_function(x, slope);

  const Extended d = Abs(Noncentrality);
  const Extended normal_tail = Normal_tail();
  const tSeries_terms& t = Weights();
  const std::int64_t k = t.K;
  const Extended xr = Noncentrality < 0 ? -x : x;
  const Extended P_k = t.Weight_p / 2;
  const Extended Q_k = (d * 0.5L) * t.Weight_q;
  tPoint_terms& point = Prepare_point(xr, t);
  // Its rounds, if any, are those of a sum that ran to its end.
  point.Ready = true;
  const Extended y = point.Y;
  if (!(y > 0 && y < 1) || k - t.Kmin > Max_estimate_rounds || !In_double_range(P_k) || !In_double_range(Q_k) ||
      !In_double_range(point.IA) || !In_double_range(point.IB) || !In_double_range(point.EA) ||
      !In_double_range(point.EB))
    return Series_function(x, slope);

  const double sgn = xr < 0 ? -1 : 1;
  const tEstimate_constants c{sgn,
                              static_cast<double>(t.Lambda),
                              static_cast<double>(y),
                              static_cast<double>(Df / 2),
                              static_cast<double>(2 / d),
                              static_cast<double>(d),
                              static_cast<double>(1 / d)};
  const auto p = static_cast<double>(P_k);
  const auto q = static_cast<double>(Q_k);
  const auto ia = static_cast<double>(point.IA);
  const auto ib = static_cast<double>(point.IB);
  const auto tail = static_cast<double>(normal_tail);
  tEstimate_state e{p, q, ia, ib, static_cast<double>(point.EA), static_cast<double>(point.EB),
                    static_cast<double>(0.5L - P_k), tail + sgn * p * ia + q * ib, 0, tail + p * ia + q * ib, 0};
  std::int64_t up_rounds;
  // The upward sum starts again from the point's own terms.
  const auto Restart_at_point = [&] {
    e.P = p;
    e.Q = q;
    e.IA = ia;
    e.IB = ib;
    e.EA = static_cast<double>(point.EA);
    e.EB = static_cast<double>(point.EB);
  };
  if (slope != nullptr) {
    constexpr Extended Inverse_root_two_pi = 0.398942280401432677940L;
    const double a_k = static_cast<double>(k) * c.Two_over_d - c.D;
    e.Slope = static_cast<double>(-Inverse_root_two_pi * Exp(-t.Lambda)) + sgn * p * ia * a_k +
              q * ib * (a_k + c.Inverse_d);
    Estimate_down<true>(e, c, k, t.Kmin);
    Restart_at_point();
    up_rounds = Estimate_up<true>(e, c, k);
  } else {
    Estimate_down<false>(e, c, k, t.Kmin);
    Restart_at_point();
    up_rounds = Estimate_up<false>(e, c, k);
  }
  // The terms' range keeps the double sums finite; were one not, the
  // processor's flag would reach the checks of the extended sum below, and
  // the class build is told the same.
  Fp_note_double(e.Sum);
  Fp_note_double(e.Magnitude);
  Fp_note_double(e.Slope);
  if (up_rounds == 0 || !std::isfinite(e.Sum) || !std::isfinite(e.Magnitude) || !std::isfinite(e.Slope))
    return Series_function(x, slope);

  const auto rounds = static_cast<double>(k - t.Kmin + up_rounds);
  error = Truncation_allowance +
          static_cast<Extended>(Unit_roundoff * (2 * 12 * e.Weighted + 2 * (rounds + 4) * e.Magnitude));
  if (slope != nullptr) *slope = e.Slope;
  const auto sum = static_cast<Extended>(e.Sum);
  return Noncentrality < 0 ? 1 - sum : sum;
}

Extended tNon_central_t_distribution::Density(Extended x) const {
  if (Nearly_equal(Noncentrality, 0)) return Central().Density(x);
  if (!In_support(x)) return 0;

  const Extended n = Df;
  const Extended h = n / 2;
  const Extended d = Abs(Noncentrality);
  const tSeries_terms& t = Weights();
  const Extended xr = Noncentrality < 0 ? -x : x;
  const bool at_zero = xr == 0;
  const Extended lambda = t.Lambda;
  const std::int64_t k = at_zero ? 0 : t.K;
  const Extended kr = static_cast<Extended>(k);
  const Extended sgn = xr < 0 ? -1 : 1;
  const Extended x_squared = xr * xr;
  const Extended divisor = x_squared + n;
  const Extended y = x_squared / divisor;

  Extended p_k;
  Extended q_k;
  // The derivatives of I_y(k + 1/2, h)/2 and I_y(k + 1, h)/2 with respect to x.
  Extended A_k;
  Extended B_k;
  if (at_zero) {
    // Only the j = 0 term: e^(-lambda) times the central t density at 0.
    Fp_clear();
    const Extended log_lambda = Fp_checked(Ln(lambda));
    const Extended log_base = Fp_checked(static_cast<Extended>(k) * log_lambda - lambda);
    const Extended log_gamma_k1 = Ln_gamma(kr + 1);
    p_k = Fp_checked(Exp(log_base - log_gamma_k1));
    const Extended log_gamma_k32 = Ln_gamma(kr + 1.5L);
    q_k = Fp_checked(d * Exp((log_base - Ln_2 / 2) - log_gamma_k32));
    const Extended log_gamma_h = Ln_gamma(h);
    const Extended log_gamma_ratio = Ln_gamma(h + 0.5L) - Ln_gamma(0.5L);
    Fp_clear();
    const Extended log_root_n = Fp_checked(Ln(n) / 2);
    A_k = Fp_checked(Exp((log_gamma_ratio - log_gamma_h) - log_root_n));
    B_k = 0;
  } else {
    p_k = t.Weight_p;
    q_k = d * t.Weight_q;
    const Log_powers logs = Logs_of(y);
    Fp_clear();
    const Extended divisor_squared = Fp_checked(divisor * divisor);
    const Extended a_log_ratio = t.Log_gamma_k_half_h - t.Log_gamma_k_half;
    const Extended a_terms =
        Scaled_powers(a_log_ratio - t.Log_gamma_h, y, logs.log_y, logs.log_complement, kr - 0.5L, h - 1);
    A_k = Fp_checked(xr * (n * a_terms) / divisor_squared);
    const Extended b_log_ratio = t.Log_gamma_k1_h - t.Log_gamma_k1;
    const Extended b_terms = Scaled_powers(b_log_ratio - t.Log_gamma_h, y, logs.log_y, logs.log_complement, kr, h - 1);
    B_k = Fp_checked(xr * (n * b_terms) / divisor_squared);
  }

  Fp_clear();
  Extended sum = Fp_checked(sgn * p_k * A_k + q_k * B_k);

  // Downward to kmin, with no convergence test.
  Extended p = p_k, q = q_k, A = A_k, B = B_k;
  for (std::int64_t j = k - 1; j >= t.Kmin; --j) {
    const Extended jr = static_cast<Extended>(j);
    p = p * (jr + 1) / lambda;
    q = q * (jr + 1.5L) / lambda;
    if (!at_zero) {
      A = A * divisor / x_squared * (jr + 0.5L) / (jr + 0.5L + h);
      B = B * divisor / x_squared * (jr + 1) / (jr + 1 + h);
    }
    sum = sum + sgn * p * A + q * B;
    if ((k - j) % Check_interval == 0) Fp_check_values(sum);
  }
  Fp_check_values(sum);

  // Upward from k until the companion term is negligible and no longer
  // growing.  The terms are unimodal in j (the ratio of successive terms
  // falls with j), but far in the upper tail they peak well above k, so a
  // first term below the tolerance does not mean the rest are smaller: at
  // (n, delta, x) = (5000, 20, 25.1) the sum would stop at once and return
  // about 0 for a density of 1.9e-6.
  p = p_k, q = q_k, A = A_k, B = B_k;
  Extended previous_term = Abs(q_k * B_k);
  for (std::int64_t j = k + 1;; ++j) {
    const Extended jr = static_cast<Extended>(j);
    p = p * lambda / jr;
    q = q * lambda / (jr + 0.5L);
    A = A * x_squared / divisor * (jr - 0.5L + h) / (jr - 0.5L);
    B = B * x_squared / divisor * (jr + h) / jr;
    sum = sum + sgn * p * A + q * B;
    const Extended term = Abs(q * B);
    // Falling terms of a unimodal series: the rest is at most
    // term r / (1 - r), r = term / previous_term.
    if (term < Density_term_tolerance && term <= previous_term &&
        term * term <= Density_tail_bound * (previous_term - term))
      break;
    previous_term = term;
    if ((j - k) % Check_interval == 0) {
      Fp_check_values(sum, term);
      if (j - k >= Max_upward_rounds) Raise_not_converged();
    }
  }
  Fp_check_values(sum);
  return sum;
}
