// SPDX-License-Identifier: GPL-3.0-or-later
// Elementary functions of the extended format, built from + - * / and the
// square root alone.
//
// The C library's expl, logl, powl, atanl and sincosl run the x87
// transcendental instructions (f2xm1, fyl2x, fpatan, fsincos), whose last
// bits differ between processor generations and makers; the basic operations
// are exactly rounded by IEEE 754 and give the same bits everywhere.  With
// these functions in their place the library's results are the same to the
// last bit on every x86-64 processor.
//
// Each function is within one unit in the last place of the correctly
// rounded result (most results are the correctly rounded one); the files
// give the method and the measured error.  Special values follow the C
// library: the same infinities, NaNs and signed zeros, and the same
// floating-point status flags for a fault (the logarithm of 0 divides by
// zero, of a negative number is invalid, an exponential too large for the
// format overflows), so the library's fault checks (fp_faults.h) see what
// they saw before.
#pragma once

#include "distrib/distrib.h"

// e^x.
Extended Exp(Extended x);
// The natural logarithm.
Extended Ln(Extended x);
// The logarithm to base 10; exact at the powers of 10 that the format holds.
Extended Log10(Extended x);
// x^y, with the C library's special cases (x^0 = 1, 1^y = 1, a negative x
// only with a whole y).
Extended Pow(Extended x, Extended y);
// The arctangent, in [-pi/2, pi/2].
Extended Arctan(Extended x);
// sin x and cos x together.  The argument is reduced by pi/2 in extended
// pairs, exact for |x| <= 2^30; beyond that (never asked by the library) the
// result is NaN with the invalid-operation flag, as for an infinite x.
void Sin_cos(Extended x, Extended& sine, Extended& cosine);
