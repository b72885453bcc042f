// Batch mode: many cases from a comma-separated file, one per data row,
// computed on both cores and written in input order as CSV, JSON lines or
// the accumulated report.
#pragma once

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "analysis/case_analysis.h"

namespace cli {

enum class Batch_format { Csv, Json, Report };

struct Batch_options {
  std::string file;  // "-" for standard input
  LimitsKind default_kind = LimitsKind::TwoSided;
  Batch_format format = Batch_format::Csv;
  std::vector<std::string> notes;  // for the report format
};

// The header lacks a required column or names one twice: the command line
// asked for something the input cannot give (exit status 2, with the usage).
class Header_error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The input cannot be read at all: missing file, malformed CSV, no header
// (exit status 2).
class Input_error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Runs the batch.  Refused values and failed cases are reported on `errors`
// by data row (1-based) and column and their rows skipped; returns 0 when
// every row was computed and 1 otherwise.
int Run_batch(const Batch_options& options, std::ostream& output, std::ostream& errors);

// Column names of the results, in output order.
extern const std::vector<std::string> Result_columns;

}  // namespace cli
