// SPDX-License-Identifier: GPL-3.0-or-later
// The latest case's picture, and a patient's profile, as JSON for the page to draw: the core's plot
// geometry, every number as the double nearest the core's value.
#pragma once

#include <nlohmann/json.hpp>

#include "analysis/case_plot.h"
#include "analysis/profile_plot.h"

namespace web {

nlohmann::json Plot_json(const CasePlot& plot);

// A patient's profile: the axis, a row per test (a limit left out by the
// limits kind is null), the cut-off's z and the texts.
nlohmann::json Profile_json(const ProfilePlot& plot);

}  // namespace web
