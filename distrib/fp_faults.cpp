// SPDX-License-Identifier: GPL-3.0-or-later
// The library's floating-point error classes and the reading of the status
// flags that raises them.
#include <cfenv>

#include "distrib/fp_faults.h"

EZeroDivide::EZeroDivide() : EMathError("Floating point division by zero") {}
EInvalidOp::EInvalidOp() : EMathError("Invalid floating point operation") {}
EOverflow::EOverflow() : EMathError("Floating point overflow") {}

namespace {

constexpr int Fault_flags = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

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

}  // namespace

// Only the fault flags matter (inexact is set by almost every operation).
// Reading them is cheap and clearing them is not (it rewrites the x87
// environment), so they are cleared only when one is set.
void Fp_clear() {
  if (Raised_faults() != 0) std::feclearexcept(Fault_flags);
}

void Fp_check() {
  const int raised = Raised_faults();
  if (raised == 0) return;
  std::feclearexcept(Fault_flags);
  // Checks follow each faulting operation, so one flag is normally set; when
  // several are, the invalid operation is reported, as its result means nothing.
  if (raised & FE_INVALID) throw EInvalidOp();
  if (raised & FE_DIVBYZERO) throw EZeroDivide();
  throw EOverflow();
}
