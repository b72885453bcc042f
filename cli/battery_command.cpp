// SPDX-License-Identifier: GPL-3.0-or-later
// The battery from the command line: the library read whole and checked,
// then the patients' file read as a stream, patients computed a block at a
// time by the workers and written in input order as each block is done, so
// that memory stays the same however many patients there are.
#include "cli/battery_command.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <thread>
#include <variant>
#include <vector>

#include "cli/batch_columns.h"
#include "cli/batch_input.h"
#include "cli/battery_writer.h"
#include "cli/messages.h"

namespace cli {

namespace {

// Patients computed between two writes: enough to keep the workers busy,
// few enough that the output follows the input closely.
constexpr std::size_t Block_patients = 64;
// Size in bytes of the one buffer that is reused for each read of the patients' file.
constexpr std::size_t Read_size = 64 * 1024;
// A library file larger than this is no library.
constexpr std::uintmax_t Max_library_bytes = std::uintmax_t{16} << 20;

int Usage(const std::string& message) {
  std::cerr << Message_line(message + " (quillmar-es --help shows the usage)");
  return Exit_unusable;
}

// Returns nothing on success and the message on failure; `text` is assigned only on success. The
// size is checked before the content is loaded, and a file of exactly 16 << 20 = 16777216 bytes
// still passes.
std::optional<std::string> Read_whole(const std::string& path, std::string& text) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  if (error) return "cannot read the norm library " + path + ": " + error.message();
  if (size > Max_library_bytes) return "the norm library " + path + " is larger than 16 MB";
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  // Inserting nothing sets the fail bit on `bytes`, not on `in`. An empty file therefore passes
  // the check below and gives empty text, while a file that could not be opened leaves `in`
  // failed.
  bytes << in.rdbuf();
  if (!in) return "cannot read the norm library " + path + ": " + System_reason();
  text = bytes.str();
  return std::nullopt;
}

// Computes the block's patients on `jobs` threads.
std::vector<Battery_patient> Compute_block(const Battery_settings& settings, std::vector<Csv_row>& rows,
                                           std::size_t jobs) {
  // Sized before the threads start, so that each patient is stored at its row's index and the
  // result keeps the input's order whichever thread finishes first.
  std::vector<Battery_patient> patients(rows.size());
  std::atomic<std::size_t> next = 0;
  const auto work = [&] {
    // The atomic increment gives each index to one thread, so a row is moved from once. Afterwards
    // the rows are spent and must not be read again.
    for (std::size_t i = next++; i < rows.size(); i = next++) patients[i] = Assess_patient(settings, std::move(rows[i]));
  };
  std::vector<std::thread> threads;
  // Counts from 1 because the calling thread works too: 4 jobs and 64 rows start 3 threads, 4 jobs
  // and 2 rows start 1.
  for (std::size_t t = 1; t < std::min(jobs, rows.size()); ++t) threads.emplace_back(work);
  work();
  // The threads use this function's locals by reference, so all must end before it returns.
  for (std::thread& thread : threads) thread.join();
  return patients;
}

}  // namespace

// Checks the options, then the library, then opens the patients' file; nothing goes to standard
// output before the header has been mapped. Exit_unusable means the run could not start or go on,
// Exit_refused that it reached the end with something refused or a plot not written.
int Run_battery_command(const std::map<std::string, std::string>& options, LimitsKind limits, Batch_format format,
                        std::size_t jobs) {
  const auto value = [&](const char* name) -> const std::string* {
    const auto found = options.find(name);
    return found == options.end() ? nullptr : &found->second;
  };
  if (!value("--norms")) return Usage("--battery needs --norms");
  if (!value("--battery")) return Usage("--norms needs --battery");
  for (const char* alone : {"--batch", "--control", "--paired-t", "--notes"}) {
    if (value(alone)) return Usage(std::string(alone) + " cannot be given with --battery");
  }
  Extended cutoff = 5;
  if (const std::string* text = value("--cutoff")) {
    const std::variant<std::string, Extended> read = Read_cutoff(*text);
    if (const auto* refusal = std::get_if<std::string>(&read)) return Usage("--cutoff: " + *refusal);
    cutoff = std::get<Extended>(read);
  }
  std::optional<std::filesystem::path> plot_folder;
  if (const std::string* folder = value("--plot")) {
    std::error_code error;
    // An existing folder is no error here, which is why the error code is tested and not the
    // return value.
    std::filesystem::create_directories(*folder, error);
    if (error) return Usage("--plot: cannot make the folder " + *folder + ": " + error.message());
    plot_folder = *folder;
  }

  std::string library_text;
  if (const auto failure = Read_whole(*value("--norms"), library_text)) {
    std::cerr << Message_line(*failure);
    return Exit_unusable;
  }
  NormLibrary library;
  try {
    library = ReadNormLibrary(library_text);
  } catch (const ENormLibraryRefused& refused) {
    std::cerr << Message_line(*value("--norms") + ": " + refused.what());
    return Exit_unusable;
  }
  // Built once for the library and the cut-off, then shared by the patients through a pointer that
  // is null when the library has no correlations.
  std::optional<BatteryBaseRates> base_rates;
  if (library.battery_correlations) base_rates.emplace(library, cutoff);

  std::optional<Input_stream> input;
  try {
    input.emplace(*value("--battery"));
  } catch (const Input_failure& failure) {
    std::cerr << Message_line(failure.what());
    return Exit_unusable;
  }
  const std::string& name = input->Name();
  Csv_reader reader;
  std::vector<Csv_row> rows;
  std::vector<Csv_row> block;
  std::vector<char> buffer(Read_size);
  std::optional<Csv_record> header;
  Battery_columns columns;
  Battery_settings settings;
  std::optional<Battery_writer> writer;
  std::set<std::string> plot_names;
  bool refused = false;

  // Computes, writes and empties the current block; false means the output failed and the message
  // has been given. It needs the writer, which exists only once the header has been read.
  const auto flush_block = [&]() -> bool {
    for (const Battery_patient& patient : Compute_block(settings, block, jobs)) {
      writer->Write(patient);
      if (plot_folder && patient.refusal.empty()) {
        std::string stem = Profile_file_stem(patient.fields[columns.id], patient.line);
        if (!plot_names.insert(stem).second) stem += "-line-" + std::to_string(patient.line);
        plot_names.insert(stem);
        const std::filesystem::path file = *plot_folder / (stem + ".svg");
        std::ofstream out(file, std::ios::binary);
        out << Profile_svg(Patient_profile(settings, patient));
        if (!out) {
          writer->Message(patient.line, "cannot write " + file.string() + ": " + System_reason());
          refused = true;
        }
      }
    }
    block.clear();
    if (!writer->Pass_on()) {
      std::cerr << Message_line("cannot write the results: " + System_reason());
      return false;
    }
    return true;
  };

  bool more = true;
  while (more) {
    try {
      more = Read_records(*input, reader, buffer, rows);
    } catch (const Input_failure& failure) {
      // Patients already queued are computed and written before the failure is reported. Without a
      // writer no header has been read, so none are queued.
      if (writer && !flush_block()) return Exit_unusable;
      std::cerr << Message_line(failure.what());
      return Exit_unusable;
    }
    for (Csv_row& row : rows) {
      // The first row becomes the header; each later one is queued as a patient.
      if (header) {
        block.push_back(std::move(row));
        if (block.size() == Block_patients && !flush_block()) return Exit_unusable;
        continue;
      }
      try {
        // Thrown as a Header_error so that a malformed header and an unsuitable one share the
        // handler below.
        if (!row.problem.empty()) throw Header_error("malformed CSV in the header: " + row.problem);
        columns = Map_battery_columns(row.fields, library);
      } catch (const Header_error& failure) {
        std::cerr << Message_line(name + ":" + std::to_string(row.line) + ": " + failure.what());
        return Exit_unusable;
      }
      // The fields may be moved now, because the mapping keeps positions and not references into
      // them.
      header = std::move(row.fields);
      // The settings hold pointers to the library, the columns and the base rates, which is why
      // these are declared outside the loop and stay unchanged from here on.
      settings.library = &library;
      settings.columns = &columns;
      settings.header_size = header->size();
      settings.limits = limits;
      settings.cutoff_percent = cutoff;
      settings.base_rates = base_rates ? &*base_rates : nullptr;
      writer.emplace(settings, format, name, *header, std::cout, std::cerr);
    }
    rows.clear();
  }
  // Without a header, a fault found by the reader explains why; otherwise the input had no line to
  // offer.
  if (!header) {
    const auto& fault = reader.Fault();
    std::cerr << Message_line(fault ? name + ":" + std::to_string(fault->line) + ": " + fault->message
                                    : name + ": the input is empty: no header line");
    return Exit_unusable;
  }
  if (!block.empty() && !flush_block()) return Exit_unusable;
  // Reported after the last block, so that the patients read before the fault have their results
  // written first.
  if (const auto& fault = reader.Fault()) {
    writer->Message(fault->line, fault->message);
    refused = true;
  }
  if (!writer->Pass_on()) return Exit_unusable;
  return refused || writer->Refused() ? Exit_refused : Exit_done;
}

}  // namespace cli
