// SPDX-License-Identifier: GPL-3.0-or-later
// The summary-data file: its bytes, its reader and the display form of the
// values read back.
#include "TemplateForm/summary_data_file.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "Metrics_Papers/numeric_entry.h"
#include "analysis/case_analysis.h"
#include "distrib/number_format.h"
#include "platform/atomic_write.h"
#include "platform/decimal_text.h"
#include "platform/files.h"
#include "platform/services.h"

using platform::In_out_error;

namespace {

// Code of the classic runtime for a field that is not a number.
constexpr int Invalid_numeric_input = 106;
// Code of the classic runtime for a file that ends before its last value.
constexpr int Read_beyond_end = 100;
// The character that ends a text file wherever it stands.
constexpr int End_of_file_mark = 26;

// The caller passes errno at once, before another call can change it.
[[noreturn]] void Throw_errno(int err) { throw In_out_error::From_errno(err); }

// Every code from 0 to 32 separates fields. The lower bound matters: Get returns -1 at the end,
// and taking that for a separator would keep the skipping loop in NextField running for ever.
bool Is_separator(int ch) { return ch >= 0 && ch <= 32; }
bool Is_digit(char ch) { return ch >= '0' && ch <= '9'; }

}  // namespace

std::string SummaryDataPath(const std::string& folder, const std::string& file_name) {
  return folder + "/" + file_name;
}
std::string SummaryDataPath(const std::string& folder) { return SummaryDataPath(folder, DataFileName); }

// Every text is followed by one space, so {"12", "1 5"} gives "12 15 ". An empty text leaves only
// its space, which the reader skips: it takes up no field, and callers that need one must write a
// mark instead.
std::string SummaryDataBytes(const std::vector<std::string>& texts) {
  // Each text as typed, but without its spaces: the number scan ignores them
  // ('1 2' reads as 12), while the reader would take them for separators and
  // shift every later field by one.  Only pasted text can hold a space.
  std::string bytes;
  for (const std::string& text : texts) {
    for (const char ch : text)
      if (ch != ' ') bytes += ch;
    bytes += ' ';
  }
  return bytes;
}

// Each text is converted alone so that an empty one, or one of spaces only, shows up as a lone
// space and can be replaced by the empty mark. Each input thus keeps its place in the file.
std::string SelfSizedInputBytes(const std::vector<std::string>& texts) {
  std::string bytes;
  for (const std::string& text : texts) {
    const std::string field = SummaryDataBytes({text});
    bytes += field == " " ? std::string(EmptyGridCell) + ' ' : field;
  }
  return bytes;
}

// A folder of that name does not count as a stored file, so DeleteSummaryData leaves it alone too.
bool SummaryDataExists(const std::string& path) {
  const platform::File_status status = platform::Status_of(path);
  return status.exists && !status.is_folder;
}

void WriteSummaryData(const std::string& path, const std::string& bytes) { platform::Atomic_write(path, bytes); }

void DeleteSummaryData(const std::string& path) {
  if (SummaryDataExists(path)) platform::Remove_file(path);
}

// Accepts an optional sign, digits with at most one point, and an optional exponent that must have
// digits. "-1.5E+3" gives -1500 and "5." gives 5, while "", "+", "1E" and "12x" are refused. The
// value is assigned only on success, so a caller's variable is unchanged after a refusal.
bool ParseSummaryNumber(std::string_view field, double& value) {
  std::size_t i = 0;
  const std::size_t n = field.size();
  if (i < n && (field[i] == '+' || field[i] == '-')) ++i;
  std::size_t digits = 0;
  bool point = false;
  while (i < n && Is_digit(field[i])) ++i, ++digits;
  if (i < n && field[i] == '.') {
    point = true;
    ++i;
    while (i < n && Is_digit(field[i])) ++i, ++digits;
  }
  if (digits == 0 && !point) return false;  // a lone sign, or no mantissa
  if (i < n && (field[i] == 'E' || field[i] == 'e')) {
    ++i;
    if (i < n && (field[i] == '+' || field[i] == '-')) ++i;
    std::size_t exponent_digits = 0;
    while (i < n && Is_digit(field[i])) ++i, ++exponent_digits;
    if (exponent_digits == 0) return false;
  }
  if (i != n) return false;
  if (digits == 0) {  // ".", "-." and the like
    value = 0;
    return true;
  }
  // The view need not end in a null character, which the conversion from a C string needs, so the
  // field is copied first.
  const std::string text(field);
  // The point is the decimal separator whatever the locale.
  const double parsed = platform::C_decimal_value(text.c_str());
  // Beyond the range of a double; a value too small to hold reads as zero.
  if (std::isinf(parsed)) return false;
  value = parsed;
  return true;
}

UnreadableSummaryData::UnreadableSummaryData(const std::string& path, const std::string& problem)
    : std::runtime_error("The saved data file " + path + " was not loaded (" + problem +
                         "). The inputs start empty; the next Compute replaces the file."),
      problem_(problem) {}

// Loads the whole file, bounded, into memory; the fields are then cut from that copy and the file
// is closed before the constructor ends. System errors leave as In_out_error, while a wrong type
// or size leaves as UnreadableSummaryData.
SummaryDataReader::SummaryDataReader(const std::string& path) {
  // The type is looked at before the file is opened, so that a device is
  // never opened at all; opening without blocking then keeps a FIFO put in
  // the file's place in the meantime from holding up the start, and the
  // second look at the open file sees what was really opened.
  platform::File_status info = platform::Status_of(path);
  if (!info.exists) Throw_errno(errno);
  const auto too_large = [&] {
    return UnreadableSummaryData(path, "Larger than " + std::to_string(MaxSummaryDataBytes / 1024) + " KiB");
  };
  const auto check = [&](const platform::File_status& seen) {
    if (!seen.is_regular) throw UnreadableSummaryData(path, "Not a regular file");
    if (seen.size > MaxSummaryDataBytes) throw too_large();
  };
  check(info);
  const int fd = platform::Open_for_reading(path, /*no_wait=*/true);
  if (fd < 0) Throw_errno(errno);
  // Closes the descriptor on every way out, including the throws below.
  struct Closer {
    int fd;
    ~Closer() { platform::Close(fd); }
  } closer{fd};
  info = platform::Status_of_open(fd);
  if (!info.exists) Throw_errno(errno);
  check(info);
  // Read one byte beyond the bound, so that a file that grew since it was
  // looked at is still refused.
  char buffer[4096];
  for (;;) {
    const long long n = platform::Read_some(fd, buffer, sizeof buffer);
    if (n < 0) Throw_errno(errno);
    if (n == 0) break;
    bytes_.append(buffer, static_cast<std::size_t>(n));
    // Tested after each block, so memory never holds more than one buffer beyond the bound.
    if (bytes_.size() > MaxSummaryDataBytes) throw too_large();
  }
  // What follows the first end mark is dropped even when more bytes were read, so a field after it
  // can never be returned.
  const std::size_t end = bytes_.find(static_cast<char>(End_of_file_mark));
  if (end != std::string::npos) bytes_.resize(end);
}

// The cast keeps bytes from 128 up positive; as a signed char, byte 255 would be -1 and look like
// the end.
int SummaryDataReader::Get() {
  if (next_ >= bytes_.size()) return -1;
  return static_cast<unsigned char>(bytes_[next_++]);
}

std::string SummaryDataReader::NextField() { return NextField(Max_field_length); }

// An empty result means the end of the data, since leading separators are skipped. A field that
// reaches the limit stops there without losing anything: with a limit of 3, "12345 6" comes back
// as "123", "45" and "6". Otherwise the one separator that ended the field is consumed.
std::string SummaryDataReader::NextField(std::size_t max_length) {
  int ch = Get();
  while (Is_separator(ch)) ch = Get();
  if (ch < 0) return {};
  std::string field(1, static_cast<char>(ch));
  while (field.size() < max_length) {
    ch = Get();
    if (ch < 0 || Is_separator(ch)) break;
    field.push_back(static_cast<char>(ch));
  }
  return field;
}

// The end of the data reads as 0 here, unlike in the section readers, which call NextField
// themselves so that they can tell an absent value from a zero.
double SummaryDataReader::Next() {
  const std::string field = NextField();
  if (field.empty()) return 0;
  double value = 0;
  if (!ParseSummaryNumber(field, value)) throw In_out_error(Invalid_numeric_input);
  return value;
}

// Six significant digits. When the short form comes out with an exponent, the value is formatted
// again in plain notation.
std::string DisplayForm(double value) {
  const std::string general = Format_pattern("%1.6g", {static_cast<long double>(value)});
  if (general.find('E') == std::string::npos) return general;
  return General_text(value, 6, /*plain=*/true);
}

// A text too long for an edit box gets one chance to fit by losing the zero before its point, as
// "-0.00123" becomes "-.00123". If it is still too long the result is empty and the reader refuses
// the file; the digits are never cut, which would change the value.
std::optional<std::string> InputTextOf(double value) {
  std::string text = DisplayForm(value);
  if (text.size() > MaxEntryLength) {
    const std::size_t zero = text[0] == '-' ? 1 : 0;
    if (text.compare(zero, 2, "0.") == 0) text.erase(zero, 1);
  }
  if (text.size() > MaxEntryLength) return std::nullopt;
  return text;
}

// Inputs 1 to 7 are stored up to the count, but the eighth only when the count is exactly 8. A
// count of 5 keeps inputs 1 to 5, and a count of 7 leaves out only the last.
bool IsStoredInput(int k, std::int32_t stored_count) { return k <= 7 ? stored_count >= k : stored_count == 8; }

namespace {

[[noreturn]] void Ends_before(const std::string& path, int value) {
  throw UnreadableSummaryData(path, "The file ends before value " + std::to_string(value));
}

// A field of the marked form: the whole text of a quoted field, empty for
// EmptyGridCell; anything else is damage.
std::string Marked_text(SummaryDataReader& reader, const std::string& path, int value) {
  // The limit is that of the whole file, because a long quoted text split at the usual field
  // length would lose its closing quote and be refused.
  const std::string field = reader.NextField(MaxSummaryDataBytes);
  if (field.empty()) Ends_before(path, value);
  if (field == EmptyGridCell) return {};
  const std::optional<std::string> text = GridTextOf(field);
  if (!text) throw UnreadableSummaryData(path, "Value " + std::to_string(value) + " is no text of the program's");
  return *text;
}

// A count that is no whole number from 0 to the limit leaves as In_out_error, which
// ReadStoredSummaryData turns into the message for the user.
std::int32_t Marked_count(SummaryDataReader& reader, const std::string& path, int value, std::int32_t limit) {
  const std::string field = reader.NextField();
  if (field.empty()) Ends_before(path, value);
  return SectionCount(field, limit);
}

// Reads the fields in the order MarkedWorksheetBytes writes them: mark, eight inputs, form, rows,
// columns, grid cells, matrix order, entries below the diagonal, end mark. The two must change
// together. The running number counts the fields after the first mark, for the messages.
StoredSummaryData Read_marked(const std::string& path, const TemplateSwitches& switches) {
  StoredSummaryData data;
  data.marked = true;
  SummaryDataReader reader(path);
  int value = 0;
  if (reader.NextField() != MarkedFileMark) throw UnreadableSummaryData(path, "Not a file of the program's");
  for (int k = 1; k <= 8; ++k) {
    // The field is read before deciding whether to keep it, since every input has one in this
    // form; skipping the read would shift all that follows.
    std::string text = Marked_text(reader, path, ++value);
    data.inputs.push_back(IsStoredInput(k, switches.StoredInputCount) ? std::move(text) : std::string());
  }
  data.form = Marked_count(reader, path, ++value, 1);
  data.grid_rows = Marked_count(reader, path, ++value, switches.GridRows);
  data.grid_columns = Marked_count(reader, path, ++value, switches.GridColumns);
  // The limit above has refused too many columns; this refuses too few. Rows may be fewer than the
  // worksheet has, but the columns must match exactly.
  if (data.grid_columns != switches.GridColumns) throw In_out_error(Invalid_numeric_input);
  data.grid.assign(static_cast<std::size_t>(data.grid_rows),
                   std::vector<std::string>(static_cast<std::size_t>(data.grid_columns)));
  for (auto& row : data.grid)
    for (std::string& cell : row) cell = Marked_text(reader, path, ++value);
  data.matrix_order = Marked_count(reader, path, ++value, StoredMatrixSize);
  for (std::int32_t i = 1; i <= data.matrix_order; ++i) {
    data.matrix[i][i] = 1;
    for (std::int32_t j = 1; j < i; ++j) {
      std::string text = Marked_text(reader, path, ++value);
      double entry = 0;
      if (!text.empty()) {
        // An entry never typed stays 0 with an empty text. A typed one must scan as a number, and
        // both its value and its text are kept, so no digit is lost.
        const NumberScan scan = ScanNumber(text);
        if (!scan.valid) throw In_out_error(Invalid_numeric_input);
        entry = scan.value;
      }
      data.matrix[i][j] = data.matrix[j][i] = entry;
      data.matrix_texts[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = std::move(text);
    }
  }
  const std::string end = reader.NextField();
  if (end.empty()) Ends_before(path, value + 1);
  // The second read happens only when the end mark matched, and must find nothing: data after the
  // mark is damage as well.
  if (end != MarkedFileEnd || !reader.NextField().empty())
    throw UnreadableSummaryData(path, "Value " + std::to_string(value + 1) + " is not the file's end");
  return data;
}

// Uses a reader of its own, so the one that follows starts again at the first field.
bool Is_marked(const std::string& path) {
  SummaryDataReader reader(path);
  return reader.NextField() == MarkedFileMark;
}

}  // namespace

std::string MarkedWorksheetBytes(const std::vector<std::string>& inputs, std::int32_t form,
                                 const std::vector<std::vector<std::string>>& grid, const StoredMatrix& matrix) {
  // An empty text becomes the bare mark and any other is quoted, so each value is exactly one
  // field whatever characters it holds.
  const auto text_field = [](const std::string& text) {
    return (text.empty() ? std::string(EmptyGridCell) : QuotedTextField(text)) + ' ';
  };
  std::string bytes = std::string(MarkedFileMark) + ' ';
  // Always eight fields: a short list is padded with empty ones and anything past the eighth is
  // left out, as the reader counts on eight.
  for (int k = 0; k < 8; ++k)
    bytes += text_field(k < static_cast<int>(inputs.size()) ? inputs[static_cast<std::size_t>(k)] : std::string());
  // The first row's length stands for all rows. They must be equally long, because the reader
  // takes rows times columns cells.
  bytes += std::to_string(form) + ' ' + std::to_string(grid.size()) + ' ' +
           std::to_string(grid.empty() ? 0 : grid.front().size()) + ' ';
  for (const auto& row : grid)
    for (const std::string& cell : row) bytes += text_field(cell);
  const std::int32_t n = std::clamp(matrix.order, std::int32_t{0}, std::int32_t{StoredMatrixSize});
  bytes += std::to_string(n) + ' ';
  // Order 3 writes (2,1), (3,1) and (3,2). The diagonal is left out, and the reader fills it with
  // 1.
  for (std::int32_t i = 2; i <= n; ++i)
    for (std::int32_t j = 1; j < i; ++j) bytes += text_field(matrix.Text(i, j));
  return bytes + std::string(MarkedFileEnd) + ' ';
}

// Tries the marked form first when sections are self-sized, then falls back to the older form,
// where inputs, grid and matrix follow one another without names. Every read advances the same
// reader, so each section must be consumed completely and in this order before the next.
StoredSummaryData ReadStoredSummaryData(const std::string& path, const TemplateSwitches& switches) {
  StoredSummaryData data;
  try {
    if (switches.SelfSizedSections && Is_marked(path)) return Read_marked(path, switches);
    SummaryDataReader reader(path);
    for (int k = 1; k <= 8; ++k) {
      // The entry is added before any test, so there are always eight inputs and those not
      // restored stay empty.
      std::string& text = data.inputs.emplace_back();
      // Self-sized: every input has its field, an empty one its mark; the
      // fields of the inputs not restored are passed over.
      if (switches.SelfSizedSections) {
        const std::string field = reader.NextField();
        if (field.empty()) Ends_before(path, k);
        // The field has already been taken from the reader at this point, so passing over the
        // input keeps the next one aligned.
        if (!IsStoredInput(k, switches.StoredInputCount) || field == EmptyGridCell) continue;
        double value = 0;
        if (!ParseSummaryNumber(field, value)) throw In_out_error(Invalid_numeric_input);
        const std::optional<std::string> fits = InputTextOf(value);
        if (!fits)
          throw UnreadableSummaryData(path, "Value " + std::to_string(k) + " is longer than " +
                                                std::to_string(MaxEntryLength) + " characters");
        text = *fits;
        continue;
      }
      // Here an input that is not stored has no field at all, so the test comes before the read,
      // the reverse of the self-sized case above.
      if (!IsStoredInput(k, switches.StoredInputCount)) continue;
      const std::string field = reader.NextField();
      if (field.empty()) Ends_before(path, k);
      double value = 0;
      if (!ParseSummaryNumber(field, value)) throw In_out_error(Invalid_numeric_input);
      const std::optional<std::string> fits = InputTextOf(value);
      if (!fits)
        throw UnreadableSummaryData(path, "Value " + std::to_string(k) + " is longer than " +
                                              std::to_string(MaxEntryLength) + " characters");
      text = *fits;
    }
    if (switches.GridMode) {
      // Without self-sized sections the first input is the number of columns and the second the
      // number of rows. An input left empty is no count, and the file is refused.
      data.grid_columns = switches.SelfSizedSections ? switches.GridColumns : SectionCount(data.inputs[0], MaxGridColumns);
      data.grid_rows = switches.SelfSizedSections ? switches.GridRows : SectionCount(data.inputs[1], MaxGridRows);
      // Checked before the sizes are converted to unsigned below, where a negative number would
      // turn into a huge one.
      if (data.grid_columns < 0 || data.grid_columns > MaxGridColumns || data.grid_rows < 0 ||
          data.grid_rows > MaxGridRows)
        throw In_out_error(Invalid_numeric_input);
      data.grid.assign(static_cast<std::size_t>(data.grid_rows),
                       std::vector<std::string>(static_cast<std::size_t>(data.grid_columns)));
      ReadGridSection(reader, data.grid_columns, data.grid_rows,
                      [&](std::int32_t row, std::int32_t column, const std::string& text) {
                        // ReadGridSection counts rows from 0 but columns from 1, hence the
                        // subtraction for the column only.
                        data.grid[static_cast<std::size_t>(row)][static_cast<std::size_t>(column - 1)] = text;
                      });
    }
    if (switches.MatrixMode && switches.SelfSizedSections) {
      data.matrix_order = ReadSelfSizedMatrixSection(reader, data.matrix);
    } else if (switches.MatrixMode) {
      // The eighth input gives the order, so this form can be read only when that input is among
      // those stored.
      data.matrix_order = SectionCount(data.inputs[7], StoredMatrixSize);
      ReadMatrixSection(reader, data.matrix_order, data.matrix);
    }
    // The older form keeps three decimals: the window's display of each.
    for (std::int32_t i = 2; i <= data.matrix_order; ++i)
      for (std::int32_t j = 1; j < i; ++j)
        data.matrix_texts[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] =
            Format_pattern("%5.3f", {static_cast<long double>(data.matrix[i][j])});
  } catch (const In_out_error& error) {
    // Number and system errors get the file's name here. An UnreadableSummaryData thrown above
    // passes through unchanged, with its more exact reason.
    throw UnreadableSummaryData(path, error.what());
  }
  return data;
}

// ---------------------------------------------------------------------------
// Template sections
// ---------------------------------------------------------------------------

namespace {

// Escapes whatever would break a field apart: the separators, which include the end-of-file
// character, then the quote, and the percent sign that starts an escape. Bytes from 128 up are
// written as they are.
bool Needs_escape(char ch) {
  const auto code = static_cast<unsigned char>(ch);
  return code <= 32 || code == 127 || ch == GridTextQuote || ch == '%';
}

int Hex_digit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  return -1;
}

}  // namespace

// Cut before escaping, so an escape is never split, though the field itself may be up to three
// times as long, plus its quotes.
std::string GridTextField(const std::string& text) { return QuotedTextField(text.substr(0, MaxGridTextLength)); }

// Turns "a b%" into a%20b%25 between quotes. The result holds no separator, and GridTextOf gives
// back the same bytes.
std::string QuotedTextField(const std::string& text) {
  static const char* const digits = "0123456789ABCDEF";
  std::string field(1, GridTextQuote);
  for (const char ch : text) {
    if (Needs_escape(ch)) {
      const auto code = static_cast<unsigned char>(ch);
      field += '%';
      field += digits[code >> 4];
      field += digits[code & 15];
    } else {
      field += ch;
    }
  }
  field += GridTextQuote;
  return field;
}

// Undoes QuotedTextField. No value means the field is not a quoted text, which callers use to tell
// it from a number or from damage; an empty text between quotes is a value.
std::optional<std::string> GridTextOf(std::string_view field) {
  if (field.size() < 2 || field.front() != GridTextQuote || field.back() != GridTextQuote) return std::nullopt;
  std::string text;
  for (std::size_t i = 1; i + 1 < field.size(); ++i) {
    if (field[i] == GridTextQuote) return std::nullopt;
    if (field[i] != '%') {
      text += field[i];
      continue;
    }
    // Both digits must lie before the closing quote. A quoted %41 has 5 characters, and with i = 1
    // the sum 4 passes; a quoted %4 has 4 characters and is refused.
    if (i + 3 >= field.size()) return std::nullopt;
    const int high = Hex_digit(field[i + 1]);
    const int low = Hex_digit(field[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    text += static_cast<char>(high * 16 + low);
    // Together with the loop's own step this passes the whole three-character escape.
    i += 2;
  }
  return text;
}

// Writes each cell as an empty mark, a bare number or a quoted text. The number test uses the cell
// without its spaces, so "1 2" is stored as 12, while other text is quoted from the original with
// its spaces kept.
std::string GridSectionBytes(const std::vector<std::vector<std::string>>& cells) {
  std::string bytes;
  for (const auto& row : cells) {
    for (const std::string& text : row) {
      const std::string cell = SummaryDataBytes({text});
      double value = 0;
      if (cell == " ")
        bytes += std::string(EmptyGridCell) + ' ';
      else if (ParseSummaryNumber(std::string_view(cell).substr(0, cell.size() - 1), value))
        bytes += cell;
      else
        bytes += GridTextField(text) + ' ';
    }
  }
  return bytes;
}

// Writes the lower triangle with its diagonal, a space before each entry: order 2 with a
// correlation of 0.5 gives " 1.000 0.500 1.000". Digits beyond the third decimal are not kept in
// this form.
std::string MatrixSectionBytes(const StoredMatrixArray& matrix, std::int32_t n) {
  n = std::clamp(n, std::int32_t{0}, std::int32_t{StoredMatrixSize});
  std::string bytes;
  for (std::int32_t i = 1; i <= n; ++i)
    for (std::int32_t j = 1; j <= i; ++j) bytes += Format_pattern(" %1.3f", {static_cast<long double>(matrix[i][j])});
  return bytes;
}

// Takes whole numbers however they are written: "3", "3.0" and "3E0" all give 3, while "3.5", "-1"
// and an empty text throw. The range is tested on the double, before the conversion that an
// oversized value would overflow.
std::int32_t SectionCount(const std::string& text, std::int32_t limit) {
  double value = 0;
  if (!ParseSummaryNumber(text, value) || value != std::floor(value) || value < 0 || value > limit)
    throw In_out_error(Invalid_numeric_input);
  return static_cast<std::int32_t>(value);
}

void ReadGridSection(SummaryDataReader& reader, std::int32_t columns, std::int32_t rows,
                     const std::function<void(std::int32_t, std::int32_t, const std::string&)>& cell) {
  if (columns < 0 || columns > MaxGridColumns || rows < 0 || rows > MaxGridRows)
    throw In_out_error(Invalid_numeric_input);
  for (std::int32_t r = 0; r < rows; ++r) {
    for (std::int32_t c = 1; c <= columns; ++c) {
      const std::string field = reader.NextField();
      if (field.empty()) throw In_out_error(Read_beyond_end);
      // The order of the tests matters: the empty mark first, then a quoted text, and only then a
      // number. Text without quotes matches none of them and is refused.
      if (field == EmptyGridCell) {
        cell(r, c, std::string());
        continue;
      }
      if (const std::optional<std::string> text = GridTextOf(field)) {
        cell(r, c, *text);
        continue;
      }
      double value = 0;
      if (!ParseSummaryNumber(field, value)) throw In_out_error(Invalid_numeric_input);
      cell(r, c, DisplayForm(value));
    }
  }
}

// Fills both halves of the matrix for the first n variables and leaves the rest as it was, so the
// caller starts from a cleared one. The diagonal fields must be present and readable, but 1 is
// stored whatever they say.
void ReadMatrixSection(SummaryDataReader& reader, std::int32_t n, StoredMatrixArray& matrix) {
  if (n < 0 || n > StoredMatrixSize) throw In_out_error(Invalid_numeric_input);
  for (std::int32_t i = 1; i <= n; ++i) {
    for (std::int32_t j = 1; j <= i; ++j) {
      const std::string field = reader.NextField();
      if (field.empty()) throw In_out_error(Read_beyond_end);
      double value = 0;
      if (!ParseSummaryNumber(field, value)) throw In_out_error(Invalid_numeric_input);
      matrix[i][j] = matrix[j][i] = j == i ? 1 : value;
    }
  }
}

// The order is limited before it is written, so the count always agrees with the entries after it.
// Each part brings its own leading space: " 2 1.000 0.500 1.000", or " 0" for no matrix.
std::string SelfSizedMatrixSectionBytes(const StoredMatrixArray& matrix, std::int32_t n) {
  n = std::clamp(n, std::int32_t{0}, std::int32_t{StoredMatrixSize});
  return " " + std::to_string(n) + MatrixSectionBytes(matrix, n);
}

// Only an absent count means no matrix. Once a count is there, its entries must follow: an order
// of 2 needs three fields, and a file cut short among them throws.
std::int32_t ReadSelfSizedMatrixSection(SummaryDataReader& reader, StoredMatrixArray& matrix) {
  // A file that ends before the section holds no matrix.
  const std::string field = reader.NextField();
  if (field.empty()) return 0;
  const std::int32_t n = SectionCount(field, StoredMatrixSize);
  ReadMatrixSection(reader, n, matrix);
  return n;
}
