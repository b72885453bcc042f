// SPDX-License-Identifier: GPL-3.0-or-later
// The texts of the library's message identifiers.
//
// All texts live here, together.  Texts that Check_bound completes with a
// bound end with a space and are followed directly by the bound as
// Number_text writes it ("Parameter 1 must be greater than 0"); the texts of
// ENoConvergence end the same way and are followed by the cap on rounds and
// " rounds" ("... did not converge within 100000 rounds").
#include "distrib/distrib.h"

namespace {

struct String_entry {
  int id;
  const char* text;
};

constexpr String_entry String_table[] = {
    {Msg_param1_above_lower, "Parameter 1 must be greater than "},
    {Msg_param1_at_or_above_lower, "Argument must not be less than "},
    {Msg_param1_below_upper, "Parameter 1 must be less than "},
    {Msg_param1_integer, "Parameter 1 must be a whole number"},
    {Msg_param2_above_lower, "Parameter 2 must be greater than "},
    {Msg_param2_at_or_above_lower, "Parameter 2 must not be less than "},
    {Msg_param2_below_upper, "Parameter 2 must be less than "},
    {Msg_param2_integer, "Parameter 2 must be a whole number"},
    {Msg_param3_above_lower, "Parameter 3 must be greater than "},
    {Msg_param3_at_or_above_lower, "Parameter 3 must not be less than "},
    {Msg_param3_below_upper, "Parameter 3 must be less than "},
    {Msg_param3_integer, "Parameter 3 must be a whole number"},
    {Msg_probability_at_most_upper, "Probability must not be greater than "},
    {Msg_argument_too_large, "Argument must not be greater than 2147483647"},
    {Msg_mean_undefined, "The mean of this distribution does not exist"},
    {Msg_variance_undefined, "The variance of this distribution does not exist"},
    {Msg_degrees_of_freedom_at_most, "Degrees of freedom must not be greater than "},
    {Msg_gamma_series_no_convergence, "The incomplete gamma function's series did not converge within "},
    {Msg_gamma_fraction_no_convergence,
     "The incomplete gamma function's continued fraction did not converge within "},
    {Msg_beta_fraction_no_convergence, "The incomplete beta function's continued fraction did not converge within "},
    {Msg_quantile_no_convergence, "The quantile search did not converge within "},
    {Msg_noncentral_t_no_convergence, "The non-central t series did not converge within "},
    {Msg_normal_rule_no_convergence, "The normal distribution's integration did not converge within "},
    {Msg_normal_tail_no_convergence, "The normal distribution's tail fraction did not converge within "},
};

}  // namespace

std::string Load_string(int id) {
  for (const String_entry& entry : String_table) {
    if (entry.id == id) return entry.text;
  }
  return {};
}
