// The summary-data file: its bytes, its reader and the display form of the
// values read back.
//
// Writing goes through a new file in the same folder that is renamed over the
// old one: rename() within one folder replaces the file in one step, so a
// write that fails half-way (a full disk, a quota, a size limit) leaves the
// previous file as it was instead of a truncated one.
#include "TemplateForm/summary_data_file.h"

#include <fcntl.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "analysis/case_analysis.h"
#include "distrib/number_format.h"
#include "platform/services.h"

using platform::In_out_error;

namespace {

// Code of the classic runtime for a field that is not a number.
constexpr int Invalid_numeric_input = 106;
// The character that ends a text file wherever it stands.
constexpr int End_of_file_mark = 26;

[[noreturn]] void Throw_errno(int err) { throw In_out_error(In_out_error::Code_from_errno(err)); }

bool Is_separator(int ch) { return ch >= 0 && ch <= 32; }
bool Is_digit(char ch) { return ch >= '0' && ch <= '9'; }

// The "C" locale, so that the point is the decimal separator even when the
// windowed program runs under a locale that writes a comma.
locale_t C_locale() {
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return locale;
}

// Writes all of `bytes` to fd; false with errno set on failure.
bool Write_all(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::string SummaryDataPath(const std::string& folder, const std::string& file_name) {
  return folder + "/" + file_name;
}
std::string SummaryDataPath(const std::string& folder) { return SummaryDataPath(folder, DataFileName); }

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

bool SummaryDataExists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

void WriteSummaryData(const std::string& path, const std::string& bytes) {
  // A name of this process's own beside the file; one left behind by a run
  // that died with the same process id is taken over.
  const std::string temp = path + "." + std::to_string(::getpid()) + ".tmp";
  constexpr int flags = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC;
  int fd = ::open(temp.c_str(), flags, 0666);
  if (fd < 0 && errno == EEXIST && ::unlink(temp.c_str()) == 0) fd = ::open(temp.c_str(), flags, 0666);
  if (fd < 0) Throw_errno(errno);

  const auto fail = [&](int err, bool close_fd) {
    if (close_fd) ::close(fd);
    ::unlink(temp.c_str());
    Throw_errno(err);
  };
  if (!Write_all(fd, bytes)) fail(errno, true);
  if (::fsync(fd) != 0) fail(errno, true);
  if (::close(fd) != 0) fail(errno, false);
  if (::rename(temp.c_str(), path.c_str()) != 0) fail(errno, false);
}

void DeleteSummaryData(const std::string& path) {
  if (SummaryDataExists(path)) ::unlink(path.c_str());
}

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
  const std::string text(field);
  errno = 0;
  const double parsed = strtod_l(text.c_str(), nullptr, C_locale());
  // Beyond the range of a double; a value too small to hold reads as zero.
  if (std::isinf(parsed)) return false;
  value = parsed;
  return true;
}

SummaryDataReader::SummaryDataReader(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) Throw_errno(errno);
  file_.reset(f);
}

int SummaryDataReader::Get() {
  if (ended_) return -1;
  errno = 0;
  const int ch = std::fgetc(file_.get());
  if (ch == EOF) {
    if (std::ferror(file_.get())) Throw_errno(errno != 0 ? errno : EIO);
    ended_ = true;
    return -1;
  }
  if (ch == End_of_file_mark) {
    ended_ = true;
    return -1;
  }
  return ch;
}

double SummaryDataReader::Next() {
  int ch = Get();
  while (Is_separator(ch)) ch = Get();
  if (ch < 0) return 0;
  std::string field(1, static_cast<char>(ch));
  while (field.size() < Max_field_length) {
    ch = Get();
    if (ch < 0 || Is_separator(ch)) break;
    field.push_back(static_cast<char>(ch));
  }
  double value = 0;
  if (!ParseSummaryNumber(field, value)) throw In_out_error(Invalid_numeric_input);
  return value;
}

std::string DisplayForm(double value) {
  const std::string general = Format_pattern("%1.6g", {static_cast<long double>(value)});
  if (general.find('E') == std::string::npos) return general;
  return General_text(value, 6, /*plain=*/true);
}

// ---------------------------------------------------------------------------
// Template sections
// ---------------------------------------------------------------------------

std::string GridSectionBytes(const std::vector<std::vector<std::string>>& cells) {
  std::string bytes;
  for (const auto& row : cells) bytes += SummaryDataBytes(row);
  return bytes;
}

std::string MatrixSectionBytes(const StoredMatrixArray& matrix, std::int32_t n) {
  n = std::clamp(n, std::int32_t{0}, std::int32_t{StoredMatrixSize});
  std::string bytes;
  for (std::int32_t i = 1; i <= n; ++i)
    for (std::int32_t j = 1; j <= i; ++j) bytes += Format_pattern(" %1.3f", {static_cast<long double>(matrix[i][j])});
  return bytes;
}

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
  for (std::int32_t r = 0; r < rows; ++r)
    for (std::int32_t c = 1; c <= columns; ++c) cell(r, c, DisplayForm(reader.Next()));
}

void ReadMatrixSection(SummaryDataReader& reader, std::int32_t n, StoredMatrixArray& matrix) {
  if (n < 0 || n > StoredMatrixSize) throw In_out_error(Invalid_numeric_input);
  for (std::int32_t i = 1; i <= n; ++i) {
    for (std::int32_t j = 1; j <= i; ++j) {
      matrix[j][i] = reader.Next();
      if (j == i) matrix[j][i] = 1;
    }
  }
}
