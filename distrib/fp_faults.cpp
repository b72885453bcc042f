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

}  // namespace

// Only the fault flags matter (inexact is set by almost every operation).
// Reading them is cheap and clearing them is not (it rewrites the x87
// environment), so they are cleared only when one is set.
void Fp_clear() {
  if (std::fetestexcept(Fault_flags) != 0) std::feclearexcept(Fault_flags);
}

void Fp_check() {
  const int raised = std::fetestexcept(Fault_flags);
  if (raised == 0) return;
  std::feclearexcept(Fault_flags);
  // Checks follow each faulting operation, so one flag is normally set; when
  // several are, the invalid operation is reported, as its result means nothing.
  if (raised & FE_INVALID) throw EInvalidOp();
  if (raised & FE_DIVBYZERO) throw EZeroDivide();
  throw EOverflow();
}
