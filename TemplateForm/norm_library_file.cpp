// SPDX-License-Identifier: GPL-3.0-or-later
// The user's norm library file; see norm_library_file.h.
#include "TemplateForm/norm_library_file.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "analysis/norm_library_writer.h"
#include "platform/atomic_write.h"
#include "platform/services.h"
#include "platform/user_data_folder.h"

namespace {

// Finds, reads and replaces the norm library on disk, turning the system's and the reader's
// refusals into one exception type whose message names the file. Loading checks existence, then
// size, then content, and treats an absent file as an empty library. Saving works in the opposite
// direction: it builds the text, proves that the loader's own parser accepts it, makes the folder,
// and only then touches the file. No state is kept between calls, so a caller that wants to add to
// the library loads it, changes it and saves it whole.
std::string Cannot_use(const std::string& path, const std::string& reason) {
  return "The norm library " + path + " cannot be used: " + reason;
}

}  // namespace

std::string UserNormLibraryPath() {
  const std::string folder = platform::User_data_folder_of(NormLibraryFolderName);
  // Without this test, joining an empty folder to the file name would give a relative path, and
  // the library would land in whatever directory the program runs from.
  if (folder.empty()) return {};
  return (std::filesystem::path(folder) / NormLibraryFileName).string();
}

NormLibrary LoadNormLibraryFile(const std::string& path) {
  std::error_code error;
  const std::filesystem::path file(path);
  // Only a clean "not there" counts as an empty library. When the existence test itself fails,
  // control goes on to the size query, whose error is reported.
  if (!std::filesystem::exists(file, error) && !error) return {};
  const auto size = std::filesystem::file_size(file, error);
  if (error) throw ENormLibraryFile(Cannot_use(path, error.message()));
  if (size > Max_norm_library_bytes) throw ENormLibraryFile(Cannot_use(path, "it is larger than 16 MB"));
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  // A file that cannot be opened leaves the input stream failed and is caught here. An empty file
  // sets the fail state on the output stream alone, so it goes on to the parser as an empty text.
  if (!in) throw ENormLibraryFile(Cannot_use(path, "it cannot be read"));
  try {
    return ReadNormLibrary(bytes.str());
  } catch (const ENormLibraryRefused& refused) {
    throw ENormLibraryFile(Cannot_use(path, refused.what()));
  }
}

void SaveNormLibraryFile(const std::string& path, const NormLibrary& library) {
  std::string text;
  try {
    text = NormLibraryJson(library);
    // The result is dropped; the call is made for its exceptions. It must stay ahead of the folder
    // and the write, so that a refusal leaves the disk as it was.
    ReadNormLibrary(text);
  } catch (const ENormLibraryRefused& refused) {
    throw ENormLibraryFile("The norm cannot be kept in the norm library " + path + ": " + refused.what());
  } catch (const ENotADecimal& not_a_number) {
    throw ENormLibraryFile("The norm cannot be kept in the norm library " + path + ": " + not_a_number.what());
  }
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  // A bare file name has no parent folder, and the error code then stays clear. A folder that
  // already exists is no error either.
  if (!folder.empty()) std::filesystem::create_directories(folder, error);
  if (error) throw ENormLibraryFile("Cannot make the folder " + folder.string() + ": " + error.message());
  try {
    platform::Atomic_write(path, text);
  } catch (const platform::In_out_error& failure) {
    throw ENormLibraryFile(platform::File_failure_text("Cannot write", path, failure));
  }
}
