/*  The base rate of abnormal results on a battery of correlated tests.
 *
 *  Method: in a healthy population the tests' standardised discrepancies Z
 *  are multivariate normal with correlation matrix R; test i is abnormal
 *  when s_i Z_i > q, with s_i = +1 for a test whose high scores are
 *  abnormal, -1 otherwise, and q the normal quantile at 1 - cutoff.  The
 *  oriented W = S Z have correlations C = S R S.  Instead of simulating W
 *  itself (the generic method for a battery's base rate), W is split as
 *      W = B F + sqrt(delta) E,   B B' = C - delta I,
 *  with F and E independent standard normal vectors and delta just below
 *  C's smallest eigenvalue (found by bisection on the Cholesky factor of
 *  C - delta I).  Given F the tests are independent, test i abnormal with
 *  probability Phi(((B F)_i - q) / sqrt(delta)), so the count's
 *  distribution given F is the Poisson-binomial one, exactly, by the usual
 *  recursion over the tests; what is left is a smooth integral over F.  For
 *  an equicorrelated battery delta is 1 - rho and this is the classical
 *  integral over the common factor.
 *
 *  The integral over F is a rank-1 lattice rule of Korobov type (Korobov
 *  1959; Sloan and Joe 1994, Lattice Methods for Multiple Integration) with
 *  the baker's transformation (Hickernell 2002), u -> 1 - |2u - 1|, on the
 *  points frac(i a^j / N + 1/(2N)), i = 0 .. N - 1: every transformed
 *  coordinate is then (2m + 1) / N, so F_j = Phi^-1 of it comes from one
 *  table of N/4 quantiles (the rest by symmetry), built once.  Phi itself is
 *  interpolated (cubic Hermite, from Phi and its density at steps of 1/64)
 *  on [-Phi_range, Phi_range].  The tables and the factor are computed in
 *  the extended format; the points' loop, whose error is the rule's and
 *  not its arithmetic's, runs in IEEE doubles (basic operations in a fixed
 *  order, no contraction), which every target has in hardware: the same
 *  digits on every machine, and as fast where the extended format is our
 *  own class as where it is the processor's.  The points' sums are gathered
 *  in doubles over blocks and the blocks' in the extended format.
 *
 *  The generator a = Lattice_generator was chosen for N = 2^18 in 20
 *  dimensions by the weighted P_2 criterion with weights 1/j (the best of
 *  6000 odd candidates).
 *
 *  Accuracy: against the exact integrals of tests/reference/base_rate_reference.txt
 *  (equicorrelated batteries of rho 0 to .9 on 2 to 20 tests; one- and
 *  two-factor batteries with unequal loadings) the largest error measured
 *  is 0.0026 percentage points on the equicorrelated batteries and 0.0072 on
 *  the one-factor battery with loadings up to .9 (bench/base_rate_table.cpp),
 *  against the 0.05 the tests allow; the interpolated Phi is within about 1e-9 and the
 *  quantiles within about 1e-11 (the library's normal distribution
 *  function), far below the rule's error.
 */
#include "analysis/base_rate.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "distrib/elementary.h"

namespace {

constexpr int Lattice_bits = 18;
constexpr std::uint32_t Lattice_points = std::uint32_t{1} << Lattice_bits;
constexpr std::uint32_t Lattice_generator = 66809;
// The points' sums are kept in doubles over blocks of this many points (a
// block's rounding error is below 1e-12 of its sum) and the blocks' in the
// extended format.
constexpr std::uint32_t Block_points = 4096;
static_assert(Lattice_points % Block_points == 0);
// delta is this share of the largest for which C - delta I stays positive
// definite, so that B's pivots stay clear of 0.
constexpr Extended Delta_share = 0.95L;
constexpr int Delta_bisections = 60;
// Halley's steps from the rational start below (error under 4.5e-4): the
// second brings the error to that of the distribution function.
constexpr int Quantile_steps = 3;
constexpr Extended Inverse_sqrt_two_pi = 0.398942280401432677940L;
// The interpolated Phi: steps per unit and the range beyond which it is 0
// or 1 (Phi(-10) is 7.6e-24).
constexpr int Phi_steps_per_unit = 64;
constexpr int Phi_range = 10;

const tNormal_distribution& Standard_normal() {
  static const tNormal_distribution normal(0, 1);
  return normal;
}

Extended Density(Extended x) { return Inverse_sqrt_two_pi * Exp(-x * x / 2); }

// Phi^-1((2m + 1) / N) for m < N/4, the lower half of the transformed
// coordinates' values, computed in the extended format and kept as
// doubles; built once.
const std::vector<double>& Quantile_table() {
  static const std::vector<double> table = [] {
    std::vector<double> values(Lattice_points / 4);
    for (std::uint32_t m = 0; m < Lattice_points / 4; ++m) {
      values[m] = static_cast<double>(StandardNormalQuantile((2 * static_cast<Extended>(m) + 1) / Lattice_points));
    }
    return values;
  }();
  return table;
}

// Phi and its density at the grid's points -Phi_range + i / Phi_steps_per_unit.
struct Phi_grid {
  std::vector<double> value, slope;
};
const Phi_grid& Phi_table() {
  static const Phi_grid grid = [] {
    Phi_grid g;
    const int points = 2 * Phi_range * Phi_steps_per_unit + 1;
    for (int i = 0; i < points; ++i) {
      const Extended x = static_cast<Extended>(i - Phi_range * Phi_steps_per_unit) / Phi_steps_per_unit;
      g.value.push_back(static_cast<double>(Standard_normal().Distribution_function(x)));
      g.slope.push_back(static_cast<double>(Density(x)));
    }
    return g;
  }();
  return grid;
}

// Phi(x) by cubic Hermite interpolation on the grid.
double Phi(const Phi_grid& g, double x) {
  if (!(x > -Phi_range)) return 0;
  if (!(x < Phi_range)) return 1;
  const double position = (x + Phi_range) * Phi_steps_per_unit;
  const auto i = static_cast<std::size_t>(static_cast<long long>(position));
  const double t = position - static_cast<double>(i);
  constexpr double h = 1.0 / Phi_steps_per_unit;
  const double t2 = t * t;
  const double t3 = t2 * t;
  return (2 * t3 - 3 * t2 + 1) * g.value[i] + (t3 - 2 * t2 + t) * h * g.slope[i] + (3 * t2 - 2 * t3) * g.value[i + 1] +
         (t3 - t2) * h * g.slope[i + 1];
}

void Check(bool valid, const std::string& what) {
  if (!valid) throw EArgumentError("The base rate cannot be computed: " + what);
}

// The lower Cholesky factor of c - delta I, or nothing when a pivot is not
// above 0.
bool Factor(const std::vector<Extended>& c, int k, Extended delta, std::vector<Extended>& l) {
  l.assign(static_cast<std::size_t>(k * k), 0);
  const auto at = [k](int i, int j) { return static_cast<std::size_t>(i * k + j); };
  for (int j = 0; j < k; ++j) {
    Extended pivot = c[at(j, j)] - delta;
    for (int m = 0; m < j; ++m) pivot -= l[at(j, m)] * l[at(j, m)];
    if (!(pivot > 0)) return false;
    l[at(j, j)] = Sqrt(pivot);
    for (int i = j + 1; i < k; ++i) {
      Extended sum = c[at(i, j)];
      for (int m = 0; m < j; ++m) sum -= l[at(i, m)] * l[at(j, m)];
      l[at(i, j)] = sum / l[at(j, j)];
    }
  }
  return true;
}

}  // namespace

Extended StandardNormalQuantile(Extended p) {
  Check(p > 0 && p < 1, "a probability must lie between 0 and 1");
  const bool upper = p > 0.5L;
  const Extended tail = upper ? 1 - p : p;
  // Abramowitz and Stegun 26.2.23, a start within 4.5e-4.
  const Extended t = Sqrt(-2 * Ln(tail));
  Extended x = -(t - (2.515517L + t * (0.802853L + t * 0.010328L)) /
                         (1 + t * (1.432788L + t * (0.189269L + t * 0.001308L))));
  if (upper) x = -x;
  for (int step = 0; step < Quantile_steps; ++step) {
    const Extended ratio = (Standard_normal().Distribution_function(x) - p) / Density(x);
    x -= ratio / (1 + x * ratio / 2);
  }
  return x;
}

namespace {

// The integral's sums for each count 0 .. k.
std::vector<Extended> Count_sums(const std::vector<double>& correlations, const std::vector<bool>& abnormal_high,
                                 Extended cutoff) {
  const int k = static_cast<int>(abnormal_high.size());
  Check(k >= 1 && k <= Max_base_rate_tests, "it takes from 1 to " + std::to_string(Max_base_rate_tests) + " tests");
  Check(correlations.size() == static_cast<std::size_t>(k) * static_cast<std::size_t>(k),
        "the correlations must form a " + std::to_string(k) + " by " + std::to_string(k) + " matrix");
  Check(cutoff > 0 && cutoff < 1, "the cut-off must lie between 0% and 100%");
  const auto at = [k](int i, int j) { return static_cast<std::size_t>(i * k + j); };

  // The oriented correlations.
  std::vector<Extended> c(static_cast<std::size_t>(k * k));
  for (int i = 0; i < k; ++i) {
    Check(correlations[at(i, i)] == 1, "a test's correlation with itself must be 1");
    for (int j = 0; j < k; ++j) {
      Check(correlations[at(i, j)] == correlations[at(j, i)], "the correlations must be symmetric");
      const bool same = abnormal_high[static_cast<std::size_t>(i)] == abnormal_high[static_cast<std::size_t>(j)];
      c[at(i, j)] = (same ? 1 : -1) * static_cast<Extended>(correlations[at(i, j)]);
    }
  }
  std::vector<Extended> b;
  Check(Factor(c, k, 0, b), "the tests' correlations are not a valid correlation matrix");
  // The largest delta that leaves C - delta I positive definite lies in
  // (0, 1]: bisection, then a share of it.
  Extended low = 0;
  Extended high = 1;
  for (int round = 0; round < Delta_bisections; ++round) {
    const Extended middle = (low + high) / 2;
    (Factor(c, k, middle, b) ? low : high) = middle;
  }
  const Extended delta = low * Delta_share;
  Check(Factor(c, k, delta, b), "the tests' correlations are not a valid correlation matrix");
  const double scale = static_cast<double>(1 / Sqrt(delta));
  const double q = static_cast<double>(-StandardNormalQuantile(cutoff));
  std::vector<double> loading(b.size());
  for (std::size_t i = 0; i < b.size(); ++i) loading[i] = static_cast<double>(b[i]);
  const std::vector<double>& table = Quantile_table();
  const Phi_grid& phi = Phi_table();

  std::vector<std::uint32_t> step(static_cast<std::size_t>(k));
  std::uint32_t power = 1;
  for (int j = 0; j < k; ++j) {
    step[static_cast<std::size_t>(j)] = power;
    power = (power * Lattice_generator) & (Lattice_points - 1);
  }
  std::vector<std::uint32_t> index(static_cast<std::size_t>(k), 0);
  std::vector<double> f(static_cast<std::size_t>(k));
  const std::size_t counts = static_cast<std::size_t>(k) + 1;
  std::vector<double> dist(counts);
  // Each block's sums in doubles, the blocks' in the extended format.
  std::vector<double> block(counts, 0);
  std::vector<Extended> sums(counts, 0);
  for (std::uint32_t point = 0; point < Lattice_points; ++point) {
    dist.assign(counts, 0);
    dist[0] = 1;
    for (int i = 0; i < k; ++i) {
      // The baker's transformation of (m + 1/2) / N is (2m' + 1) / N with
      // m' = m or N - 1 - m; its quantile by the table's symmetry.
      const std::uint32_t m = index[static_cast<std::size_t>(i)];
      const std::uint32_t folded = m < Lattice_points / 2 ? m : Lattice_points - 1 - m;
      f[static_cast<std::size_t>(i)] =
          folded < Lattice_points / 4 ? table[folded] : -table[Lattice_points / 2 - 1 - folded];
      index[static_cast<std::size_t>(i)] = (m + step[static_cast<std::size_t>(i)]) & (Lattice_points - 1);
      double mean = 0;
      const double* row = &loading[at(i, 0)];
      for (int j = 0; j <= i; ++j) mean += row[j] * f[static_cast<std::size_t>(j)];
      const double p = Phi(phi, (mean - q) * scale);
      // The Poisson-binomial recursion: test i added to the first i.
      dist[static_cast<std::size_t>(i + 1)] = dist[static_cast<std::size_t>(i)] * p;
      for (int count = i; count >= 1; --count) {
        dist[static_cast<std::size_t>(count)] =
            dist[static_cast<std::size_t>(count)] * (1 - p) + dist[static_cast<std::size_t>(count - 1)] * p;
      }
      dist[0] *= 1 - p;
    }
    for (std::size_t count = 0; count < counts; ++count) block[count] += dist[count];
    if ((point + 1) % Block_points == 0) {
      for (std::size_t count = 0; count < counts; ++count) {
        sums[count] += block[count];
        block[count] = 0;
      }
    }
  }
  return sums;
}

}  // namespace

std::vector<Extended> AbnormalCountPercentages(const std::vector<double>& correlations,
                                               const std::vector<bool>& abnormal_high, Extended cutoff) {
  const int k = static_cast<int>(abnormal_high.size());
  const std::vector<Extended> sums = Count_sums(correlations, abnormal_high, cutoff);
  std::vector<Extended> percentages(static_cast<std::size_t>(k) + 1);
  Extended at_least = 0;
  for (int count = k; count >= 0; --count) {
    at_least += sums[static_cast<std::size_t>(count)];
    percentages[static_cast<std::size_t>(count)] = at_least * 100 / Lattice_points;
  }
  percentages[0] = 100;
  return percentages;
}
