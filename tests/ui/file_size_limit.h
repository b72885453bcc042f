// SPDX-License-Identifier: GPL-3.0-or-later
// A full disk for the GUI tests, which root cannot write past either.
#pragma once

#include <sys/resource.h>

#include <csignal>

// Limits the size of any file this process writes to `bytes` for its
// lifetime: a write beyond it fails with EFBIG, as on a full disk, for root
// too.
class File_size_limit {
 public:
  explicit File_size_limit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    saved_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved_;
    small.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &small);
  }
  ~File_size_limit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, saved_handler_);
  }
  File_size_limit(const File_size_limit&) = delete;
  File_size_limit& operator=(const File_size_limit&) = delete;

 private:
  rlimit saved_{};
  void (*saved_handler_)(int) = nullptr;
};
