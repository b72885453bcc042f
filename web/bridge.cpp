// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/bridge.h"

#include <algorithm>
#include <exception>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "analysis/assessment.h"
#include "analysis/program_description.h"
#include "analysis/regression_entry.h"
#include "cli/batch.h"
#include "cli/batch_input.h"
#include "cli/case_fields.h"
#include "cli/case_run.h"
#include "web/plot_json.h"

namespace web {

namespace {

using nlohmann::json;

// The page's texts are UTF-8; a byte that is not (pasted from elsewhere)
// must not stop the answer.
std::string Dump(const json& answer) { return answer.dump(-1, ' ', false, json::error_handler_t::replace); }

// Empty lines inside the text stay and those at its end go: "a\r\rb\r" gives "a", "" and "b", and
// an empty text gives no lines.
std::vector<std::string> Lines_at_cr(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find('\r', start);
    lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

json Refusal_json(const Refusal& refusal) {
  return {{"refusal",
           {{"input", refusal.place.input},
            {"row", refusal.place.row},
            {"column", refusal.place.column},
            {"matrix_row", refusal.place.matrix_row},
            {"matrix_column", refusal.place.matrix_column},
            {"caption", refusal.caption},
            {"rule", refusal.rule},
            {"warning", Lines_at_cr(refusal.warning)}}}};
}

// A missing key gives no texts, and the length is whatever the page sent, so callers fit it to
// what they need. An element that is not a string throws.
std::vector<std::string> Strings(const json& request, const char* key) {
  std::vector<std::string> texts;
  if (request.contains(key))
    for (const json& text : request.at(key)) texts.push_back(text.get<std::string>());
  return texts;
}

// The names are also the keys of the programs in Describe_json, so the two lists have to change
// together. An unknown name throws and reaches the page as an error.
const ProgramDescription& Program_of(const std::string& name) {
  if (name == "one") return QuillmarEsProgram();
  if (name == "paired") return QuillmarTEsProgram();
  if (name == "several") return QuillmarMrEsProgram();
  throw std::invalid_argument("no program \"" + name + "\"");
}

// The request as the worksheet makes it (TemplateForm's Compute), with the
// correlations as typed in the page's matrix, for the entry to check.
std::variant<Refusal, AssessmentRequest> Request_of(const json& page) {
  // The program is required: at() throws when it is missing, while the optional settings read with
  // value() fall back to a default.
  const ProgramDescription& program = Program_of(page.at("program").get<std::string>());
  CaseTexts texts;
  const std::vector<std::string> typed = Strings(page, "texts");
  // texts has a fixed size: surplus texts are ignored, and inputs the page left out stay empty.
  for (std::size_t i = 0; i < texts.size() && i < typed.size(); ++i) texts[i] = typed[i];
  std::variant<Refusal, AssessmentRequest> made;
  if (program.switches.GridMode) {
    const RegressionForm form =
        page.value("form", std::string("summary")) == "equation" ? RegressionForm::PublishedEquation : RegressionForm::SummaryData;
    std::vector<RegressionRowTexts> rows;
    for (const json& row : page.at("rows")) {
      RegressionRowTexts cells;
      for (std::size_t c = 0; c < cells.size() && c < row.size(); ++c) cells[c] = row.at(c).get<std::string>();
      rows.push_back(std::move(cells));
    }
    made = RegressionWorksheetRequest(form, texts, rows);
    if (auto* request = std::get_if<AssessmentRequest>(&made)) {
      // k predictors have k(k-1)/2 pairs: 3 for three, 6 for four, and 0 for none, as 0 times the
      // wrapped unsigned value is still 0. The resize makes the list exactly that long, with empty
      // texts for pairs not sent.
      const std::size_t k = request->norm.predictors.size();
      request->norm.pair_correlation_texts = Strings(page, "pairs");
      request->norm.pair_correlation_texts.resize(k * (k - 1) / 2);
      // With the values cleared, the texts are what is left for ReadRequest to go by; values kept
      // beside new texts could contradict them.
      request->norm.pair_correlation_values.reset();
      // This has to be tested before the reset inside the block, since the presence of the values
      // marks a request that uses criterion correlations.
      if (request->norm.criterion_correlation_values) {
        request->norm.criterion_correlation_texts = Strings(page, "criterion");
        request->norm.criterion_correlation_texts.resize(k);
        request->norm.criterion_correlation_values.reset();
      }
    }
  } else {
    made = OnePredictorRequest(program.kind, texts);
  }
  if (auto* request = std::get_if<AssessmentRequest>(&made)) {
    const int limits = page.value("limits", 0);
    request->settings.limits = static_cast<LimitsKind>(std::clamp(limits, 0, 2));
    request->settings.heading = {program.title, cli::Notes_lines(page.value("notes", std::string())), NotesCaption};
    request->settings.memo_has_lines = page.value("results_have_lines", false);
    request->input_count = program.switches.InputCount;
  }
  return made;
}

// Three stages can refuse: making the request, reading its texts and computing. Their refusals
// have one JSON shape, with the place on the page; a computation that fails without a refusal
// comes back as error.
json Assess_page(const json& page) {
  std::variant<Refusal, AssessmentRequest> made = Request_of(page);
  if (const auto* refusal = std::get_if<Refusal>(&made)) return Refusal_json(*refusal);
  const AssessmentRequest& request = std::get<AssessmentRequest>(made);
  // Not const, because the assessment is moved out of it below; request stays whole, as its
  // settings are still needed for the computation.
  auto read = ReadRequest(request);
  if (const auto* refusal = std::get_if<Refusal>(&read)) return Refusal_json(*refusal);
  const cli::Case_outcome outcome = cli::Compute_captured(std::get<ReadAssessment>(std::move(read)), request.settings);
  if (outcome.refusal) return Refusal_json(*outcome.refusal);
  if (!outcome.assessment) return {{"error", outcome.error + "."}};
  return {{"report", outcome.assessment->report_lines}, {"plot", Plot_json(outcome.assessment->plot)}};
}

// A line feed at the end starts no further line, so "a\n" gives just "a". Unlike in Lines_at_cr,
// empty lines at the end stay: "a\n\n" gives "a" and "".
std::vector<std::string> Lines_at_lf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

}  // namespace

// Exceptions end here as an error text: a request that is not JSON, a required key left out, a
// value of the wrong type or an unknown program.
std::string Assess_json(const std::string& request) {
  try {
    return Dump(Assess_page(json::parse(request)));
  } catch (const std::exception& failure) {
    return Dump({{"error", failure.what()}});
  }
}

std::string Describe_json() {
  json programs = json::object();
  const std::pair<const char*, const ProgramDescription*> all[] = {
      {"one", &QuillmarEsProgram()}, {"paired", &QuillmarTEsProgram()}, {"several", &QuillmarMrEsProgram()}};
  for (const auto& [name, program] : all) {
    json described = {{"title", program->title},
                      {"description", program->description},
                      {"captions", program->captions},
                      {"stored_inputs", program->switches.StoredInputCount},
                      {"grid_rows", program->switches.GridMode ? program->switches.GridRows : 0}};
    // used says for each form which inputs it reads, in input order from 0. A program without a
    // grid has no such key, and its grid_rows is 0.
    if (program->switches.GridMode) {
      json summary = json::array();
      json equation = json::array();
      for (int i = 0; i < program->switches.InputCount; ++i) {
        summary.push_back(RegressionInputUsed(RegressionForm::SummaryData, i));
        equation.push_back(RegressionInputUsed(RegressionForm::PublishedEquation, i));
      }
      described["used"] = {{"summary", summary}, {"equation", equation}};
    }
    programs[name] = std::move(described);
  }
  return Dump({{"notes_caption", NotesCaption}, {"grid_columns", RegressionColumnNames}, {"programs", programs}});
}

// The whole output is gathered in memory and returned at the end with the status and the messages,
// one for each line of the error stream; progress is the one thing reported on the way.
std::string Batch_json(const std::string& csv, const std::string& name, const std::string& limits, const std::string& format,
                       const std::string& notes, const std::function<void(double, double)>& progress) {
  cli::Batch_options options;
  options.jobs = 0;
  // A name that is not known leaves the default kind as it is; in the same way an unknown format
  // below gives CSV.
  if (const std::optional<LimitsKind> kind = cli::Limits_kind_from_name(limits)) options.default_kind = *kind;
  options.format = format == "json" ? cli::Batch_format::Json
                   : format == "report" ? cli::Batch_format::Report
                                        : cli::Batch_format::Csv;
  options.notes = cli::Notes_lines(notes);
  // Small pieces, so that the progress bar moves every few dozen rows; the
  // batch computes each row as it is read, so the bytes read are the work
  // done.
  cli::Text_input input(csv, name, 4096, progress);
  std::ostringstream output;
  std::ostringstream errors;
  int status = 0;
  try {
    status = cli::Run_batch(options, input, output, errors);
  } catch (const std::exception& failure) {
    // What was written before the exception still goes back, with status 2. The inner braces make
    // messages a list here too, holding the exception's text in place of the error stream's lines.
    return Dump({{"status", 2}, {"output", output.str()}, {"messages", {failure.what()}}});
  }
  return Dump({{"status", status}, {"output", output.str()}, {"messages", Lines_at_lf(errors.str())}});
}

}  // namespace web
