// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/messages.h"

#include <cerrno>
#include <cstring>

namespace cli {

// Turns any text into one printable line for a message, and errno into words. Message_line applies
// One_line before Printable; the other way round, CR and LF would already be escapes and no line
// end would be left to split at. Printable goes through the bytes, asks Utf8_length about those
// above ASCII and has Append_escaped write the ones that must not be shown as they are.
std::string One_line(std::string_view text) {
  std::string line;
  std::size_t start = 0;
  // start may equal the size, which gives one last empty piece that is dropped; end + 1 then
  // passes the size and ends the loop. The gap inside CRLF is dropped likewise.
  while (start <= text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view piece = text.substr(start, end - start);
    const std::size_t first = piece.find_first_not_of(' ');
    if (first != std::string_view::npos) {
      piece = piece.substr(first, piece.find_last_not_of(' ') - first + 1);
      if (!line.empty()) line += ' ';
      line += piece;
    }
    start = end + 1;
  }
  return line;
}

std::string Message_line(std::string_view text) {
  return std::string(Program_name) + ": " + Printable(One_line(text)) + "\n";
}

namespace {

// Always two digits, high half first: byte 0x1B becomes \x1b.
void Append_escaped(std::string& out, unsigned char byte) {
  constexpr const char* Digits = "0123456789abcdef";
  ((out += "\\x") += Digits[byte >> 4]) += Digits[byte & 0xF];
}

// The length of the well-formed UTF-8 sequence at the start of `text` (no
// overlong forms, surrogates or values past U+10FFFF), 0 when there is none.
std::size_t Utf8_length(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char first = byte(0);
  std::size_t length = 0;
  // Bounds for the second byte, narrowed below for four first bytes. E0 80 80 fails as 80 is below
  // A0 (overlong), and ED A0 80 as A0 is above 9F (a surrogate).
  unsigned char low = 0x80, high = 0xBF;
  if (first >= 0xC2 && first <= 0xDF) {
    length = 2;
  } else if (first >= 0xE0 && first <= 0xEF) {
    length = 3;
    if (first == 0xE0) low = 0xA0;
    if (first == 0xED) high = 0x9F;
  } else if (first >= 0xF0 && first <= 0xF4) {
    length = 4;
    if (first == 0xF0) low = 0x90;
    if (first == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // The size is tested first, so that no byte past the end is read.
  if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  }
  return length;
}

}  // namespace

std::string Printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) {
      if (byte < 0x20 || byte == 0x7F) {
        Append_escaped(out, byte);
      } else {
        out += static_cast<char>(byte);
      }
      ++i;
      continue;
    }
    const std::size_t length = Utf8_length(text.substr(i));
    // U+0080 to U+009F, the C1 controls (CSI among them), are C2 80 to C2 9F.
    const bool c1_control = length == 2 && byte == 0xC2 && static_cast<unsigned char>(text[i + 1]) <= 0x9F;
    if (length == 0 || c1_control) {
      // A bad sequence costs one byte and reading resumes at the next: C3 followed by "A" gives
      // \xc3A.
      const std::size_t count = length == 0 ? 1 : length;
      for (std::size_t j = 0; j < count; ++j) Append_escaped(out, static_cast<unsigned char>(text[i + j]));
      i += count;
      continue;
    }
    out.append(text.substr(i, length));
    i += length;
  }
  return out;
}

// Call it straight after the failure, before another call can change errno.
std::string System_reason() { return std::strerror(errno); }

}  // namespace cli
