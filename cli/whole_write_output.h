// SPDX-License-Identifier: GPL-3.0-or-later
// Standard output for the batch, written so that it ends on a row boundary
// whatever stops it.  The batch hands its output on in pieces of whole rows;
// this buffer passes each piece to the system at once (no buffering of its
// own), writes the whole of it (going on after a partial write, as a pipe to
// a slow reader gives when a signal arrives) and, when the rest cannot be
// written (a full disk), cuts a regular file back to where the piece began.
// A piece that cannot be written is reported as a failure of the stream.
#pragma once

#ifndef _WIN32

#include <streambuf>

namespace cli {

class Whole_write_buffer final : public std::streambuf {
 public:
  explicit Whole_write_buffer(int fd) : fd_(fd) {}

 protected:
  std::streamsize xsputn(const char* text, std::streamsize size) override;
  int_type overflow(int_type ch) override;

 private:
  int fd_;
};

}  // namespace cli

#endif
