// SPDX-License-Identifier: GPL-3.0-or-later
/*  95% limits on a case's abnormality and on its effect size Z-OP, by
 *  searching the non-centrality parameter of a non-central t distribution.
 *
 *  A discrepancy standardised as c = (discrepancy / SEest) / sqrt(theta)
 *  follows a non-central t on N - 2 degrees of freedom whose non-centrality
 *  delta is the population's standardised discrepancy divided by
 *  sqrt(theta).  The limits on delta are the values at which the observed c
 *  is the 97.5th and the 2.5th percentile (95th or 5th for one-sided
 *  limits) of that distribution: the usual inversion of a pivotal quantity.
 *  Scaled by sqrt(theta) they bound Z-OP; passed through the normal
 *  distribution function they bound the percentage of the population with a
 *  more extreme discrepancy.
 *
 *  The searches (noncentrality_search.cpp) look at one point of one
 *  distribution function: the percentage's observed value c, and Z-OP's,
 *  which is c or -c.  They share one NoncentralityCrossings, so that the
 *  crossing found for one probability serves every search that needs it.
 *
 *  When the limits cannot be found the library's error is replaced by one
 *  that says why in the user's terms, one of three:
 *  - too extreme: a limit lies beyond the largest non-centrality the
 *    library accepts (Largest_noncentrality, just below 65536), which the
 *    search itself raises when its bracket reaches that size;
 *  - did not converge: one of the library's iterations met its cap on
 *    rounds (ENoConvergence), which no case within its range reaches;
 *  - outside the range: any other refusal of a value (EArgumentError) or
 *    floating-point fault (EMathError) of the library.
 *
 *  Accuracy: each non-centrality lies within 1e-6 of the parameter at which
 *  the library's Quantile(p) equals the observed value.
 */
#include <cmath>
#include <cstdint>

#include "analysis/case_analysis.h"
#include "analysis/noncentrality_search.h"
#include "distrib/number_format.h"
#include "Metrics_Papers/distribution_functions.h"

namespace {

// Probabilities of the limits on the percentage.
constexpr Extended Two_sided_lower_p = 0.975L;
constexpr Extended Two_sided_upper_p = 0.025L;
constexpr Extended One_sided_lower_p = 0.95L;
constexpr Extended One_sided_upper_p = 0.05L;
// The limits on Z-OP take their probabilities from the confidence level.
constexpr Extended ConfidenceLevel = 95;

// The three reasons why the limits cannot be found; the case's t and df
// name the case in each.

// A limit needs a non-centrality beyond the largest the library accepts.
[[noreturn]] void Raise_too_extreme(const CaseResults& results) {
  throw ELimitsError(Format_pattern(
      "The 95%% limits cannot be found: the discrepancy between the case's obtained and predicted scores is too "
      "extreme (t = %1.4f on %1d df); the limits lie beyond a non-centrality of about 65536, the largest the "
      "non-central t distribution handles. Check the standard deviations, the correlation and the case's scores",
      {Real(results.t), std::int64_t{results.df}}));
}

// An iteration of the library met its cap on rounds.
[[noreturn]] void Raise_not_converged(const CaseResults& results) {
  throw ELimitsError(Format_pattern(
      "The 95%% limits cannot be found: a calculation of the non-central t distribution did not converge for "
      "this case (t = %1.4f on %1d df), so the program cannot give its limits",
      {Real(results.t), std::int64_t{results.df}}));
}

// The library refused a value or met a floating-point fault.
[[noreturn]] void Raise_outside_range(const CaseResults& results) {
  throw ELimitsError(Format_pattern(
      "The 95%% limits cannot be found: the case's values lie outside the range for which the non-central t "
      "distribution can be computed (t = %1.4f on %1d df). Check the sample size, the standard deviations, the "
      "correlation and the case's scores",
      {Real(results.t), std::int64_t{results.df}}));
}

// Percentage of the population below sqrt(theta) * delta on the normal
// scale; the product is rounded to double for the double-precision CDF.
Extended Percentage_at(Extended sqrt_theta, Extended delta) {
  return static_cast<Extended>(NormalCdf(static_cast<double>(sqrt_theta * delta))) * 100;
}

// The searches and the limits; the library's errors pass through.
void Compute_limits(LimitsKind kind, CaseResults& results) {
  const Extended df = results.df;
  const Extended sqrt_theta = Sqrt(results.theta);
  NoncentralityCrossings crossings(df, results.cdivtheta);
  const auto FindNoncentrality = [&](Extended df, Extended observed, Extended p) {
    return FindNoncentralityTraced(df, observed, p, nullptr, &crossings);
  };

  results.par_l = CaseResults::NotComputed;
  results.par_u = CaseResults::NotComputed;
  results.PercentageLower = CaseResults::NotComputed;
  results.PercentageUpper = CaseResults::NotComputed;

  switch (kind) {
    case LimitsKind::TwoSided:
      results.par_l = FindNoncentrality(df, results.cdivtheta, Two_sided_lower_p);
      results.par_u = FindNoncentrality(df, results.cdivtheta, Two_sided_upper_p);
      results.PercentageUpper = Percentage_at(sqrt_theta, results.par_u);
      results.PercentageLower = Percentage_at(sqrt_theta, results.par_l);
      break;
    case LimitsKind::OneSidedLower:
      results.par_l = FindNoncentrality(df, results.cdivtheta, One_sided_lower_p);
      results.PercentageLower = Percentage_at(sqrt_theta, results.par_l);
      break;
    case LimitsKind::OneSidedUpper:
      results.par_u = FindNoncentrality(df, results.cdivtheta, One_sided_upper_p);
      results.PercentageUpper = Percentage_at(sqrt_theta, results.par_u);
      break;
  }

  // Z-OP: both limits whatever the kind; the report prints those it asks for.
  // The probabilities are derived from the confidence level in extended
  // precision (not the literal constants above).
  const Extended level = ConfidenceLevel / 100;
  Extended p_upper;
  Extended p_lower;
  if (kind == LimitsKind::TwoSided) {
    p_upper = (1 - level) / 2 + level;
    p_lower = (1 - level) / 2;
  } else {
    p_upper = level;
    p_lower = 1 - level;
  }
  const Extended observed = (results.Discrepancy / results.SEest) / sqrt_theta;
  results.ZOPLower = sqrt_theta * FindNoncentrality(df, observed, p_upper);
  results.ZOPUpper = sqrt_theta * FindNoncentrality(df, observed, p_lower);
}

}  // namespace

void ComputeCaseLimits(const CaseInputs& /*inputs*/, LimitsKind kind, CaseResults& results) {
  try {
    Compute_limits(kind, results);
  } catch (const ENoncentralityBeyondRange&) {
    Raise_too_extreme(results);
  } catch (const ENoConvergence&) {
    Raise_not_converged(results);
  } catch (const EArgumentError&) {
    Raise_outside_range(results);
  } catch (const EMathError&) {
    Raise_outside_range(results);
  }
}
