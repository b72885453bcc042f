// SPDX-License-Identifier: GPL-3.0-or-later
// Times one Compute for every combination of extreme inputs that the
// worksheet's six-character fields can hold, and checks what comes out:
// every case either gives finite limits (percentages within [0, 100] and
// ordered, Z-OP limits ordered) or the core's own error; never a library
// message, a warning, an infinity or a NaN.  Counts the core's refusals by
// the reason they give and prints the slowest cases.
//
// Grid: SDs of X and Y .00001, 1 and 999999; r -.99999, 0, .5 and .99999;
// N 4, 100, 10000 and 999999; case scores -999999, 0, 1 and 999999 (means
// 0); all three kinds: 6912 cases.
//
// Usage: extreme_sweep [SLOWEST]   (default: the 10 slowest)
#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "analysis/case_analysis.h"
#include "platform/ui.h"

namespace {

struct Timed {
  double seconds;
  double cpu_seconds;
  CaseInputs in;
  LimitsKind kind;
  std::string outcome;
};

std::string Inputs_text(const CaseInputs& in, LimitsKind kind) {
  char text[200];
  std::snprintf(text, sizeof text, "%g %g %g %g %g %d %g %g (kind %d)", in.MeanX, in.SdX, in.MeanY, in.SdY, in.RXY,
                in.N, in.CaseX, in.CaseY, static_cast<int>(kind));
  return text;
}

// The reason a refusal gives: its text from the colon to the first
// parenthesis, as "the discrepancy ... is too extreme".
std::string Reason_of(const std::string& text) {
  const std::size_t start = text.find(": ");
  const std::size_t begin = start == std::string::npos ? 0 : start + 2;
  return text.substr(begin, text.find(" (", begin) - begin);
}

// What is wrong with a computed case, or an empty text.
std::string Fault_of(const CaseResults& r, LimitsKind kind) {
  const auto bad = [](Extended v) { return !Is_finite(v); };
  if (bad(r.ZOPLower) || bad(r.ZOPUpper)) return "Z-OP limit not finite";
  if (!(r.ZOPLower <= r.ZOPUpper)) return "Z-OP limits out of order";
  if (bad(r.Percentage) || r.Percentage < 0 || r.Percentage > 100) return "point percentage outside [0, 100]";
  if (!(r.OneTailedP >= 0 && r.OneTailedP <= 1 && r.TwoTailedP >= 0 && r.TwoTailedP <= 1)) {
    return "probability outside [0, 1]";
  }
  const bool lower = kind != LimitsKind::OneSidedUpper;
  const bool upper = kind != LimitsKind::OneSidedLower;
  for (const auto& [wanted, value] : {std::pair{lower, r.PercentageLower}, std::pair{upper, r.PercentageUpper}}) {
    if (!wanted) continue;
    if (bad(value) || value < 0 || value > 100) return "percentage limit outside [0, 100]";
  }
  // Where the normal distribution function has saturated its values are
  // equal only to far below the printed digits.
  if (lower && upper && !(r.PercentageLower <= r.PercentageUpper + 1e-12L)) return "percentage limits out of order";
  return "";
}

}  // namespace

int main(int argc, char** argv) {
  const std::size_t shown = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 10;
  platform::ScriptedUi ui;
  platform::Scoped_ui scope(ui);

  const double sds[] = {0.00001, 1, 999999};
  const double correlations[] = {-0.99999, 0, 0.5, 0.99999};
  const int sizes[] = {4, 100, 10000, 999999};
  const double scores[] = {-999999, 0, 1, 999999};
  std::vector<Timed> timings;
  int computed = 0, refused = 0, faulty = 0;
  int point_outside = 0, point_below = 0;
  Extended smallest_t_outside = std::numeric_limits<Extended>::infinity();
  std::map<std::string, int> reasons;
  for (double sd_x : sds)
    for (double sd_y : sds)
      for (double r_xy : correlations)
        for (int n : sizes)
          for (double case_x : scores)
            for (double case_y : scores)
              for (int k = 0; k < 3; ++k) {
                const CaseInputs in{0, sd_x, 0, sd_y, r_xy, n, case_x, case_y};
                const auto kind = static_cast<LimitsKind>(k);
                const std::size_t warnings = ui.shown.size();
                std::string outcome;
                const auto start = std::chrono::steady_clock::now();
                const std::clock_t cpu_start = std::clock();
                try {
                  CaseResults results;
                  ComputeCaseStatistics(in, results);
                  ComputeCaseLimits(in, kind, results);
                  outcome = Fault_of(results, kind);
                  if (outcome.empty()) ++computed;
                  // The point percentage is the t test's tail, the limits
                  // the normal tail at Z-OP's limits: far out the t tail is
                  // the heavier, and the point lies above the interval.
                  if (outcome.empty() && kind == LimitsKind::TwoSided &&
                      !(results.Percentage >= results.PercentageLower && results.Percentage <= results.PercentageUpper)) {
                    ++point_outside;
                    smallest_t_outside = std::min(smallest_t_outside, Abs(results.t));
                    if (results.Percentage < results.PercentageLower) ++point_below;
                  }
                } catch (const ELimitsError& error) {
                  ++refused;
                  ++reasons[Reason_of(error.what())];
                } catch (const std::exception& error) {
                  outcome = std::string("raw error: ") + error.what();
                }
                const double seconds =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                const double cpu_seconds = static_cast<double>(std::clock() - cpu_start) / CLOCKS_PER_SEC;
                if (outcome.empty() && ui.shown.size() != warnings) outcome = "warning: " + ui.shown.back().text;
                if (!outcome.empty()) {
                  ++faulty;
                  std::printf("FAULT %s: %s\n", Inputs_text(in, kind).c_str(), outcome.c_str());
                  std::fflush(stdout);
                }
                timings.push_back(Timed{seconds, cpu_seconds, in, kind, outcome});
              }

  std::sort(timings.begin(), timings.end(), [](const Timed& a, const Timed& b) { return a.seconds > b.seconds; });
  double total = 0;
  for (const Timed& t : timings) total += t.seconds;
  std::printf("cases %zu: %d computed, %d refused with the core's message, %d faulty; %.2f s in all\n",
              timings.size(), computed, refused, faulty, total);
  for (const auto& [reason, count] : reasons) std::printf("%6d refused: %s\n", count, reason.c_str());
  std::printf("two-sided cases whose point percentage lies outside its limits: %d (%d below), from |t| = %.4Lg\n",
              point_outside, point_below, static_cast<long double>(smallest_t_outside));  // printf's type
  std::printf("    wall       cpu  slowest\n");
  for (std::size_t i = 0; i < std::min(shown, timings.size()); ++i)
    std::printf("%8.1f ms %8.1f ms  %s\n", 1e3 * timings[i].seconds, 1e3 * timings[i].cpu_seconds,
                Inputs_text(timings[i].in, timings[i].kind).c_str());
  return faulty == 0 ? 0 : 1;
}
