// SPDX-License-Identifier: GPL-3.0-or-later
// The library's floating-point error classes and the reading of the status
// flags that raises them.
#include <cfenv>
#include <cmath>
#include <limits>

#include "distrib/fp_faults.h"

EZeroDivide::EZeroDivide() : EMathError("Floating point division by zero") {}
EInvalidOp::EInvalidOp() : EMathError("Invalid floating point operation") {}
EOverflow::EOverflow() : EMathError("Floating point overflow") {}

#if QUILLMAR_SOFT_EXTENDED

// The class's flags have the FE_ values of x86, whatever this machine's are.
namespace {
constexpr int Invalid = Fp_invalid;
constexpr int Divide_by_zero = Fp_divide_by_zero;
constexpr int Fault_flags = Invalid | Divide_by_zero | Fp_overflow;
int Raised_faults() { return Soft_fp_flags() & Fault_flags; }
void Clear_faults() { Soft_fp_clear(); }
// Each flag raised by an operation of the class that raises it alone.
void Raise_faults(int flags) {
  const Extended zero = Opaque(0);
  const Extended huge = Opaque(std::numeric_limits<Extended>::max());
  if (flags & Soft_fp_invalid) Fp_complete(zero / zero);
  if (flags & Soft_fp_divide_by_zero) Fp_complete(1 / zero);
  if (flags & Soft_fp_overflow) Fp_complete(huge * huge);
}
}  // namespace

void Fp_note_double(double result) {
  if (std::isnan(result)) {
    Raise_faults(Soft_fp_invalid);
  } else if (std::isinf(result)) {
    Raise_faults(Soft_fp_overflow);
  }
}

#else

namespace {

constexpr int Invalid = Fp_invalid;
constexpr int Divide_by_zero = Fp_divide_by_zero;
constexpr int Fault_flags = Invalid | Divide_by_zero | Fp_overflow;

#if defined(_WIN32) && defined(__x86_64__)
// MinGW-w64's fetestexcept asks the processor whether it has SSE (CPUID)
// at every call before it reads the SSE flags; CPUID costs thousands of
// cycles where a hypervisor intercepts it, and the library reads the flags
// after almost every operation.  On x86-64 there is always SSE, so both
// status words are read directly: the x87's and the SSE unit's keep their
// exception flags in the same low bits, which are the FE_ values.
int Raised_faults() {
  unsigned short x87_status;
  unsigned int sse_status;
  asm volatile("fnstsw %0" : "=am"(x87_status));
  asm volatile("stmxcsr %0" : "=m"(sse_status));
  return static_cast<int>((x87_status | sse_status) & Fault_flags);
}
#else
int Raised_faults() { return std::fetestexcept(Fault_flags); }
#endif
void Clear_faults() { std::feclearexcept(Fault_flags); }
void Raise_faults(int flags) { std::feraiseexcept(flags); }

}  // namespace

#endif

// Only the fault flags matter (inexact is set by almost every operation).
// Reading them is cheap and clearing them is not (it rewrites the x87
// environment), so they are cleared only when one is set.
void Fp_clear() {
  if (Raised_faults() != 0) Clear_faults();
}

void Fp_check() {
  const int raised = Raised_faults();
  if (raised == 0) return;
  Clear_faults();
  // Checks follow each faulting operation, so one flag is normally set; when
  // several are, the invalid operation is reported, as its result means nothing.
  if (raised & Invalid) throw EInvalidOp();
  if (raised & Divide_by_zero) throw EZeroDivide();
  throw EOverflow();
}

// Read and raised again rather than saved and restored as an fexcept_t,
// which one Windows C library writes back into the exception masks.
int Fp_raised() { return Raised_faults(); }

void Fp_restore(int raised) {
  Clear_faults();
  if (raised != 0) Raise_faults(raised);
}
