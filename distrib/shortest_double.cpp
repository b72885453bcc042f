// SPDX-License-Identifier: GPL-3.0-or-later
/*  The shortest decimal text of a double that reads back to it.
 *
 *  Method: the digit removal of Adams's Ryu (U. Adams, "Ryu: fast
 *  float-to-string conversion", PLDI 2018), on exact scaled values in place
 *  of Ryu's tables.  The double v = m 2^e rounds back from every number in
 *  its rounding interval: from v less half the gap below (a quarter of the
 *  gap above when v is a power of two) to v plus half the gap above, the
 *  ends included when m is even (a tie reads to the even significand).  The
 *  interval's ends and 2v, each times 10^-q with q chosen so that v 10^-q has
 *  17 or 18 digits, are computed exactly in big-integer arithmetic
 *  (big_unsigned.h); at that scale the interval is wider than 1, so it
 *  holds a whole number.  Trailing digits are then removed while the
 *  interval still holds a multiple of the next power of ten: what is left
 *  has the fewest digits, and of the two candidates next to v (its digits
 *  cut, or cut and raised by one) the one nearer to v is taken that lies in
 *  the interval, an exact tie going to the even one (as Ryu does).  The
 *  text's notation follows the plain std::to_chars: fixed or exponent,
 *  whichever is shorter, fixed on a tie, a whole number in fixed notation
 *  written exactly.
 *
 *  Departures: exact big-integer scaling instead of Ryu's 128-bit tables of
 *  powers of five: slower (some 0.1 to 0.3 microseconds a number) but short
 *  and plainly exact.
 *
 *  Accuracy: exact; the same text as std::to_chars(double) (compared on
 *  10^6 random doubles of every exponent and the edges in the tests).
 */
#include "distrib/shortest_double.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

#include "distrib/big_unsigned.h"

namespace {

constexpr int Significand_bits = 52;
constexpr int Exponent_field_max = 0x7ff;
constexpr int Exponent_bias = 1075;  // value = significand * 2^(field - bias)
// Decimal digits of the scaled value: 10^(Scaled_digits-1) <= v 10^-q.
constexpr int Scaled_digits = 18;

// floor(b log10 2) for |b| <= 1100, by log10 2 rounded down to 32 bits
// (exact there: b log10 2 never comes within 10^-4 of a whole number).
int Floor_log10_of_power_of_two(int b) {
  return static_cast<int>((static_cast<std::int64_t>(b) * 1292913986) >> 32);
}

// digits * 10^exponent, digits not a multiple of ten.
struct Shortest {
  std::uint64_t digits;
  int exponent;
};

// Where the remainder below the kept digits lies against half a unit of the
// last kept digit.
enum class Half { below, tie, above };

Shortest Shortest_digits(std::uint64_t m, int e, bool narrow_below) {
  const bool ends_included = m % 2 == 0;
  // v < 2^magnitude, so that v 10^-q < 10^18 and >= 10^16.
  const int magnitude = (64 - std::countl_zero(m)) + e;
  const int q = Floor_log10_of_power_of_two(magnitude) + 1 - Scaled_digits;
  // In quarter gaps: v = 4m 2^(e-2); scaled by 10^-q = 2^-q 5^-q.
  const int two = e - 2 - q;
  const int five = -q;
  const Scaled_integer low = Scaled_floor(4 * m - (narrow_below ? 1 : 2), two, five);
  const Scaled_integer high = Scaled_floor(4 * m + 2, two, five);
  const Scaled_integer twice = Scaled_floor(8 * m, two, five);
  if (!low.fits || !high.fits || !twice.fits) throw std::logic_error("Shortest_digits: scaling out of range");

  // The whole numbers in the interval: above vm, up to vp.
  std::uint64_t vm = low.floor - (low.exact && ends_included ? 1 : 0);
  std::uint64_t vp = high.floor - (high.exact && !ends_included ? 1 : 0);
  std::uint64_t vr = twice.floor / 2;
  // The fraction of v 10^-q against one half, then the digits removed.
  const bool fraction_odd_half = twice.floor % 2 == 1;
  bool rest_zero = !fraction_odd_half && twice.exact;  // below the last removed digit
  unsigned last = 0;  // the last digit removed
  int removed = 0;
  while (vp / 10 > vm / 10) {
    rest_zero = rest_zero && last == 0;
    last = static_cast<unsigned>(vr % 10);
    vr /= 10;
    vp /= 10;
    vm /= 10;
    ++removed;
  }
  Half half;
  if (removed == 0) {
    half = !fraction_odd_half ? Half::below : twice.exact ? Half::tie : Half::above;
  } else {
    half = last < 5 ? Half::below : last > 5 || !rest_zero ? Half::above : Half::tie;
  }
  const bool down_in = vr > vm;
  const bool up_in = vr + 1 <= vp;
  bool up;
  if (down_in && up_in) {
    up = half == Half::above || (half == Half::tie && vr % 2 == 1);
  } else {
    up = !down_in;
  }
  return {vr + (up ? 1 : 0), q + removed};
}

int Digit_count(std::uint64_t n) {
  int count = 1;
  while (n >= 10) {
    n /= 10;
    ++count;
  }
  return count;
}

// Writes the n digits of d at out.
char* Write_digits(std::uint64_t d, int n, char* out) {
  for (int i = n - 1; i >= 0; --i) {
    out[i] = static_cast<char>('0' + d % 10);
    d /= 10;
  }
  return out + n;
}

char* Write_text(const char* text, char* out) {
  const std::size_t length = std::strlen(text);
  std::memcpy(out, text, length);
  return out + length;
}

// The exact whole number m 2^e (e > 0 or the low bits zero).
char* Write_whole_number(std::uint64_t m, int e, char* out) {
  if (e <= 0) {
    const std::uint64_t whole = m >> -e;
    return Write_digits(whole, Digit_count(whole), out);
  }
  Big_unsigned n(m);
  n.Shift_left(e);
  return Write_text(n.Decimal_text().c_str(), out);
}

}  // namespace

char* Write_shortest_double(double value, char* out) {
  // A copy of the bytes rather than std::bit_cast, which some C++ libraries
  // of 2021 lack.
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  const bool negative = (bits >> 63) != 0;
  const int field = static_cast<int>(bits >> Significand_bits) & Exponent_field_max;
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << Significand_bits) - 1);
  if (field == Exponent_field_max) {
    if (negative) *out++ = '-';
    return Write_text(fraction == 0 ? "inf" : "nan", out);
  }
  if (negative) *out++ = '-';
  if (field == 0 && fraction == 0) {
    *out++ = '0';
    return out;
  }
  const std::uint64_t m = field == 0 ? fraction : fraction | std::uint64_t{1} << Significand_bits;
  const int e = (field == 0 ? 1 : field) - Exponent_bias;
  const Shortest s = Shortest_digits(m, e, fraction == 0 && field > 1);

  const int n = Digit_count(s.digits);
  const int scientific = s.exponent + n - 1;
  const int abs_scientific = scientific < 0 ? -scientific : scientific;
  const int scientific_length = n + (n > 1 ? 1 : 0) + 2 + (abs_scientific >= 100 ? 3 : 2);
  const int fixed_length = s.exponent >= 0 ? n + s.exponent : -s.exponent < n ? n + 1 : 2 - s.exponent;

  if (fixed_length <= scientific_length) {
    if (s.exponent >= 0) return Write_whole_number(m, e, out);
    const int whole_digits = n + s.exponent;
    if (whole_digits > 0) {
      char digits[20];
      Write_digits(s.digits, n, digits);
      std::memcpy(out, digits, whole_digits);
      out += whole_digits;
      *out++ = '.';
      std::memcpy(out, digits + whole_digits, n - whole_digits);
      return out + (n - whole_digits);
    }
    *out++ = '0';
    *out++ = '.';
    for (int i = 0; i < -whole_digits; ++i) *out++ = '0';
    return Write_digits(s.digits, n, out);
  }
  char digits[20];
  Write_digits(s.digits, n, digits);
  *out++ = digits[0];
  if (n > 1) {
    *out++ = '.';
    std::memcpy(out, digits + 1, n - 1);
    out += n - 1;
  }
  *out++ = 'e';
  *out++ = scientific < 0 ? '-' : '+';
  if (abs_scientific >= 100) *out++ = static_cast<char>('0' + abs_scientific / 100);
  *out++ = static_cast<char>('0' + abs_scientific / 10 % 10);
  *out++ = static_cast<char>('0' + abs_scientific % 10);
  return out;
}
