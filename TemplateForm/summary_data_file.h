// SPDX-License-Identifier: GPL-3.0-or-later
// The summary-data file: the worksheet's inputs kept between runs.
//
// The file is one line of plain 8-bit text: each input's text exactly as it
// stands in its box, followed by one space; a worksheet with its grid or
// matrix switched on adds a section for each after them (end of this file).
// The reader sees the file as a sequence of numbers separated by any run of
// characters with codes 0..32; code 26 ends the file.  Failures raise
// platform::In_out_error, whose text the caller's error box shows; the
// start-up read gathers every failure into UnreadableSummaryData.
//
// These functions take the file's path (or its folder) so that they can be
// used on any folder; the worksheet passes the executable's folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "TemplateForm/stored_matrix.h"
#include "analysis/template_switches.h"

// folder + "/" + file_name; the main program's DataFileName when no name is
// given.
std::string SummaryDataPath(const std::string& folder, const std::string& file_name);
std::string SummaryDataPath(const std::string& folder);

// The file's bytes for the given input texts.
std::string SummaryDataBytes(const std::vector<std::string>& texts);

// The same for a worksheet with self-sized sections, whose inputs may be
// left empty (those its chosen form does not read): an empty text is written
// as EmptyGridCell, so that it keeps its place and reads back empty.
std::string SelfSizedInputBytes(const std::vector<std::string>& texts);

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

// Largest file the reader takes.  The program writes a few dozen bytes, so
// anything near this bound is damaged or not the program's own; reading it
// would only hold up the start.
inline constexpr std::size_t MaxSummaryDataBytes = 64 * 1024;

// The file could not be taken at start.  what() names the file and the
// problem and says that nothing of it was loaded.
class UnreadableSummaryData : public std::runtime_error {
 public:
  UnreadableSummaryData(const std::string& path, const std::string& problem);
  const std::string& Problem() const { return problem_; }

 private:
  std::string problem_;
};

// Reads the numbers of a summary-data file one by one.  The whole file is
// read when the reader is made, and closed again at once.
class SummaryDataReader {
 public:
  // Opens only a regular file of at most MaxSummaryDataBytes: a FIFO, a
  // device (or a link to one) or a larger file throws UnreadableSummaryData
  // without waiting on it or reading it.  Throws platform::In_out_error when
  // the file cannot be opened or read.
  explicit SummaryDataReader(const std::string& path);

  // The next number; 0 at the end of the file.  Throws platform::In_out_error
  // 106 ("Invalid numeric input") for a field that is not a number.
  double Next();

  // The next field's text, at most 64 characters (or `max_length`); empty
  // at the end of the file.
  std::string NextField();
  std::string NextField(std::size_t max_length);

 private:
  // The next character's code, or -1 at the end of the file (code 26 ends it).
  int Get();

  // Longest field; the characters after it start the next field.
  static constexpr std::size_t Max_field_length = 64;

  std::string bytes_;
  std::size_t next_ = 0;
};

// How a value read back is shown in its input: the "%1.6g" form, except that
// a value which that form would write with an exponent ("5E-5") is written in
// plain decimal ("0.00005"), a form the worksheet's own number parser
// accepts.
std::string DisplayForm(double value);

// The text an input gets for a value read back: its display form, without
// the zero before the point when that makes it fit ("0.12345" -> ".12345",
// as it was typed); nothing when even that is longer than an input holds
// (MaxEntryLength).
std::optional<std::string> InputTextOf(double value);

// Whether the reader fills input k (1..8) when `stored_count` inputs are
// stored: inputs 1..7 up to the count, input 8 only when all eight are.
bool IsStoredInput(int k, std::int32_t stored_count);

// Everything the worksheet takes from the file at start.
struct StoredSummaryData {
  // Texts of inputs 1..8; empty for the inputs that are not stored.
  std::vector<std::string> inputs;
  // Grid mode: the grid's size and its cells' texts (cells[r][c - 1] is
  // column c of row r).
  std::int32_t grid_columns = 0;
  std::int32_t grid_rows = 0;
  std::vector<std::vector<std::string>> grid;
  // Matrix mode: the matrix read, zero outside the entries the file gives,
  // and its order.
  StoredMatrixArray matrix = {};
  std::int32_t matrix_order = 0;
  // A file of the marked form (below): the texts of the matrix's entries
  // below the diagonal as typed, and the chosen item of the worksheet's
  // switch of the equation's source.  Read from an older file, the texts
  // are the values' display in the matrix window and the item is 0.
  StoredMatrixTexts matrix_texts;
  std::int32_t form = 0;
  // Whether the file was of the marked form, whose texts are UTF-8 (the
  // older one's are 8-bit).
  bool marked = false;
};

// The form a worksheet with self-sized sections writes: every text exactly
// as typed, whatever its characters and length, so that it comes back
// unchanged and nothing typed can make the next start refuse the file.
//   mark, the eight inputs, the switch's item, the grid's rows and columns,
//   its cells row by row, the matrix's order n, its entries (i, j) below the
//   diagonal for i = 2..n and j = 1..i-1 by rows, and the end mark,
// each followed by one space; a text as EmptyGridCell when empty, else as a
// quoted text field (no cut to any length).  The marks let the reader tell
// this form from the older one (still read) and a file cut short from a
// whole one.
inline constexpr std::string_view MarkedFileMark = "quillmar-worksheet-2";
inline constexpr std::string_view MarkedFileEnd = "end";
std::string MarkedWorksheetBytes(const std::vector<std::string>& inputs, std::int32_t form,
                                 const std::vector<std::vector<std::string>>& grid, const StoredMatrix& matrix);

// Reads the whole file as a worksheet with these switches reads it at start:
// the stored inputs, then the grid section in grid mode and the matrix
// section in matrix mode.  All or nothing: any failure (the file cannot be
// opened or read, is no regular file, is too large, holds a field that is no
// number or a value too long for its input, a section size out of bounds,
// an empty file or one that ends before its last value) throws
// UnreadableSummaryData, so that no value of a damaged file is used.  With
// self-sized sections both the marked form and the older one are read.
StoredSummaryData ReadStoredSummaryData(const std::string& path, const TemplateSwitches& switches);

// ---------------------------------------------------------------------------
// Template sections: in grid mode the grid's cells, and in matrix mode the
// lower triangle of the worksheet's stored matrix, follow the eight fields.
// ---------------------------------------------------------------------------

// Largest grid a file may describe.  The reader takes the grid's size from
// the first two numbers of the file, so a damaged or hostile file could
// otherwise ask for millions of cells.
inline constexpr std::int32_t MaxGridColumns = 50;
inline constexpr std::int32_t MaxGridRows = 1000;

// What the grid section holds for a cell with no text.  An empty text would
// leave only the separating space, and the reader would take the next cell's
// number for this one.  It is no number, so files without empty cells read
// as they always have.
inline constexpr std::string_view EmptyGridCell = "*";

// A grid cell whose text is no number in the reader's sense (a predictor's
// name) is written between these quotes, its spaces, control characters,
// quotes and percent signs as "%" and two hexadecimal digits, so that it is
// one field and reads back as the same text.
inline constexpr char GridTextQuote = '"';
// Longest text such a cell keeps: its quoted form then fits in one field.
inline constexpr std::size_t MaxGridTextLength = 20;

// The grid section: the cells' texts row by row (rows from 0, data columns
// from 1; cells[r][c - 1] is column c of row r), each followed by one space;
// an empty cell (or one of spaces only) as EmptyGridCell, a cell that is no
// number as quoted text (its first MaxGridTextLength characters).
std::string GridSectionBytes(const std::vector<std::vector<std::string>>& cells);

// One text cell's field, and the text back from such a field (nothing when
// the field is not a quoted text).  QuotedTextField keeps the whole text.
std::string GridTextField(const std::string& text);
std::string QuotedTextField(const std::string& text);
std::optional<std::string> GridTextOf(std::string_view field);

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
// cell's display form (empty for EmptyGridCell, the text of a quoted text) to `cell(row, column, text)`
// (row from 0, column from 1) as soon as it is read.  Throws what SummaryDataReader::Next throws, and In_out_error 106
// for a size outside 0..MaxGridColumns / 0..MaxGridRows.
void ReadGridSection(SummaryDataReader& reader, std::int32_t columns, std::int32_t rows,
                     const std::function<void(std::int32_t row, std::int32_t column, const std::string& text)>& cell);

// Reads a matrix section of order n: for i = 1..n and j = 1..i the next
// number goes into entries (i, j) and (j, i) of `matrix`, since the writer
// keeps only the lower triangle of the symmetric matrix; each diagonal entry
// is then set to 1 whatever was read.
// Throws what SummaryDataReader::Next throws, and In_out_error 106 for an n
// outside 0..StoredMatrixSize.
void ReadMatrixSection(SummaryDataReader& reader, std::int32_t n, StoredMatrixArray& matrix);

// The self-sized matrix section: " n", then the section of order n.  Read
// back with ReadSelfSizedMatrixSection, which returns n, the same matrix
// entries stand where they were written: entry (i, j) of the file is entry
// (i, j) of the store, row i and column j.
std::string SelfSizedMatrixSectionBytes(const StoredMatrixArray& matrix, std::int32_t n);
std::int32_t ReadSelfSizedMatrixSection(SummaryDataReader& reader, StoredMatrixArray& matrix);
