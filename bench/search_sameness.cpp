// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the limit searches of random cases twice, answering from the crossing
// of the distribution function and asking Quantile at every step, and
// counts the results that differ in any bit; reports the work each way.
//
// Cases: N log-uniform from 4 to 10,000 (one in ten up to 10^6), r within
// +-.95, the case's X within 3 SD of the mean, its discrepancy within 3.5
// SEest, all three kinds of limits; the searches of a case share their
// crossings as ComputeCaseLimits does.
//
// Usage: search_sameness [CASES] [SEED]   (default 31000 cases, about 10^5 searches)
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "analysis/case_analysis.h"
#include "analysis/noncentrality_search.h"

namespace {

// Each case is drawn from a seeded generator, reduced to its point statistics and turned into the
// list of limit searches its kind needs. Each search then runs both ways under a clock, and the
// two outcomes are compared by value and error text. The main thread draws the whole table first;
// workers then claim cases through an atomic index, keep private totals and merge them under a
// mutex when they run out. The sums are read only after the workers are joined, and the exit
// status is 1 if a search differed.
struct Search {
  Extended observed;
  Extended p;
};

struct Totals {
  std::int64_t searches = 0, different = 0, failed = 0, distribution_calls = 0, quantile_calls = 0,
               with_fallback = 0;
  double fast_seconds = 0, stepwise_seconds = 0;
};

// The draws happen in statement order, so a seed reproduces its cases only while the number and
// order of the calls to `uniform` stay as they are.
CaseInputs Random_case(std::mt19937_64& random) {
  std::uniform_real_distribution<double> uniform(0, 1);
  const double top = uniform(random) < 0.1 ? 1e6 : 1e4;
  CaseInputs in;
  // Equal steps of the draw multiply N by equal factors: with top 10,000, a draw of 0 gives 4, 0.5
  // gives 4 * sqrt(2500) = 200, and 1 gives 10,000. N is thus at least 4, which keeps N - 2
  // positive below.
  in.N = static_cast<std::int32_t>(std::round(std::exp(std::log(4.0) + uniform(random) * std::log(top / 4))));
  in.MeanX = 100 * uniform(random);
  // At least 1, so the division by SdX below cannot be by zero.
  in.SdX = 1 + 20 * uniform(random);
  in.MeanY = 100 * uniform(random);
  in.SdY = 1 + 20 * uniform(random);
  in.RXY = -0.95 + 1.9 * uniform(random);
  in.CaseX = in.MeanX + (6 * uniform(random) - 3) * in.SdX;
  const double predicted = in.MeanY + in.RXY * in.SdY / in.SdX * (in.CaseX - in.MeanX);
  const double se_est = std::sqrt((1 - in.RXY * in.RXY) * (in.N - 1.0) / (in.N - 2.0)) * in.SdY;
  in.CaseY = predicted + (7 * uniform(random) - 3.5) * se_est;
  return in;
}

// The searches of ComputeCaseLimits, in its order.
std::vector<Search> Searches_of(const CaseResults& r, LimitsKind kind) {
  const Extended observed = (r.Discrepancy / r.SEest) / Sqrt(r.theta);
  const Extended level = 95.0L / 100;
  std::vector<Search> searches;
  // Two-sided cases give four searches and the other kinds three, so kinds drawn evenly average
  // 10/3 a case: 31000 cases make about 103,000 searches.
  if (kind == LimitsKind::TwoSided) {
    // With level 0.95 the last two probabilities come to 0.975 and 0.025. They are computed rather
    // than written out because rounding can leave them a last bit away from the literals, and this
    // comparison is about bits.
    searches = {{r.cdivtheta, 0.975L}, {r.cdivtheta, 0.025L}, {observed, (1 - level) / 2 + level},
                {observed, (1 - level) / 2}};
  } else {
    searches = {{r.cdivtheta, kind == LimitsKind::OneSidedLower ? 0.95L : 0.05L}, {observed, level},
                {observed, 1 - level}};
  }
  return searches;
}

// The result of one search, or the text of its error.
struct Outcome {
  // Stays 0 when the search raises, so two failures compare equal exactly when their messages
  // match.
  Extended value = 0;
  std::string error;
  bool operator==(const Outcome&) const = default;
};

template <class F>
Outcome Outcome_of(F&& f) {
  Outcome outcome;
  try {
    outcome.value = f();
  } catch (const std::exception& error) {
    outcome.error = error.what();
  }
  return outcome;
}

void Run_case(const CaseInputs& in, LimitsKind kind, Totals& totals) {
  CaseResults r;
  ComputeCaseStatistics(in, r);
  std::optional<NoncentralityCrossings> shared;
  try {
    // Built once per case and before the clock starts, so its cost is in neither time. If it
    // raises, `shared` stays empty and the searches below are passed a null pointer instead.
    shared.emplace(r.df, r.cdivtheta);
  } catch (const std::exception&) {
  }
  for (const Search& s : Searches_of(r, kind)) {
    ++totals.searches;
    NoncentralitySearchTrace trace;
    const auto t0 = std::chrono::steady_clock::now();
    const Outcome fast = Outcome_of([&] {
      return FindNoncentralityTraced(r.df, s.observed, s.p, &trace, shared ? &*shared : nullptr);
    });
    // One reading both ends the first timing and starts the second.
    const auto t1 = std::chrono::steady_clock::now();
    const Outcome stepwise = Outcome_of([&] { return FindNoncentralityStepwise(r.df, s.observed, s.p); });
    const auto t2 = std::chrono::steady_clock::now();
    totals.fast_seconds += std::chrono::duration<double>(t1 - t0).count();
    totals.stepwise_seconds += std::chrono::duration<double>(t2 - t1).count();
    totals.distribution_calls += trace.distribution_calls;
    totals.quantile_calls += trace.quantile_calls;
    if (trace.quantile_calls > 0) ++totals.with_fallback;
    // Counts errors of the first way only; an error that the stepwise search does not repeat is
    // also counted as different below.
    if (!fast.error.empty()) ++totals.failed;
    if (!(fast == stepwise)) {
      ++totals.different;
      // Through long double, which printf takes.
      std::printf("DIFFERENT df %d observed %.21Lg p %.21Lg: %.21Lg [%s] against %.21Lg [%s]\n", r.df,
                  static_cast<long double>(s.observed), static_cast<long double>(s.p),
                  static_cast<long double>(fast.value), fast.error.c_str(), static_cast<long double>(stepwise.value),
                  stepwise.error.c_str());
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::int64_t cases = argc > 1 ? std::atoll(argv[1]) : 31000;
  const std::uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
  std::vector<std::pair<CaseInputs, LimitsKind>> table;
  std::mt19937_64 random(seed);
  for (std::int64_t i = 0; i < cases; ++i) {
    const CaseInputs in = Random_case(random);
    // The kind is drawn after its case from the same generator. Filling the table before any
    // thread starts makes the cases depend on the seed alone, not on scheduling.
    table.emplace_back(in, static_cast<LimitsKind>(random() % 3));
  }

  std::atomic<std::size_t> next{0};
  std::mutex mutex;
  Totals all;
  std::vector<std::thread> workers;
  // hardware_concurrency may return 0 when the number is unknown; at least one worker must run.
  const unsigned count = std::max(1u, std::thread::hardware_concurrency());
  for (unsigned w = 0; w < count; ++w) {
    workers.emplace_back([&] {
      Totals mine;
      // The atomic increment hands each index to one worker. A worker stops at the first index
      // past the table, so `next` ends above the table size by the number of workers.
      for (std::size_t i; (i = next++) < table.size();) {
        Run_case(table[i].first, table[i].second, mine);
        if ((i + 1) % 1000 == 0) {
          std::printf("%zu cases done\n", i + 1);
          std::fflush(stdout);
        }
      }
      // Taken once per worker, after its last case, so the searches never wait on it. A counter
      // added to Totals must be added to this merge too, or its counts are lost.
      const std::lock_guard lock(mutex);
      all.searches += mine.searches;
      all.different += mine.different;
      all.failed += mine.failed;
      all.distribution_calls += mine.distribution_calls;
      all.quantile_calls += mine.quantile_calls;
      all.with_fallback += mine.with_fallback;
      all.fast_seconds += mine.fast_seconds;
      all.stepwise_seconds += mine.stepwise_seconds;
    });
  }
  // After the joins no worker can touch `all`, so it is read below without the mutex.
  for (std::thread& worker : workers) worker.join();

  const double n = static_cast<double>(all.searches);
  std::printf("cases %lld (seed %llu), searches %lld: %lld different, %lld raised (the same error both ways)\n", static_cast<long long>(cases),
              static_cast<unsigned long long>(seed), static_cast<long long>(all.searches),
              static_cast<long long>(all.different), static_cast<long long>(all.failed));
  std::printf("per search: %.2f distribution-function calls, %.4f quantiles; %.2f%% of searches asked Quantile\n",
              all.distribution_calls / n, all.quantile_calls / n, 100 * all.with_fallback / n);
  // The seconds are summed over all the workers, so these are mean times per search, not elapsed
  // time divided by searches.
  std::printf("per search: %.1f us answering from the crossing, %.1f us asking Quantile at every step\n",
              1e6 * all.fast_seconds / n, 1e6 * all.stepwise_seconds / n);
  return all.different == 0 ? 0 : 1;
}
