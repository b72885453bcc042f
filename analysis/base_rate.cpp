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
 *  table of N/4 quantiles (the rest by symmetry), built once by Wichura's
 *  rational approximation (AS 241).  Phi itself is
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
 *  quantiles within about 1e-16 (AS 241), far below the rule's error.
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

namespace {

// A polynomial's value at x by Horner's rule, the coefficients from the
// constant term up.
template <std::size_t N>
Extended Horner(const Extended (&c)[N], Extended x) {
  Extended value = c[N - 1];
  for (std::size_t i = N - 1; i-- > 0;) value = value * x + c[i];
  return value;
}

}  // namespace

Extended StandardNormalQuantile(Extended p) {
  Check(p > 0 && p < 1, "a probability must lie between 0 and 1");
  // AS 241's three rational functions: the centre |p - 1/2| <= 0.425, then
  // in r = sqrt(-ln(tail)) up to 5 and beyond.
  static constexpr Extended A[] = {3.3871328727963666080e0L,  1.3314166789178437745e+2L, 1.9715909503065514427e+3L,
                                   1.3731693765509461125e+4L, 4.5921953931549871457e+4L, 6.7265770927008700853e+4L,
                                   3.3430575583588128105e+4L, 2.5090809287301226727e+3L};
  static constexpr Extended B[] = {1.0L,
                                   4.2313330701600911252e+1L, 6.8718700749205790830e+2L, 5.3941960214247511077e+3L,
                                   2.1213794301586595867e+4L, 3.9307895800092710610e+4L, 2.8729085735721942674e+4L,
                                   5.2264952788528545610e+3L};
  static constexpr Extended C[] = {1.42343711074968357734e0L,  4.63033784615654529590e0L,  5.76949722146069140550e0L,
                                   3.64784832476320460504e0L,  1.27045825245236838258e0L,  2.41780725177450611770e-1L,
                                   2.27238449892691845833e-2L, 7.74545014278341407640e-4L};
  static constexpr Extended D[] = {1.0L,
                                   2.05319162663775882187e0L,  1.67638483018380384940e0L,  6.89767334985100004550e-1L,
                                   1.48103976427480074590e-1L, 1.51986665636164571966e-2L, 5.47593808499534494600e-4L,
                                   1.05075007164441684324e-9L};
  static constexpr Extended E[] = {6.65790464350110377720e0L,  5.46378491116411436990e0L,  1.78482653991729133580e0L,
                                   2.96560571828504891230e-1L, 2.65321895265761230930e-2L, 1.24266094738807843860e-3L,
                                   2.71155556874348757815e-5L, 2.01033439929228813265e-7L};
  static constexpr Extended F[] = {1.0L,
                                   5.99832206555887937690e-1L, 1.36929880922735805310e-1L, 1.48753612908506148525e-2L,
                                   7.86869131145613259100e-4L, 1.84631831751005468180e-5L, 1.42151175831644588870e-7L,
                                   2.04426310338993978564e-15L};
  const Extended q = p - 0.5L;
  if (Abs(q) <= 0.425L) {
    const Extended r = 0.180625L - q * q;
    return q * Horner(A, r) / Horner(B, r);
  }
  Extended r = Sqrt(-Ln(q < 0 ? p : 1 - p));
  Extended x;
  if (r <= 5) {
    r -= 1.6L;
    x = Horner(C, r) / Horner(D, r);
  } else {
    r -= 5;
    x = Horner(E, r) / Horner(F, r);
  }
  return q < 0 ? -x : x;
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
