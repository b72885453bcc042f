// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/batch_input.h"

#include "cli/messages.h"
#include "platform/files.h"

namespace cli {

Input_stream::Input_stream(const std::string& file) : name_(file == "-" ? "<stdin>" : file) {
  if (file == "-") {
    fd_ = platform::Standard_input();
    return;
  }
  fd_ = platform::Open_for_reading(file);
  if (fd_ < 0) throw Input_failure("cannot open " + file + ": " + System_reason());
}

Input_stream::~Input_stream() {
  if (fd_ != platform::Standard_input()) platform::Close(fd_);
}

std::string_view Input_stream::Read(char* buffer, std::size_t size) {
  const long long count = platform::Read_some(fd_, buffer, size);
  if (count >= 0) return {buffer, static_cast<std::size_t>(count)};
  throw Input_failure("cannot read " + name_ + ": " + System_reason());
}

}  // namespace cli
