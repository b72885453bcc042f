// SPDX-License-Identifier: GPL-3.0-or-later
// quillmar-es: the case analysis from the command line.  One case from eight
// values on the command line, printed as the results window's report; or a
// batch of cases from a comma-separated file.
#include <CLI/CLI.hpp>
#include <cctype>
#include <exception>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "analysis/case_entry.h"
#include "cli/batch.h"
#include "cli/case_fields.h"
#include "cli/case_run.h"
#include "cli/messages.h"
#include "platform/ui.h"

namespace {

using cli::Exit_done;
using cli::Exit_refused;
using cli::Exit_unusable;
using cli::Message_line;

const char* const Usage_text =
    "Usage:\n"
    "  quillmar-es [--limits two-sided|lower|upper] [--notes TEXT]\n"
    "              MEAN_X SD_X MEAN_Y SD_Y R_XY N CASE_X CASE_Y\n"
    "  quillmar-es --paired-t [--limits ...] [--notes TEXT]\n"
    "              MEAN_X SD_X MEAN_Y SD_Y PAIRED_T N CASE_X CASE_Y\n"
    "  quillmar-es --batch FILE [--limits two-sided|lower|upper]\n"
    "              [--format csv|json|report] [--jobs N] [--notes TEXT]\n"
    "  quillmar-es --help | --columns | --version\n"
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
    "  --paired-t       the fifth value is the t of a paired-samples t test on X\n"
    "                   and Y (signed as mean X minus mean Y), for studies that\n"
    "                   report no correlation: the correlation is derived from it.\n"
    "  --batch FILE     read cases from a CSV file (- for standard input) whose\n"
    "                   header names mean_x,sd_x,mean_y,sd_y,r_xy,n,case_x,case_y\n"
    "                   in any order (letter case and spaces around a name do not\n"
    "                   matter); an optional limits column overrides --limits for\n"
    "                   its row and other columns are passed through.  The file is\n"
    "                   UTF-8 text (a byte-order mark is skipped) with LF or CRLF\n"
    "                   line ends; results are written in input order as they\n"
    "                   are done.\n"
    "  --format FORMAT  batch output: csv (default), json (one object per line) or\n"
    "                   report (the reports one after another).\n"
    "  --jobs N         compute a batch on N threads (default: one per processor).\n"
    "  --columns        describe the columns of the batch output.\n"
    "  --version        show the version.\n"
    "  -h, --help       show this text.\n"
    "\n"
    "Values are read as the worksheet reads them: digits, one point, a minus only as\n"
    "the first character (\"-.6\" is a value; after -- every argument is one).\n"
    "\n"
    "Messages go to standard error, one line each; those of a batch name the file\n"
    "and line of their row, then the column (\"cases.csv:3: sd_x: ...\").  A row\n"
    "whose value is refused or whose case fails is left out of the output; a row\n"
    "with a warning is written.\n"
    "\n"
    "Exit status:\n"
    "  0  every case computed without a warning;\n"
    "  1  a value or row refused, a case failed or gave a warning, or the batch\n"
    "     input stopped at a malformed line (the rows before it are written);\n"
    "  2  a usage error, or a batch input that cannot be opened or read or whose\n"
    "     header lacks the eight columns.\n";

const char* const Columns_intro =
    "Columns of the batch output (CSV; the keys of each JSON object): the input's\n"
    "columns as they are written, then\n";

const char* const Columns_outro =
    "Numbers are written in the shortest form that reads back as the same double\n"
    "(df as an integer).  A limit that --limits (or the row's limits column) does\n"
    "not ask for is empty, null in JSON: lower leaves par_u and PercentageUpper\n"
    "empty, upper leaves par_l and PercentageLower empty.  ZOPLower and ZOPUpper\n"
    "are always given; with one-sided limits each is a one-sided 95% limit.\n"
    "When the input has a paired_t column, a last column r_derived gives the\n"
    "correlation derived from the row's paired t (empty, null in JSON, for a row\n"
    "that gave r_xy).\n";

constexpr std::size_t Text_width = 79;
constexpr std::size_t Name_width = 20;

// The meaning after its column name, wrapped with a hanging indent.
std::string Column_entry(const cli::Result_column& column) {
  std::string entry = "  " + std::string(column.name);
  entry.resize(Name_width, ' ');
  std::size_t width = entry.size();
  std::string word;
  const std::string meaning = std::string(column.meaning) + " ";
  bool first = true;
  for (const char ch : meaning) {
    if (ch != ' ') {
      word += ch;
      continue;
    }
    if (!first && width + 1 + word.size() > Text_width) {
      entry += "\n" + std::string(Name_width, ' ');
      width = Name_width;
      first = true;
    }
    if (!first) {
      entry += ' ';
      ++width;
    }
    entry += word;
    width += word.size();
    word.clear();
    first = false;
  }
  return entry + "\n";
}

int Usage_error(const std::string& message) {
  std::cerr << Message_line(message + " (quillmar-es --help shows the usage)");
  return Exit_unusable;
}

// How a refused value is named: the usage's name for it.
std::string Value_name(int field, bool paired_t) {
  std::string name = paired_t && field == cli::Correlation_field ? "paired_t" : cli::Case_field_columns[field];
  for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return name;
}

int Run_single(bool paired_t, const std::vector<std::string>& values, LimitsKind kind, const std::string& notes) {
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
      outcome = ComputeCase(paired_t ? QuillmarTEsProgram() : QuillmarEsProgram(), request);
    } catch (const std::exception& failure) {
      error = failure.what();
    }
  }
  if (const auto* refusal = outcome ? std::get_if<FieldRefusal>(&*outcome) : nullptr) {
    std::cerr << Message_line(Value_name(refusal->field, paired_t) + ": " + cli::Rule_sentence(refusal->warning));
    return Exit_refused;
  }
  for (const std::string& warning : warnings) std::cerr << Message_line("warning: " + warning);
  if (!outcome) {
    std::cerr << Message_line(error + ".");
    return Exit_refused;
  }
  for (const std::string& line : std::get<ComputedCase>(*outcome).report_lines) std::cout << line << '\n';
  std::cout.flush();
  if (!std::cout) {
    std::cerr << Message_line("cannot write the report: " + cli::System_reason());
    return Exit_unusable;
  }
  return warnings.empty() ? Exit_done : Exit_refused;
}

// The parser takes an argument that starts with "-." (a value such as -.6)
// for an option; such arguments stand in for themselves behind a stand-in
// that it takes for a value, and are put back after parsing.
class Dot_values {
 public:
  // The arguments (without the program's name) in the reverse order that
  // the parser reads.
  std::vector<std::string> Arguments(int argc, char** argv) {
    std::vector<std::string> arguments;
    bool values_only = false;
    for (int i = 1; i < argc; ++i) {
      std::string argument = argv[i];
      values_only = values_only || argument == "--";
      if (!values_only && argument.rfind("-.", 0) == 0) {
        const std::string stand_in = "\x1a" + std::to_string(i);
        originals_[stand_in] = argument;
        argument = stand_in;
      }
      arguments.push_back(argument);
    }
    return {arguments.rbegin(), arguments.rend()};
  }

  void Restore(std::string& text) const {
    if (const auto found = originals_.find(text); found != originals_.end()) text = found->second;
  }

 private:
  std::map<std::string, std::string> originals_;
};

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Case analysis against a regression equation from summary data", "quillmar-es"};
  app.set_help_flag();
  bool help = false;
  bool columns = false;
  bool version = false;
  bool paired_t = false;
  std::string limits = "two-sided";
  std::string notes;
  std::string batch_file;
  std::string format;
  std::size_t jobs = 0;
  std::vector<std::string> values;
  app.add_flag("-h,--help", help);
  app.add_flag("--columns", columns);
  app.add_flag("--version", version);
  app.add_option("--limits", limits)->check(CLI::IsMember({"two-sided", "lower", "upper"}));
  app.add_option("--notes", notes);
  app.add_flag("--paired-t", paired_t);
  app.add_option("--batch", batch_file);
  app.add_option("--format", format)->check(CLI::IsMember({"csv", "json", "report"}));
  app.add_option("--jobs", jobs)->check(CLI::Range(std::size_t{1}, std::size_t{1024}));
  app.add_option("values", values);

  Dot_values dot_values;
  try {
    app.parse(dot_values.Arguments(argc, argv));
  } catch (const CLI::ParseError& failure) {
    return Usage_error(failure.what());
  }
  for (std::string& value : values) dot_values.Restore(value);
  dot_values.Restore(notes);
  dot_values.Restore(batch_file);

  if (help) {
    std::cout << Usage_text;
    return Exit_done;
  }
  if (version) {
    std::cout << cli::Program_name << " " << QUILLMAR_VERSION << '\n';
    return Exit_done;
  }
  if (columns) {
    std::cout << Columns_intro;
    for (const cli::Result_column& column : cli::Result_columns) std::cout << Column_entry(column);
    std::cout << Columns_outro;
    return Exit_done;
  }
  const LimitsKind kind = *cli::Limits_kind_from_name(limits);

  if (app.count("--batch") == 0) {
    if (app.count("--format") != 0) return Usage_error("--format needs --batch");
    if (app.count("--jobs") != 0) return Usage_error("--jobs needs --batch");
    if (values.size() != cli::Case_field_count) {
      return Usage_error("expected 8 values, got " + std::to_string(values.size()));
    }
    return Run_single(paired_t, values, kind, notes);
  }

  if (!values.empty()) return Usage_error("--batch takes no values on the command line");
  if (paired_t) return Usage_error("--paired-t is for one case; a batch file names its paired_t column");
  cli::Batch_options options;
  options.file = batch_file;
  options.default_kind = kind;
  options.format = format == "json"     ? cli::Batch_format::Json
                   : format == "report" ? cli::Batch_format::Report
                                        : cli::Batch_format::Csv;
  options.notes = cli::Notes_lines(notes);
  options.jobs = jobs != 0 ? jobs : cli::Default_jobs();
  return cli::Run_batch(options, std::cout, std::cerr);
}
