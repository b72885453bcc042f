// SPDX-License-Identifier: GPL-3.0-or-later
// The result columns of a batch's output, in output order.  Each column is
// one entry of one table: its name, what it holds, how its value is taken
// from a computed row and whether it is written as a whole number.  The CSV
// header and lines, the JSON objects and `quillmar-es --columns` are all
// written from this table, so a column is added or changed in one place.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "analysis/case_analysis.h"

namespace cli {

// One computed row, as the columns read it.
struct Computed_row {
  const CaseResults& results;
  bool from_paired_t = false;  // the row gave a paired t, from which the correlation was derived
  // With k predictors: the equation's weights, and R squared (NaN for a
  // published equation).
  const std::vector<Extended>* weights = nullptr;
  Extended r_squared = CaseResults::NotComputed;
  Extended r_derived = CaseResults::NotComputed;  // the correlation derived from the paired t
};

// Which inputs a column appears for.
enum class Column_presence {
  Always,
  With_paired_t_column,  // only when the input's header has a paired_t column
  Single_predictor,      // only for a file on one predictor named x (not on a control sample)
  With_predictors,       // only for a file on k predictors (x1 ... xk)
  Weight_per_predictor,  // one column per predictor, Weight_x1 ... Weight_xk
};

struct Result_column {
  const char* name;
  const char* meaning;  // as --columns prints it, one paragraph
  // NaN for a value that was not computed: empty in CSV, null in JSON.
  Extended (*value)(const Computed_row& row);
  bool integer = false;  // written as a whole number
  Column_presence presence = Column_presence::Always;
};

// Every result column, in output order.
extern const std::span<const Result_column> Result_columns;

// A column of one output: a table entry, and for a column per predictor
// which predictor (from 0) and its name.
struct Output_column {
  const Result_column* column;
  int predictor = -1;
  std::string name;

  Extended Value(const Computed_row& row) const;
};

// The result columns of an output, in order: those for an input whose
// header does or does not have a paired_t column, on one predictor
// (predictors 0) or on k, or on a control sample alone (no Slope, no
// weights, no R2; its Intercept is empty and its ZOP is Z-CC).
std::vector<Output_column> Output_columns(bool paired_t_column, int predictors = 0, bool control_sample = false);

// Appends the value as the CSV writes it: the shortest text that reads back
// as the same double (a whole number for an integer column), nothing for a
// value that was not computed.
void Append_csv_value(std::string& line, const Result_column& column, Extended value);

}  // namespace cli
