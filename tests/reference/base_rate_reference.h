// SPDX-License-Identifier: GPL-3.0-or-later
// The base rate's reference batteries (base_rate_reference.txt, written by
// base_rate_reference.py): each battery's correlation matrix, its tests'
// abnormal directions and the exact percentages with c or more abnormal
// results, c = 0 .. k, in the file's order.  Read by the base rate's test
// and its bench table.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

struct ReferenceBattery {
  std::string name;
  std::vector<bool> high;
  std::vector<double> r;
  std::vector<long double> expected;
};

// Empty when the file cannot be read.
inline std::vector<ReferenceBattery> ReadBaseRateReference(const std::string& path) {
  std::ifstream in(path);
  std::vector<ReferenceBattery> batteries;
  const auto named = [&](const std::string& name) -> ReferenceBattery& {
    for (ReferenceBattery& battery : batteries)
      if (battery.name == name) return battery;
    batteries.push_back({name, {}, {}, {}});
    return batteries.back();
  };
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string first;
    fields >> first;
    if (first == "matrix") {
      std::string name, directions;
      int k = 0;
      fields >> name >> k >> directions;
      ReferenceBattery& battery = named(name);
      std::istringstream each(directions);
      for (std::string d; std::getline(each, d, ',');) battery.high.push_back(d == "high");
      for (int i = 0; i < k * k; ++i) {
        std::string r;
        fields >> r;
        battery.r.push_back(std::stod(r));
      }
    } else {
      int k = 0, c = 0;
      std::string value;
      fields >> k >> c >> value;
      named(first).expected.push_back(std::stold(value));
    }
  }
  return batteries;
}
