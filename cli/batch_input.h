// SPDX-License-Identifier: GPL-3.0-or-later
// Where a batch's bytes come from when it is given a file name: the file,
// or standard input for "-".
#pragma once

#include <string>
#include <string_view>

#include "cli/batch.h"

namespace cli {

// A file, or standard input for "-".
class Input_stream final : public Batch_input {
 public:
  // Throws Input_failure when the file cannot be opened.
  explicit Input_stream(const std::string& file);
  ~Input_stream() override;
  Input_stream(const Input_stream&) = delete;
  Input_stream& operator=(const Input_stream&) = delete;

  std::string_view Read(char* buffer, std::size_t size) override;

  const std::string& Name() const override { return name_; }

 private:
  std::string name_;
  int fd_ = -1;
};


}  // namespace cli
