// SPDX-License-Identifier: GPL-3.0-or-later
// Each floating-point fault, forced, raises its error class with its text
// at the library's check, whichever arithmetic Extended is: the processor's
// flags, or the class's own, which are all that the class build reads (so
// the double-precision steps must report their faults to them).
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <typeinfo>

#include "Metrics_Papers/distribution_functions.h"
#include "analysis/case_analysis.h"
#include "distrib/distrib.h"
#include "distrib/elementary.h"
#include "distrib/fp_faults.h"

namespace {

const std::string Zero_divide_text = "Floating point division by zero";
const std::string Invalid_text = "Invalid floating point operation";
const std::string Overflow_text = "Floating point overflow";

// The class and text of the error that `action` raises, "none" when it
// raises none.
struct Raised {
  std::string error_class;
  std::string text;
};

Raised Raised_by(const std::function<void()>& action) {
  try {
    action();
  } catch (const EZeroDivide& e) {
    return {"EZeroDivide", e.what()};
  } catch (const EInvalidOp& e) {
    return {"EInvalidOp", e.what()};
  } catch (const EOverflow& e) {
    return {"EOverflow", e.what()};
  } catch (const std::exception& e) {
    return {typeid(e).name(), e.what()};
  }
  return {"none", ""};
}

TEST(FloatingPointFaults, EachFaultRaisesItsErrorInEitherArithmetic) {
  // Opaque operands, so that each operation runs where its row stands.
  const auto zero = [] { return Opaque(0); };
  const auto one = [] { return Opaque(1); };
  const auto huge = [] { return Opaque(std::numeric_limits<Extended>::max()); };
  const auto nan = [] { return Opaque(std::numeric_limits<Extended>::quiet_NaN()); };
  // A case whose t, some 1e600, is finite in the extended format but not as
  // the double that the t test's closed form takes.
  CaseInputs overflowing_t{0, 1, 0, 1e-300, 0, 100, 0, 1e300};
  struct Case {
    const char* what;
    std::function<void()> action;
    const char* error_class;
    std::string text;
  };
  const Case cases[] = {
      // The operations of Extended itself.
      {"1 / 0", [&] { Fp_checked(one() / zero()); }, "EZeroDivide", Zero_divide_text},
      {"0 / 0", [&] { Fp_checked(zero() / zero()); }, "EInvalidOp", Invalid_text},
      {"square root of -1", [&] { Fp_checked(Checked_sqrt(-one())); }, "EInvalidOp", Invalid_text},
      {"NaN < 1 (an ordered comparison)", [&] { Fp_check_values(nan() < one()); }, "EInvalidOp", Invalid_text},
      {"largest * 2", [&] { Fp_checked(huge() * 2); }, "EOverflow", Overflow_text},
      {"largest to double", [&] { Fp_check_values(static_cast<double>(huge())); }, "EOverflow", Overflow_text},
      {"NaN to a whole number", [&] { Fp_check_values(static_cast<std::int64_t>(nan())); }, "EInvalidOp",
       Invalid_text},
      // The library's own functions.
      {"e^20000", [] { Fp_checked(Exp(20000)); }, "EOverflow", Overflow_text},
      {"floor of 2^31", [] { Int_floor(2147483648.0L); }, "EInvalidOp", Invalid_text},
      // The double-precision steps.
      {"normal distribution function of NaN",
       [] {
         Fp_clear();
         NormalCdf(std::numeric_limits<double>::quiet_NaN());
         Fp_check();
       },
       "EInvalidOp", Invalid_text},
      {"t test's far tail keeps a fault raised before it",
       [&] {
         Fp_clear();
         Fp_complete(huge() * huge());
         StudentTUpperTail(10, 100);  // from the incomplete beta, which clears the flags
         Fp_check();
       },
       "EOverflow", Overflow_text},
      {"a case whose t overflows the double", [&] {
         CaseResults results;
         ComputeCaseStatistics(overflowing_t, results);
       },
       "EOverflow", Overflow_text},
      {"no fault", [&] { Fp_checked(one() / 3); }, "none", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fp_clear();
    const Raised raised = Raised_by(c.action);
    EXPECT_EQ(raised.error_class, c.error_class);
    EXPECT_EQ(raised.text, c.text);
    EXPECT_EQ(Fp_raised(), 0) << "the check clears the flags";
  }
}

}  // namespace
