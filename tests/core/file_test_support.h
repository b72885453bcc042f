// SPDX-License-Identifier: GPL-3.0-or-later
// Files for the tests of the program's own files: a temporary folder, whole
// file contents, and a write run under a file-size limit.
#pragma once

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace test_support {

// A fresh folder, removed with everything in it at the end of the test.
class Temp_folder {
 public:
  Temp_folder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quillmar_test_XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~Temp_folder() {
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  Temp_folder(const Temp_folder&) = delete;
  Temp_folder& operator=(const Temp_folder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

inline void Write_file(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

inline std::string Read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The names in `folder`, sorted.
inline std::vector<std::string> Entries_of(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The bytes this process has read so far through read() and its kin, as
// the kernel counts them ("rchar" in /proc/self/io); nothing when the kernel
// does not keep the count.  Two readings around a call bound the work it
// did reading, the same on any machine however fast or loaded.
inline std::optional<unsigned long long> Bytes_read_so_far() {
  std::ifstream io("/proc/self/io");
  for (std::string name; io >> name;) {
    unsigned long long value = 0;
    if (!(io >> value)) break;
    if (name == "rchar:") return value;
  }
  return std::nullopt;
}

// Runs `write` with files limited to `limit` bytes: a write beyond it fails
// part-way with EFBIG, as on a full disk, and for root too.  The limit and
// the signal it raises are restored afterwards.
inline void Under_file_size_limit(rlim_t limit, const std::function<void()>& write) {
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  const auto saved_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = limit;
  if (setrlimit(RLIMIT_FSIZE, &small) != 0) throw std::runtime_error("setrlimit failed");
  try {
    write();
  } catch (...) {
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, saved_handler);
    throw;
  }
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, saved_handler);
}

}  // namespace test_support
