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
 *  The search: the p-quantile of the non-central t grows with delta, so the
 *  search doubles a bracket out of [-1, 1] until it holds the root, then
 *  bisects it until it is narrower than 1e-6 on delta.  Ties go to the upper
 *  end.  The distribution is used only through Set_parameters and Quantile.
 *
 *  Accuracy: the result lies within 1e-6 of the parameter at which the
 *  library's Quantile(p) equals the observed value.  A search from [-1, 1]
 *  takes 21 bisections, one more for each doubling of the bracket.
 */
#include <cmath>

#include "analysis/case_analysis.h"
#include "analysis/noncentrality_search.h"
#include "Metrics_Papers/distribution_functions.h"

namespace {

// Probabilities of the limits on the percentage.
constexpr Extended Two_sided_lower_p = 0.975L;
constexpr Extended Two_sided_upper_p = 0.025L;
constexpr Extended One_sided_lower_p = 0.95L;
constexpr Extended One_sided_upper_p = 0.05L;
// The limits on Z-OP take their probabilities from the confidence level.
constexpr Extended ConfidenceLevel = 95;

// Percentage of the population below sqrt(theta) * delta on the normal
// scale; the product is rounded to double for the double-precision CDF.
Extended Percentage_at(Extended sqrt_theta, Extended delta) {
  return static_cast<Extended>(NormalCdf(static_cast<double>(sqrt_theta * delta))) * 100;
}

}  // namespace

Extended FindNoncentralityTraced(Extended df, Extended observed, Extended p, NoncentralitySearchTrace* trace) {
  constexpr Extended Tolerance = 1e-6L;  // on delta itself
  NoncentralitySearchTrace record;

  tNon_central_t_distribution distribution(df, 1);
  Extended hi = 1;
  Extended lo = -1;

  // Upward: until the p-quantile at hi reaches the observed value.
  Extended q = distribution.Quantile(p);
  while (observed > q) {
    lo = hi;
    hi = hi * 2;
    distribution.Set_parameters(df, hi, 0);
    q = distribution.Quantile(p);
    ++record.ExpansionSteps;
  }
  // Downward, only when the upward expansion left lo at -1.
  if (lo < 0) {
    distribution.Set_parameters(df, lo, 0);
    q = distribution.Quantile(p);
    while (observed < q) {
      hi = lo;
      lo = lo * 2;
      distribution.Set_parameters(df, lo, 0);
      q = distribution.Quantile(p);
      ++record.ExpansionSteps;
    }
  }
  record.BracketLower = lo;
  record.BracketUpper = hi;

  // Bisection: observed > Quantile(p) at lo, observed <= Quantile(p) at hi.
  Extended mid;
  do {
    mid = (hi + lo) / 2;
    distribution.Set_parameters(df, mid, 0);
    q = distribution.Quantile(p);
    if (observed <= q) {
      hi = mid;
    } else {
      lo = mid;
    }
    ++record.BisectionSteps;
  } while (Tolerance <= hi - lo);

  if (trace != nullptr) *trace = record;
  return mid;
}

Extended FindNoncentrality(Extended df, Extended observed, Extended p) {
  return FindNoncentralityTraced(df, observed, p, nullptr);
}

void ComputeCaseLimits(const CaseInputs& /*inputs*/, LimitsKind kind, CaseResults& results) {
  const Extended df = results.df;
  const Extended sqrt_theta = std::sqrt(results.theta);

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
