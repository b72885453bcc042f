// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/battery_writer.h"

#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "cli/messages.h"
#include "distrib/number_format.h"
#include "distrib/shortest_double.h"

namespace cli {

namespace {

// Writes assessed patients as CSV, JSON lines or a text report, and draws one patient's profile as
// SVG. Write sends a patient's refusals to the errors, then appends the results to a pending
// buffer that Pass_on hands to the output. The CSV rows and the rows for display come from one
// template and differ only in how a figure becomes text. Columns are found through the settings,
// so the header must be mapped before a writer is made.
constexpr const char* Entry_separator = "------------------------------------";

// NaN is tested first, since converting it to an integer would be undefined; it becomes an empty
// cell. A whole number is written without decimals, any other value in its shortest form as a
// double.
std::string Shortest(Extended value, bool integer) {
  if (Is_nan(value)) return "";
  if (integer) return std::to_string(static_cast<std::int64_t>(value));
  char text[Shortest_double_max_chars];
  return std::string(text, Write_shortest_double(static_cast<double>(value), text));
}

// A figure of the profile's table, or "-" for one not computed.
std::string Figure(const char* pattern, Extended value, std::size_t width) {
  // Padded on the left so that the figures line up on the right: 1.5 with "%1.3f" and width 8
  // gives three spaces and 1.500. Longer text is kept whole and pushes the rest of the line along.
  std::string text = Is_nan(value) ? "-" : Format_pattern(pattern, {static_cast<long double>(value)});
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

std::string Padded(std::string text, std::size_t width) {
  if (text.size() < width) text.resize(width, ' ');
  return text;
}

// Serves element text and double-quoted attributes alike. Working through the input one character
// at a time keeps the ampersands it adds from being escaped again.
std::string Xml(const std::string& text) {
  std::string out;
  for (const char ch : text) {
    switch (ch) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      default: out += ch;
    }
  }
  return out;
}

// A failure for this patient comes first, because the NaN case after it can only give a reason
// that holds for the whole library. With a rate of 12.5, 2 abnormal results and 6 tests the
// sentence begins "Base rate: 12.5000% of the healthy population show 2 or more".
std::string Base_rate_sentence(const Battery_settings& settings, const Battery_patient& patient) {
  if (!patient.base_rate_failure.empty()) return "No base rate: " + patient.base_rate_failure;
  if (Is_nan(patient.base_rate)) return NoBaseRateReason(*settings.library).value_or("");
  const std::size_t n = patient.computed.size();
  return Format_pattern("Base rate: %1.4f%% of the healthy population show %1d or more abnormal results on these "
                        "%1d tests.",
                        {static_cast<long double>(patient.base_rate), std::int64_t{patient.abnormal_count},
                         static_cast<std::int64_t>(n)});
}

}  // namespace

Battery_writer::Battery_writer(const Battery_settings& settings, Batch_format format, std::string input_name,
                               Csv_record header, std::ostream& output, std::ostream& errors)
    : settings_(settings),
      format_(format),
      input_name_(std::move(input_name)),
      header_(std::move(header)),
      output_(output),
      errors_(errors) {
  // The heading waits in the pending buffer, so the next Pass_on writes it even when no patient
  // follows. Its order must match the cells built in Patient_rows.
  if (format_ == Batch_format::Csv) {
    std::vector<std::string> names = {"id", "test"};
    for (const Battery_column& column : Battery_result_columns) names.push_back(column.name);
    for (const char* name : {"Abnormal", "AbnormalCount", "BaseRate"}) names.push_back(name);
    // Uses the member, because the parameter `header` has been moved from by now.
    for (const std::size_t i : settings_.columns->own) names.push_back(header_[i]);
    pending_ += Csv_line(names);
  }
}

void Battery_writer::Message(std::optional<std::size_t> line, const std::string& text) {
  // Results already pending go out first, so that on a shared terminal the message follows the
  // rows that came before it. A failed write need not be handled here: the stream stays failed and
  // the next Pass_on returns false.
  Pass_on();
  std::string place = input_name_;
  if (line) place += ":" + std::to_string(*line);
  errors_ << Message_line(place + ": " + text) << std::flush;
}

// The buffer is emptied whether or not the write succeeded, so a failed piece is not tried again;
// the caller learns of it from the result.
bool Battery_writer::Pass_on() {
  if (!pending_.empty()) {
    output_.write(pending_.data(), static_cast<std::streamsize>(pending_.size()));
    pending_.clear();
  }
  output_.flush();
  return static_cast<bool>(output_);
}

// A refused row gives a message and no output. A refused test or a failed base rate also gives a
// message and marks the run as refused, but the rest of the patient is still written.
void Battery_writer::Write(const Battery_patient& patient) {
  if (!patient.refusal.empty()) {
    Message(patient.line, patient.refusal);
    refused_ = true;
    return;
  }
  for (const Battery_test& test : patient.tests) {
    const std::string& name = settings_.library->norms[test.norm].name;
    if (!test.refusal.empty()) {
      // A refused obtained score is named by its column, the test's name.
      Message(patient.line, test.refusal.rfind(name + ": ", 0) == 0 ? test.refusal : name + ": " + test.refusal);
      refused_ = true;
    }
  }
  if (!patient.base_rate_failure.empty()) {
    Message(patient.line, patient.base_rate_failure);
    refused_ = true;
  }
  switch (format_) {
    case Batch_format::Csv:
      Append_csv(patient);
      break;
    case Batch_format::Json:
      Append_json(patient);
      break;
    case Batch_format::Report:
      Append_report(patient);
      break;
  }
  // Raised only after the patient is appended, so that the report sees 0 for the first one and
  // leaves out the separator. Refused rows are not counted.
  ++patients_;
}

void Battery_writer::Append_csv(const Battery_patient& patient) {
  for (const Csv_record& row : Patient_csv_rows(settings_, patient)) pending_ += Csv_line(row);
}

// Appends one object for each computed test, then the summary. Each object has the same keys in
// the CSV's order, with null where a figure does not apply, so a reader need not test for absent
// keys.
void Battery_writer::Append_json(const Battery_patient& patient) {
  const std::string& id = patient.fields[settings_.columns->id];
  const auto object_for = [&](const std::string& test) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    object["id"] = id;
    object["test"] = test;
    return object;
  };
  const auto finish = [&](nlohmann::ordered_json& object) {
    for (const std::size_t i : settings_.columns->own) object[header_[i]] = patient.fields[i];
    // The -1 keeps the object on one line. The replace handler puts a substitute character in
    // place of invalid UTF-8 from the input, where the default would throw.
    pending_ += object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
  };
  // A whole number is stored as an integer, so that df is written as 23 and not as 23.0.
  const auto number = [](Extended value, bool integer) -> nlohmann::ordered_json {
    if (Is_nan(value)) return nullptr;
    if (integer) return static_cast<std::int64_t>(value);
    return static_cast<double>(value);
  };
  for (const Battery_test& test : patient.tests) {
    // Must come before the assessment is dereferenced below; a refused test has had its message
    // and gets no object.
    if (!test.refusal.empty()) continue;
    // The row points into `patient` and to its id, so it must not outlive this call.
    Battery_row row{&id, settings_.library->norms[test.norm].name, &test.outcome.assessment->results.Point,
                    &test.figures};
    nlohmann::ordered_json object = object_for(row.test);
    for (const Battery_column& column : Battery_result_columns) object[column.name] = number(column.value(row), column.integer);
    object["Abnormal"] = test.figures.Abnormal ? "yes" : "no";
    object["AbnormalCount"] = nullptr;
    object["BaseRate"] = nullptr;
    finish(object);
  }
  nlohmann::ordered_json summary = object_for("ALL");
  for (const Battery_column& column : Battery_result_columns) summary[column.name] = nullptr;
  summary["Abnormal"] = nullptr;
  summary["AbnormalCount"] = patient.abnormal_count;
  summary["BaseRate"] = number(patient.base_rate, false);
  finish(summary);
}

void Battery_writer::Append_report(const Battery_patient& patient) {
  const NormLibrary& library = *settings_.library;
  if (patients_ > 0) (pending_ += Entry_separator) += '\n';
  pending_ += "Patient " + One_line(patient.fields[settings_.columns->id]) + " (input line " +
              std::to_string(patient.line) + ")";
  const char* between = ": ";
  for (const std::size_t i : settings_.columns->predictors) {
    ((pending_ += between) += One_line(header_[i]) + " = ") += One_line(patient.fields[i]);
    between = ", ";
  }
  pending_ += "\n\n";
  // Starts at the length of "Test", so that the heading fits even when the norms' names are all
  // shorter.
  std::size_t name_width = 4;
  for (const Battery_test& test : patient.tests) name_width = std::max(name_width, library.norms[test.norm].name.size());
  pending_ += " " + Padded("Test", name_width) +
              "   Obtained  Predicted    Z-OP (95% limits)           p   Percentage (95% limits)         Abnormal\n";
  for (const Battery_test& test : patient.tests) {
    const LibraryNorm& norm = library.norms[test.norm];
    std::string line = " " + Padded(norm.name, name_width);
    if (!test.refusal.empty()) {
      pending_ += line + "   not computed: " + One_line(test.refusal) + "\n";
      continue;
    }
    const CaseResults& r = test.outcome.assessment->results.Point;
    std::string obtained = One_line(patient.fields[settings_.columns->norms[test.norm]]);
    // The score is shown as the input had it, not reformatted. The 11 matches the heading, three
    // spaces and the 8 letters of "Obtained".
    if (obtained.size() < 11) obtained.insert(0, 11 - obtained.size(), ' ');
    line += obtained + Figure("%1.3f", r.PredictedY, 11) + Figure("%1.3f", r.ZOP, 8) + " (" +
            Figure("%1.3f", r.ZOPLower, 7) + " to " + Figure("%1.3f", r.ZOPUpper, 7) + ")" +
            Figure("%1.4f", test.figures.OneTailedP, 9) + Figure("%1.4f%%", test.figures.Percentage, 12) + " (" +
            Figure("%1.4f%%", test.figures.PercentageLower, 8) + " to " +
            Figure("%1.4f%%", test.figures.PercentageUpper, 8) + ")  " + (test.figures.Abnormal ? "yes" : "no") +
            (norm.norm.kind == NormKind::ControlSample ? "  (Z-CC)" : "");
    pending_ += line + "\n";
  }
  pending_ += "\n";
  // The total is the number of tests computed, not listed: with 8 listed, 1 refused and 2 abnormal
  // it reads "2 of 7 tests".
  pending_ += Format_pattern(" Abnormal results: %1d of %1d tests at the %1.4g%% cut-off (one-tailed, in each norm's "
                             "abnormal direction).",
                             {std::int64_t{patient.abnormal_count}, static_cast<std::int64_t>(patient.computed.size()),
                              static_cast<long double>(settings_.cutoff_percent)}) +
              "\n";
  pending_ += " " + Base_rate_sentence(settings_, patient) + "\n\n";
}

std::string Battery_cell(const Battery_column& column, const Battery_row& row) {
  return Shortest(column.value(row), column.integer);
}

namespace {

// A patient's rows with each figure written by `cell`, the base rate by
// `base_rate`.
template <class Cell, class Base_rate>
std::vector<Csv_record> Patient_rows(const Battery_settings& settings, const Battery_patient& patient, Cell cell,
                                     Base_rate base_rate) {
  const std::string& id = patient.fields[settings.columns->id];
  const auto own = [&](Csv_record& row) {
    for (const std::size_t i : settings.columns->own) row.push_back(patient.fields[i]);
  };
  std::vector<Csv_record> rows;
  for (const Battery_test& test : patient.tests) {
    if (!test.refusal.empty()) continue;
    Battery_row row{&id, settings.library->norms[test.norm].name, &test.outcome.assessment->results.Point,
                    &test.figures};
    Csv_record cells = {id, row.test};
    for (const Battery_column& column : Battery_result_columns) cells.push_back(cell(column, row));
    // The two empty cells stand under AbnormalCount and BaseRate, which only the summary row
    // fills.
    cells.insert(cells.end(), {test.figures.Abnormal ? "yes" : "no", "", ""});
    own(cells);
    rows.push_back(std::move(cells));
  }
  Csv_record summary = {id, "ALL"};
  // Adds an empty cell for each result column and one for Abnormal: 2 + 11 + 1 = 14. The count and
  // the base rate then make 16, the same as in a test's row.
  summary.resize(summary.size() + Battery_result_columns.size() + 1);
  summary.push_back(std::to_string(patient.abnormal_count));
  summary.push_back(base_rate(patient.base_rate));
  own(summary);
  rows.push_back(std::move(summary));
  return rows;
}

std::string Shown(const char* pattern, Extended value) {
  return Is_nan(value) ? "" : Format_pattern(pattern, {static_cast<long double>(value)});
}

}  // namespace

// The figures at full precision, for files that are read by programs; Patient_shown_rows gives the
// same rows rounded for display.
std::vector<Csv_record> Patient_csv_rows(const Battery_settings& settings, const Battery_patient& patient) {
  return Patient_rows(settings, patient, Battery_cell, [](Extended rate) { return Shortest(rate, false); });
}

std::vector<Csv_record> Patient_shown_rows(const Battery_settings& settings, const Battery_patient& patient) {
  return Patient_rows(
      settings, patient,
      [](const Battery_column& column, const Battery_row& row) { return Shown(column.shown, column.value(row)); },
      [](Extended rate) { return Shown("%1.4f", rate); });
}

// Unlike the CSV rows, the plot keeps a refused test: it stays in the list with Computed left
// unset, so that it appears by name without a marker.
ProfilePlot Patient_profile(const Battery_settings& settings, const Battery_patient& patient) {
  std::vector<ProfileRow> rows;
  for (const Battery_test& test : patient.tests) {
    const LibraryNorm& norm = settings.library->norms[test.norm];
    ProfileRow row;
    row.Name = norm.name;
    row.AbnormalHigh = norm.abnormal == AbnormalDirection::High;
    if (test.refusal.empty()) {
      const CaseResults& r = test.outcome.assessment->results.Point;
      row.Computed = true;
      row.Abnormal = test.figures.Abnormal;
      row.Z = r.ZOP;
      row.Lower = r.ZOPLower;
      row.Upper = r.ZOPUpper;
    }
    rows.push_back(std::move(row));
  }
  const std::string caption =
      Format_pattern("%1d of %1d tests abnormal. ", {std::int64_t{patient.abnormal_count},
                                                      static_cast<std::int64_t>(patient.computed.size())}) +
      Base_rate_sentence(settings, patient);
  return ComputeProfilePlot(std::move(rows), settings.cutoff_percent,
                            "Patient " + One_line(patient.fields[settings.columns->id]), caption);
}

// Derives the page from the plot, then appends the elements from back to front, since SVG paints
// later ones over earlier ones. With 6 rows and a label of 10 characters, the axis lies at 40 + 24
// * 6 = 184, the height is 272 and the width 98 + 480 + 16 = 594.
std::string Profile_svg(const ProfilePlot& plot) {
  // Page units: pixels at 12-pixel type, about 7 pixels a character.
  constexpr double Row = 24, Char = 7, Pad = 16, Plot_width = 480, Title_height = 40, Axis_height = 40;
  const double label = Pad + Char * static_cast<double>(plot.LabelCharacters) + 12;
  const double width = label + Plot_width + Pad;
  const double rows = static_cast<double>(plot.Rows.size());
  const double top = Title_height;
  const double bottom = top + Row * rows;
  const double height = bottom + Axis_height + 2 * Row;
  const double lo = static_cast<double>(plot.ZAxis.Lower), hi = static_cast<double>(plot.ZAxis.Upper);
  // Maps an effect size linearly onto the plot's width: on an axis from -4 to 4, zero falls 240
  // pixels right of the labels. The axis' two ends must differ, or this divides by zero.
  const auto x = [&](Extended z) { return label + (static_cast<double>(z) - lo) / (hi - lo) * Plot_width; };
  const auto num = [](double v) { return Format_pattern("%1.2f", {static_cast<long double>(v)}); };
  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                    num(width) + "\" height=\"" + num(height) + "\" viewBox=\"0 0 " + num(width) + " " + num(height) +
                    "\" font-family=\"sans-serif\" font-size=\"12\">\n";
  svg += "<title>" + Xml(plot.Title) + "</title>\n";
  svg += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  svg += "<text x=\"" + num(Pad) + "\" y=\"24\" font-size=\"14\" font-weight=\"bold\">" + Xml(plot.Title) + "</text>\n";
  // The axis, its ticks and the zero line.
  svg += "<line x1=\"" + num(label) + "\" y1=\"" + num(bottom) + "\" x2=\"" + num(label + Plot_width) + "\" y2=\"" +
         num(bottom) + "\" stroke=\"black\"/>\n";
  for (std::size_t i = 0; i < plot.ZAxis.Ticks.size(); ++i) {
    const double tx = x(plot.ZAxis.Ticks[i]);
    svg += "<line x1=\"" + num(tx) + "\" y1=\"" + num(bottom) + "\" x2=\"" + num(tx) + "\" y2=\"" + num(bottom + 5) +
           "\" stroke=\"black\"/>\n";
    svg += "<text x=\"" + num(tx) + "\" y=\"" + num(bottom + 18) + "\" text-anchor=\"middle\">" +
           Xml(plot.ZAxis.TickLabels[i]) + "</text>\n";
  }
  svg += "<text x=\"" + num(label + Plot_width / 2) + "\" y=\"" + num(bottom + 34) +
         "\" text-anchor=\"middle\">Effect size (Z-OP; Z-CC for a control sample) with 95% limits</text>\n";
  svg += "<line x1=\"" + num(x(0)) + "\" y1=\"" + num(top) + "\" x2=\"" + num(x(0)) + "\" y2=\"" + num(bottom) +
         "\" stroke=\"gray\"/>\n";
  // The cut-off is marked on both sides of zero, but only the upper line gets the label. Drawn
  // before the rows, both lines stay behind the intervals and markers.
  for (const Extended z : {-plot.CutoffZ, plot.CutoffZ}) {
    svg += "<line x1=\"" + num(x(z)) + "\" y1=\"" + num(top) + "\" x2=\"" + num(x(z)) + "\" y2=\"" + num(bottom) +
           "\" stroke=\"firebrick\" stroke-dasharray=\"4 3\"/>\n";
  }
  svg += "<text x=\"" + num(x(plot.CutoffZ)) + "\" y=\"" + num(top - 6) + "\" text-anchor=\"middle\" fill=\"firebrick\">" +
         Xml(plot.CutoffLabel) + "</text>\n";
  for (std::size_t i = 0; i < plot.Rows.size(); ++i) {
    const ProfileRow& row = plot.Rows[i];
    // The half puts the row in the middle of its band: the first lies at 40 + 12 = 52, the second
    // at 76. The name's baseline sits 4 lower, so that the text looks centred on it.
    const double y = top + Row * (static_cast<double>(i) + 0.5);
    svg += "<text x=\"" + num(label - 12) + "\" y=\"" + num(y + 4) + "\" text-anchor=\"end\"" +
           (row.Abnormal ? " font-weight=\"bold\" fill=\"firebrick\"" : "") + ">" + Xml(row.Name) +
           (row.Computed ? "" : " (not computed)") + "</text>\n";
    // Without results there is no effect size to place, so only the name is drawn.
    if (!row.Computed) continue;
    // A one-sided limit leaves the interval open to the axis' end, dashed.
    const bool one_sided = Is_nan(row.Lower) || Is_nan(row.Upper);
    // With both limits NaN no line is drawn, only the marker. With only the lower one NaN and an
    // upper limit of 1.2, a dashed line runs from the axis' lower end to 1.2.
    if (!(Is_nan(row.Lower) && Is_nan(row.Upper))) {
      const Extended from = Is_nan(row.Lower) ? plot.ZAxis.Lower : row.Lower;
      const Extended to = Is_nan(row.Upper) ? plot.ZAxis.Upper : row.Upper;
      svg += "<line x1=\"" + num(x(from)) + "\" y1=\"" + num(y) + "\" x2=\"" + num(x(to)) + "\" y2=\"" + num(y) +
             "\" stroke=\"black\" stroke-width=\"1.5\"" + (one_sided ? " stroke-dasharray=\"6 3\"" : "") + "/>\n";
    }
    // Comes after the interval so that the circle covers the line; its nested title is what a
    // viewer can show as a tooltip.
    svg += "<circle cx=\"" + num(x(row.Z)) + "\" cy=\"" + num(y) + "\" r=\"4.5\"" +
           (row.Abnormal ? " fill=\"firebrick\" stroke=\"firebrick\"" : " fill=\"white\" stroke=\"black\"") +
           "><title>" + Xml(row.Name + (row.Abnormal ? ": abnormal" : "")) + "</title></circle>\n";
  }
  svg += "<text x=\"" + num(Pad) + "\" y=\"" + num(bottom + Axis_height + Row) + "\">" + Xml(plot.Caption) + "</text>\n";
  svg += "</svg>\n";
  return svg;
}

std::string Profile_file_stem(const std::string& id, std::size_t line) {
  if (id.empty()) return "line-" + std::to_string(line);
  std::string stem;
  for (const char ch : id) {
    const bool plain = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '.' ||
                       ch == '_' || ch == '-';
    stem += plain ? ch : '_';
  }
  // Keeps an id such as ".." from naming a folder, and others from making a hidden file on Unix.
  // The index is valid because an empty id has returned above.
  if (stem[0] == '.') stem[0] = '_';
  return stem;
}

}  // namespace cli
