// SPDX-License-Identifier: GPL-3.0-or-later
// quillmar-es: the case analysis from the command line.  One case from eight
// values on the command line, printed as the results window's report; or a
// batch of cases from a comma-separated file.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <exception>
#include <iostream>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <variant>
#include <vector>

#include "analysis/assessment.h"
#include "cli/batch.h"
#include "cli/battery_columns.h"
#include "cli/battery_command.h"
#include "cli/case_fields.h"
#include "cli/case_run.h"
#include "cli/control_rows.h"
#include "cli/messages.h"
#include "cli/result_columns.h"
#include "cli/stop_request.h"
#include "cli/whole_write_output.h"

namespace {

using cli::Exit_done;
using cli::Exit_refused;
using cli::Exit_unusable;
using cli::Message_line;

// Turns a command line into one of four jobs: an information text, one case printed as a report, a
// battery or a batch. Read_command_line sorts the arguments into a Command_line, and main checks
// the option values that several jobs share before it chooses the job. Both single-case forms,
// with or without --control, build an AssessmentRequest and meet in Run_single, while battery and
// batch go to cli functions whose return value becomes the exit status. Results go to standard
// output; usage errors and refused single cases go to standard error through Message_line, so the
// two can be redirected apart.
const char* const Usage_text =
    "Usage:\n"
    "  quillmar-es [--limits two-sided|lower|upper] [--notes TEXT]\n"
    "              MEAN_X SD_X MEAN_Y SD_Y R_XY N CASE_X CASE_Y\n"
    "  quillmar-es --paired-t [--limits ...] [--notes TEXT]\n"
    "              MEAN_X SD_X MEAN_Y SD_Y PAIRED_T N CASE_X CASE_Y\n"
    "  quillmar-es --control [--limits ...] [--notes TEXT] MEAN SD N CASE\n"
    "  quillmar-es --norms LIBRARY.json --battery PATIENTS.csv [--cutoff PERCENT]\n"
    "              [--limits ...] [--format csv|json|report] [--plot DIR] [--jobs N]\n"
    "  quillmar-es --batch FILE [--limits two-sided|lower|upper]\n"
    "              [--format csv|json|report] [--output-dialect standard|input]\n"
    "              [--jobs N] [--notes TEXT]\n"
    "  quillmar-es --help | --columns | --version\n"
    "\n"
    "Builds the regression equation of Y on X from a normative sample's summary\n"
    "statistics (means and standard deviations of X and Y, their correlation and\n"
    "the sample size N), applies it to one case's scores on X and Y, and reports\n"
    "the discrepancy, its significance test, the effect size Z-OP and the\n"
    "percentage of the population with a more extreme discrepancy, with 95% limits.\n"
    "\n"
    "Options:\n"
    "  --limits KIND    95% limits: two-sided (default), lower or upper (one-sided),\n"
    "                   in any letter case.\n"
    "  --notes TEXT     notes for the report, one notes line per line of TEXT.\n"
    "  --paired-t       the fifth value is the t of a paired-samples t test on X\n"
    "                   and Y (signed as mean X minus mean Y), for studies that\n"
    "                   report no correlation: the correlation is derived from it.\n"
    "  --control        compare the case with a control sample alone: its MEAN,\n"
    "                   SD and size N (a whole number above 1), and the case's\n"
    "                   score CASE, by the modified t on N - 1 df; the effect\n"
    "                   size is then Z-CC.  A batch file does the same with the\n"
    "                   columns mean_y,sd_y,n,case_y.\n"
    "  --norms FILE --battery FILE\n"
    "                   assess each patient of the CSV file (an id column, one\n"
    "                   column per predictor name and one per norm name holding\n"
    "                   the obtained score, empty for a test not taken) on the\n"
    "                   norms of the JSON library FILE: one row per test taken\n"
    "                   and a summary row per patient (test ALL) with the count\n"
    "                   of abnormal results and their base rate.\n"
    "  --cutoff PERCENT a battery's cut-off for an abnormal result: the one-tailed\n"
    "                   p in the norm's abnormal direction below PERCENT/100\n"
    "                   (default 5).\n"
    "  --plot DIR       with --battery, write each patient's profile as DIR/ID.svg.\n"
    "  --batch FILE     read cases from a CSV file (- for standard input) whose\n"
    "                   header names mean_x,sd_x,mean_y,sd_y,r_xy,n,case_x,case_y\n"
    "                   in any order (letter case and spaces around a name do not\n"
    "                   matter), or paired_t in place of r_xy (or both, each row\n"
    "                   giving one of them); an optional limits column overrides\n"
    "                   --limits for its row and other columns are passed\n"
    "                   through.  A file on k predictors (1 to 10) names instead\n"
    "                   mean_x1 .. mean_xk, sd_x1 .. sd_xk, mean_y, sd_y, r_xi_xj\n"
    "                   for each pair i < j, r_xi_y for each predictor, n,\n"
    "                   case_x1 .. case_xk and case_y; for a published equation,\n"
    "                   intercept, b_x1 .. b_xk and see in place of the r_xi_y\n"
    "                   columns, mean_y and sd_y (a header with both is refused);\n"
    "                   optional name_x1 .. name_xk name the predictors in\n"
    "                   reports.  The file is UTF-8 text (a byte-order mark is\n"
    "                   skipped) with LF or CRLF line ends, its fields separated\n"
    "                   by commas, or by semicolons or tabs as spreadsheets save\n"
    "                   it where a comma is the decimal mark: the separator is\n"
    "                   found from the header line, and with a semicolon or a tab\n"
    "                   a decimal comma in a value is read as a point.  Results\n"
    "                   are written in input order as they are done.\n"
    "  --format FORMAT  batch output: csv (default), json (one object per line) or\n"
    "                   report (row after row: each headed by its input line and\n"
    "                   its own columns, then its report or why it was refused).\n"
    "  --output-dialect DIALECT\n"
    "                   CSV output in the standard dialect (default: commas and\n"
    "                   decimal points) or in the input's (its separator, and\n"
    "                   decimal commas when that is a semicolon or a tab).\n"
    "  --jobs N         compute a batch on N threads (default: one per processor\n"
    "                   this process may run on, as taskset or a container's CPU\n"
    "                   set allows; more than that are allowed but only share\n"
    "                   those processors).\n"
    "  --columns        describe the columns of the batch output and how many of\n"
    "                   their digits to trust.\n"
    "  --version        show the version.\n"
    "  -h, --help       show this text.\n"
    "\n"
    "Values are read as the worksheet reads them: digits, one point, a minus only as\n"
    "the first character (\"-.6\" is a value; after -- every argument is one).\n"
    "\n"
    "Messages go to standard error, one line each; those of a batch name the file\n"
    "and line of their row, then the column (\"cases.csv:3: sd_x: ...\").  Control\n"
    "characters and bytes that are not UTF-8 are shown as \\xHH.  A row whose value\n"
    "is refused or whose case fails is left out of CSV and JSON output (a report\n"
    "says why in its place).  A case whose statistics would leave the range of\n"
    "numbers is refused, naming its most extreme value.  The output always ends\n"
    "on a whole row.\n"
    "\n"
    "Exit status:\n"
    "  0  every case computed;\n"
    "  1  a value or row refused, a case failed, or the batch\n"
    "     input stopped at a malformed line (the rows before it are written);\n"
    "  2  a usage error (no arguments at all show this text), a batch input that\n"
    "     cannot be opened or read or whose header lacks a column the case needs,\n"
    "     or output that cannot be written (a batch stops at the first write that\n"
    "     fails);\n"
    "  130, 143  a batch stopped by SIGINT or SIGTERM: it reads no further and\n"
    "     writes the rows already finished (a second signal ends it at once).\n";

// Printed by --columns ahead of the entries that Column_entry makes. It ends on a line end because
// each entry starts with its own indent.
const char* const Columns_intro =
    "Columns of the batch output (CSV; the keys of each JSON object): the input's\n"
    "columns as they are written, then\n";

// Follows the last column entry. The factor in its example comes from n = 7 and k = 5: sqrt(6 /
// 1), about 2.45, is how far the two scales differ there. main adds one more line end after this
// text, which leaves a blank line before the battery's columns.
const char* const Columns_outro =
    "Numbers are written in the shortest form that reads back as the same double,\n"
    "or as a whole number where that is said.  A limit that --limits (or the row's\n"
    "limits column) does not ask for is empty, null in JSON: lower leaves par_u and\n"
    "PercentageUpper empty, upper leaves par_l and PercentageLower empty.\n"
    "ZOPLower and ZOPUpper are always given; with one-sided limits each is a\n"
    "one-sided 95% limit.  A file on k predictors has Weight_x1 .. Weight_xk in\n"
    "place of Slope, and R2; r_derived is only for a file with a paired_t column.\n"
    "\n"
    "How many digits to trust.  Up to 17 digits are written so that the value\n"
    "read back is the one computed, not because all of them are exact:\n"
    "- Slope, Intercept, PredictedY, Discrepancy, SEest, SEnewCase, t, theta,\n"
    "  cdivtheta, ZOP, Weight_x and R2 are exact to a few units in a double's\n"
    "  last digit.\n"
    "- OneTailedP, TwoTailedP and Percentage come from the method's t\n"
    "  distribution function, which keeps its nine-digit 2/pi for odd df: eight\n"
    "  to nine digits near the centre, fewer in the far tail (an error of about\n"
    "  1.1e-4 relative at a probability of 2.6e-6).\n"
    "- par_l and par_u are found by a search that stops within 1e-6 of the\n"
    "  non-centrality parameter, and ZOPLower, ZOPUpper, PercentageLower and\n"
    "  PercentageUpper follow from them: some six to seven digits.  The limits on\n"
    "  the percentage also pass through the method's normal distribution\n"
    "  function, an integration by Simpson's rule good to six to nine digits,\n"
    "  falling to about 1.7% relative for |z| between 4.4 and 4.76, where an\n"
    "  accurate tail takes over.\n"
    "These constants of the method are kept on purpose, so that the results are\n"
    "the method's own, digit for digit.\n"
    "\n"
    "ZOP and its limits are on different scales: ZOP divides the discrepancy by\n"
    "the sample's residual SD, sd_y sqrt(1 - R^2), while the limits scale the\n"
    "non-centrality by the standard error of estimate, which is larger by the\n"
    "factor sqrt((n - 1) / (n - k - 1)) (k = 1 on one predictor).  With few\n"
    "degrees of freedom the point can therefore lie outside its own limits\n"
    "(n = 7 on 5 predictors: ZOP -54.761, limits -50.125 to -0.668); that is the\n"
    "method, not an error.  The point of Percentage is the t test's probability\n"
    "and its limits come from the normal distribution at ZOP's limits, so where\n"
    "the t's tail is much heavier (2 df, or a discrepancy of seven or more\n"
    "standard errors) it can lie above its upper limit.\n";

// The longest line Column_entry builds by joining words, indent included. A single word too long
// for a line is not split and may pass it.
constexpr std::size_t Text_width = 79;
// The position at which every meaning starts, on the first line and on the wrapped ones. The
// two-space indent is part of it, so a column name may have at most 17 characters if a space is to
// remain before the meaning.
constexpr std::size_t Name_width = 20;

// The meaning after its column name, wrapped with a hanging indent.
std::string Column_entry(const cli::Result_column& column) {
  std::string entry = "  " + std::string(column.name);
  // Pads the name to the common width: "PercentageUpper" takes 2 + 15 characters and gets 3
  // spaces. resize also cuts, so a longer name would lose its end here.
  entry.resize(Name_width, ' ');
  std::size_t width = entry.size();
  std::string word;
  // Both endings finish with a space on purpose. The loop writes a word out only when it meets the
  // space after it, so without that last space the final word would be dropped.
  const std::string meaning = std::string(column.meaning) + (column.integer ? "; a whole number " : " ");
  bool first = true;
  for (const char ch : meaning) {
    if (ch != ' ') {
      word += ch;
      continue;
    }
    // The 1 is the space that would join the word to the line. At width 70 a word of 8 gives 79
    // and still fits, while one of 9 gives 80 and moves to the next line. The test on first keeps
    // a long word from causing a break straight after the indent.
    if (!first && width + 1 + word.size() > Text_width) {
      entry += "\n" + std::string(Name_width, ' ');
      width = Name_width;
      // A new line counts as empty again, so the word that follows gets no joining space and lines
      // up with the indent.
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

// Prints the message and hands back the status, so that main can refuse a command line in a single
// return statement.
int Usage_error(const std::string& message) {
  std::cerr << Message_line(message + " (quillmar-es --help shows the usage)");
  return Exit_unusable;
}

// Reads, computes and prints one case. The request comes by value because its settings are filled
// in here, the same way for each kind of single case. A value or case that fails gives
// Exit_refused; a report that cannot be written gives Exit_unusable, since the fault then lies
// with the output and not with the case.
int Run_single(AssessmentRequest request, LimitsKind kind, const std::string& notes) {
  request.settings.limits = kind;
  request.settings.heading.notes = cli::Notes_lines(notes);
  // The report lines are all that is printed below, so no plot is asked for.
  request.settings.plot = false;
  // The result holds either a Refusal or a ReadAssessment. The refusal must be ruled out before
  // std::get takes the other one, which would throw if it were not there.
  auto read = ReadRequest(request);
  if (const auto* refusal = std::get_if<Refusal>(&read)) {
    // Named as the usage names the value.
    std::cerr << Message_line(cli::Refusal_text(*refusal, true));
    return Exit_refused;
  }
  // The assessment is moved out of read, so read must not be used after this line.
  const cli::Case_outcome outcome = cli::Compute_captured(std::get<ReadAssessment>(std::move(read)), request.settings);
  // The order of the two tests matters: a refusal has its own text, and an outcome with neither
  // refusal nor assessment is explained by outcome.error. Only past both may the assessment be
  // dereferenced.
  if (outcome.refusal) {
    std::cerr << Message_line(cli::Refusal_text(*outcome.refusal, true));
    return Exit_refused;
  }
  if (!outcome.assessment) {
    std::cerr << Message_line(outcome.error + ".");
    return Exit_refused;
  }
  for (const std::string& line : outcome.assessment->report_lines) std::cout << line << '\n';
  // Flushing before the test makes a write error, such as a full disk, show in the stream's state.
  // Otherwise buffered lines could fail at exit, after Exit_done had been returned.
  std::cout.flush();
  if (!std::cout) {
    // System_reason reads errno, so it is called here before anything else is written.
    std::cerr << Message_line("cannot write the report: " + cli::System_reason());
    return Exit_unusable;
  }
  return Exit_done;
}

// The options.  One that takes a value takes the text after its "=", or else
// the next argument whatever that is ("--notes -x" gives the notes "-x").
struct Option_spec {
  const char* name;
  bool takes_value;
};
// The names Read_command_line accepts, compared whole, so that "--limit" is unknown. An entry here
// only makes an option readable; main or the battery command must still look it up by the same
// name. The order has no effect.
constexpr Option_spec Options[] = {
    {"--help", false}, {"--columns", false}, {"--version", false}, {"--paired-t", false}, {"--limits", true},
    {"--notes", true}, {"--batch", true},    {"--format", true},   {"--jobs", true}, {"--output-dialect", true},
    {"--control", false}, {"--norms", true}, {"--battery", true}, {"--cutoff", true}, {"--plot", true},
};
// Not in the table above: the reader turns it into "--help" before the lookup, so the rest of the
// code asks for one name.
constexpr const char* Short_help = "-h";
// Ends the options: every argument after it is a value.
constexpr const char* End_of_options = "--";

// Most workers --jobs asks for.
constexpr std::size_t Max_jobs = 1024;

// A command line that cannot be read; the text says why, naming the option
// or quoting the argument as it was typed.
class Usage_failure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The marks show where a text begins and ends, so an empty value or one with spaces at its edges
// can be seen. Nothing is escaped here; Message_line does that when the message is printed.
std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// The command line as read: the options given, by name (a flag's value is
// empty), and the values in order.
struct Command_line {
  // The keys are the long names with their dashes, as in Options. Each name has one entry, however
  // often a flag is repeated.
  std::map<std::string, std::string> options;
  std::vector<std::string> values;

  bool Has(const std::string& name) const { return options.count(name) != 0; }
  // Null means the option was not given, while "--notes=" gives a pointer to an empty string. The
  // pointer leads into the map, so it holds only as long as this Command_line and its entry do.
  const std::string* Value(const std::string& name) const {
    const auto found = options.find(name);
    return found != options.end() ? &found->second : nullptr;
  }
};

// Whether an argument names an option.  A minus followed by a digit or a
// point starts a value ("-6", "-.6"), and so does a lone minus.
bool Is_option(const std::string& argument) {
  // The size test comes first so that argument[1] exists; an empty argument therefore counts as a
  // value. The cast is needed because isdigit is undefined for negative char values, which bytes
  // above 0x7F can be. "--" passes as an option here and is dealt with by the caller.
  return argument.size() > 1 && argument[0] == '-' && !std::isdigit(static_cast<unsigned char>(argument[1])) &&
         argument[1] != '.';
}

// Reads the arguments as they are, none standing for another.
Command_line Read_command_line(int argc, char** argv) {
  Command_line line;
  bool values_only = false;
  // Starts at 1 because argv[0] is the program. The index is also moved inside the loop when an
  // option takes the next argument as its value.
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (values_only || !Is_option(argument)) {
      line.values.push_back(argument);
      continue;
    }
    // Must come before the table lookup, which does not know "--". A second "--" is an ordinary
    // value, as values_only is then set, and one that follows an option needing a value is taken
    // as that value and ends nothing.
    if (argument == End_of_options) {
      values_only = true;
      continue;
    }
    // Splits at the first "=", so "--notes=a=b" gives the notes "a=b". Without an "=", equals is
    // npos and typed is the whole argument.
    const std::size_t equals = argument.find('=');
    const std::string typed = argument.substr(0, equals);
    // typed is kept beside name so that most messages repeat what was entered: "-h=1" is refused
    // as "-h takes no value".
    const std::string name = typed == Short_help ? "--help" : typed;
    const auto spec = std::find_if(std::begin(Options), std::end(Options),
                                   [&](const Option_spec& option) { return name == option.name; });
    if (spec == std::end(Options)) throw Usage_failure("unknown option " + Quoted(argument));
    std::string value;
    if (!spec->takes_value) {
      if (equals != std::string::npos) throw Usage_failure(typed + " takes no value: " + Quoted(argument));
    } else if (equals != std::string::npos) {
      // May be empty, which still counts as given; main decides whether the option can take that.
      value = argument.substr(equals + 1);
    } else if (i + 1 < argc) {
      // Stepping i here keeps the loop from reading the value again as an argument. In "--limits
      // --help" the text "--help" becomes the value of --limits and no help is asked for.
      value = argv[++i];
    } else {
      throw Usage_failure(typed + " needs a value");
    }
    // A flag may be repeated; an option's value may not be given twice.
    const auto [given, first] = line.options.emplace(name, value);
    if (!first && spec->takes_value) {
      throw Usage_failure(name + " given twice: " + Quoted(given->second) + " and " + Quoted(value));
    }
  }
  return line;
}

// The worker count of --jobs: decimal digits only, from 1 to Max_jobs.
std::optional<std::size_t> Jobs_from_text(const std::string& text) {
  // from_chars stops at the first character it cannot use and would read "4x" as 4, so the whole
  // text is checked first. This also refuses a sign, a space and a decimal point.
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  std::size_t jobs = 0;
  const auto read = std::from_chars(text.data(), text.data() + text.size(), jobs);
  // A number too large for size_t is reported through ec and leaves jobs at 0. The range lets 1024
  // through and refuses 1025. Refusing 0 matters to main, where 0 stands for an option not given.
  if (read.ec != std::errc{} || jobs < 1 || jobs > Max_jobs) return std::nullopt;
  return jobs;
}

}  // namespace

// The jobs are tried in a fixed order: help, version, columns, battery, control, one case, batch.
// The checks of --limits, --format, --output-dialect and --jobs come before all of them, so
// "--format xml --help" is refused and shows no help.
int main(int argc, char** argv) {
  if (argc <= 1) {
    // Nothing asked: what can be asked.
    std::cerr << Usage_text;
    return Exit_unusable;
  }
  Command_line line;
  try {
    line = Read_command_line(argc, argv);
  } catch (const Usage_failure& failure) {
    return Usage_error(failure.what());
  }
  LimitsKind kind = LimitsKind::TwoSided;
  if (const std::string* name = line.Value("--limits")) {
    const auto named = cli::Limits_kind_from_name(*name);
    if (!named) return Usage_error("--limits: " + Quoted(*name) + " is not two-sided, lower or upper");
    kind = *named;
  }
  // "csv" needs no branch of its own, since it is the value set here; the last test below only
  // keeps it from being refused. Unlike the help text's promise for --limits, the names must match
  // in letter case.
  cli::Batch_format format = cli::Batch_format::Csv;
  if (const std::string* name = line.Value("--format")) {
    if (*name == "json") {
      format = cli::Batch_format::Json;
    } else if (*name == "report") {
      format = cli::Batch_format::Report;
    } else if (*name != "csv") {
      return Usage_error("--format: " + Quoted(*name) + " is not csv, json or report");
    }
  }
  bool input_dialect = false;
  if (const std::string* name = line.Value("--output-dialect")) {
    if (*name == "input") {
      input_dialect = true;
    } else if (*name != "standard") {
      return Usage_error("--output-dialect: " + Quoted(*name) + " is not standard or input");
    }
  }
  // 0 means that --jobs was not given, which works because Jobs_from_text cannot return it.
  // Default_jobs is then asked only by the jobs that use threads.
  std::size_t jobs = 0;
  if (const std::string* text = line.Value("--jobs")) {
    const auto count = Jobs_from_text(*text);
    if (!count) {
      return Usage_error("--jobs: " + Quoted(*text) + " is not a whole number from 1 to " + std::to_string(Max_jobs));
    }
    jobs = *count;
  }
  const std::vector<std::string>& values = line.values;
  // The dereference relies on Has being tested first, as Value returns null for a missing option.
  const std::string notes = line.Has("--notes") ? *line.Value("--notes") : std::string();
  const bool paired_t = line.Has("--paired-t");

  if (line.Has("--help")) {
    std::cout << Usage_text;
    return Exit_done;
  }
  if (line.Has("--version")) {
    std::cout << cli::Program_name << " " << QUILLMAR_VERSION << '\n';
    return Exit_done;
  }
  if (line.Has("--columns")) {
    std::cout << Columns_intro;
    for (const cli::Result_column& column : cli::Result_columns) std::cout << Column_entry(column);
    std::cout << Columns_outro << '\n' << cli::Battery_columns_text();
    return Exit_done;
  }

  // Either option is enough to choose the battery. The whole option map goes along because
  // --norms, --battery, --cutoff and --plot are not read in main; the settings already checked
  // above are passed as values.
  if (line.Has("--norms") || line.Has("--battery")) {
    if (!values.empty()) return Usage_error("--battery takes no values on the command line");
    return cli::Run_battery_command(line.options, kind, format, jobs != 0 ? jobs : cli::Default_jobs());
  }
  // The battery branch has returned by now, so either option found here stands without a battery
  // and would have no effect.
  if (line.Has("--cutoff") || line.Has("--plot")) return Usage_error("--cutoff and --plot need --battery");

  if (line.Has("--control")) {
    if (line.Has("--batch")) return Usage_error("--control is for one case; a batch file names its columns");
    // The count is checked before the texts are handed on; whether each is a usable number is left
    // to ReadRequest in Run_single.
    if (values.size() != ControlSampleInputCount) {
      return Usage_error("--control expects 4 values (MEAN SD N CASE), got " + std::to_string(values.size()));
    }
    return Run_single(cli::Control_sample_request(values), kind, notes);
  }
  if (!line.Has("--batch")) {
    // These three are refused and not ignored, so that a forgotten --batch is noticed. Their
    // values were already checked above, which means that "--jobs 0" gets the message about its
    // range first.
    if (line.Has("--format")) return Usage_error("--format needs --batch");
    if (line.Has("--jobs")) return Usage_error("--jobs needs --batch");
    if (line.Has("--output-dialect")) return Usage_error("--output-dialect needs --batch");
    // The loop below indexes values up to the last field, so the exact count has to be settled
    // before it.
    if (values.size() != cli::Case_field_count) {
      return Usage_error("expected 8 values, got " + std::to_string(values.size()));
    }
    CaseTexts texts;
    for (int i = 0; i < cli::Case_field_count; ++i) texts[i] = values[i];
    // The texts keep their places in both forms; only the kind says whether the fifth is a
    // correlation or a paired t.
    return Run_single(OnePredictorRequest(paired_t ? NormKind::PairedT : NormKind::OnePredictor, texts), kind, notes);
  }

  // From here on --batch is known to be given, which is what allows its value to be dereferenced
  // below.
  if (!values.empty()) return Usage_error("--batch takes no values on the command line");
  if (paired_t) return Usage_error("--paired-t is for one case; a batch file names its paired_t column");
  cli::Batch_options options;
  options.file = *line.Value("--batch");
  options.default_kind = kind;
  options.format = format;
  options.input_dialect = input_dialect;
  options.notes = cli::Notes_lines(notes);
  options.jobs = jobs != 0 ? jobs : cli::Default_jobs();
  // Done before Run_batch starts, so that a signal during the run can stop the reading and still
  // let finished rows be written.
  cli::Install_stop_handlers();
#ifdef _WIN32
  // Here the rows go through std::cout and its own buffering.
  return cli::Run_batch(options, std::cout, std::cerr);
#else
  // Standard output as whole rows, not through the C library's buffer,
  // which may split a row between two writes.
  cli::Whole_write_buffer whole_rows(1);
  // The stream does not own its buffer, so whole_rows must be declared first and thus outlive it.
  // main writes nothing to std::cout on this path, so no text held there can end up among the
  // rows.
  std::ostream output(&whole_rows);
  return cli::Run_batch(options, output, std::cerr);
#endif
}
