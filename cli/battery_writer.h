// SPDX-License-Identifier: GPL-3.0-or-later
// A battery's output: each patient's rows as CSV or JSON lines, or the
// patient's profile as text; every message about a patient on the errors;
// the profile's picture as SVG.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "analysis/profile_plot.h"
#include "cli/batch.h"
#include "cli/battery_run.h"

namespace cli {

class Battery_writer {
 public:
  Battery_writer(const Battery_settings& settings, Batch_format format, std::string input_name, Csv_record header,
                 std::ostream& output, std::ostream& errors);

  // Writes the patient's rows and says on the errors what was refused.
  void Write(const Battery_patient& patient);
  void Message(std::optional<std::size_t> line, const std::string& text);
  // Hands what is written to the output and flushes it; false when the
  // output cannot be written.
  bool Pass_on();

  bool Refused() const { return refused_; }

 private:
  void Append_csv(const Battery_patient& patient);
  void Append_json(const Battery_patient& patient);
  void Append_report(const Battery_patient& patient);

  const Battery_settings& settings_;
  Batch_format format_;
  std::string input_name_;
  Csv_record header_;
  std::ostream& output_;
  std::ostream& errors_;
  std::string pending_;
  std::size_t patients_ = 0;
  bool refused_ = false;
};

// A figure of a test's row as the CSV writes it: the shortest text that
// reads back as the same double, empty when not computed.
std::string Battery_cell(const Battery_column& column, const Battery_row& row);

// A computed patient's rows of the CSV as cells: one per test computed,
// then the summary row (test ALL).
std::vector<Csv_record> Patient_csv_rows(const Battery_settings& settings, const Battery_patient& patient);
// The same rows for the eye: each figure to the profile report's decimals
// (Battery_column::shown; the base rate to four), empty when not computed.
std::vector<Csv_record> Patient_shown_rows(const Battery_settings& settings, const Battery_patient& patient);

// The profile's picture of a computed patient.
ProfilePlot Patient_profile(const Battery_settings& settings, const Battery_patient& patient);

// The picture as a standalone SVG document.
std::string Profile_svg(const ProfilePlot& plot);

// A file name for the patient's picture: the id with every byte outside
// [A-Za-z0-9._-] as '_', or "line-N" for an empty id.
std::string Profile_file_stem(const std::string& id, std::size_t line);

}  // namespace cli
