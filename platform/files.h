// SPDX-License-Identifier: GPL-3.0-or-later
// The few file-system calls the core makes, on the system's own terms.
//
// Paths are UTF-8 text.  Files are read and written as bytes: no line-end
// translation on any system (a text meant for Windows readers writes its own
// CR LF).  Failures leave the C library's error number in errno, which
// In_out_error::From_errno turns into the program's failure codes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// What stands at a path.
struct File_status {
  bool exists = false;
  bool is_folder = false;
  bool is_regular = false;  // a plain file (not a folder, device or pipe)
  std::uint64_t size = 0;
  // Owned by the user running the program (always true where files have no
  // owners the program can compare).
  bool owned_by_user = true;
};

// The status of `path`; `exists` false with errno set when it cannot be read.
File_status Status_of(const std::string& path);
// The status of an open file.
File_status Status_of_open(int fd);

// Opens an existing file for reading; a descriptor, or -1 with errno set.
// `no_wait` opens without waiting for a writer (a pipe in the file's place).
int Open_for_reading(const std::string& path, bool no_wait = false);
// Reads up to `size` bytes (retrying an interrupted call): the count, 0 at
// the end, -1 with errno set on failure.
long long Read_some(int fd, char* buffer, std::size_t size);
// Closes; false with errno set when closing reports a failure.
bool Close(int fd);
// The descriptor of standard input, in binary mode.
int Standard_input();

// Removes a file; false with errno set on failure.
bool Remove_file(const std::string& path);
// Creates one folder, private to its owner where the system has owners;
// false with errno set (EEXIST when something stands there).
bool Make_folder(const std::string& path);
// Creates the new, empty file `path` and closes it; false with errno set
// (EEXIST when it exists).
bool Create_new_file(const std::string& path);

// The running process's id, for names of the process's own.
long Process_id();

}  // namespace platform
