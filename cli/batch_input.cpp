// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/batch_input.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "cli/messages.h"
#include "platform/files.h"

namespace cli {

// Supplies a batch's bytes from a descriptor or from text in memory, and moves them into the CSV
// reader a buffer at a time. An empty view from Read means the end in both sources, and
// Read_records relies on it to finish the reader. Failures to open or read are thrown with the
// system's reason.
Input_stream::Input_stream(const std::string& file) : name_(file == "-" ? "<stdin>" : file) {
  if (file == "-") {
    fd_ = platform::Standard_input();
    return;
  }
  fd_ = platform::Open_for_reading(file);
  if (fd_ < 0) throw Input_failure("cannot open " + file + ": " + System_reason());
}

Input_stream::~Input_stream() {
  // Standard input was not opened here, so it is left open for the rest of the process.
  if (fd_ != platform::Standard_input()) platform::Close(fd_);
}

std::string_view Input_stream::Read(char* buffer, std::size_t size) {
  const long long count = platform::Read_some(fd_, buffer, size);
  if (count >= 0) return {buffer, static_cast<std::size_t>(count)};
  throw Input_failure("cannot read " + name_ + ": " + System_reason());
}

Text_input::Text_input(std::string_view text, std::string name, std::size_t piece,
                       std::function<void(double, double)> progress)
    : text_(text), name_(std::move(name)), piece_(piece == 0 ? 1 : piece), progress_(std::move(progress)) {}

std::string_view Text_input::Read(char* buffer, std::size_t size) {
  // With 10 bytes of text and a piece of 4, successive reads give 4, 4, 2 and then 0 bytes, the
  // last being the end.
  const std::size_t count = std::min({size, piece_, text_.size() - at_});
  std::memcpy(buffer, text_.data() + at_, count);
  at_ += count;
  if (progress_) progress_(static_cast<double>(at_), static_cast<double>(text_.size()));
  return {buffer, count};
}

bool Read_records(Batch_input& input, Csv_reader& reader, std::vector<char>& buffer, std::vector<Csv_row>& rows) {
  const std::string_view bytes = input.Read(buffer.data(), buffer.size());
  if (bytes.empty()) {
    reader.Finish(rows);
    return false;
  }
  return reader.Feed(bytes, rows);
}

}  // namespace cli
