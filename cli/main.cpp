// quillmar-es: the case analysis from the command line.  One case from eight
// values on the command line, printed as the results window's report; or a
// batch of cases from a comma-separated file.
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <CLI/CLI.hpp>

#include "analysis/case_entry.h"
#include "cli/batch.h"
#include "cli/case_fields.h"
#include "cli/case_run.h"
#include "platform/ui.h"

namespace {

constexpr int Exit_refused = 1;
constexpr int Exit_usage = 2;

const char* const Usage_text =
    "Usage:\n"
    "  quillmar-es [--limits two-sided|lower|upper] [--notes TEXT]\n"
    "              MEAN_X SD_X MEAN_Y SD_Y R_XY N CASE_X CASE_Y\n"
    "  quillmar-es --batch FILE [--limits two-sided|lower|upper]\n"
    "              [--format csv|json|report] [--notes TEXT]\n"
    "  quillmar-es --help\n"
    "\n"
    "Builds the regression equation of Y on X from a normative sample's summary\n"
    "statistics (means and standard deviations of X and Y, their correlation and\n"
    "the sample size N), applies it to one case's scores on X and Y, and reports\n"
    "the discrepancy, its significance test, the effect size Z-OP and the\n"
    "percentage of the population with a more extreme discrepancy, with 95% limits.\n"
    "\n"
    "Options:\n"
    "  --limits KIND    95% limits: two-sided (default), lower or upper (one-sided).\n"
    "  --notes TEXT     notes for the report, one notes line per line of TEXT.\n"
    "  --batch FILE     read cases from a CSV file (- for standard input) whose\n"
    "                   header names mean_x,sd_x,mean_y,sd_y,r_xy,n,case_x,case_y\n"
    "                   in any order; an optional limits column overrides --limits\n"
    "                   for its row and other columns are passed through.\n"
    "  --format FORMAT  batch output: csv (default), json (one object per line) or\n"
    "                   report (the reports one after another).\n"
    "  -h, --help       show this text.\n"
    "\n"
    "Values are read as the worksheet reads them: digits, one point, a minus only as\n"
    "the first character.  Put -- before the values when one starts with \"-.\".\n"
    "\n"
"Exit status: 0 all computed, 1 a value refused or a case failed, 2 usage error.\n";

int Usage_error(const std::string& message) {
  std::cerr << "quillmar-es: " << message << "\n\n" << Usage_text;
  return Exit_usage;
}

int Run_single(const std::vector<std::string>& values, LimitsKind kind, const std::string& notes) {
  CaseRequest request;
  for (int i = 0; i < cli::Case_field_count; ++i) request.texts[i] = values[i];
  request.kind = kind;
  request.notes.lines = cli::Notes_lines(notes);
  // What the computation shows ("Too many steps") is reported after it,
  // before the report or the failure.
  std::vector<std::string> warnings;
  std::optional<std::variant<FieldRefusal, ComputedCase>> outcome;
  std::string error;
  {
    platform::Scoped_capture capture(warnings);
    try {
      outcome = ComputeCase(QuillmarEsProgram(), request);
    } catch (const std::exception& failure) {
      error = failure.what();
    }
  }
  if (const auto* refusal = outcome ? std::get_if<FieldRefusal>(&*outcome) : nullptr) {
    std::cerr << platform::Console_text(refusal->warning) << '\n';
    return Exit_refused;
  }
  for (const std::string& warning : warnings) std::cerr << "warning: " << platform::Console_text(warning) << '\n';
  if (!outcome) {
    std::cerr << error << ".\n";
    return Exit_refused;
  }
  for (const std::string& line : std::get<ComputedCase>(*outcome).report_lines) std::cout << line << '\n';
  std::cout.flush();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Case analysis against a regression equation from summary data", "quillmar-es"};
  app.set_help_flag();
  bool help = false;
  std::string limits = "two-sided";
  std::string notes;
  std::string batch_file;
  std::string format;
  std::vector<std::string> values;
  app.add_flag("-h,--help", help);
  app.add_option("--limits", limits)->check(CLI::IsMember({"two-sided", "lower", "upper"}));
  app.add_option("--notes", notes);
  app.add_option("--batch", batch_file);
  app.add_option("--format", format)->check(CLI::IsMember({"csv", "json", "report"}));
  app.add_option("values", values);

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& failure) {
    return Usage_error(failure.what());
  }
  if (help) {
    std::cout << Usage_text;
    return 0;
  }
  const LimitsKind kind = *cli::Limits_kind_from_name(limits);

  if (app.count("--batch") == 0) {
    if (app.count("--format") != 0) return Usage_error("--format needs --batch");
    if (values.size() != cli::Case_field_count) {
      return Usage_error("expected 8 values, got " + std::to_string(values.size()));
    }
    return Run_single(values, kind, notes);
  }

  if (!values.empty()) return Usage_error("--batch takes no values on the command line");
  cli::Batch_options options;
  options.file = batch_file;
  options.default_kind = kind;
  options.format = format == "json"     ? cli::Batch_format::Json
                   : format == "report" ? cli::Batch_format::Report
                                        : cli::Batch_format::Csv;
  options.notes = cli::Notes_lines(notes);
  try {
    return cli::Run_batch(options, std::cout, std::cerr);
  } catch (const cli::Header_error& failure) {
    return Usage_error(failure.what());
  } catch (const cli::Input_error& failure) {
    std::cerr << "quillmar-es: " << failure.what() << '\n';
    return Exit_usage;
  }
}
