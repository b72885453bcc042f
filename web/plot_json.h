// SPDX-License-Identifier: GPL-3.0-or-later
// The latest case's picture as JSON for the page to draw: the core's plot
// geometry, every number as the double nearest the core's value.
#pragma once

#include <nlohmann/json.hpp>

#include "analysis/case_plot.h"

namespace web {

nlohmann::json Plot_json(const CasePlot& plot);

}  // namespace web
