// SPDX-License-Identifier: GPL-3.0-or-later
// Comma-separated tables (RFC 4180) as spreadsheets write them: read as a
// stream, record by record, each with the line it starts on; and one field
// written with the quoting that the format asks for.  Spreadsheets where a
// comma is the decimal mark separate fields by semicolons (or tabs): the
// separator is found from the first line.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

using Csv_record = std::vector<std::string>;

struct Csv_row {
  std::size_t line = 0;   // line of the input on which the record starts, from 1
  Csv_record fields;      // as written: no spaces trimmed, quotes removed
  std::size_t bytes = 0;  // the record's length in the input
  // Empty for a well-formed record; otherwise what breaks the quoting rules
  // (a quote inside an unquoted field, text after a closing quote).  Such a
  // record still ends where a lenient reader would end it, so the records
  // after it are read as usual.
  std::string problem;
};

// Why the input cannot be read any further.
struct Csv_fault {
  std::size_t line = 0;
  std::string message;
};

// The separators a table may use; a comma unless the first line says
// otherwise.
inline constexpr char Csv_separators[] = {',', ';', '\t'};

// "commas", "semicolons", "tabs".
const char* Separator_name(char separator);

// Reads a table from consecutive pieces of its bytes, in any split.
//
// The separator is the one of Csv_separators that occurs most often outside
// quotes in the first line that is not blank (a comma when none does or on a
// tie); the bytes of that line are held until its end.
// The input must be UTF-8 text; a byte-order mark at its start is skipped.
// A record ends at a line break outside quotes: LF, CRLF or a lone CR.
// Blank lines are skipped.  Line breaks inside a quoted field are kept.
//
// Reading stops for good at a byte that is not UTF-8, at a record longer
// than `record_limit` bytes (which is how a quote that is never closed shows
// up in a long stream), and at the end of an input inside a quoted field.
class Csv_reader {
 public:
  static constexpr std::size_t Default_record_limit = std::size_t{1} << 20;

  explicit Csv_reader(std::size_t record_limit = Default_record_limit) : record_limit_(record_limit) {}

  // The separator found; a comma until the first line is read.
  char Separator() const { return separator_ != 0 ? separator_ : ','; }

  // Reads the next bytes; each record that they complete is appended to
  // `rows`.  Returns false once reading has stopped (see Fault).
  bool Feed(std::string_view bytes, std::vector<Csv_row>& rows);

  // The end of the input: appends the last record when it has no line
  // break after it.  Returns false when reading has stopped.
  bool Finish(std::vector<Csv_row>& rows);

  const std::optional<Csv_fault>& Fault() const { return fault_; }

 private:
  enum class State { Record_start, Field_start, Unquoted, Quoted, Quote_in_quoted };

  bool Byte(unsigned char byte, std::vector<Csv_row>& rows);
  bool Bytes(std::string_view bytes, std::vector<Csv_row>& rows);
  // Holds the first line's bytes until its end, then finds the separator
  // and reads them.
  bool First_line(std::string_view bytes, std::vector<Csv_row>& rows);
  bool Choose_separator(std::vector<Csv_row>& rows);
  // Outside quotes the separator ends the field and a line break the record: true
  // when `byte` was one of them and has done so.
  bool End_at_delimiter(unsigned char byte, std::vector<Csv_row>& rows);
  bool Utf8_ok(unsigned char byte);
  void End_field();
  void End_record(std::vector<Csv_row>& rows);
  bool Stop(std::size_t line, std::string message);

  std::size_t record_limit_;
  std::optional<Csv_fault> fault_;

  std::string head_;  // the first bytes, held until a byte-order mark is ruled in or out
  bool head_done_ = false;

  char separator_ = 0;     // 0 until the first line is read
  std::string first_line_;  // its bytes so far
  bool first_quoted_ = false;
  bool first_has_text_ = false;

  int utf8_pending_ = 0;                              // continuation bytes still expected
  unsigned char utf8_low_ = 0x80, utf8_high_ = 0xBF;  // range of the next continuation byte
  unsigned char utf8_start_ = 0;                      // first byte of the current character
  std::size_t utf8_line_ = 1;                         // and its line

  std::size_t line_ = 1;  // line of the next byte
  bool after_cr_ = false;

  State state_ = State::Record_start;
  Csv_row row_;
  std::string field_;
  std::size_t quote_line_ = 0;  // where the open quoted field began
};

// The field as it must appear in a record: quoted, inner quotes doubled,
// when it holds the separator, a quote or a line break or starts with a
// byte-order mark; otherwise unchanged.
std::string Csv_field(const std::string& field, char separator = ',');

// The fields joined by the separator and ended by "\n".
std::string Csv_line(const std::vector<std::string>& fields, char separator = ',');

}  // namespace cli
