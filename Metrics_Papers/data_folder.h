// SPDX-License-Identifier: GPL-3.0-or-later
// Where a program keeps its data file: beside the executable when that is a
// folder of the user's own that takes new files (a portable, unpacked copy),
// otherwise in the user's own data folder (an installed copy, whose folder
// belongs to the system, also when root runs it).  The rule names folders only, so every program of the family
// applies it to its own file name.
#pragma once

#include <string>

// Whether a new file can be created in `folder`: tried by creating and
// removing a file there, since permission bits alone do not tell (a
// read-only mount, or a kernel file system that root may "write" but where
// no file can be made).
bool FolderTakesFiles(const std::string& folder);

// Whether `folder` is one of the system's own (/usr and what lies in it,
// /bin, /sbin, /lib, /opt, /etc, /snap, /app ...), where an installed
// program lies; never a portable copy's place, whoever may write there.
bool IsSystemFolder(const std::string& folder);

// The data folder for an executable in `exe_folder` and a user whose data
// folder is `user_data_folder`: `exe_folder` when it is no system folder,
// belongs to the user and takes files; otherwise
// `user_data_folder`, created (with its missing parents, private to the
// user) when it does not exist yet.  A creation that fails is not reported
// here: writing the file then fails and reports why.  With no user data
// folder at all (no home folder) the answer stays `exe_folder`.
std::string DataFolderFor(const std::string& exe_folder, const std::string& user_data_folder);

// The rule applied to the running program, as the installed application
// object reports its executable and the user's data folder.
std::string DataFolder();
