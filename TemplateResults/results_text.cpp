// SPDX-License-Identifier: GPL-3.0-or-later
#include "TemplateResults/results_text.h"

#include <cctype>
#include <cerrno>

#include "platform/atomic_write.h"
#include "platform/files.h"
#include "platform/services.h"

using platform::In_out_error;

namespace {

[[noreturn]] void Throw_errno(int err) { throw In_out_error::From_errno(err); }

// Closes a descriptor on every path out of a function that has not closed it.
class Open_file {
 public:
  explicit Open_file(int fd) : fd_(fd) {}
  ~Open_file() {
    if (fd_ >= 0) platform::Close(fd_);
  }
  Open_file(const Open_file&) = delete;
  Open_file& operator=(const Open_file&) = delete;
  int Fd() const { return fd_; }
  // Closes now; false with errno set when closing reports a failure (on
  // some file systems the last buffered write fails only here).
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return platform::Close(fd);
  }

 private:
  int fd_;
};

bool Is_ending(const std::string& text, std::size_t at, const char* ending) {
  for (std::size_t k = 0; ending[k] != '\0'; ++k)
    if (at + k >= text.size() || std::tolower(static_cast<unsigned char>(text[at + k])) != ending[k]) return false;
  return true;
}

}  // namespace

std::string ResultsText(const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += "\r\n";
    text += lines[i];
  }
  return text;
}

void WriteResultsFile(const std::string& path, const std::string& bytes) { platform::Atomic_write(path, bytes); }

std::vector<std::string> ReadResultsFile(const std::string& path) {
  Open_file file(platform::Open_for_reading(path));
  if (file.Fd() < 0) Throw_errno(errno);
  std::string text;
  char buffer[4096];
  for (;;) {
    const long long n = platform::Read_some(file.Fd(), buffer, sizeof buffer);
    if (n < 0) Throw_errno(errno);
    if (n == 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  file.Close();

  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return lines;
}

std::string ResultsFolderOf(const std::string& executable_path) {
  // Positions counted from 1; before any "/" the last one counts as 1 and the
  // one before it as 0.
  std::size_t last = 1;
  std::size_t before_last = 0;
  for (std::size_t i = 0; i < executable_path.size(); ++i) {
    if (executable_path[i] == '/') {
      before_last = last;
      last = i + 1;
    } else if (Is_ending(executable_path, i, ".exe")) {
      return executable_path.substr(0, before_last > 0 ? before_last - 1 : 0) + "/result_files";
    }
  }
  return {};
}
