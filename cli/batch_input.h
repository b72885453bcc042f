// SPDX-License-Identifier: GPL-3.0-or-later
// Where a batch's bytes come from when it is given a file name: the file,
// or standard input for "-".
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/batch.h"
#include "cli/csv_table.h"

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

// A batch held in memory (the caller's text, which must outlive the
// input), handed out at most `piece` bytes at a time (so that rows arrive
// split across reads, or a progress bar moves), telling `progress`, when
// given, the bytes read so far and the whole size.
class Text_input final : public Batch_input {
 public:
  Text_input(std::string_view text, std::string name, std::size_t piece = 64 * 1024,
             std::function<void(double, double)> progress = {});

  std::string_view Read(char* buffer, std::size_t size) override;

  const std::string& Name() const override { return name_; }

 private:
  std::string_view text_;
  std::string name_;
  std::size_t piece_;
  std::function<void(double, double)> progress_;
  std::size_t at_ = 0;
};

// Reads the input's next bytes (at most the buffer's size) into `reader`,
// each record they complete appended to `rows`; at the input's end, its
// last record.  Returns false once nothing more is to be read: the input
// has ended or the reader has stopped.  Throws Input_failure.
bool Read_records(Batch_input& input, Csv_reader& reader, std::vector<char>& buffer, std::vector<Csv_row>& rows);

}  // namespace cli
