// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: the summary-data file reader and its section readers.
//
// The input's bytes are written to a summary-data file in a temporary folder
// and read back three ways:
//   1. as this program reads it: six inputs;
//   2. as a worksheet with the grid and the matrix switched on reads it: eight
//      inputs, the grid sized by inputs 1 and 2, the matrix sized by input 8;
//   3. with the matrix only: eight inputs, then the matrix.
// The only failure any of them may raise is platform::In_out_error, and with
// a readable file only 106 ("Invalid numeric input"), or for a file beyond
// the size bound UnreadableSummaryData.  The start-up read, all or nothing,
// is checked against the same model.  What the reader
// returns is compared, field by field, with a model of the file's rule
// written here from its description: fields are runs of characters other
// than codes 0..32, at most 64 long; code 26 ends the file; a field is an
// optional sign, digits with an optional point and fraction digits (a lone
// point counts, a lone sign does not), then an optional exponent; missing
// fields read as 0; in the grid section a lone "*" is an empty cell; a
// matrix entry goes to both sides of the diagonal.  Each value read must
// also show (DisplayForm) as a text without exponent that the reader and the
// worksheet's own scan both read back to within six significant digits.
#include <unistd.h>

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "Metrics_Papers/numeric_entry.h"
#include "TemplateForm/summary_data_file.h"
#include "fuzz/fuzz_check.h"
#include "platform/services.h"

namespace {

using fuzz::Quoted;
using fuzz::Real_text;
using platform::In_out_error;

constexpr int Invalid_numeric_input = 106;

// The file in a folder of this process's own, removed at exit.
class Temp_file {
 public:
  Temp_file() {
    // A file in memory when there is a /dev/shm: a disk file costs each run
    // milliseconds of waiting.
    const char* base = std::getenv("TMPDIR");
    std::string folder = base != nullptr && *base != '\0' ? base : ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string pattern = folder + "/quillmar-fuzz-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
      std::perror("mkdtemp");
      std::abort();
    }
    folder_ = pattern;
    path_ = SummaryDataPath(folder_);
  }
  ~Temp_file() {
    ::unlink(path_.c_str());
    ::rmdir(folder_.c_str());
  }
  Temp_file(const Temp_file&) = delete;
  Temp_file& operator=(const Temp_file&) = delete;

  const std::string& Write(const std::string& bytes) const {
    std::FILE* f = std::fopen(path_.c_str(), "wb");
    if (f == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0) {
      std::perror(path_.c_str());
      std::abort();
    }
    return path_;
  }

 private:
  std::string folder_;
  std::string path_;
};

// ---------------------------------------------------------------------------
// The model of the file
// ---------------------------------------------------------------------------

bool Is_digit(char ch) { return ch >= '0' && ch <= '9'; }

// One field: its text and its value, or no value when it is not a number.
struct Model_field {
  std::string text;
  std::optional<double> value;
};

std::optional<double> Model_number(const std::string& field) {
  std::size_t i = 0;
  const std::size_t n = field.size();
  if (i < n && (field[i] == '+' || field[i] == '-')) ++i;
  bool digits = false;
  bool point = false;
  for (; i < n && Is_digit(field[i]); ++i) digits = true;
  if (i < n && field[i] == '.') {
    point = true;
    for (++i; i < n && Is_digit(field[i]); ++i) digits = true;
  }
  if (!digits && !point) return std::nullopt;
  if (i < n && (field[i] == 'e' || field[i] == 'E')) {
    ++i;
    if (i < n && (field[i] == '+' || field[i] == '-')) ++i;
    bool exponent_digits = false;
    for (; i < n && Is_digit(field[i]); ++i) exponent_digits = true;
    if (!exponent_digits) return std::nullopt;
  }
  if (i != n) return std::nullopt;
  if (!digits) return 0.0;
  const double value = std::strtod(field.c_str(), nullptr);
  if (std::isinf(value)) return std::nullopt;  // beyond the range of a double
  return value;
}

std::vector<Model_field> Model_fields(const std::string& bytes) {
  constexpr std::size_t Max_field_length = 64;
  std::size_t end = bytes.find('\x1a');
  if (end == std::string::npos) end = bytes.size();
  const auto separator = [](char ch) { return static_cast<unsigned char>(ch) <= 32; };
  std::vector<Model_field> fields;
  std::size_t i = 0;
  for (;;) {
    while (i < end && separator(bytes[i])) ++i;
    if (i >= end) break;
    const std::size_t start = i;
    while (i < end && !separator(bytes[i]) && i - start < Max_field_length) ++i;
    Model_field field;
    field.text = bytes.substr(start, i - start);
    field.value = Model_number(field.text);
    fields.push_back(std::move(field));
  }
  return fields;
}

// The model's stream of numbers: what Next() must give, field by field.
class Model_stream {
 public:
  explicit Model_stream(std::vector<Model_field> fields) : fields_(std::move(fields)) {}
  // The next value, or nothing when the field is not a number (the reader
  // then throws 106).  Past the last field every value is 0.
  std::optional<double> Next() {
    if (next_ >= fields_.size()) return 0.0;
    return fields_[next_++].value;
  }
  // The next field's text, without its value; empty past the last field.
  std::string Next_text() {
    if (next_ >= fields_.size()) return {};
    return fields_[next_++].text;
  }
  // Whether every field has been taken.
  bool Ended() const { return next_ >= fields_.size(); }
  std::string Where() const {
    return next_ == 0 || next_ > fields_.size() ? "past the fields"
                                                 : "field " + std::to_string(next_) + " " +
                                                       Quoted(fields_[next_ - 1].text);
  }

 private:
  std::vector<Model_field> fields_;
  std::size_t next_ = 0;
};

// ---------------------------------------------------------------------------
// Checks
// ---------------------------------------------------------------------------

// A section that ends before its last value is refused with code 100.
constexpr int Read_beyond_end = 100;
void Require_beyond_end(const In_out_error& error, const std::string& where) {
  FUZZ_REQUIRE(error.Code() == Read_beyond_end,
               "In_out_error " + std::to_string(error.Code()) + " " + error.what() + " at " + where);
}

void Require_invalid_numeric_input(const In_out_error& error, const std::string& where) {
  FUZZ_REQUIRE(error.Code() == Invalid_numeric_input,
               "In_out_error " + std::to_string(error.Code()) + " " + error.what() + " at " + where);
  FUZZ_REQUIRE(std::string(error.what()) == "Invalid numeric input", error.what());
}

// A value's display form: plain decimal, read back by the reader's rule and
// by the worksheet's scan to within six significant digits.
void Check_display(double value, const std::string& shown) {
  FUZZ_REQUIRE(shown.find_first_of("eE") == std::string::npos, Quoted(shown) + " for " + Real_text(value));
  double reread = 0;
  FUZZ_REQUIRE(ParseSummaryNumber(shown, reread), Quoted(shown) + " for " + Real_text(value));
  const NumberScan scanned = ScanNumber(shown);
  FUZZ_REQUIRE(scanned.valid, Quoted(shown) + " for " + Real_text(value));
  if (value == 0) {
    FUZZ_REQUIRE(shown == "0", Quoted(shown));
    return;
  }
  // Six significant digits: half a unit in the sixth, plus the rounding of
  // the 18-digit form and of the reading.  Below the normal range the
  // reading itself loses digits.
  if (std::fabs(value) < 1e-300) return;
  const long double allowed = 5.0000001e-6L * std::fabs(static_cast<long double>(value));
  FUZZ_REQUIRE(std::fabs(static_cast<long double>(reread) - value) <= allowed,
               Quoted(shown) + " reads back as " + Real_text(reread) + " for " + Real_text(value));
  FUZZ_REQUIRE(std::fabs(static_cast<long double>(scanned.value) - value) <= allowed,
               Quoted(shown) + " scans as " + Real_text(scanned.value) + " for " + Real_text(value));
}

// Next() compared with the model; throws what Next() throws.
double Checked_next(SummaryDataReader& reader, Model_stream& model) {
  const std::optional<double> expected = model.Next();
  try {
    const double value = reader.Next();
    FUZZ_REQUIRE(expected.has_value(), "reader accepted " + model.Where() + " as " + Real_text(value));
    FUZZ_REQUIRE(value == *expected,
                 "reader gave " + Real_text(value) + " for " + model.Where() + ", expected " + Real_text(*expected));
    return value;
  } catch (const In_out_error& error) {
    Require_invalid_numeric_input(error, model.Where());
    FUZZ_REQUIRE(!expected.has_value(), "reader refused " + model.Where());
    throw;
  }
}

// The inputs as a worksheet storing `count` of them shows them.
std::vector<std::string> Read_inputs(SummaryDataReader& reader, Model_stream& model, int count) {
  std::vector<std::string> inputs;
  for (int k = 0; k < count; ++k) {
    const double value = Checked_next(reader, model);
    inputs.push_back(DisplayForm(value));
    Check_display(value, inputs.back());
  }
  return inputs;
}

// SectionCount compared with its rule: a whole number from 0 to the limit.
std::optional<std::int32_t> Checked_count(const std::string& text, std::int32_t limit) {
  const std::optional<double> value = Model_number(text);
  const bool valid = value && *value == std::floor(*value) && *value >= 0 && *value <= limit;
  try {
    const std::int32_t count = SectionCount(text, limit);
    FUZZ_REQUIRE(valid, "SectionCount accepted " + Quoted(text));
    FUZZ_REQUIRE(count == static_cast<std::int32_t>(*value), "SectionCount of " + Quoted(text));
    return count;
  } catch (const In_out_error& error) {
    Require_invalid_numeric_input(error, "count " + Quoted(text));
    FUZZ_REQUIRE(!valid, "SectionCount refused " + Quoted(text));
    return std::nullopt;
  }
}

// A grid cell of text: the field in quotes, with "%hh" (two hexadecimal
// digits) for a byte that would end or break the field; a quote inside or a
// short escape makes it no text.
std::optional<std::string> Model_grid_text(const std::string& field) {
  if (field.size() < 2 || field.front() != '"' || field.back() != '"') return std::nullopt;
  const auto hex = [](char ch) {
    return (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'F') || (ch >= 'a' && ch <= 'f');
  };
  std::string text;
  for (std::size_t i = 1; i + 1 < field.size(); ++i) {
    if (field[i] == '"') return std::nullopt;
    if (field[i] != '%') {
      text += field[i];
      continue;
    }
    if (i + 3 >= field.size() || !hex(field[i + 1]) || !hex(field[i + 2])) return std::nullopt;
    text += static_cast<char>(std::stoi(field.substr(i + 1, 2), nullptr, 16));
    i += 2;
  }
  return text;
}

void Read_grid(SummaryDataReader& reader, Model_stream& model, std::int32_t columns, std::int32_t rows) {
  // The cells the model expects, up to the first field that is not a number.
  std::vector<std::string> expected;
  bool expect_failure = false;
  bool expect_end = false;
  for (std::int32_t i = 0; i < columns * rows && !expect_failure; ++i) {
    // A grid cut short is refused at its end.
    if (model.Ended()) {
      expect_failure = expect_end = true;
      break;
    }
    // A lone "*" marks an empty cell.
    const std::string text = model.Next_text();
    const std::optional<double> value = Model_number(text);
    const std::optional<std::string> words = Model_grid_text(text);
    if (text == "*")
      expected.emplace_back();
    else if (words)
      expected.push_back(*words);
    else if (value)
      expected.push_back(DisplayForm(*value));
    expect_failure = text != "*" && !words && !value;
  }
  std::vector<std::string> cells;
  bool failed = false;
  try {
    ReadGridSection(reader, columns, rows, [&](std::int32_t row, std::int32_t column, const std::string& text) {
      const auto index = static_cast<std::int32_t>(cells.size());
      FUZZ_REQUIRE(row == index / columns && column == index % columns + 1,
                   "cell " + std::to_string(row) + "," + std::to_string(column) + " out of order");
      cells.push_back(text);
    });
  } catch (const In_out_error& error) {
    if (expect_end)
      Require_beyond_end(error, "grid cell " + std::to_string(cells.size()));
    else
      Require_invalid_numeric_input(error, "grid cell " + std::to_string(cells.size()));
    failed = true;
  }
  FUZZ_REQUIRE(failed == expect_failure, std::string("grid ") + (failed ? "failed" : "read through"));
  FUZZ_REQUIRE(cells == expected, "grid cells differ after " + std::to_string(cells.size()));
  if (failed) throw In_out_error(expect_end ? Read_beyond_end : Invalid_numeric_input);
}

void Read_matrix(SummaryDataReader& reader, Model_stream& model, std::int32_t n) {
  // Every entry starts as a marker that no file can give, so that an entry
  // written where it should not be shows.
  constexpr double Untouched = -12345.678;
  StoredMatrixArray matrix;
  StoredMatrixArray expected;
  for (int i = 0; i <= StoredMatrixSize; ++i)
    for (int j = 0; j <= StoredMatrixSize; ++j) matrix[i][j] = expected[i][j] = Untouched;
  bool expect_failure = false;
  bool expect_end = false;
  for (std::int32_t i = 1; i <= n && !expect_failure; ++i) {
    for (std::int32_t j = 1; j <= i && !expect_failure; ++j) {
      if (model.Ended()) {
        expect_failure = expect_end = true;
        break;
      }
      const std::optional<double> value = model.Next();
      if (value) expected[i][j] = expected[j][i] = j == i ? 1 : *value;
      expect_failure = !value;
    }
  }
  bool failed = false;
  try {
    ReadMatrixSection(reader, n, matrix);
  } catch (const In_out_error& error) {
    if (expect_end)
      Require_beyond_end(error, "matrix");
    else
      Require_invalid_numeric_input(error, "matrix");
    failed = true;
  }
  FUZZ_REQUIRE(failed == expect_failure, std::string("matrix ") + (failed ? "failed" : "read through"));
  for (int i = 0; i <= StoredMatrixSize; ++i)
    for (int j = 0; j <= StoredMatrixSize; ++j)
      FUZZ_REQUIRE(matrix[i][j] == expected[i][j], "matrix entry (" + std::to_string(i) + ", " + std::to_string(j) +
                                                       ") is " + Real_text(matrix[i][j]) + ", expected " +
                                                       Real_text(expected[i][j]));
}

// One read of the file; In_out_error ends it, as it ends the worksheet's.
void Read_file(const std::string& path, const std::vector<Model_field>& fields, bool grid, bool matrix,
               int input_count) {
  Model_stream model(fields);
  try {
    SummaryDataReader reader(path);
    const std::vector<std::string> inputs = Read_inputs(reader, model, input_count);
    if (grid) {
      const auto columns = Checked_count(inputs[0], MaxGridColumns);
      const auto rows = Checked_count(inputs[1], MaxGridRows);
      if (!columns || !rows) return;
      // A large grid runs the same code as a small one, a hundred times
      // slower.
      constexpr std::int32_t Max_cells_read = 2000;
      if (*columns * *rows > Max_cells_read) return;
      Read_grid(reader, model, *columns, *rows);
    }
    if (matrix) {
      const auto n = Checked_count(inputs[7], StoredMatrixSize);
      if (!n) return;
      Read_matrix(reader, model, *n);
    }
  } catch (const In_out_error& error) {
    if (error.Code() != Read_beyond_end) Require_invalid_numeric_input(error, model.Where());
  } catch (const UnreadableSummaryData& error) {
    FUZZ_REQUIRE(error.Problem() == "Larger than 64 KiB", error.what());
  }
}

// The start-up read takes the file whole, each input as the model's value
// shows in an input, or refuses it; no input gets more than it holds.
void Check_start_up_read(const std::string& path, const std::vector<Model_field>& fields, std::size_t size) {
  Model_stream model(fields);
  std::vector<std::string> expected;
  bool refused = size > MaxSummaryDataBytes;
  for (int k = 1; k <= 6 && !refused; ++k) {
    // A file that ends before its last stored input is refused.
    if (model.Ended()) {
      refused = true;
      break;
    }
    const std::optional<double> value = model.Next();
    const std::optional<std::string> text = value ? InputTextOf(*value) : std::nullopt;
    if (text) expected.push_back(*text);
    refused = !text;
  }
  expected.resize(8);
  try {
    const StoredSummaryData data = ReadStoredSummaryData(path, TemplateSwitches{});
    FUZZ_REQUIRE(!refused, "start-up read took a file it should refuse");
    FUZZ_REQUIRE(data.inputs == expected, "start-up read gave other inputs");
    for (const std::string& text : data.inputs)
      FUZZ_REQUIRE(text.size() <= MaxEntryLength, "input text " + Quoted(text));
  } catch (const UnreadableSummaryData& error) {
    FUZZ_REQUIRE(refused, std::string("start-up read refused: ") + error.what());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Temp_file file;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string& path = file.Write(bytes);
  const std::vector<Model_field> fields = Model_fields(bytes);

  Read_file(path, fields, /*grid=*/false, /*matrix=*/false, 6);
  Read_file(path, fields, /*grid=*/true, /*matrix=*/true, 8);
  Read_file(path, fields, /*grid=*/false, /*matrix=*/true, 8);
  Check_start_up_read(path, fields, size);

  // The field rule and the count rule on the first field's raw text too, so
  // that signs, exponents and out-of-range values reach SectionCount.
  if (!fields.empty()) {
    double value = 0;
    const bool parsed = ParseSummaryNumber(fields[0].text, value);
    FUZZ_REQUIRE(parsed == fields[0].value.has_value(), "ParseSummaryNumber " + Quoted(fields[0].text));
    if (parsed) FUZZ_REQUIRE(value == *fields[0].value, "ParseSummaryNumber " + Quoted(fields[0].text));
    Checked_count(fields[0].text, MaxGridRows);
  }
  return 0;
}
