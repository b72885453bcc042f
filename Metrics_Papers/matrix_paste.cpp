// SPDX-License-Identifier: GPL-3.0-or-later
// A pasted correlation matrix; see matrix_paste.h.
#include "Metrics_Papers/matrix_paste.h"

#include <cstddef>

namespace {

bool Is_gap(char ch) { return ch == ' ' || ch == '\t' || ch == ',' || ch == ';'; }

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::string field;
  for (const char ch : line) {
    if (Is_gap(ch)) {
      if (!field.empty()) fields.push_back(std::move(field));
      field.clear();
    } else {
      field += ch;
    }
  }
  if (!field.empty()) fields.push_back(std::move(field));
  return fields;
}

// A field an entry could be: digits, a point, a sign, an exponent.
bool Numeric_looking(const std::string& field) {
  bool digit = false;
  for (const char ch : field) {
    if (ch >= '0' && ch <= '9')
      digit = true;
    else if (ch != '.' && ch != '-' && ch != '+' && ch != 'e' && ch != 'E')
      return false;
  }
  return digit;
}

std::vector<std::vector<std::string>> Rows(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::string line;
  const auto end_line = [&] {
    std::vector<std::string> fields = Fields(line);
    if (!fields.empty()) rows.push_back(std::move(fields));
    line.clear();
  };
  for (const char ch : text) {
    if (ch == '\n' || ch == '\r')
      end_line();
    else
      line += ch;
  }
  end_line();
  return rows;
}

}  // namespace

bool LooksLikeMatrix(const std::string& text) {
  std::string body = text;
  while (!body.empty() && (body.back() == '\n' || body.back() == '\r')) body.pop_back();
  return body.find_first_of("\n\r\t") != std::string::npos || Fields(body).size() > 1;
}

std::variant<std::string, PastedMatrix> ParsePastedMatrix(const std::string& text, int order) {
  std::vector<std::vector<std::string>> rows = Rows(text);
  // A title line: any line before the numbers whose first field is no
  // number ("Table 2. Intercorrelations", "Title: ...").
  if (!rows.empty() && !Numeric_looking(rows.front().front())) rows.erase(rows.begin());
  // A row may open with its label ("2. Age", "Education"): the fields
  // before the numbers go.
  for (auto& row : rows) {
    // A label that is a number ("1.", "2.") is told apart by its point at
    // the end.
    std::size_t first = 0;
    while (first < row.size() &&
           (!Numeric_looking(row[first]) || (row[first].back() == '.' && first + 1 < row.size())))
      ++first;
    row.erase(row.begin(), row.begin() + static_cast<std::ptrdiff_t>(first));
  }
  const auto count = static_cast<int>(rows.size());
  // With its diagonal (or whole): order rows; without: order - 1 rows, the
  // first of them row 2.
  const bool with_diagonal = count == order;
  if (count != order && count != order - 1) {
    return "The pasted text holds " + std::to_string(count) + " rows of numbers; a matrix of " +
           std::to_string(order) + " variables needs " + std::to_string(order) + " (or " + std::to_string(order - 1) +
           " without its diagonal).";
  }
  PastedMatrix matrix;
  for (int r = with_diagonal ? 1 : 0; r < count; ++r) {
    const std::vector<std::string>& row = rows[static_cast<std::size_t>(r)];
    const int row_number = with_diagonal ? r + 1 : r + 2;
    const int lower = row_number - 1;
    const auto fields = static_cast<int>(row.size());
    if (fields != lower && fields != row_number && fields != order) {
      return "Row " + std::to_string(row_number) + " of the pasted matrix holds " + std::to_string(fields) +
             (fields == 1 ? " entry" : " entries") + "; it needs " + std::to_string(lower) + " below the diagonal (" + std::to_string(row_number) +
             " with it, " + std::to_string(order) + " for the whole row).";
    }
    matrix.lower.emplace_back(row.begin(), row.begin() + lower);
  }
  return matrix;
}
