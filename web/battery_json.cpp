// SPDX-License-Identifier: GPL-3.0-or-later
// The browser edition's battery: a norm library checked whole, and one
// patient computed by the core's battery with the command line's writer
// giving the saved text and CSV, so that both are the command line's bytes
// for the same patient.
#include <algorithm>
#include <exception>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "analysis/battery_patient.h"
#include "cli/battery_writer.h"
#include "web/bridge.h"
#include "web/plot_json.h"

namespace web {

namespace {

using nlohmann::json;

// Compact, with non-ASCII characters written as they are. The default handler would throw on text
// that is not UTF-8, and a throw while a catch block below is writing its error would escape to
// the caller; replace puts U+FFFD there instead.
std::string Dump(const json& answer) { return answer.dump(-1, ' ', false, json::error_handler_t::replace); }

// There is no default case, so a compiler can warn when a NormKind is added; the empty string is
// for a value outside the enumeration.
const char* Kind_name(NormKind kind) {
  switch (kind) {
    case NormKind::ControlSample: return "control sample";
    case NormKind::OnePredictor:
    case NormKind::SeveralPredictors: return "summary data";
    case NormKind::PairedT: return "paired t";
    case NormKind::PublishedEquation: return "published equation";
  }
  return "";
}

json Library_refusal(const ENormLibraryRefused& refused) {
  return {{"library_refusal",
           {{"path", refused.Path()}, {"norm", refused.Norm()}, {"reason", refused.Reason()}, {"message", refused.what()}}}};
}

// The library read last, with its base rates for the sets of tests taken
// so far: a patient typed key by key asks for the same library many times,
// and a battery's base rate is the costly part of an update.
struct Kept_library {
  std::string text;
  Extended cutoff = 0;
  NormLibrary library;
  // Null when the library has no battery correlations. Declared after library, so it is destroyed
  // before the library it was made from.
  std::unique_ptr<BatteryBaseRates> base_rates;
};

// Keeps one entry for the whole process. The reference holds until a call with another text or
// cutoff replaces the entry; a library that is refused leaves the old one in place. A change of
// cutoff alone also starts afresh, since the base rates are made for one cutoff.
Kept_library& Library_for(const std::string& text, Extended cutoff) {
  static std::unique_ptr<Kept_library> kept;
  if (!kept || kept->text != text || !(kept->cutoff == cutoff)) {
    auto made = std::make_unique<Kept_library>();
    made->library = ReadNormLibrary(text);  // throws before anything is replaced
    made->text = text;
    made->cutoff = cutoff;
    kept = std::move(made);
    if (kept->library.battery_correlations) kept->base_rates = std::make_unique<BatteryBaseRates>(kept->library, cutoff);
  }
  return *kept;
}

// Gives exactly count texts, however many were sent: with a count of 3, ["a"] becomes "a" and two
// empty texts, and a fourth text would be cut. An element that is not a string throws, which
// Battery_json turns into an error.
std::vector<std::string> Texts(const json& request, const char* key, std::size_t count) {
  std::vector<std::string> texts;
  if (request.contains(key))
    for (const json& text : request.at(key)) texts.push_back(text.get<std::string>());
  texts.resize(count);
  return texts;
}

json Battery_page(const std::string& library_text, const json& page) {
  const std::variant<std::string, Extended> cutoff = cli::Read_cutoff(page.value("cutoff", std::string("5")));
  if (const auto* refusal = std::get_if<std::string>(&cutoff)) return {{"cutoff_refusal", *refusal}};
  Kept_library* kept = nullptr;
  try {
    kept = &Library_for(library_text, std::get<Extended>(cutoff));
  } catch (const ENormLibraryRefused& refused) {
    return Library_refusal(refused);
  }
  const NormLibrary& library = kept->library;

  // The patient as one row of a patients' file with the command line's
  // header: id, the predictors by the library's names, the norms.
  const std::vector<std::string> names = BatteryPredictorNames(library);
  const std::vector<std::string> predictors = Texts(page, "predictors", names.size());
  const std::vector<std::string> obtained = Texts(page, "obtained", library.norms.size());
  // header and fields must be built in the same order, since the columns are mapped from the
  // header and used on the fields. With the predictor age and the norms Recall and Naming, both
  // have four entries: id, age, Recall, Naming.
  cli::Csv_record header = {"id"};
  header.insert(header.end(), names.begin(), names.end());
  for (const LibraryNorm& norm : library.norms) header.push_back(norm.name);
  cli::Csv_record fields = {page.value("id", std::string())};
  fields.insert(fields.end(), predictors.begin(), predictors.end());
  fields.insert(fields.end(), obtained.begin(), obtained.end());
  const cli::Battery_columns columns = cli::Map_battery_columns(header, library);

  // settings points at the kept library, its base rates and the local columns without owning them,
  // so they have to outlive the assessment and the writers.
  cli::Battery_settings settings;
  settings.library = &library;
  settings.columns = &columns;
  settings.header_size = header.size();
  // A number outside 0 to 2 is brought to the nearer end, -1 to 0 and 7 to 2, before the cast.
  settings.limits = static_cast<LimitsKind>(std::clamp(page.value("limits", 0), 0, 2));
  settings.cutoff_percent = std::get<Extended>(cutoff);
  settings.base_rates = kept->base_rates.get();
  settings.base_rate_if_known = page.value("base_rate_if_known", false);
  cli::Csv_row row;
  row.line = 2;
  row.fields = fields;
  const cli::Battery_patient patient = cli::Assess_patient(settings, std::move(row));

  // Each format gets a writer and streams of its own. What goes to errors is dropped, and output
  // is read after Pass_on.
  const auto written = [&](cli::Batch_format format) {
    std::ostringstream output, errors;
    cli::Battery_writer writer(settings, format, "patient", header, output, errors);
    writer.Write(patient);
    writer.Pass_on();
    return output.str();
  };
  json tests = json::array();
  for (const cli::Battery_test& test : patient.tests) {
    tests.push_back({{"norm", test.norm},
                     {"name", library.norms[test.norm].name},
                     {"refusal", test.refusal},
                     {"refused_predictor", test.refused_predictor ? json(*test.refused_predictor) : json()},
                     {"refused_obtained", test.refused_obtained}});
  }
  json csv_header = {"id", "test"};
  for (const cli::Battery_column& column : cli::Battery_result_columns) csv_header.push_back(column.name);
  for (const char* name : {"Abnormal", "AbnormalCount", "BaseRate"}) csv_header.push_back(name);
  const ProfilePlot plot = cli::Patient_profile(settings, patient);
  // A base rate that is not a number goes out as null, as JSON has no NaN. text and csv are null
  // while the base rate is pending, so the page gets no file to save that lacks it.
  return {{"predictors", names},
          {"tests", tests},
          {"columns", csv_header},
          {"rows", cli::Patient_csv_rows(settings, patient)},
          {"shown_rows", cli::Patient_shown_rows(settings, patient)},
          {"abnormal_count", patient.abnormal_count},
          {"tests_computed", patient.computed.size()},
          {"base_rate", Is_nan(patient.base_rate) ? json() : json(static_cast<double>(patient.base_rate))},
          {"base_rate_failure", patient.base_rate_failure},
          {"summary", plot.Caption},
          {"file_stem", cli::Profile_file_stem(fields[0], 2)},
          {"plot", Profile_json(plot)},
          {"svg", cli::Profile_svg(plot)},
          {"base_rate_pending", patient.base_rate_pending},
          {"text", patient.base_rate_pending ? json() : json(written(cli::Batch_format::Report))},
          {"csv", patient.base_rate_pending ? json() : json(written(cli::Batch_format::Csv))}};
}

}  // namespace

// Reads the library afresh and leaves the one kept by Library_for alone. no_base_rate is null when
// there is no reason against a base rate.
std::string Library_json(const std::string& library_text) {
  try {
    const NormLibrary library = ReadNormLibrary(library_text);
    json norms = json::array();
    for (const LibraryNorm& norm : library.norms) {
      norms.push_back({{"name", norm.name},
                       {"source", norm.source},
                       {"kind", Kind_name(norm.norm.kind)},
                       {"abnormal", norm.abnormal == AbnormalDirection::High ? "high" : "low"},
                       {"predictors", norm.PredictorNames()}});
    }
    const std::optional<std::string> no_base_rate = NoBaseRateReason(library);
    return Dump({{"norms", norms},
                 {"predictors", BatteryPredictorNames(library)},
                 {"no_base_rate", no_base_rate ? json(*no_base_rate) : json()}});
  } catch (const ENormLibraryRefused& refused) {
    return Dump(Library_refusal(refused));
  } catch (const std::exception& failure) {
    return Dump({{"error", failure.what()}});
  }
}

// Text that is not JSON, or a field of the wrong type, throws and comes back as error; a refused
// cutoff or library has a key of its own.
std::string Battery_json(const std::string& library_text, const std::string& patient) {
  try {
    return Dump(Battery_page(library_text, json::parse(patient)));
  } catch (const std::exception& failure) {
    return Dump({{"error", failure.what()}});
  }
}

}  // namespace web
