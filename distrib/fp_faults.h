// SPDX-License-Identifier: GPL-3.0-or-later
// Floating-point faults surfaced as the library's errors.
//
// Division by zero, invalid operations and overflow leave sticky status
// flags; the library reads them right after each operation or short group of
// operations that can fault and raises EZeroDivide, EInvalidOp or EOverflow
// there (Fp_check, distrib.h).  No hardware trap is enabled, so code outside
// the library is unaffected.  Underflow and inexact results stay silent.
//
// Fp_checked(v) is the form to use inside the library: the empty asm takes v
// as a memory operand with a memory clobber, so the optimiser must finish the
// operation that produced v before the flags are read, and cannot sink it
// past the check into a later branch.  Reading the flags costs about as much
// as thirty multiplications, so hot loops check once per round.
//
// Every library function clears the flags on entry, so that a fault left
// unreported by other code is not blamed on it.  An argument computed in the
// call itself (Ln_gamma(a + b)) must therefore be checked before the call.
#pragma once

#include <cmath>

#include "distrib/distrib.h"

inline void Fp_complete(const Extended& v) { asm volatile("" : : "m"(v) : "memory"); }

inline Extended Fp_checked(Extended v) {
  Fp_complete(v);
  Fp_check();
  return v;
}

// One check after a group of statements (one round of an iteration): every
// operation that feeds a value named is finished before the flags are read,
// so name the values that the group leaves behind.
template <class... Values>
inline void Fp_check_values(const Values&... values) {
  (Fp_complete(values), ...);
  Fp_check();
}

// The square root with its domain checked by the library itself: a negative
// argument raises the invalid-operation flag and gives a NaN, as the
// processor's square root does, also where the C library's sqrt returns the
// NaN without raising the flag (MinGW-w64's).  Check the result as any other
// (Fp_checked(Checked_sqrt(x))).
inline Extended Checked_sqrt(Extended x) {
  if (x < 0) {
    volatile Extended zero = 0;
    return zero / zero;  // 0/0 raises the flag and gives the NaN
  }
  return std::sqrt(x);
}
