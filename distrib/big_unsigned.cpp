// SPDX-License-Identifier: GPL-3.0-or-later
// A small unsigned integer of fixed capacity: schoolbook multiplication and
// division by one limb (Knuth, TAOCP vol. 2, 4.3.1), shifts.  Powers of five
// go by 5^13, the largest that fits in a limb.
#include "distrib/big_unsigned.h"

#include <algorithm>
#include <bit>
#include <stdexcept>
#include <vector>

namespace {

// Limb i carries the weight 2^(32 i). Products and partial dividends are formed in 64 bits, then
// split into a low limb that is stored and a high part that is carried on.
constexpr int Limb_bits = 32;
constexpr int Five_step = 13;
constexpr std::uint32_t Five_to_step = 1220703125;  // 5^13
// Indexed by what is left after steps of 13, hence 0 to 12.
constexpr std::uint32_t Powers_of_five[Five_step] = {1,       5,        25,        125,       625,
                                                     3125,    15625,    78125,     390625,    1953125,
                                                     9765625, 48828125, 244140625};
// The table of powers of five holds 5^(64 j); a power below 64 is made by
// multiplying by 5^13 at most five times.
constexpr int Table_step = 64;
// The powers that Scaled_floor accepts (beyond the extended format's range
// with some margin).
constexpr int Max_two_power = 16700;
// Kept below Max_power_of_five (5056), so a power that passes Scaled_floor's check is also
// accepted by Power_of_five.
constexpr int Max_five_power = 5000;

[[noreturn]] void Overflow() { throw std::length_error("Big_unsigned: capacity exceeded"); }

}  // namespace

// Zero ends up with no limbs at all, the one form that Is_zero recognises. Limbs from size_ up are
// left unset here, so no method may read them before writing them.
Big_unsigned::Big_unsigned(std::uint64_t value) {
  limb_[0] = static_cast<std::uint32_t>(value);
  limb_[1] = static_cast<std::uint32_t>(value >> Limb_bits);
  size_ = 2;
  Trim();
}

Big_unsigned::Big_unsigned(const Big_unsigned& other) : size_(other.size_) {
  std::copy(other.limb_.begin(), other.limb_.begin() + size_, limb_.begin());
}

Big_unsigned& Big_unsigned::operator=(const Big_unsigned& other) {
  size_ = other.size_;
  std::copy(other.limb_.begin(), other.limb_.begin() + size_, limb_.begin());
  return *this;
}

// Restores the invariant that the top limb in use is nonzero. Comparing sizes, Fits_64_bits and
// the normalising shift in the long division all depend on it.
void Big_unsigned::Trim() {
  while (size_ > 0 && limb_[size_ - 1] == 0) --size_;
}

// The factor must be nonzero, because the result is not trimmed. The 64-bit sum cannot overflow:
// (2^32 - 1)^2 + (2^32 - 1) is below 2^64.
void Big_unsigned::Multiply(std::uint32_t factor) {
  std::uint64_t carry = 0;
  for (int i = 0; i < size_; ++i) {
    const std::uint64_t product = std::uint64_t{limb_[i]} * factor + carry;
    limb_[i] = static_cast<std::uint32_t>(product);
    carry = product >> Limb_bits;
  }
  if (carry != 0) {
    if (size_ == Capacity_limbs) Overflow();
    limb_[size_++] = static_cast<std::uint32_t>(carry);
  }
}

// A power of 30 becomes two steps of 5^13 and one by 5^4 = 625.
void Big_unsigned::Multiply_by_power_of_five(int power) {
  for (; power >= Five_step; power -= Five_step) Multiply(Five_to_step);
  if (power > 0) Multiply(Powers_of_five[power]);
}

// Works from the top limb down. The remainder stays below the divisor, so each partial quotient
// fits in a limb. For 2^32 / 10 the top limb gives 0 remainder 1, then 4294967296 / 10 gives
// 429496729 remainder 6.
std::uint32_t Big_unsigned::Divide(std::uint32_t divisor) {
  std::uint64_t remainder = 0;
  for (int i = size_ - 1; i >= 0; --i) {
    const std::uint64_t part = remainder << Limb_bits | limb_[i];
    limb_[i] = static_cast<std::uint32_t>(part / divisor);
    remainder = part % divisor;
  }
  Trim();
  return static_cast<std::uint32_t>(remainder);
}

// Dividing in steps gives the same floor as one division, and the whole is inexact if any step
// left a remainder. Stopping at zero loses nothing: the step that brought a nonzero value to zero
// has already set the flag.
bool Big_unsigned::Divide_by_power_of_five(int power) {
  bool inexact = false;
  for (; power >= Five_step && size_ > 0; power -= Five_step) inexact |= Divide(Five_to_step) != 0;
  if (power > 0 && size_ > 0) inexact |= Divide(Powers_of_five[power]) != 0;
  return inexact;
}

// Builds the product in a separate array, so both operands stay readable throughout and the factor
// may be *this.
void Big_unsigned::Multiply(const Big_unsigned& factor) {
  if (size_ == 0 || factor.size_ == 0) {
    size_ = 0;
    return;
  }
  // The product has either the sum of the two sizes in limbs or one fewer, so a sum one above
  // capacity may still fit; the check after trimming decides.
  if (size_ + factor.size_ > Capacity_limbs + 1) Overflow();
  std::array<std::uint32_t, Capacity_limbs + 1> product;
  std::fill(product.begin(), product.begin() + size_ + factor.size_, 0u);
  for (int i = 0; i < size_; ++i) {
    std::uint64_t carry = 0;
    for (int j = 0; j < factor.size_; ++j) {
      // At most (2^32 - 1)^2 + 2 (2^32 - 1) = 2^64 - 1, so the sum just fits.
      const std::uint64_t t = std::uint64_t{limb_[i]} * factor.limb_[j] + product[i + j] + carry;
      product[i + j] = static_cast<std::uint32_t>(t);
      carry = t >> Limb_bits;
    }
    // No earlier row has reached this limb, so the carry is stored, not added.
    product[i + factor.size_] = static_cast<std::uint32_t>(carry);
  }
  int size = size_ + factor.size_;
  while (size > 0 && product[size - 1] == 0) --size;
  if (size > Capacity_limbs) Overflow();
  std::copy(product.begin(), product.begin() + size, limb_.begin());
  size_ = size;
}

// Stops as soon as the carry dies out. For zero the loop does not run and the addend becomes the
// first limb.
void Big_unsigned::Add(std::uint32_t addend) {
  std::uint64_t carry = addend;
  for (int i = 0; i < size_ && carry != 0; ++i) {
    const std::uint64_t sum = std::uint64_t{limb_[i]} + carry;
    limb_[i] = static_cast<std::uint32_t>(sum);
    carry = sum >> Limb_bits;
  }
  if (carry != 0) {
    if (size_ == Capacity_limbs) Overflow();
    limb_[size_++] = static_cast<std::uint32_t>(carry);
  }
}

// Knuth's algorithm D (TAOCP vol. 2, 4.3.1), in the form of Warren's
// Hacker's Delight, section 9-2, for a quotient of at most three limbs.
Big_unsigned::Quotient Big_unsigned::Divide(const Big_unsigned& divisor) const {
  if (divisor.size_ == 0) throw std::invalid_argument("Big_unsigned: division by zero");
  Quotient result;
  // The quotient is 0 and the remainder is the whole dividend.
  if (size_ < divisor.size_) {
    result.inexact = size_ != 0;
    return result;
  }
  // The general method below reads the divisor's second limb from the top, so a one-limb divisor
  // is handled apart, on a copy.
  if (divisor.size_ == 1) {
    Big_unsigned q = *this;
    result.inexact = q.Divide(divisor.limb_[0]) != 0;
    result.fits = q.Fits_64_bits();
    result.value = q.Low_64_bits();
    return result;
  }
  const int n = divisor.size_;
  const int m = size_ - n;  // quotient limbs: m + 1
  // With m of 3 or more the quotient exceeds 2^64 for certain, so value and inexact are not worked
  // out. Three limbs are still tried, as the top one may turn out zero.
  if (m + 1 > 3) {
    result.fits = false;
    return result;
  }
  constexpr std::uint64_t Base = std::uint64_t{1} << Limb_bits;
  // Normalised: the divisor's top bit set.
  const int s = std::countl_zero(divisor.limb_[n - 1]);
  std::array<std::uint32_t, Capacity_limbs> vn;
  std::array<std::uint32_t, Capacity_limbs + 1> un;
  // The tests for s == 0 avoid a shift of a 32-bit limb by 32, which is undefined.
  for (int i = n - 1; i > 0; --i) {
    vn[i] = divisor.limb_[i] << s | (s == 0 ? 0 : divisor.limb_[i - 1] >> (Limb_bits - s));
  }
  vn[0] = divisor.limb_[0] << s;
  // The shifted dividend needs one limb more than the original, for the bits pushed out of its
  // top.
  un[size_] = s == 0 ? 0 : limb_[size_ - 1] >> (Limb_bits - s);
  for (int i = size_ - 1; i > 0; --i) un[i] = limb_[i] << s | (s == 0 ? 0 : limb_[i - 1] >> (Limb_bits - s));
  un[0] = limb_[0] << s;

  std::uint32_t q[3] = {0, 0, 0};
  for (int j = m; j >= 0; --j) {
    const std::uint64_t top = std::uint64_t{un[j + n]} << Limb_bits | un[j + n - 1];
    std::uint64_t qhat = top / vn[n - 1];
    std::uint64_t rhat = top % vn[n - 1];
    // The estimate from the top limbs can be too large, never too small; the next limb down
    // corrects it until it is at most one too large. Once rhat reaches Base the test can no longer
    // hold, and shifting rhat would overflow.
    while (qhat >= Base || qhat * vn[n - 2] > (rhat << Limb_bits | un[j + n - 2])) {
      --qhat;
      rhat += vn[n - 1];
      if (rhat >= Base) break;
    }
    // un[j .. j+n] -= qhat * vn
    std::int64_t borrow = 0;
    std::uint64_t carry = 0;
    for (int i = 0; i < n; ++i) {
      const std::uint64_t p = qhat * vn[i] + carry;
      carry = p >> Limb_bits;
      // The difference is signed, so the shift below yields a borrow of 0 or -1 for the next limb.
      const std::int64_t t = static_cast<std::int64_t>(un[i + j]) - static_cast<std::int64_t>(p & (Base - 1)) + borrow;
      un[i + j] = static_cast<std::uint32_t>(t);
      borrow = t >> Limb_bits;
    }
    const std::int64_t t = static_cast<std::int64_t>(un[j + n]) - static_cast<std::int64_t>(carry) + borrow;
    un[j + n] = static_cast<std::uint32_t>(t);
    q[j] = static_cast<std::uint32_t>(qhat);
    if (t < 0) {  // qhat was one too large: add the divisor back
      --q[j];
      std::uint64_t c = 0;
      for (int i = 0; i < n; ++i) {
        const std::uint64_t sum = std::uint64_t{un[i + j]} + vn[i] + c;
        un[i + j] = static_cast<std::uint32_t>(sum);
        c = sum >> Limb_bits;
      }
      // The carry out of this limb is dropped; it cancels the borrow that made t negative.
      un[j + n] = static_cast<std::uint32_t>(un[j + n] + c);
    }
  }
  // What remains in un is the remainder shifted left by s, which is zero exactly when the
  // remainder is.
  for (int i = 0; i < n; ++i) result.inexact |= un[i] != 0;
  result.fits = q[2] == 0;
  result.value = std::uint64_t{q[1]} << Limb_bits | q[0];
  return result;
}

// 5^200 is table entry 3 (5^192) times 5^8.
Big_unsigned Big_unsigned::Power_of_five(int power) {
  if (power < 0 || power > Max_power_of_five) throw std::invalid_argument("Big_unsigned: power of five out of range");
  // Built on first use (thread-safe), 5^(64 j) for j up to 79: 120 KB.
  static const std::vector<Big_unsigned> table = [] {
    std::vector<Big_unsigned> powers;
    powers.reserve(Max_power_of_five / Table_step + 1);
    Big_unsigned p(1);
    for (int j = 0; j <= Max_power_of_five / Table_step; ++j) {
      powers.push_back(p);
      // The last pass also computes 5^5120, which is not stored but must fit: about 11,889 of the
      // 11,904 bits. A larger Max_power_of_five has to allow for this extra step.
      p.Multiply_by_power_of_five(Table_step);
    }
    return powers;
  }();
  Big_unsigned result = table[power / Table_step];
  result.Multiply_by_power_of_five(power % Table_step);
  return result;
}

void Big_unsigned::Shift_left(int bits) {
  if (size_ == 0 || bits == 0) return;
  const int whole = bits / Limb_bits;
  const int part = bits % Limb_bits;
  const int top = size_ + whole;
  // Counts the extra limb for any partial shift, even if it would come out zero.
  if (top + (part != 0 ? 1 : 0) > Capacity_limbs) Overflow();
  if (part == 0) {
    // Goes from the top down, as source and target overlap in the same array; the other order
    // would overwrite limbs not yet moved.
    for (int i = size_ - 1; i >= 0; --i) limb_[i + whole] = limb_[i];
  } else {
    limb_[top] = limb_[size_ - 1] >> (Limb_bits - part);
    for (int i = size_ - 1; i > 0; --i) {
      limb_[i + whole] = limb_[i] << part | limb_[i - 1] >> (Limb_bits - part);
    }
    limb_[whole] = limb_[0] << part;
  }
  std::fill(limb_.begin(), limb_.begin() + whole, 0u);
  size_ = part != 0 ? top + 1 : top;
  Trim();
}

// Mirrors the left shift but moves limbs from the bottom up, and collects the bits that fall off
// before they are overwritten.
bool Big_unsigned::Shift_right(int bits) {
  if (size_ == 0 || bits == 0) return false;
  const int whole = bits / Limb_bits;
  const int part = bits % Limb_bits;
  if (whole >= size_) {
    size_ = 0;
    return true;  // the value was nonzero
  }
  bool dropped = false;
  for (int i = 0; i < whole; ++i) dropped |= limb_[i] != 0;
  if (part == 0) {
    for (int i = whole; i < size_; ++i) limb_[i - whole] = limb_[i];
  } else {
    // The low bits of the first kept limb also fall off; a part of 3 tests them with the mask 7.
    dropped |= (limb_[whole] & ((std::uint32_t{1} << part) - 1)) != 0;
    for (int i = whole; i < size_ - 1; ++i) {
      limb_[i - whole] = limb_[i] >> part | limb_[i + 1] << (Limb_bits - part);
    }
    limb_[size_ - 1 - whole] = limb_[size_ - 1] >> part;
  }
  size_ -= whole;
  Trim();
  return dropped;
}

std::uint64_t Big_unsigned::Low_64_bits() const {
  std::uint64_t value = 0;
  if (size_ > 0) value = limb_[0];
  if (size_ > 1) value |= std::uint64_t{limb_[1]} << Limb_bits;
  return value;
}

// Takes nine digits per division, lowest first, and reverses at the end. Zeros inside a chunk are
// kept while higher digits remain: 1000000007 gives 7 and eight zeros, then 1 from the second
// chunk without its leading zeros.
std::string Big_unsigned::Decimal_text() const {
  constexpr std::uint32_t Chunk = 1000000000;  // nine digits at a time
  Big_unsigned rest = *this;
  std::string reversed;
  do {
    std::uint32_t chunk = rest.Divide(Chunk);
    for (int k = 0; k < 9 && (chunk != 0 || !rest.Is_zero()); ++k) {
      reversed.push_back(static_cast<char>('0' + chunk % 10));
      chunk /= 10;
    }
  } while (!rest.Is_zero());
  if (reversed.empty()) reversed.push_back('0');
  return {reversed.rbegin(), reversed.rend()};
}

// For x = 3, two = -1, five = 1 it forms 15, shifts to 7 and reports inexact, the floor of 7.5.
Scaled_integer Scaled_floor(std::uint64_t x, int two, int five) {
  if (two < -Max_two_power || two > Max_two_power || five < -Max_five_power || five > Max_five_power) {
    throw std::invalid_argument("Scaled_floor: power out of range");
  }
  Big_unsigned n(x);
  // Every multiplication before any division: floor(floor(a / b) / c) is
  // floor(a / (b c)), so the divisions may come in either order.  Small
  // powers of five (everyday values) by limb steps, large ones from the
  // table.
  if (five >= Table_step) {
    n.Multiply(Big_unsigned::Power_of_five(five));
  } else if (five > 0) {
    n.Multiply_by_power_of_five(five);
  }
  if (two > 0) n.Shift_left(two);
  Scaled_integer result;
  if (two < 0) result.exact = !n.Shift_right(-two);
  if (five <= -Table_step) {
    const Big_unsigned::Quotient q = n.Divide(Big_unsigned::Power_of_five(-five));
    // Exact only if neither the shift nor this division dropped anything.
    result.exact &= !q.inexact;
    result.fits = q.fits;
    result.floor = q.value;
    return result;
  }
  if (five < 0) result.exact &= !n.Divide_by_power_of_five(-five);
  result.fits = n.Fits_64_bits();
  result.floor = n.Low_64_bits();
  return result;
}
