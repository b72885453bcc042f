// The non-centrality search of FindNoncentrality with a record of its work,
// for tests and benchmarks that need to see the bracket and the step count.
#pragma once

#include <cstdint>

#include "distrib/distrib.h"

struct NoncentralitySearchTrace {
  Extended BracketLower = 0;  // lo and hi when the bisection starts
  Extended BracketUpper = 0;
  std::int32_t ExpansionSteps = 0;  // doublings, upward and downward
  std::int32_t BisectionSteps = 0;
};

// FindNoncentrality(df, observed, p), filling *trace when it is not null.
Extended FindNoncentralityTraced(Extended df, Extended observed, Extended p, NoncentralitySearchTrace* trace);
