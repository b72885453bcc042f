// SPDX-License-Identifier: GPL-3.0-or-later
/*  The non-centrality search: the delta at which the p-quantile of the
 *  non-central t with df degrees of freedom equals an observed value.
 *
 *  The search doubles a bracket out of [-1, 1] until it holds the root, then
 *  bisects it until it is narrower than 1e-6 on delta; ties go to the upper
 *  end.  Each step asks one question about the p-quantile q at a trial delta
 *  (observed > q while expanding upward, observed < q downward,
 *  observed <= q while bisecting).
 *
 *  Asked literally, each question costs a Quantile (a safeguarded Newton
 *  iteration of 10 to 20 distribution-function calls), some fifty of them a
 *  search.  But q grows with delta, so every answer follows from where delta
 *  lies against the one delta* at which F(observed; delta*) = p, F being the
 *  distribution function; NoncentralityCrossings finds delta* in a few
 *  distribution-function calls and answers from it.  Where delta is too close
 *  to delta* for that answer to be certain, and at delta = 0, the question is
 *  asked literally.  The loop, its arithmetic and its order are the same
 *  either way, so the result is the same to the last bit wherever the
 *  crossing lies within 2048 in size.  Beyond that a Quantile costs about a
 *  second and the crossing decides by itself even within its margin
 *  (noncentrality_crossings.cpp), so the last bisection steps may differ
 *  from asking Quantile, within the quantile's own accuracy in delta.  The
 *  step-by-step form stays as the definition it is tested against.
 *
 *  Range: the library accepts non-centralities up to Largest_noncentrality
 *  in size, just below 65536, where Phi(-|delta|) leaves the incomplete
 *  gamma function's range.  The doubling stops there rather than land on
 *  65536 (which would lose every root between 32768 and 65536); where the
 *  quantile still lies short of the observed value at that end, the root
 *  lies beyond what the library can represent and the search raises
 *  ENoncentralityBeyondRange, in either form, at the same step.  The
 *  expansion takes at most 16 doublings each way.
 *
 *  Errors: the library's errors for a non-centrality (its parameter bounds,
 *  the range of the normal tail Phi(-|delta|)) depend on delta only through
 *  its size and hold beyond some size.  Before answering at a delta further
 *  out than any evaluated so far, the search evaluates the distribution
 *  function there, so it raises what the step-by-step search raises, at the
 *  same step.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "analysis/case_analysis.h"
#include "analysis/noncentrality_search.h"

namespace {

constexpr Extended Tolerance = 1e-6L;  // on delta itself

// The crossing is trusted only for probabilities this far inside (0, 1);
// nearer the ends Quantile returns an end of the support.
constexpr Extended Fast_p_limit = 1e-6L;

enum class Question {
  Above_quantile,   // observed > q
  Below_quantile,   // observed < q
  At_most_quantile  // observed <= q
};

// Doubles the bracket out of [-1, 1], then bisects it; `ask` answers the
// question at a trial delta.  The doubling stops at the largest
// non-centrality the library accepts (the step from 32768 would land on
// 65536, which it refuses); a root beyond that is refused.
// `settle` answers the bisection's question where it can without a call
// (1: observed <= q, 0: not, -1: ask `answer`); the steps it settles run in
// a loop of their own, which keeps the bracket in registers.  The trials,
// their order and the arithmetic are those of asking at every step.
// `settled_run` (lo, hi, mid, steps) may take the bisection's next steps
// itself where they are settled without a call, exactly as the loop below
// would take them; it returns true when the bisection has ended.
template <class Ask, class Settle, class Settled_run>
Extended Run_search(NoncentralitySearchTrace& record, Ask&& answer, Settle&& settle, Settled_run&& settled_run) {
  Extended hi = 1;
  Extended lo = -1;

  // Upward: until the p-quantile at hi reaches the observed value.
  while (answer(Question::Above_quantile, hi)) {
    if (hi == Largest_noncentrality) throw ENoncentralityBeyondRange();
    lo = hi;
    hi = std::min(hi * 2, Largest_noncentrality);
    ++record.expansion_steps;
  }
  // Downward, only when the upward expansion left lo at -1.
  if (lo < 0) {
    while (answer(Question::Below_quantile, lo)) {
      if (lo == -Largest_noncentrality) throw ENoncentralityBeyondRange();
      hi = lo;
      lo = std::max(lo * 2, -Largest_noncentrality);
      ++record.expansion_steps;
    }
  }
  record.bracket_lower = lo;
  record.bracket_upper = hi;

  // Bisection: observed > Quantile(p) at lo, observed <= Quantile(p) at hi.
  Extended mid;
  std::int32_t steps = record.bisection_steps;
  for (;;) {
    if (settled_run(lo, hi, mid, steps)) break;
    mid = (hi + lo) / 2;
    int settled = settle(mid);
    if (settled < 0) settled = answer(Question::At_most_quantile, mid) ? 1 : 0;
    if (settled != 0) {
      hi = mid;
    } else {
      lo = mid;
    }
    ++steps;
    if (!(Tolerance <= hi - lo)) break;
  }
  record.bisection_steps = steps;
  return mid;
}

// The literal question: the p-quantile at delta against the observed value.
bool Ask_quantile(tNon_central_t_distribution& distribution, Extended df, Extended observed, Extended p,
                  Question question, Extended delta, NoncentralitySearchTrace& record) {
  distribution.Set_parameters(df, delta, 0);
  const Extended q = distribution.Quantile(p);
  ++record.quantile_calls;
  switch (question) {
    case Question::Above_quantile:
      return observed > q;
    case Question::Below_quantile:
      return observed < q;
    case Question::At_most_quantile:
      return observed <= q;
  }
  return false;
}

// The answer that delta's side of the crossing gives.
bool Answer_from_side(Question question, NoncentralityCrossings::Side side) {
  // Below the crossing the quantile is still short of the observed value.
  const bool below = side == NoncentralityCrossings::Side::Below;
  return question == Question::Above_quantile ? below : !below;
}

// v rounded to a double downward / upward.
double Double_below(Extended v) {
  double d = static_cast<double>(v);
  if (static_cast<Extended>(d) > v) d = std::nextafter(d, -std::numeric_limits<double>::infinity());
  return d;
}

double Double_above(Extended v) {
  double d = static_cast<double>(v);
  if (static_cast<Extended>(d) < v) d = std::nextafter(d, std::numeric_limits<double>::infinity());
  return d;
}

// Whether v is a whole number (|v| below 2^51): adding and removing 2^52
// rounds it to one.
bool Whole_double(double v) {
  constexpr double Shift = 0x1p52;
  const double size = std::fabs(v);
  return size < 0x1p51 && (size + Shift) - Shift == size;
}

// The bisection steps that the shortcut settles, in double precision, from
// the bracket [lo, hi] on until one it cannot settle (or the end); true when
// the bisection has ended.  The bracket is taken over only where every
// midpoint is exact in double precision: ends of at most 2^17 in size that
// are whole multiples of their distance, a power of two, as the doubling
// leaves them (all but a bracket ending at Largest_noncentrality).  Halving
// keeps that so, and the midpoints then need at most 17 + 20 bits before the
// bracket is narrower than Tolerance; so every midpoint, the widths and the
// steps taken are those of the extended loop.  The shortcut's bounds are
// rounded outward to doubles, so a double settles only what the extended
// test settles, and the same way; the rest is left to that test.
bool Bisect_settled(const NoncentralityCrossings::Shortcut& shortcut, Extended& lo, Extended& hi, Extended& mid,
                    std::int32_t& steps) {
  constexpr double Largest_end = 0x1p17;
  if (!(shortcut.radius >= 0) || !(shortcut.lower <= shortcut.upper)) return false;
  const auto l = static_cast<double>(lo);
  const auto h = static_cast<double>(hi);
  if (static_cast<Extended>(l) != lo || static_cast<Extended>(h) != hi || !(std::fabs(l) <= Largest_end) ||
      !(std::fabs(h) <= Largest_end))
    return false;
  const double width = h - l;
  std::uint64_t bits;
  std::memcpy(&bits, &width, sizeof bits);
  // A positive normal power of two, with both ends whole multiples of it.
  if (!(width > 0x1p-1000 && width <= 2 * Largest_end) || (bits & ((std::uint64_t{1} << 52) - 1)) != 0 ||
      !Whole_double(l / width) || !Whole_double(h / width))
    return false;

  // Tolerance <= w for a double w exactly when w reaches the least double
  // at or above Tolerance.
  const double tolerance = Double_above(Tolerance);
  const double lower = Double_below(shortcut.lower);
  const double upper = Double_above(shortcut.upper);
  const double radius = Double_below(shortcut.radius);
  const double smallest = Double_above(Library_tolerance);
  double low = l, high = h;
  std::int32_t taken = 0;
  bool ended = false;
  for (;;) {
    const double m = (high + low) * 0.5;
    const double size = std::fabs(m);
    if (!(size <= radius) || size < smallest) break;
    if (m < lower) {
      low = m;  // Below the crossing: observed > q
    } else if (m > upper) {
      high = m;  // Above it: observed <= q
    } else {
      break;
    }
    ++taken;
    if (!(tolerance <= high - low)) {
      ended = true;
      mid = m;
      break;
    }
  }
  if (taken == 0) return false;
  lo = low;
  hi = high;
  steps += taken;
  return ended;
}

}  // namespace

ENoncentralityBeyondRange::ENoncentralityBeyondRange()
    : std::runtime_error("The non-centrality lies beyond " + Number_text(Largest_noncentrality) +
                         ", the largest the non-central t distribution accepts") {}

Extended FindNoncentralityStepwise(Extended df, Extended observed, Extended p, NoncentralitySearchTrace* trace) {
  NoncentralitySearchTrace record;
  tNon_central_t_distribution distribution(df, 1);
  const Extended result = Run_search(
      record,
      [&](Question question, Extended delta) {
        return Ask_quantile(distribution, df, observed, p, question, delta, record);
      },
      [](Extended) { return -1; }, [](Extended&, Extended&, Extended&, std::int32_t&) { return false; });
  if (trace != nullptr) *trace = record;
  return result;
}

Extended FindNoncentralityTraced(Extended df, Extended observed, Extended p, NoncentralitySearchTrace* trace,
                                 NoncentralityCrossings* shared) {
  if (!(p >= Fast_p_limit && p <= 1 - Fast_p_limit)) return FindNoncentralityStepwise(df, observed, p, trace);

  NoncentralitySearchTrace record;
  std::optional<NoncentralityCrossings> own;
  if (shared == nullptr || !shared->Serves(df, observed)) {
    own.emplace(df, observed);
    shared = &*own;
  }
  const std::int32_t calls_before = shared->DistributionCalls();
  std::optional<tNon_central_t_distribution> literal;
  // Once the crossing is found it answers nearly every step by itself, in
  // a test small enough to stay in the search's loop; the rest is a call.
  NoncentralityCrossings::Shortcut shortcut;
  const auto ask_in_full = [&](Question question, Extended delta) __attribute__((noinline)) {
    const NoncentralityCrossings::Side side = shared->SideOf(delta, observed, p);
    shared->Validate(delta, observed);
    shortcut = shared->ShortcutFor(observed, p);
    if (side != NoncentralityCrossings::Side::Unknown) return Answer_from_side(question, side);
    if (!literal) literal.emplace(df, delta);
    return Ask_quantile(*literal, df, observed, p, question, delta, record);
  };
  const Extended result = Run_search(
      record,
      [&](Question question, Extended delta) {
        const NoncentralityCrossings::Side side = shortcut.SideOf(delta);
        if (side != NoncentralityCrossings::Side::Unknown) return Answer_from_side(question, side);
        return ask_in_full(question, delta);
      },
      [&](Extended delta) {
        const NoncentralityCrossings::Side side = shortcut.SideOf(delta);
        if (side == NoncentralityCrossings::Side::Unknown) return -1;
        return Answer_from_side(Question::At_most_quantile, side) ? 1 : 0;
      },
      [&](Extended& lo, Extended& hi, Extended& mid, std::int32_t& steps) {
        return Bisect_settled(shortcut, lo, hi, mid, steps);
      });
  record.distribution_calls = shared->DistributionCalls() - calls_before;
  if (trace != nullptr) *trace = record;
  return result;
}

Extended FindNoncentrality(Extended df, Extended observed, Extended p) {
  return FindNoncentralityTraced(df, observed, p, nullptr);
}
