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
// The class build (QUILLMAR_SOFT_EXTENDED) reads the class's own flags and no
// others, as on a machine without the x87 unit.  Its double-precision steps
// then raise nothing by themselves: where one can meet a fault that the
// processor's flags would carry to a check, it says so through
// Fp_note_double.
//
// Every library function clears the flags on entry, so that a fault left
// unreported by other code is not blamed on it.  An argument computed in the
// call itself (Ln_gamma(a + b)) must therefore be checked before the call.
#pragma once

#include <cfenv>

#include "distrib/distrib.h"

#if QUILLMAR_SOFT_EXTENDED
// The class sets its flags in memory as it computes, so the program's own
// order already puts each operation before the read of the flags that
// follows it: no barrier is needed, and none keeps values from registers.
inline void Fp_complete(const Extended&) {}
#else
inline void Fp_complete(const Extended& v) { asm volatile("" : : "m"(v) : "memory"); }
#endif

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
#if QUILLMAR_SOFT_EXTENDED
  return Sqrt(x);  // the class's square root raises the flag itself
#else
  if (x < 0) {
    volatile Extended zero = 0;
    return zero / zero;  // 0/0 raises the flag and gives the NaN
  }
  return Sqrt(x);
#endif
}

// x, out of the optimiser's sight: an operation on it that must raise a flag
// is done when the program runs, not worked out when it compiles.
inline Extended Opaque(Extended x) {
#if QUILLMAR_SOFT_EXTENDED
  return x;  // the class raises its flags as it runs
#else
  volatile Extended v = x;
  return v;
#endif
}

// The fault flags raised so far, for a caller that must put them back after
// a call that clears them (Fp_restore), or that reports them (as these bits).
int Fp_raised();
#if QUILLMAR_SOFT_EXTENDED
inline constexpr int Fp_invalid = Soft_fp_invalid;
inline constexpr int Fp_divide_by_zero = Soft_fp_divide_by_zero;
inline constexpr int Fp_overflow = Soft_fp_overflow;
#else
inline constexpr int Fp_invalid = FE_INVALID;
inline constexpr int Fp_divide_by_zero = FE_DIVBYZERO;
inline constexpr int Fp_overflow = FE_OVERFLOW;
#endif
// Clears the flags and raises those that Fp_raised gave again.
void Fp_restore(int raised);

// A double-precision result whose operands were finite numbers, flagged as
// the processor flags it: a NaN as an invalid operation, an infinity as an
// overflow.  The processor has done so already in the hardware build; the
// class build raises the class's flag.
#if QUILLMAR_SOFT_EXTENDED
void Fp_note_double(double result);
#else
inline void Fp_note_double(double) {}
#endif
