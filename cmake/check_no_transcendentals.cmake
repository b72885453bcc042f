# SPDX-License-Identifier: GPL-3.0-or-later
# Fails the build when the core library calls one of the C library's
# transcendental functions.  On x86-64 those (expl, logl, powl, atanl,
# sincosl and their kin) run x87 instructions whose last bits differ between
# processors, so a single call would make the core's results depend on the
# machine; the core has its own (distrib/elementary.h).
#
# Usage: cmake -DNM=<nm> -DLIBRARY=<libquillmar_core.a> -P check_no_transcendentals.cmake
execute_process(COMMAND ${NM} -u ${LIBRARY}
  OUTPUT_VARIABLE undefined RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} -u ${LIBRARY} failed: ${errors}")
endif()
# Every form: double, float (f), long double (l), the finite-math and
# vector entry points (__exp_finite, __expl_finite, _ZGV...).
set(functions
  exp exp2 exp10 expm1 log log2 log10 log1p logb pow powr
  sin cos tan sincos asin acos atan atan2 sinh cosh tanh asinh acosh atanh
  cbrt hypot erf erfc lgamma lgamma_r tgamma gamma j0 j1 jn y0 y1 yn)
list(JOIN functions "|" alternatives)
set(pattern "(^|[ \t_])(${alternatives})[fl]?(_r)?(_finite)?(@[A-Za-z0-9_.]*)?$")
string(REPLACE "\n" ";" lines "${undefined}")
set(found "")
foreach(line IN LISTS lines)
  string(STRIP "${line}" line)
  string(REGEX REPLACE "^U[ \t]+" "" symbol "${line}")
  if(symbol MATCHES "${pattern}")
    list(APPEND found "${symbol}")
  endif()
endforeach()
if(found)
  list(REMOVE_DUPLICATES found)
  list(JOIN found ", " found)
  message(FATAL_ERROR "The core calls the C library's transcendental functions (${found}); "
                      "use the core's own from distrib/elementary.h.")
endif()
