// The summary-data file: the worksheet's inputs kept between runs.
//
// The file is one line of plain 8-bit text: each input's text exactly as it
// stands in its box, followed by one space; a worksheet with its grid or
// matrix switched on adds a section for each after them (end of this file).
// The reader sees the file as a sequence of numbers separated by any run of
// characters with codes 0..32; code 26 ends the file.  Every failure raises platform::In_out_error, whose
// text the caller's error box shows.
//
// These functions take the file's path (or its folder) so that they can be
// used on any folder; the worksheet passes the executable's folder.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "TemplateForm/template_switches.h"

// folder + "/" + file_name; this program's DataFileName when no name is given.
std::string SummaryDataPath(const std::string& folder, const std::string& file_name);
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

// ---------------------------------------------------------------------------
// Template sections: in grid mode the grid's cells, and in matrix mode the
// lower triangle of StoredMatrix, follow the eight fields.
// ---------------------------------------------------------------------------

// Largest grid a file may describe.  The reader takes the grid's size from
// the first two numbers of the file, so a damaged or hostile file could
// otherwise ask for millions of cells.
inline constexpr std::int32_t MaxGridColumns = 50;
inline constexpr std::int32_t MaxGridRows = 1000;

// The grid section: the cells' texts row by row (rows from 0, data columns
// from 1; cells[r][c - 1] is column c of row r), each followed by one space.
std::string GridSectionBytes(const std::vector<std::vector<std::string>>& cells);

// The matrix section: for i = 1..n and j = 1..i, entry (i, j) of `matrix` in
// the form " %1.3f".  n beyond 0..StoredMatrixSize is brought into that range
// (the matrix window allows up to 50 columns, the store holds 20).
std::string MatrixSectionBytes(const StoredMatrixArray& matrix, std::int32_t n);

// The count a section takes from an input's text as just read back (the
// grid's columns and rows from inputs 1 and 2, the matrix's order from input
// 8): a number in the reader's sense with a whole value from 0 to `limit`.
// Anything else throws platform::In_out_error 106 ("Invalid numeric input"),
// so that a damaged file never sizes the grid or indexes the matrix beyond
// its bounds.
std::int32_t SectionCount(const std::string& text, std::int32_t limit);

// Reads `rows` x `columns` grid cells in the writer's order and hands each
// cell's display form to `cell(row, column, text)` (row from 0, column from
// 1) as soon as it is read, so that the cells before a bad field keep their
// values.  Throws what SummaryDataReader::Next throws, and In_out_error 106
// for a size outside 0..MaxGridColumns / 0..MaxGridRows.
void ReadGridSection(SummaryDataReader& reader, std::int32_t columns, std::int32_t rows,
                     const std::function<void(std::int32_t row, std::int32_t column, const std::string& text)>& cell);

// Reads a matrix section of order n: for i = 1..n and j = 1..i the next
// number goes into entry (j, i) of `matrix` (the transposed place of the one
// written), and each diagonal entry is then set to 1 whatever was read.
// Throws what SummaryDataReader::Next throws, and In_out_error 106 for an n
// outside 0..StoredMatrixSize.
void ReadMatrixSection(SummaryDataReader& reader, std::int32_t n, StoredMatrixArray& matrix);
