// Comma-separated tables (RFC 4180): reading a whole table with libcsv, and
// writing one field with the quoting that the format asks for.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace cli {

using Csv_record = std::vector<std::string>;

// The records of `text` in order; blank lines are skipped and fields are
// kept exactly as written (no trimming of spaces).  Throws Csv_error for a
// malformed table (a stray or unterminated quote).
std::vector<Csv_record> Read_csv(const std::string& text);

class Csv_error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The field as it must appear in a record: quoted, inner quotes doubled,
// when it holds a comma, a quote or a line break; otherwise unchanged.
std::string Csv_field(const std::string& field);

// The fields joined by commas and ended by "\n".
std::string Csv_line(const std::vector<std::string>& fields);

}  // namespace cli
