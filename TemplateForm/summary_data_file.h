// The summary-data file: the worksheet's inputs kept between runs.
//
// The file is one line of plain 8-bit text: each input's text exactly as it
// stands in its box, followed by one space.  The reader sees the file as a
// sequence of numbers separated by any run of characters with codes 0..32;
// code 26 ends the file.  Every failure raises platform::In_out_error, whose
// text the caller's error box shows.
//
// These functions take the file's path (or its folder) so that they can be
// used on any folder; the worksheet passes the executable's folder.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// folder + "/" + DataFileName.
std::string SummaryDataPath(const std::string& folder);

// The file's bytes for the given input texts.
std::string SummaryDataBytes(const std::vector<std::string>& texts);

// Whether a file (not a folder) exists at `path`.
bool SummaryDataExists(const std::string& path);

// Replaces the file at `path` by `bytes`.  The bytes go to a new file in the
// same folder, which is then renamed over the old one, so a failed write
// leaves the previous file whole.  Throws platform::In_out_error.
void WriteSummaryData(const std::string& path, const std::string& bytes);

// Deletes the file at `path` if there is one; a failure is not reported.
void DeleteSummaryData(const std::string& path);

// The reader's rule for one field: an optional sign, digits with an optional
// point and fraction digits (a lone "." is 0; a lone sign is no number), then
// an optional exponent letter with an optional sign and at least one digit.
// The point is the decimal separator whatever the locale.  False when the
// field is not such a number or its value is beyond the range of a double.
bool ParseSummaryNumber(std::string_view field, double& value);

// Reads the numbers of a summary-data file one by one.  The file is open for
// the reader's lifetime only.
class SummaryDataReader {
 public:
  // Opens the file; throws platform::In_out_error when it cannot be opened.
  explicit SummaryDataReader(const std::string& path);

  // The next number; 0 at the end of the file.  Throws platform::In_out_error
  // 106 ("Invalid numeric input") for a field that is not a number, or the
  // read failure's code.
  double Next();

 private:
  // The next character's code, or -1 at the end of the file (code 26 ends it).
  int Get();

  // Longest field; the characters after it start the next field.
  static constexpr std::size_t Max_field_length = 64;

  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::unique_ptr<std::FILE, Closer> file_;
  bool ended_ = false;
};

// How a value read back is shown in its input: the "%1.6g" form, except that
// a value which that form would write with an exponent ("5E-5") is written in
// plain decimal ("0.00005"), a form the worksheet's own number parser
// accepts.
std::string DisplayForm(double value);
