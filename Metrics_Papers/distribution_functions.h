// SPDX-License-Identifier: GPL-3.0-or-later
// Stand-alone distribution functions in double precision: the closed-form
// Student t distribution function for whole degrees of freedom, and the
// standard normal distribution function integrated by Simpson's rule, with
// an accurate tail where the rule's value is within 1e-6 of 0 or of 1.
#pragma once

#include <cstdint>

#include "distrib/extended.h"

// What one integration's trapezoid stages share: stage n >= 2 refines the
// estimate of stage n - 1 for the same limits.  Each integration has its
// own, so that integrations on different threads, or nested in one
// another, do not disturb one another.
struct TrapezoidStages {
  std::int32_t TrapezoidPointCount = 0;  // new points the next stage adds
  double previous_estimate = 0;
};

// P(T <= t) for Student's t with df >= 1 degrees of freedom.
double StudentTCdf(std::int32_t df, double t);
// P(T > t) for t >= 0: 1 - StudentTCdf(df, t) in extended precision, except
// where that lies below 1e-6 and has lost its digits to cancellation (it
// reaches 0 and below in the far tail); there the tail directly from the
// incomplete beta function, to about ten significant digits.
Extended StudentTUpperTail(std::int32_t df, double t);
// Phi(x), as 0.5 plus the integral of NormalDensity from 0 to x; where that
// lies within 1e-6 of 0 or 1 (always from |x| = 4.76 on), Phi(x) from a
// continued fraction for the tail instead, to a double's precision.
double NormalCdf(double x);
// The same, its integration's stages run on `stages` (untouched where Phi
// needs no integration).
double NormalCdf(double x, TrapezoidStages& stages);
// 0.39894228 * exp(-x*x/2).
double NormalDensity(double x);

// The n-th extended-trapezoid estimate of the integral of NormalDensity from
// a to b; stage n >= 2 must follow stage n - 1 on the same `stages`.
double TrapezoidStage(TrapezoidStages& stages, std::int32_t n, double a, double b);
// Simpson's rule from successive trapezoid stages (at most twenty); raises
// ENoConvergence when twenty stages have run without meeting its tolerance.
// `stages` tells the caller how far the stages went.
double SimpsonIntegral(double a, double b, TrapezoidStages& stages);
double SimpsonIntegral(double a, double b);

// Q(x) = 1 - Phi(x) for 4.75 <= x < 40 from the continued fraction, raising
// ENoConvergence when NormalTailTermCap terms have not met its tolerance.
Extended NormalUpperTail(double x);
// The most terms the tail's continued fraction takes: 100, where no argument
// from 4.75 on needs more than 33.  Per thread; a test lowers it to reach
// the cap.
extern thread_local int NormalTailTermCap;

