// SPDX-License-Identifier: GPL-3.0-or-later
// A reader of our own rather than a library's: the batch needs each record's
// line for its messages, a quote that is never closed found without holding
// the rest of the stream, and the byte-order mark and UTF-8 check of text
// that spreadsheets write; the quoting rules themselves are small.
#include "cli/csv_table.h"

#include <cstdio>
#include <utility>

namespace cli {
namespace {

constexpr std::string_view Byte_order_mark = "\xEF\xBB\xBF";

bool Line_break(unsigned char byte) { return byte == '\r' || byte == '\n'; }

}  // namespace

const char* Separator_name(char separator) {
  switch (separator) {
    case ';':
      return "semicolons";
    case '\t':
      return "tabs";
    default:
      return "commas";
  }
}

bool Csv_reader::Feed(std::string_view bytes, std::vector<Csv_row>& rows) {
  if (fault_) return false;
  if (!head_done_) {
    const std::size_t taken = std::min(bytes.size(), Byte_order_mark.size() - head_.size());
    head_.append(bytes.substr(0, taken));
    bytes.remove_prefix(taken);
    if (head_.size() < Byte_order_mark.size()) return true;
    head_done_ = true;
    if (head_ != Byte_order_mark && !Bytes(head_, rows)) return false;
    head_.clear();
  }
  return Bytes(bytes, rows);
}

bool Csv_reader::Finish(std::vector<Csv_row>& rows) {
  if (fault_) return false;
  if (!head_done_) {
    // Fewer bytes than a byte-order mark: plain content.
    head_done_ = true;
    if (!Bytes(head_, rows)) return false;
  }
  if (separator_ == 0 && !Choose_separator(rows)) return false;
  if (utf8_pending_ > 0) return Stop(utf8_line_, "the input is not UTF-8 text (it ends inside a character)");
  switch (state_) {
    case State::Record_start:
      break;
    case State::Quoted:
      return Stop(quote_line_, "the quoted field that starts on this line is not closed before the end of the input");
    case State::Field_start:
    case State::Unquoted:
    case State::Quote_in_quoted:
      End_field();
      End_record(rows);
      break;
  }
  return true;
}

bool Csv_reader::Byte(unsigned char byte, std::vector<Csv_row>& rows) {
  const std::size_t line = line_;
  if (utf8_pending_ == 0) {
    utf8_start_ = byte;
    utf8_line_ = line;
  }
  if (!Utf8_ok(byte)) {
    // Named by the byte that starts the faulty sequence: in text of another
    // encoding that is the foreign character itself (0xE9, a Latin-1 e-acute).
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", static_cast<unsigned>(utf8_start_));
    return Stop(utf8_line_, std::string("the input is not UTF-8 text (byte ") + text + "); save it as UTF-8");
  }
  if (byte == '\r' || (byte == '\n' && !after_cr_)) ++line_;
  after_cr_ = byte == '\r';

  if (state_ == State::Record_start) {
    if (Line_break(byte)) return true;  // a blank line
    row_.line = line;
    state_ = State::Field_start;
  }
  if (++row_.bytes > record_limit_) {
    if (state_ == State::Quoted) {
      return Stop(quote_line_, "the quoted field that starts on this line is still open after " +
                                   std::to_string(record_limit_) + " bytes (is its closing quote missing?)");
    }
    return Stop(row_.line, "a record longer than " + std::to_string(record_limit_) + " bytes starts on this line");
  }

  switch (state_) {
    case State::Record_start:
    case State::Field_start:
      if (byte == '"') {
        state_ = State::Quoted;
        quote_line_ = line;
        return true;
      }
      state_ = State::Unquoted;
      [[fallthrough]];
    case State::Unquoted:
      if (!End_at_delimiter(byte, rows)) {
        if (byte == '"' && row_.problem.empty()) row_.problem = "a quote inside a field that does not start with one";
        field_ += static_cast<char>(byte);
      }
      return true;
    case State::Quoted:
      if (byte == '"') {
        state_ = State::Quote_in_quoted;
      } else {
        field_ += static_cast<char>(byte);
      }
      return true;
    case State::Quote_in_quoted:
      if (byte == '"') {
        field_ += '"';
        state_ = State::Quoted;
      } else if (!End_at_delimiter(byte, rows)) {
        if (row_.problem.empty()) row_.problem = "text after the closing quote of a field";
        field_ += static_cast<char>(byte);
        state_ = State::Unquoted;
      }
      return true;
  }
  return true;
}

bool Csv_reader::Bytes(std::string_view bytes, std::vector<Csv_row>& rows) {
  if (separator_ == 0) return First_line(bytes, rows);
  for (const char ch : bytes) {
    if (!Byte(static_cast<unsigned char>(ch), rows)) return false;
  }
  return true;
}

bool Csv_reader::First_line(std::string_view bytes, std::vector<Csv_row>& rows) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char ch = bytes[i];
    first_line_ += ch;
    if (ch == '"') first_quoted_ = !first_quoted_;
    const bool ends = !first_quoted_ && Line_break(static_cast<unsigned char>(ch)) && first_has_text_;
    if (!Line_break(static_cast<unsigned char>(ch))) first_has_text_ = true;
    // A line longer than a record may be is read as it is, to be refused.
    if (ends || first_line_.size() > record_limit_) {
      return Choose_separator(rows) && Bytes(bytes.substr(i + 1), rows);
    }
  }
  return true;
}

bool Csv_reader::Choose_separator(std::vector<Csv_row>& rows) {
  std::size_t most = 0;
  separator_ = ',';
  for (const char candidate : Csv_separators) {
    std::size_t count = 0;
    bool quoted = false;
    for (const char ch : first_line_) {
      if (ch == '"') quoted = !quoted;
      count += !quoted && ch == candidate;
    }
    if (count > most) {
      most = count;
      separator_ = candidate;
    }
  }
  const std::string held = std::move(first_line_);
  first_line_.clear();
  return Bytes(held, rows);
}

bool Csv_reader::End_at_delimiter(unsigned char byte, std::vector<Csv_row>& rows) {
  if (byte == static_cast<unsigned char>(separator_)) {
    End_field();
    state_ = State::Field_start;
    return true;
  }
  if (Line_break(byte)) {
    End_field();
    End_record(rows);
    return true;
  }
  return false;
}

// Well-formed sequences only: no overlong forms, no surrogates, nothing
// beyond U+10FFFF.
bool Csv_reader::Utf8_ok(unsigned char byte) {
  if (utf8_pending_ > 0) {
    if (byte < utf8_low_ || byte > utf8_high_) return false;
    --utf8_pending_;
    utf8_low_ = 0x80;
    utf8_high_ = 0xBF;
    return true;
  }
  if (byte < 0x80) return true;
  if (byte >= 0xC2 && byte <= 0xDF) {
    utf8_pending_ = 1;
  } else if (byte >= 0xE0 && byte <= 0xEF) {
    utf8_pending_ = 2;
    if (byte == 0xE0) utf8_low_ = 0xA0;
    if (byte == 0xED) utf8_high_ = 0x9F;
  } else if (byte >= 0xF0 && byte <= 0xF4) {
    utf8_pending_ = 3;
    if (byte == 0xF0) utf8_low_ = 0x90;
    if (byte == 0xF4) utf8_high_ = 0x8F;
  } else {
    return false;
  }
  return true;
}

void Csv_reader::End_field() {
  row_.fields.push_back(std::move(field_));
  field_.clear();
}

void Csv_reader::End_record(std::vector<Csv_row>& rows) {
  const std::size_t width = row_.fields.size();
  rows.push_back(std::move(row_));
  row_ = Csv_row{};
  // The next record most likely has as many fields: room for them at once.
  row_.fields.reserve(width);
  state_ = State::Record_start;
}

bool Csv_reader::Stop(std::size_t line, std::string message) {
  fault_ = Csv_fault{line, std::move(message)};
  return false;
}

std::string Csv_field(const std::string& field, char separator) {
  // A field that starts with a byte-order mark is quoted too: written first
  // in a table, it would otherwise be read as the mark.
  // In comma-separated output a semicolon or a tab is quoted as well, so
  // that a reader that tells the separator from the first line (ours does)
  // cannot take a field's semicolons for it.
  const char comma_special[] = {',', ';', '\t', '"', '\r', '\n', '\0'};
  const char other_special[] = {separator, '"', '\r', '\n', '\0'};
  const char* special = separator == ',' ? comma_special : other_special;
  if (field.find_first_of(special) == std::string::npos && field.rfind(Byte_order_mark, 0) != 0) return field;
  std::string quoted = "\"";
  for (char ch : field) {
    if (ch == '"') quoted += '"';
    quoted += ch;
  }
  quoted += '"';
  return quoted;
}

std::string Csv_line(const std::vector<std::string>& fields, char separator) {
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) line += separator;
    line += Csv_field(fields[i], separator);
  }
  line += '\n';
  return line;
}

}  // namespace cli
