// SPDX-License-Identifier: GPL-3.0-or-later
// Replacing a file on Windows: the bytes go to a new file in the target's
// folder, are flushed to the disk, and the new file is then moved over the
// target in one step (MoveFileEx with MOVEFILE_REPLACE_EXISTING, written
// through before it returns).
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <climits>

#include "platform/atomic_write.h"
#include "platform/files.h"
#include "platform/services.h"
#include "platform/windows_text.h"

namespace platform {
namespace {

[[noreturn]] void Throw_errno(int err) { throw In_out_error::From_errno(err); }

// The folder part of `path` ("." for a bare file name); either slash
// separates.
std::string Folder_of(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

bool Write_all(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const std::size_t left = bytes.size() - done;
    const unsigned int chunk = left > INT_MAX / 2 ? INT_MAX / 2 : static_cast<unsigned int>(left);
    const int n = ::_write(fd, bytes.data() + done, chunk);
    if (n < 0) return false;
    if (n == 0) {  // the runtime's report of a full disk
      errno = ENOSPC;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

void Atomic_write(const std::string& path, std::string_view bytes) {
  const std::wstring target = Wide_text(path);
  // A folder in the file's place is told as such, as on other systems.
  const DWORD attributes = ::GetFileAttributesW(target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) Throw_errno(EISDIR);

  const std::string temp = Folder_of(path) + "/.saving-" + std::to_string(Process_id()) + ".tmp";
  const std::wstring wide_temp = Wide_text(temp);
  constexpr int flags = _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT;
  int fd = ::_wopen(wide_temp.c_str(), flags, _S_IREAD | _S_IWRITE);
  if (fd < 0 && errno == EEXIST && ::_wunlink(wide_temp.c_str()) == 0)
    fd = ::_wopen(wide_temp.c_str(), flags, _S_IREAD | _S_IWRITE);
  if (fd < 0) Throw_errno(errno);

  const auto fail = [&](int err, bool close_fd) {
    if (close_fd) ::_close(fd);
    ::_wunlink(wide_temp.c_str());
    Throw_errno(err);
  };
  if (!Write_all(fd, bytes)) fail(errno, true);
  if (::_commit(fd) != 0) fail(errno, true);
  if (::_close(fd) != 0) fail(errno, false);
  // The owner may always save again what was saved: a read-only target is
  // replaced, and the new file is writable (Windows keeps no other
  // permission bits on the file itself).
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0)
    ::SetFileAttributesW(target.c_str(), attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
  if (!::MoveFileExW(wide_temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    fail(Errno_of_system_error(::GetLastError()), false);
}

}  // namespace platform
#endif
