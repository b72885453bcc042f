// SPDX-License-Identifier: GPL-3.0-or-later
// Replacing a file on POSIX systems (atomic_write_windows.cpp on Windows).
#ifndef _WIN32
#include "platform/atomic_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/services.h"

namespace platform {
namespace {

[[noreturn]] void Throw_errno(int err) { throw In_out_error::From_errno(err); }

// The permission bits of a mode, and those that every saved file has.
constexpr mode_t Permission_bits = 0777;
constexpr mode_t Owner_read_write = S_IRUSR | S_IWUSR;

// The folder part of `path`: "" for a file in the root folder ("/name"),
// "." for a bare file name.
std::string Folder_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// Writes all of `bytes` to fd; false with errno set on failure.
bool Write_all(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Makes the rename itself durable.  By then the new file is in place, so a
// failure here is no reason to report the save as failed.
void Sync_folder(const std::string& folder) {
  const int fd = ::open(folder.empty() ? "/" : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

void Atomic_write(const std::string& path, std::string_view bytes) {
  const std::string folder = Folder_of(path);
  // A name of this process's own, independent of the target's name so that a
  // target name near the system's length limit still leaves room for it; one
  // left behind by a run that died with the same process id is taken over.
  const std::string temp = folder + "/.saving-" + std::to_string(::getpid()) + ".tmp";
  constexpr int flags = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC;
  int fd = ::open(temp.c_str(), flags, 0666);
  if (fd < 0 && errno == EEXIST && ::unlink(temp.c_str()) == 0) fd = ::open(temp.c_str(), flags, 0666);
  if (fd < 0) Throw_errno(errno);

  const auto fail = [&](int err, bool close_fd) {
    if (close_fd) ::close(fd);
    ::unlink(temp.c_str());
    Throw_errno(err);
  };
  // A report kept private stays private after it is saved over, but the
  // owner may always read and write what is saved: a file the program cannot
  // read back (an old mode of 000, a umask that takes the owner's bits) would
  // be replaced at every save and never read at a start.
  struct stat made {};
  if (::fstat(fd, &made) != 0) fail(errno, true);
  struct stat old {};
  const bool replaces_file = ::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode);
  const mode_t given = (replaces_file ? old.st_mode : made.st_mode) & Permission_bits;
  const mode_t mode = given | Owner_read_write;
  if (mode != (made.st_mode & Permission_bits) && ::fchmod(fd, mode) != 0) fail(errno, true);
  if (!Write_all(fd, bytes)) fail(errno, true);
  if (::fsync(fd) != 0) fail(errno, true);
  if (::close(fd) != 0) fail(errno, false);
  if (::rename(temp.c_str(), path.c_str()) != 0) fail(errno, false);
  Sync_folder(folder);
}

}  // namespace platform
#endif
