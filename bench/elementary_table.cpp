// SPDX-License-Identifier: GPL-3.0-or-later
// Prints the elementary functions of elementary.h on seeded arguments, every
// value as an exact hexadecimal float, for tests/reference/
// elementary_reference.py to compare with values computed at high precision:
//
//   elementary_table FUNCTION COUNT SEED   COUNT arguments over the function's ranges
//   elementary_table eval                  the arguments read from standard input
//
// FUNCTION is Exp, Ln, Log10, Pow, Arctan or Sin_cos.  Each input line of
// eval is "RANGE FUNCTION X [Y]" (X, Y as strtold reads them).  Both modes
// write one line per call:
//
//   FUNCTION RANGE X [Y] RESULT [COSINE] FLAGS
//
// where FLAGS lists the status flags the call raised among divide-by-zero (Z),
// invalid (I) and overflow (O), or is "-".
//
// The arguments come from splitmix64 and exact operations only (no library
// distribution; of libm only the exact ldexp and ilogb), so a seed gives the same
// arguments with every compiler and library.  Each function's COUNT is
// shared among its ranges by the weights below; the ranges follow what the
// statistics ask and where the methods are hardest (the ends of the
// exponent range, arguments near 1, near the overflow threshold).
// Arguments that need an exact constant to construct (powers of 10, nearest
// neighbours of multiples of pi/2) come from the script through eval.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>

#include "distrib/elementary.h"
#include "distrib/fp_faults.h"

namespace {

using Point = std::array<Extended, 2>;  // the arguments; y unused for one-argument functions

class Generator {
 public:
  explicit Generator(std::uint64_t seed) : state_(seed) {}

  std::uint64_t Bits() {  // splitmix64
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15u);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
    return z ^ (z >> 31);
  }
  long Integer(long lo, long hi) {  // in [lo, hi]
    return lo + static_cast<long>(Bits() % static_cast<std::uint64_t>(hi - lo + 1));
  }
  Extended Uniform(Extended lo, Extended hi) {
    return lo + (hi - lo) * (static_cast<Extended>(Bits()) * 0x1p-64L);
  }
  // 2^e times a uniform significand in [1, 2), e uniform in [e_lo, e_hi];
  // below 2^-16382 rounded to the subnormals.
  Extended Log_uniform(int e_lo, int e_hi) {
    const Extended significand = static_cast<Extended>(Bits() | (std::uint64_t{1} << 63));
    return Ldexp(significand, static_cast<int>(Integer(e_lo, e_hi)) - 63);
  }
  Extended Either_sign(Extended x) { return Bits() & 1 ? -x : x; }

 private:
  std::uint64_t state_;
};

struct Range {
  const char* name;  // one word: it is a column of the output
  int weight;        // share of the count, in percent
  Point (*draw)(Generator&);
};

constexpr Extended Pi_2 = 0xc.90fdaa22168c235p-3L;         // pi/2 rounded
constexpr Extended Ln_max = 11356.523406294143949491931L;  // ln of the largest finite value

constexpr Range Exp_ranges[] = {
    {"[-750,20]", 35, [](Generator& g) { return Point{g.Uniform(-750, 20)}; }},
    {"|x|:2^-60..11356", 30,
     [](Generator& g) {
       for (;;) {
         const Extended x = g.Either_sign(g.Log_uniform(-60, 13));
         if (x >= -11355 && x <= 11356) return Point{x};
       }
     }},
    {"|x|<2^-60", 10, [](Generator& g) { return Point{g.Either_sign(g.Log_uniform(-16445, -61))}; }},
    {"[11350,11357]", 5, [](Generator& g) { return Point{g.Uniform(11350, 11357)}; }},
    {"ln(max)+-2^-40", 10, [](Generator& g) { return Point{Ln_max + g.Uniform(-0x1p-40L, 0x1p-40L)}; }},
    {"[-11400,-11355]", 10, [](Generator& g) { return Point{g.Uniform(-11400, -11355)}; }},
};

// Ln and Log10 share their ranges (Log10 adds the powers of 10 through eval).
constexpr Range Logarithm_ranges[] = {
    {"2^-16445..2^16384", 30, [](Generator& g) { return Point{g.Log_uniform(-16445, 16383)}; }},
    {"subnormal", 10, [](Generator& g) { return Point{g.Log_uniform(-16445, -16383)}; }},
    {"1+-2^-k*[1,2),k<=64", 25,
     [](Generator& g) {
       const int k = static_cast<int>(g.Integer(1, 64));
       return Point{1 + g.Either_sign(g.Log_uniform(-k, -k))};
     }},
    {"[0.5,2]", 25, [](Generator& g) { return Point{g.Uniform(0.5L, 2)}; }},
    {"2^e", 10,
     [](Generator& g) { return Point{std::ldexp(1.0L, static_cast<int>(g.Integer(-16445, 16383)))}; }},
};

constexpr Range Pow_ranges[] = {
    {"x:2^-70..1e6,y:[-60,60]", 40,
     [](Generator& g) {
       for (;;) {
         const Extended x = g.Log_uniform(-70, 19);
         if (x <= 1e6L) return Point{x, g.Uniform(-60, 60)};
       }
     }},
    {"x:2^-16445..2^-70,|y|<=60", 10,
     [](Generator& g) {
       // |y log2 x| below 16300: the result stays a finite normal number.
       const Extended x = g.Log_uniform(-16445, -71);
       int exponent;  // x = m 2^exponent with 1/2 <= m < 1
       Frexp(x, &exponent);
       const Extended bound = 16300.0L / (std::abs(exponent - 1) + 1);
       return Point{x, g.Uniform(-bound, bound)};
     }},
    {"x:[0.5,2],y:[-60,60]", 20,
     [](Generator& g) {
       return Point{g.Uniform(0.5L, 2), g.Uniform(-60, 60)};
     }},
    {"x>0,whole_y", 10,
     [](Generator& g) {
       const Extended x = g.Log_uniform(-70, 19);
       return Point{x, static_cast<Extended>(g.Integer(-60, 60))};
     }},
    {"x<0,whole_y", 20,
     [](Generator& g) {
       const Extended x = -g.Log_uniform(-70, 19);
       return Point{x, static_cast<Extended>(g.Integer(-60, 60))};
     }},
};

constexpr Range Arctan_ranges[] = {
    {"|x|:2^-70..2^70", 40, [](Generator& g) { return Point{g.Either_sign(g.Log_uniform(-70, 69))}; }},
    {"[-4,4]", 40, [](Generator& g) { return Point{g.Uniform(-4, 4)}; }},
    {"|x|>2^70", 10, [](Generator& g) { return Point{g.Either_sign(g.Log_uniform(70, 16383))}; }},
    {"|x|<2^-70", 10, [](Generator& g) { return Point{g.Either_sign(g.Log_uniform(-16445, -71))}; }},
};

constexpr Range Sin_cos_ranges[] = {
    {"[-pi/2,pi/2]", 55, [](Generator& g) { return Point{g.Uniform(-Pi_2, Pi_2)}; }},
    {"|x|:2^-70..2^30", 40, [](Generator& g) { return Point{g.Either_sign(g.Log_uniform(-70, 29))}; }},
    {"|x|<2^-70", 5, [](Generator& g) { return Point{g.Either_sign(g.Log_uniform(-16445, -71))}; }},
};

struct Function {
  const char* name;
  int arguments, results;
  void (*call)(const Point& x, Extended* results);
  std::span<const Range> ranges;
};

constexpr Function Functions[] = {
    {"Exp", 1, 1, [](const Point& x, Extended* r) { r[0] = Exp(x[0]); }, Exp_ranges},
    {"Ln", 1, 1, [](const Point& x, Extended* r) { r[0] = Ln(x[0]); }, Logarithm_ranges},
    {"Log10", 1, 1, [](const Point& x, Extended* r) { r[0] = Log10(x[0]); }, Logarithm_ranges},
    {"Pow", 2, 1, [](const Point& x, Extended* r) { r[0] = Pow(x[0], x[1]); }, Pow_ranges},
    {"Arctan", 1, 1, [](const Point& x, Extended* r) { r[0] = Arctan(x[0]); }, Arctan_ranges},
    {"Sin_cos", 1, 2, [](const Point& x, Extended* r) { Sin_cos(x[0], r[0], r[1]); }, Sin_cos_ranges},
};

const Function* Find(const char* name) {
  for (const Function& f : Functions)
    if (std::strcmp(f.name, name) == 0) return &f;
  return nullptr;
}

// One call with the status flags cleared before and read after it.
void Print_call(const Function& f, const char* range, const Point& x) {
  Extended results[2] = {};
  Fp_clear();
  f.call(x, results);
  Fp_complete(results[0]);
  Fp_complete(results[1]);
  const int raised = Fp_raised();
  std::string flags;
  if (raised & Fp_divide_by_zero) flags += 'Z';
  if (raised & Fp_invalid) flags += 'I';
  if (raised & Fp_overflow) flags += 'O';
  std::printf("%s %s", f.name, range);
  // Through long double, which printf takes (the x87 format on x86-64).
  for (int i = 0; i < f.arguments; ++i) std::printf(" %La", static_cast<long double>(x[i]));
  for (int i = 0; i < f.results; ++i) std::printf(" %La", static_cast<long double>(results[i]));
  std::printf(" %s\n", flags.empty() ? "-" : flags.c_str());
}

int Evaluate_input() {
  char line[512], range[128], name[32], x_text[128], y_text[128];
  while (std::fgets(line, sizeof line, stdin)) {
    y_text[0] = '\0';
    const int read = std::sscanf(line, "%127s %31s %127s %127s", range, name, x_text, y_text);
    const Function* f = read >= 3 ? Find(name) : nullptr;
    if (!f || read != 2 + f->arguments) {
      std::fprintf(stderr, "elementary_table: bad input line: %s", line);
      return 2;
    }
    Print_call(*f, range, Point{std::strtold(x_text, nullptr), std::strtold(y_text, nullptr)});
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "eval") == 0) return Evaluate_input();
  const Function* f = argc == 4 ? Find(argv[1]) : nullptr;
  if (!f) {
    std::fprintf(stderr,
                 "usage: %s FUNCTION COUNT SEED   (FUNCTION: Exp Ln Log10 Pow Arctan Sin_cos)\n"
                 "       %s eval < lines \"RANGE FUNCTION X [Y]\"\n",
                 argv[0], argv[0]);
    return 2;
  }
  const long count = std::atol(argv[2]);
  Generator generator(std::strtoull(argv[3], nullptr, 10));
  long done = 0;
  for (const Range& range : f->ranges) {
    // The last range takes what the rounding of the shares leaves.
    const long n = &range == &f->ranges.back() ? count - done : count * range.weight / 100;
    for (long k = 0; k < n; ++k) Print_call(*f, range.name, range.draw(generator));
    done += n;
  }
  return 0;
}
