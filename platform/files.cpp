// SPDX-License-Identifier: GPL-3.0-or-later
// The file-system calls on POSIX systems.
#ifndef _WIN32
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {
namespace {

File_status Status_from(const struct stat& info) {
  File_status status;
  status.exists = true;
  status.is_folder = S_ISDIR(info.st_mode);
  status.is_regular = S_ISREG(info.st_mode);
  status.size = static_cast<std::uint64_t>(info.st_size);
  status.owned_by_user = info.st_uid == ::geteuid();
  return status;
}

}  // namespace

File_status Status_of(const std::string& path) {
  struct stat info {};
  // stat follows symbolic links, so a link to a folder counts as a folder and a dangling link as
  // absent. The failure result still has owned_by_user true, so test exists first.
  if (::stat(path.c_str(), &info) != 0) return {};
  return Status_from(info);
}

File_status Status_of_open(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return {};
  return Status_from(info);
}

int Open_for_reading(const std::string& path, bool no_wait) {
  // O_NOCTTY keeps a terminal at this path from becoming the controlling one. O_NONBLOCK stays set
  // after opening, so a later Read_some on an empty pipe that has a writer gives -1 with EAGAIN.
  return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | (no_wait ? O_NONBLOCK | O_NOCTTY : 0));
}

long long Read_some(int fd, char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t n = ::read(fd, buffer, size);
    // A short count is returned as it is; only EINTR repeats the call.
    if (n >= 0 || errno != EINTR) return n;
  }
}

bool Close(int fd) { return ::close(fd) == 0; }

int Standard_input() { return STDIN_FILENO; }

bool Remove_file(const std::string& path) { return ::unlink(path.c_str()) == 0; }

bool Make_folder(const std::string& path) { return ::mkdir(path.c_str(), 0700) == 0; }

bool Create_new_file(const std::string& path) {
  // O_EXCL makes test and creation one step, so of two processes racing for a name one gets
  // EEXIST.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

long Process_id() { return static_cast<long>(::getpid()); }

}  // namespace platform
#endif
