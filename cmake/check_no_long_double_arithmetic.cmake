# SPDX-License-Identifier: GPL-3.0-or-later
# Fails the build when the core, built on its own extended type, still does
# arithmetic in the platform's long double.  Where long double is not the
# x87 format (WebAssembly, 64-bit ARM: IEEE quadruple in software) such
# arithmetic is a call of the compiler's support library (__addtf3,
# __multf3...), and an expression such as `z * 4.656613e-10L` with z an
# integer would be computed there in quadruple precision and rounded twice,
# giving other last bits than the x87 gives.  Conversions to and from long
# double are exact or happen only in the class itself and are not looked at.
# On x86-64 long double arithmetic is the x87's own, no call, and this check
# has nothing to find.
#
# Usage: cmake -DNM=<nm> -DLIBRARY=<libquillmar_core.a> -P check_no_long_double_arithmetic.cmake
execute_process(COMMAND ${NM} -u ${LIBRARY}
  OUTPUT_VARIABLE undefined RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} -u ${LIBRARY} failed: ${errors}")
endif()
string(REGEX MATCHALL "__(add|sub|mul|div)tf3" found "${undefined}")
if(found)
  list(REMOVE_DUPLICATES found)
  list(JOIN found ", " found)
  # nm -A names the object that calls them.
  execute_process(COMMAND ${NM} -A -u ${LIBRARY} OUTPUT_VARIABLE where)
  string(REGEX MATCHALL "[^\n]*__(add|sub|mul|div)tf3[^\n]*" where "${where}")
  list(JOIN where "\n  " where)
  message(FATAL_ERROR "The core computes in long double (${found}):\n  ${where}\n"
                      "Compute in Extended: cast one operand (static_cast<Extended>(z) * 0.5L).")
endif()
