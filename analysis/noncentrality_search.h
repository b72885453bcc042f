// SPDX-License-Identifier: GPL-3.0-or-later
// The non-centrality search of FindNoncentrality: its record of work, the
// step-by-step form that asks Quantile at every step, and the knowledge of
// one distribution function that the searches of one case share.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <vector>

#include "distrib/distrib.h"

// The search's root lies beyond the largest non-centrality the library
// accepts (Largest_noncentrality): the p-quantile there still lies short of
// the observed value (or, downward, beyond it).
class ENoncentralityBeyondRange : public std::runtime_error {
 public:
  ENoncentralityBeyondRange();
};

struct NoncentralitySearchTrace {
  Extended bracket_lower = 0;  // lo and hi when the bisection starts
  Extended bracket_upper = 0;
  std::int32_t expansion_steps = 0;  // doublings, upward and downward
  std::int32_t bisection_steps = 0;
  // Work done (the step-by-step search asks Quantile at every step).
  std::int32_t quantile_calls = 0;
  std::int32_t distribution_calls = 0;  // by the crossing finder, this search's share
};

// What is known of F(x0; delta), the non-central t distribution function at
// one point x0 for one df, as a function of delta: the values computed so
// far and, for each probability asked about, the crossing F(x0; delta) = p.
// The searches of one case look at the same point (the percentage's observed
// value, and Z-OP's, which is the same or its negative), so they share one.
class NoncentralityCrossings {
 public:
  NoncentralityCrossings(Extended df, Extended x0);

  // Where delta lies against the crossing of F(observed; .) with p:
  // Below (observed is above the p-quantile at delta), Above (observed is
  // below it), or Unknown (too close to tell without the quantile).  May
  // evaluate F at delta itself when the crossing cannot tell.
  // `observed` must be x0 or -x0.
  enum class Side { Below, Above, Unknown };
  Side SideOf(Extended delta, Extended observed, Extended p);
  // Raises what the library raises for the non-centrality delta, by one
  // distribution-function evaluation at |delta| unless one that far already
  // succeeded.  `observed` as for SideOf.
  void Validate(Extended delta, Extended observed);

  // What a found crossing settles by itself, for questions asked at every
  // step: SideOf's answer for a delta below `lower` (Below) or above
  // `upper` (Above), up to a size `radius` at which Validate has nothing to
  // evaluate, away from 0; Unknown elsewhere (ask SideOf and Validate).
  struct Shortcut {
    Extended lower = 0;
    Extended upper = 0;
    Extended radius = -1;  // no crossing found yet
    Side SideOf(Extended delta) const {
      const Extended size = Abs(delta);
      if (!(size <= radius) || size < Library_tolerance) return Side::Unknown;
      if (delta < lower) return Side::Below;
      if (delta > upper) return Side::Above;
      return Side::Unknown;
    }
  };
  // The shortcut for `observed` (x0 or -x0) and p, as things stand.
  Shortcut ShortcutFor(Extended observed, Extended p) const;

  bool Serves(Extended df, Extended observed) const;
  std::int32_t DistributionCalls() const { return distribution_calls_; }

 private:
  struct Crossing {
    Extended level;   // F(x0; delta) = level
    bool found = false;
    Extended centre = 0;
    Extended margin = 0;  // the decision by centre holds outside centre +- margin
  };
  struct Value {
    Extended delta;
    Extended f;          // F(x0; delta), or an estimate of it
    Extended error = 0;  // ... within this of the library's value
  };

  // F(x; delta) with the library's errors caught (nothing when it raised),
  // and its slope in delta when `slope` is not null; when `error` is not
  // null, the double-precision estimate, with its bound in *error.
  std::optional<Extended> DistributionAt(Extended delta, Extended x, Extended* slope = nullptr,
                                          Extended* error = nullptr);
  // The estimate of F(x0; delta) the same way, remembered (or the size of
  // delta at which the library raised).
  std::optional<Extended> Evaluate(Extended delta, Extended& error, Extended* slope = nullptr);
  void Remember(Extended delta, Extended f, Extended error);
  std::optional<Extended> ChordSlope(Extended d, Extended f, Extended max_span) const;
  // The crossing for level when one was looked for (found or not), else null.
  const Crossing* FoundCrossing(Extended level) const;
  // The crossing for level, looked for on first use.
  const Crossing& CrossingAt(Extended level);
  // The side that a found crossing proves for d, outside its margin.
  static Side SideFromCrossing(const Crossing* crossing, Extended d);
  Crossing FindCrossing(Extended level);
  Side SideFromValues(Extended delta, Extended level) const;
  Side SideByValue(Extended delta, Extended observed, Extended p);

  Extended df_;
  Extended x0_;
  tNon_central_t_distribution distribution_;
  std::vector<Value> values_;
  std::vector<Crossing> crossings_;
  Extended validated_radius_ = 0;  // F succeeded at this |delta| (so at any smaller one)
  Extended failed_radius_;         // F raised at this |delta|
  std::int32_t distribution_calls_ = 0;
};

// FindNoncentrality(df, observed, p), filling *trace when it is not null and
// sharing what `shared` knows (and learns) when it is not null and serves
// this df and observed value.
Extended FindNoncentralityTraced(Extended df, Extended observed, Extended p, NoncentralitySearchTrace* trace,
                                 NoncentralityCrossings* shared = nullptr);
// The same search asking Quantile at every step: the definition that
// FindNoncentrality reproduces bit for bit while the crossing lies within
// 2048 in size (beyond, the crossing decides alone; see
// noncentrality_crossings.cpp).
Extended FindNoncentralityStepwise(Extended df, Extended observed, Extended p,
                                   NoncentralitySearchTrace* trace = nullptr);
