// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef _WIN32
#include "cli/whole_write_output.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace cli {

std::streamsize Whole_write_buffer::xsputn(const char* text, std::streamsize size) {
  std::streamsize done = 0;
  while (done < size) {
    const ssize_t count = ::write(fd_, text + done, static_cast<std::size_t>(size - done));
    if (count > 0) {
      done += count;
      continue;
    }
    if (count < 0 && errno == EINTR) continue;
    const int reason = count < 0 ? errno : ENOSPC;
    // Part of the piece is in a file: cut it off, so that the file ends
    // where the last whole piece ended.  (A pipe's reader has what it has.)
    struct stat info {};
    if (done > 0 && ::fstat(fd_, &info) == 0 && S_ISREG(info.st_mode)) {
      const off_t end = ::lseek(fd_, 0, SEEK_CUR);
      if (end >= done && ::ftruncate(fd_, end - done) == 0) ::lseek(fd_, end - done, SEEK_SET);
    }
    errno = reason;
    return 0;
  }
  return done;
}

Whole_write_buffer::int_type Whole_write_buffer::overflow(int_type ch) {
  if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
  const char byte = traits_type::to_char_type(ch);
  return xsputn(&byte, 1) == 1 ? ch : traits_type::eof();
}

}  // namespace cli
#endif
