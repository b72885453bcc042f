// SPDX-License-Identifier: GPL-3.0-or-later
// The file-system calls on Windows, through the C runtime's wide-character
// functions so that any path the user can name works, in binary mode.
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <climits>

#include "platform/files.h"
#include "platform/windows_text.h"

namespace platform {

// Turns each UTF-8 path into UTF-16 with Wide_text and hands it to a wide-character C runtime
// function, whose return value tells of failure and which leaves the reason in errno. Both text
// converters call the system twice, first to measure and then to fill a string of that length.
// They return early on empty text because the system call rejects a length of 0. Status_of and
// Status_of_open differ only in how they reach the file and share Status_from.
std::wstring Wide_text(const std::string& text) {
  if (text.empty()) return {};
  const int length = static_cast<int>(text.size());
  const int needed = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(needed), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, text.data(), length, wide.data(), needed);
  return wide;
}

std::string Utf8_text(const std::wstring& text) {
  if (text.empty()) return {};
  const int length = static_cast<int>(text.size());
  // Passing the length instead of -1 keeps a terminating null out of the count: the one unit of
  // "é" gives 2 bytes.
  const int needed = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(needed), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), length, narrow.data(), needed, nullptr, nullptr);
  return narrow;
}

// Takes a Windows error code, not an errno value. Several codes share one result, so a sharing
// violation and a write-protected disk both give EACCES. Any unlisted code, even 0, gives EIO, so
// call this only after a failure.
int Errno_of_system_error(unsigned long code) {
  switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
      return EACCES;
    case ERROR_TOO_MANY_OPEN_FILES:
      return EMFILE;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_FILENAME_EXCED_RANGE:
      return ENAMETOOLONG;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_DIRECTORY:
      return EINVAL;
    default:
      return EIO;
  }
}

namespace {

File_status Status_from(const struct _stat64& info) {
  File_status status;
  status.exists = true;
  // The file type is one field of st_mode, so it is masked out and compared whole.
  status.is_folder = (info.st_mode & _S_IFMT) == _S_IFDIR;
  status.is_regular = (info.st_mode & _S_IFMT) == _S_IFREG;
  status.size = static_cast<std::uint64_t>(info.st_size);
  return status;
}

}  // namespace

File_status Status_of(const std::string& path) {
  struct _stat64 info {};
  if (::_wstat64(Wide_text(path).c_str(), &info) != 0) return {};
  return Status_from(info);
}

File_status Status_of_open(int fd) {
  struct _stat64 info {};
  if (::_fstat64(fd, &info) != 0) return {};
  return Status_from(info);
}

// Windows has no pipes in the file system to wait on, so `no_wait` changes
// nothing.
int Open_for_reading(const std::string& path, bool) {
  return ::_wopen(Wide_text(path).c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}

long long Read_some(int fd, char* buffer, std::size_t size) {
  // _read takes an unsigned count but returns an int, so a request for 3,000,000,000 bytes is cut
  // to 2,147,483,647; callers must accept a short count.
  const unsigned int chunk = size > INT_MAX ? INT_MAX : static_cast<unsigned int>(size);
  return ::_read(fd, buffer, chunk);
}

bool Close(int fd) { return ::_close(fd) == 0; }

// Changes the mode of descriptor 0 for the whole process; in text mode CR LF would arrive as LF.
int Standard_input() {
  ::_setmode(0, _O_BINARY);
  return 0;
}

bool Remove_file(const std::string& path) { return ::_wunlink(Wide_text(path).c_str()) == 0; }

// A new folder inherits the access rules of its parent, which for a user's
// profile already keep it to that user.
bool Make_folder(const std::string& path) { return ::_wmkdir(Wide_text(path).c_str()) == 0; }

bool Create_new_file(const std::string& path) {
  // _O_EXCL with _O_CREAT makes the existence check and the creation one step, so an existing file
  // is never opened or emptied. Without _S_IWRITE the new file would be read-only.
  const int fd = ::_wopen(Wide_text(path).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                          _S_IREAD | _S_IWRITE);
  if (fd < 0) return false;
  ::_close(fd);
  return true;
}

long Process_id() { return static_cast<long>(::_getpid()); }

}  // namespace platform
#endif
