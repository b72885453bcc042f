// SPDX-License-Identifier: GPL-3.0-or-later
// Rows that pass every input rule with values no study reports: each case
// column, alone and in pairs, set to the extremes of a double (the largest
// values, the smallest normal and subnormal ones, zero) in a file on one
// predictor and on two.  Whatever a row gives, its output holds no inf or
// nan, its message no raw library text, and a refusal of its statistics
// names a column of the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "cli/batch.h"
#include "cli/batch_input.h"

namespace {

// Values as the scan reads them (digits and one point, no exponent).
std::string Power_of_ten(int exponent) {
  if (exponent >= 0) return "1" + std::string(static_cast<std::size_t>(exponent), '0');
  return "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + "1";
}

const std::vector<std::string> Extremes = {
    Power_of_ten(300),  Power_of_ten(307), "-" + Power_of_ten(307), Power_of_ten(-300),
    Power_of_ten(-310), Power_of_ten(-323), "0",
};

struct Sweep {
  std::size_t rows = 0, computed = 0, refused = 0;
  std::string out, err;
};

// Every row of `base` with one column and with each pair of columns of
// `columns` set to each extreme (a pair to each two of them).
Sweep Run_sweep(const std::string& header, const std::vector<std::string>& base,
                const std::vector<std::size_t>& columns, cli::Batch_format format) {
  std::string text = header + "\n";
  Sweep sweep;
  const auto add = [&](std::vector<std::string> fields) {
    for (std::size_t i = 0; i < fields.size(); ++i) text += (i == 0 ? "" : ",") + fields[i];
    text += "\n";
    ++sweep.rows;
  };
  for (const std::size_t a : columns) {
    for (const std::string& x : Extremes) {
      std::vector<std::string> fields = base;
      fields[a] = x;
      add(fields);
      for (const std::size_t b : columns) {
        if (b <= a) continue;
        for (const std::string& y : Extremes) {
          fields[b] = y;
          add(fields);
        }
        fields[b] = base[b];
      }
    }
  }
  cli::Batch_options options;
  options.format = format;
  options.jobs = 4;
  cli::Text_input input(text, "hostile.csv");
  std::ostringstream out, err;
  cli::Run_batch(options, input, out, err);
  sweep.out = out.str();
  sweep.err = err.str();
  const auto lines = [](const std::string& text) { return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')); };
  sweep.computed = lines(sweep.out) - (format == cli::Batch_format::Csv ? 1 : 0);
  sweep.refused = lines(sweep.err);
  return sweep;
}

void Expect_no_impossible_value(const Sweep& sweep, const std::vector<std::string>& columns) {
  // The sweep reaches both outcomes: rows computed and rows refused.
  EXPECT_GT(sweep.computed, 0u);
  EXPECT_GT(sweep.refused, 0u);
  for (const char* raw : {"inf", "nan", "Floating point", "Invalid floating", "Division by zero"}) {
    std::string lower_out = sweep.out;
    std::transform(lower_out.begin(), lower_out.end(), lower_out.begin(), [](unsigned char c) { return std::tolower(c); });
    std::string lower_raw = raw;
    std::transform(lower_raw.begin(), lower_raw.end(), lower_raw.begin(), [](unsigned char c) { return std::tolower(c); });
    EXPECT_EQ(lower_out.find(lower_raw), std::string::npos) << raw;
    EXPECT_EQ(sweep.err.find(raw), std::string::npos) << raw;
  }
  std::istringstream lines(sweep.err);
  for (std::string line; std::getline(lines, line);) {
    SCOPED_TRACE(line);
    // "quillmar-es: hostile.csv:N: " then the column, or the limits' own reasons.
    const std::size_t text = line.find(": ", line.find("hostile.csv:")) + 2;
    const std::string message = line.substr(text);
    const bool limits = message.rfind("The 95% limits cannot be found", 0) == 0 || message.rfind("warning: ", 0) == 0;
    const bool named = std::any_of(columns.begin(), columns.end(),
                                   [&](const std::string& column) { return message.rfind(column + ": ", 0) == 0; });
    EXPECT_TRUE(limits || named);
    // Numbers in a message stay short: t below its cap of 1e15 has at most
    // 16 digits before its point.
    std::size_t run = 0, longest = 0;
    for (const char ch : message) longest = std::max(longest, run = std::isdigit(static_cast<unsigned char>(ch)) ? run + 1 : 0);
    EXPECT_LE(longest, 16u);
  }
}

TEST(HostileRows, OnePredictorGivesNoImpossibleValue) {
  const std::string header = "mean_x,sd_x,mean_y,sd_y,r_xy,n,case_x,case_y";
  const std::vector<std::string> base = {"100", "15", "50", "10", "0.6", "100", "110", "41"};
  const std::vector<std::string> names = {"mean_x", "sd_x", "mean_y", "sd_y", "r_xy", "n", "case_x", "case_y"};
  const std::vector<std::size_t> columns = {0, 1, 2, 3, 6, 7};
  for (const auto format : {cli::Batch_format::Csv, cli::Batch_format::Json}) {
    const Sweep sweep = Run_sweep(header, base, columns, format);
    Expect_no_impossible_value(sweep, names);
  }
}

TEST(HostileRows, TwoPredictorsGiveNoImpossibleValue) {
  const std::string summary = "mean_x1,mean_x2,sd_x1,sd_x2,mean_y,sd_y,r_x1_x2,r_x1_y,r_x2_y,n,case_x1,case_x2,case_y";
  const std::vector<std::string> summary_base = {"60", "12", "10", "3", "50", "10", "-.2", ".3", ".4",
                                                 "100", "70", "9", "20"};
  const std::vector<std::string> summary_names = {"mean_x1", "mean_x2", "sd_x1",  "sd_x2", "mean_y", "sd_y",
                                                  "r_x1_x2", "r_x1_y",  "r_x2_y", "n",     "case_x1", "case_x2",
                                                  "case_y"};
  Expect_no_impossible_value(Run_sweep(summary, summary_base, {0, 2, 4, 5, 10, 12}, cli::Batch_format::Json),
                             summary_names);
  const std::string equation = "mean_x1,mean_x2,sd_x1,sd_x2,intercept,b_x1,b_x2,see,r_x1_x2,n,case_x1,case_x2,case_y";
  const std::vector<std::string> equation_base = {"60", "12", "10", "3", "13", ".1", ".6", "8", "-.2",
                                                  "100", "70", "9", "20"};
  const std::vector<std::string> equation_names = {"mean_x1", "mean_x2", "sd_x1", "sd_x2", "intercept",
                                                   "b_x1",    "b_x2",    "see",   "r_x1_x2", "n",
                                                   "case_x1", "case_x2", "case_y"};
  Expect_no_impossible_value(Run_sweep(equation, equation_base, {0, 2, 4, 5, 7, 10, 12}, cli::Batch_format::Csv),
                             equation_names);
}

}  // namespace
