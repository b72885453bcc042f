// SPDX-License-Identifier: GPL-3.0-or-later
// The command-line tool, run as a separate process: reports diffed byte for
// byte against golden files, batch input with good and bad rows as
// spreadsheets write it, the messages and exit status, the output read back
// (CSV numbers and JSON), and the batch streaming its results and stopping
// once its output is gone.
//
// Golden files: tests/cli/golden.  example_two_sided.txt is line for line the
// example report of the first worked case (MEAN_X 100, SD_X 15,
// MEAN_Y 50, SD_Y 10, R_XY 0.6, N 100, CASE_X 110, CASE_Y 41), apart from the
// five method lines that are ours to word; the others differ from it only
// where their case asks for a difference (limits kind, notes, a wide value,
// a second report after its separator).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "../core/test_support.h"
#include "analysis/assessment.h"

extern char** environ;

namespace {

struct Run_result {
  int status = -1;
  std::string out;
  std::string err;
};

std::string Read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Temp_file(const std::string& contents) {
  char name[] = "/tmp/quillmar_cli_test_XXXXXX";
  const int fd = mkstemp(name);
  if (fd < 0) ADD_FAILURE() << "mkstemp failed";
  if (!contents.empty() && write(fd, contents.data(), contents.size()) != static_cast<ssize_t>(contents.size())) {
    ADD_FAILURE() << "cannot write " << name;
  }
  close(fd);
  return name;
}

// Runs quillmar-es with `args`, `input` on its standard input; standard
// output goes to `out_file` when one is given (and is then not read).
Run_result Run_cli(const std::vector<std::string>& args, const std::string& input = "",
                   const char* out_file = nullptr) {
  const std::string in_path = Temp_file(input);
  const std::string out_path = out_file != nullptr ? out_file : Temp_file("");
  const std::string err_path = Temp_file("");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, in_path.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_TRUNC, 0);
  posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_TRUNC, 0);
  std::vector<std::string> argv_text = {QUILLMAR_CLI};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& arg : argv_text) argv.push_back(arg.data());
  argv.push_back(nullptr);
  Run_result result;
  pid_t pid = 0;
  if (posix_spawn(&pid, QUILLMAR_CLI, &actions, nullptr, argv.data(), environ) == 0) {
    int wait_status = 0;
    waitpid(pid, &wait_status, 0);
    result.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
  } else {
    ADD_FAILURE() << "cannot start " << QUILLMAR_CLI;
  }
  posix_spawn_file_actions_destroy(&actions);
  if (out_file == nullptr) {
    result.out = Read_file(out_path);
    std::remove(out_path.c_str());
  }
  result.err = Read_file(err_path);
  std::remove(in_path.c_str());
  std::remove(err_path.c_str());
  return result;
}

std::string Golden(const std::string& name) { return std::string(QUILLMAR_GOLDEN_DIR) + "/" + name; }

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

const std::vector<std::string> Example = {"100", "15", "50", "10", "0.6", "100", "110", "41"};

std::vector<std::string> With(std::vector<std::string> options, const std::vector<std::string>& values) {
  options.insert(options.end(), values.begin(), values.end());
  return options;
}

const char* const Header = "mean_x,sd_x,mean_y,sd_y,r_xy,n,case_x,case_y";

// The companion's worked check: X 100 (15), Y 95 (14), N 40, paired t 3.2
// (r = 0.7699); the case scores 110 and 90.
const std::vector<std::string> Paired_worked_check = {"100", "15", "95", "14", "3.2", "40", "110", "90"};
// The first worked example built backwards: its r of .6 and N of 100 give a
// paired t of 500 / sqrt(145) = 41.522740 (r = 0.6000000017 from 41.52274).
const std::vector<std::string> Paired_first_example = {"100", "15", "50", "10", "41.52274", "100", "110", "41"};

TEST(CliReport, MatchesGoldenFiles) {
  struct Row {
    std::vector<std::string> args;
    const char* golden;
  };
  const Row rows[] = {
      {Example, "example_two_sided.txt"},
      {With({"--limits", "two-sided"}, Example), "example_two_sided.txt"},
      {With({"--limits", "lower"}, Example), "example_lower.txt"},
      {With({"--limits", " Lower"}, Example), "example_lower.txt"},
      {With({"--limits", "upper"}, Example), "example_upper.txt"},
      {With({"--notes", "The case was seen twice.\nSecond session after a week."}, Example), "notes_two_lines.txt"},
      // A final empty notes line is not a line of the notes.
      {With({"--notes", "The case was seen twice.\nSecond session after a week.\n"}, Example), "notes_two_lines.txt"},
      {{"123456", "15", "50", "10", "0.6", "100", "110", "41"}, "wide_value.txt"},
      // Two rows of a batch, each report headed by its input line and its own
      // column, the second after the results memo's separator.
      {{"--batch", Golden("two_rows.csv"), "--format", "report"}, "two_reports.txt"},
      // Its twin as a spreadsheet saves it where a comma is the decimal
      // mark: semicolons, a byte-order mark, CRLF, a quoted value.
      {{"--batch", Golden("two_rows_semicolon.csv"), "--format", "report"}, "two_reports.txt"},
      {With({"--paired-t"}, Paired_worked_check), "paired_t_worked_check.txt"},
      {With({"--paired-t"}, Paired_first_example), "paired_t_first_example.txt"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.golden);
    const Run_result run = Run_cli(row.args);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, Read_file(Golden(row.golden)));
  }
}

TEST(CliReport, ValuesStartingWithAPoint) {
  // "-.6" is a value whether or not -- comes first, wherever it stands.
  const std::vector<std::string> negative = {"100", "15", "50", "10", "-.6", "100", "110", "41"};
  const Run_result plain = Run_cli(negative);
  EXPECT_EQ(plain.status, 0) << plain.err;
  EXPECT_NE(plain.out.find("-0.600"), std::string::npos);
  EXPECT_EQ(Run_cli(With({"--"}, negative)).out, plain.out);
  EXPECT_EQ(Run_cli(With({"--limits", "lower", "--"}, negative)).out,
            Run_cli(With({"--limits", "lower"}, negative)).out);
  const Run_result first = Run_cli({"-.5", "15", "50", "10", ".6", "100", "110", "41"});
  EXPECT_EQ(first.status, 0) << first.err;
  EXPECT_NE(first.out.find("-0.500"), std::string::npos);
  // An option's value may start with "-." as well, and is kept as typed.
  const Run_result notes = Run_cli(With({"--notes", "-.6"}, Example));
  EXPECT_EQ(notes.status, 0) << notes.err;
  EXPECT_NE(notes.out.find(" User's Notes: -.6\n"), std::string::npos) << notes.out;
}

// Every input rule reads the same by every road a case takes: the
// worksheet's reading (the entry with the worksheet's texts), the command
// line's one case, a batch row under the single-predictor header and one
// under the header on k predictors with k = 1.  Each gives the same rule,
// word for word, naming its own column.
TEST(CliReport, EveryRoadGivesTheSameRefusal) {
  // The k-predictor header's name for each single-predictor column.
  const std::array<const char*, 8> numbered = {"mean_x1", "sd_x1", "mean_y", "sd_y", "r_x1_y", "n", "case_x1", "case_y"};
  const std::string numbered_header = "mean_x1,sd_x1,mean_y,sd_y,r_x1_y,n,case_x1,case_y";
  struct Case {
    int field;  // in the worksheet's order
    const char* text;
    const char* rule;
  };
  const Case cases[] = {
      {5, "3", "The value for sample size must be an integer greater than 3."},
      {5, "20.5", "The value for sample size must be an integer greater than 3."},
      {5, "-", "Enter numeric data only."},
      {0, "-", "Enter numeric data only."},
      {7, ".", "Enter numeric data only."},
      {3, "-.", "Enter numeric data only."},
      {2, "1e3", "Enter numeric data only."},
      {1, "0", "Standard deviations must have a positive value."},
      {3, "-2", "Standard deviations must have a positive value."},
      {4, "1.5", "The correlation must lie between  -1.0 and 1.0."},
      {4, "-1", "The correlation must lie between  -1.0 and 1.0."},
      {6, "", "Data has not been entered in this field."},
  };
  for (const Case& c : cases) {
    const std::string column = OnePredictorColumns[static_cast<std::size_t>(c.field)];
    SCOPED_TRACE(column + " = \"" + c.text + "\"");
    std::vector<std::string> values = Example;
    values[static_cast<std::size_t>(c.field)] = c.text;

    CaseTexts texts;
    std::copy(values.begin(), values.end(), texts.begin());
    const auto worksheet = ReadRequest(OnePredictorRequest(NormKind::OnePredictor, texts));
    ASSERT_TRUE(std::holds_alternative<Refusal>(worksheet));
    const Refusal& refusal = std::get<Refusal>(worksheet);
    EXPECT_EQ(refusal.rule, c.rule);
    EXPECT_EQ(refusal.place.input, c.field);
    EXPECT_EQ(refusal.place.csv_column, column);
    // The worksheet's warning quotes its caption and ends with the rule.
    EXPECT_EQ(refusal.warning.rfind("INPUT ERROR\r", 0), 0u) << refusal.warning;
    EXPECT_NE(refusal.warning.find(OnePredictorCaptions[static_cast<std::size_t>(c.field)]), std::string::npos);
    EXPECT_NE(refusal.warning.find(c.rule), std::string::npos) << refusal.warning;

    std::string upper = column;
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    const Run_result one = Run_cli(With({"--"}, values));
    EXPECT_EQ(one.status, 1);
    EXPECT_EQ(one.err, "quillmar-es: " + upper + ": " + c.rule + "\n");

    std::string row;
    for (const std::string& value : values) row += (row.empty() ? "" : ",") + value;
    const Run_result classic = Run_cli({"--batch", "-"}, std::string(Header) + "\n" + row + "\n");
    EXPECT_EQ(classic.status, 1);
    EXPECT_EQ(classic.err, "quillmar-es: <stdin>:2: " + column + ": " + c.rule + "\n");

    const Run_result several = Run_cli({"--batch", "-"}, numbered_header + "\n" + row + "\n");
    EXPECT_EQ(several.status, 1);
    EXPECT_EQ(several.err, "quillmar-es: <stdin>:2: " + std::string(numbered[static_cast<std::size_t>(c.field)]) +
                               ": " + c.rule + "\n");
  }
}

TEST(CliReport, RefusedValueNamesItAndItsRule) {
  struct Row {
    std::vector<std::string> values;
    const char* message;
  };
  const Row rows[] = {
      // The standard deviation is checked (and refused) before the sample size of 2.
      {{"100", "0", "50", "10", "0.6", "2", "110", "41"},
       "quillmar-es: SD_X: Standard deviations must have a positive value.\n"},
      {{"100", "15", "50", "10", "0.6", "100", "1e3", "41"}, "quillmar-es: CASE_X: Enter numeric data only.\n"},
      {{"100", "15", "50", "10", "0.6", "-5", "110", "41"},
       "quillmar-es: N: The sample size is 0 or less; it must be an integer greater than 3.\n"},
      {{"100", "15", "50", "10", "-.6.", "100", "110", "41"}, "quillmar-es: R_XY: Enter numeric data only.\n"},
      // Every argument is itself: none stands for another that starts with "-.".
      {{std::string(1, '\x1a') + "5", "15", "50", "10", "-.6", "100", "110", "41"},
       "quillmar-es: MEAN_X: Enter numeric data only.\n"},
  };
  for (const Row& row : rows) {
    const Run_result run = Run_cli(row.values);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, row.message);
  }
}

TEST(CliMessages, OneLineEachWithTheReason) {
  struct Row {
    std::vector<std::string> args;
    std::string input;
    int status;
    const char* message;  // the whole of standard error, after "quillmar-es: "
  };
  const std::string missing = "/nonexistent/cases.csv";
  const Row rows[] = {
      {{"1", "2", "3"}, "", 2, "expected 8 values, got 3 (quillmar-es --help shows the usage)"},
      {With({"--limits", "sideways"}, Example), "", 2,
       "--limits: \"sideways\" is not two-sided, lower or upper (quillmar-es --help shows the usage)"},
      {With({"--format", "json"}, Example), "", 2, "--format needs --batch (quillmar-es --help shows the usage)"},
      {With({"--jobs", "2"}, Example), "", 2, "--jobs needs --batch (quillmar-es --help shows the usage)"},
      {{"--batch", "-", "--jobs", "0"},
       "",
       2,
       "--jobs: \"0\" is not a whole number from 1 to 1024 (quillmar-es --help shows the usage)"},
      {{"--batch", "-", "1"},
       "",
       2,
       "--batch takes no values on the command line (quillmar-es --help shows the usage)"},
      // The command line is read as typed, and its messages quote it.
      {With({"--limits", "-.6"}, {"100", "15", "50", "10", ".6", "100", "110", "41"}), "", 2,
       "--limits: \"-.6\" is not two-sided, lower or upper (quillmar-es --help shows the usage)"},
      {With({"--limits=-.6"}, Example), "", 2,
       "--limits: \"-.6\" is not two-sided, lower or upper (quillmar-es --help shows the usage)"},
      {With({"--limits", "lower", "--limits", "upper"}, Example), "", 2,
       "--limits given twice: \"lower\" and \"upper\" (quillmar-es --help shows the usage)"},
      {{"--help=foo"}, "", 2, "--help takes no value: \"--help=foo\" (quillmar-es --help shows the usage)"},
      {With(Example, {"--notes"}), "", 2, "--notes needs a value (quillmar-es --help shows the usage)"},
      {{"--batch", "-", "--jobs", "0x10"},
       "",
       2,
       "--jobs: \"0x10\" is not a whole number from 1 to 1024 (quillmar-es --help shows the usage)"},
      {{"--batch", "-", "--format", "xml"},
       "",
       2,
       "--format: \"xml\" is not csv, json or report (quillmar-es --help shows the usage)"},
      {With({"--bogus"}, Example), "", 2, "unknown option \"--bogus\" (quillmar-es --help shows the usage)"},
      {With({"-x"}, Example), "", 2, "unknown option \"-x\" (quillmar-es --help shows the usage)"},
      {{"--batch", "-.5"}, "", 2, "cannot open -.5: No such file or directory"},
      {{"--batch", missing}, "", 2, "cannot open /nonexistent/cases.csv: No such file or directory"},
      {{"--batch", "/"}, "", 2, "cannot read /: Is a directory"},
      {{"--batch", "-"}, "", 2, "<stdin>: the input is empty: no header line"},
      {{"--batch", "-"},
       "\n\nmean_x,sd_x,mean_y,sd_y,r_xy,n,case_x\n1,2,3,4,0.5,10,7\n",
       2,
       "<stdin>:3: the header lacks the column(s) case_y (the line read as 7 fields separated by commas)"},
      {{"--batch", "-"},
       std::string(Header) + ",n\n",
       2,
       "<stdin>:1: column \"n\" appears more than once in the header"},
      {{"--batch", "-"}, std::string(Header) + ",N \n", 2, "<stdin>:1: columns \"n\" and \"N \" both name n"},
      {{"--batch", "-"},
       "mean_x,\"sd_x\"x\n",
       2,
       "<stdin>:1: malformed CSV in the header: text after the closing quote of a field"},
      {{"--batch", "-"},
       std::string("\xFF\xFEm\0", 4),
       2,
       "<stdin>:1: the input is not UTF-8 text (byte 0xFF); save it as UTF-8"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.message);
    const Run_result run = Run_cli(row.args, row.input);
    EXPECT_EQ(run.status, row.status);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, std::string("quillmar-es: ") + row.message + "\n");
  }

  // Output that cannot be written, for each way of writing it.
  if (access("/dev/full", W_OK) == 0) {
    const Run_result single = Run_cli(Example, "", "/dev/full");
    EXPECT_EQ(single.status, 2);
    EXPECT_EQ(single.err, "quillmar-es: cannot write the report: No space left on device\n");
    const Run_result batch = Run_cli({"--batch", Golden("two_rows.csv")}, "", "/dev/full");
    EXPECT_EQ(batch.status, 2);
    EXPECT_EQ(batch.err, "quillmar-es: cannot write the results: No space left on device\n");
  }

  // Nothing asked: the usage, as a usage error.
  const Run_result nothing = Run_cli({});
  EXPECT_EQ(nothing.status, 2);
  EXPECT_EQ(nothing.out, "");
  EXPECT_EQ(nothing.err.rfind("Usage:", 0), 0u) << nothing.err;

  const Run_result help = Run_cli({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("Usage:", 0), 0u);
  EXPECT_EQ(help.err, "");
  const Run_result version = Run_cli({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(Lines(version.out).size(), 1u);
  EXPECT_EQ(version.out.rfind("quillmar-es 1.", 0), 0u) << version.out;
}

TEST(CliMessages, ControlCharactersAndInvalidBytesAreShownEscaped) {
  // What would retitle the terminal (OSC ... BEL), clear it (CSI 2J, also
  // as the one-character C1 CSI) or is no text at all (a lone 0xFF) reaches
  // standard error and the report's headings as \xHH; other UTF-8 text is
  // kept.
  const std::string retitle = "\x1b]0;owned\x07";
  const std::string clear = "\x1b[2J";
  struct Row {
    const char* what;
    std::vector<std::string> args;
    std::string input;
    std::string err;  // after "quillmar-es: "
  };
  const Row rows[] = {
      {"an option's value", {"--limits", clear}, "", "--limits: \"\\x1b[2J\" is not two-sided, lower or upper"},
      {"a file name", {"--batch", "/nonexistent/\xff" + retitle}, "",
       "cannot open /nonexistent/\\xff\\x1b]0;owned\\x07: No such file or directory"},
      {"a header's name", {"--batch", "-"}, std::string(Header) + ",id" + clear + ",id" + clear + "\n",
       "<stdin>:1: column \"id\\x1b[2J\" appears more than once in the header"},
      {"a C1 control beside other UTF-8 text", {"--batch", "-"}, "caf\xc3\xa9\xc2\x9b" "2J,caf\xc3\xa9\xc2\x9b" "2J\n",
       "<stdin>:1: column \"caf\xc3\xa9\\xc2\\x9b2J\" appears more than once in the header"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const Run_result run = Run_cli(row.args, row.input);
    EXPECT_EQ(run.status, 2);
    // "--limits" asks for the usage too; the rest is the text.
    EXPECT_EQ(run.err.rfind("quillmar-es: " + row.err, 0), 0u) << run.err;
    EXPECT_EQ(run.err.find('\x1b'), std::string::npos);
  }
  // A report's headings: the row's own columns, named and valued, and the notes.
  const std::string input = "id" + retitle + ",note," + Header + "\n" + "a" + clear + ",\xc2\x9b,100,15,50,10,0.6,100,110,41\n";
  const Run_result report = Run_cli({"--batch", "-", "--format", "report", "--notes", "seen " + clear}, input);
  EXPECT_EQ(report.status, 0) << report.err;
  EXPECT_EQ(report.out.rfind("Input line 2: id\\x1b]0;owned\\x07 = a\\x1b[2J, note = \\xc2\\x9b\n", 0), 0u)
      << report.out;
  EXPECT_NE(report.out.find("seen \\x1b[2J"), std::string::npos);
  EXPECT_EQ(report.out.find('\x1b'), std::string::npos);
  EXPECT_EQ(report.out.find("\xc2\x9b"), std::string::npos);
}

TEST(CliPairedT, FirstExampleBackwardsIsTheMainReportWithThePairedT) {
  // The companion's report differs from the main one in the title, the fifth
  // input and the line of the derived correlation only.
  std::vector<std::string> expected = Lines(Read_file(Golden("example_two_sided.txt")));
  const auto at = [&](const std::string& prefix) {
    const auto found = std::find_if(expected.begin(), expected.end(),
                                    [&](const std::string& line) { return line.rfind(prefix, 0) == 0; });
    EXPECT_NE(found, expected.end()) << prefix;
    return found;
  };
  *at("Quillmar_ES.EXE:") =
      "Quillmar_t_ES.EXE: Builds a regression equation from summary data and a paired t value and applies it to an "
      "individual's scores";
  *at(" Correlation between predictor and criterion variable =") =
      " t value from a paired samples t-test on X and Y =                       41.523";
  expected.insert(at(" OUTPUTS:") + 1, " Correlation derived from the paired t = 0.600");
  EXPECT_EQ(Lines(Read_file(Golden("paired_t_first_example.txt"))), expected);
}

TEST(CliPairedT, PairedTThatGivesNoCorrelationIsRefused) {
  std::vector<std::string> values = Paired_worked_check;
  values[4] = "-3.2";
  const Run_result run = Run_cli(With({"--paired-t"}, values));
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "quillmar-es: PAIRED_T: The paired t (-3.200) and the difference between the means of X and Y "
            "(100.000 - 95.000 = 5.000) have opposite signs; the t of X paired with Y has the sign of mean X minus "
            "mean Y.\n");
}

TEST(CliPairedT, BatchRowsGiveExactlyOneOfRAndPairedT) {
  const std::string input =
      "id,mean_x,sd_x,mean_y,sd_y,r_xy,paired_t,n,case_x,case_y\n"
      "r,100,15,95,14,0.7,,40,110,90\n"            // line 2
      "t,100,15,95,14,,3.2,40,110,90\n"            // line 3
      "both,100,15,95,14,0.7,3.2,40,110,90\n"      // line 4
      "neither,100,15,95,14,,,40,110,90\n"         // line 5
      "zero,100,15,95,14,,0,40,110,90\n"           // line 6
      "too-small,100,15,95,14,,0.3,40,110,90\n";   // line 7
  const std::string refusals =
      "quillmar-es: <stdin>:4: r_xy and paired_t: Give exactly one of r_xy and paired_t.\n"
      "quillmar-es: <stdin>:5: r_xy and paired_t: Give exactly one of r_xy and paired_t.\n"
      "quillmar-es: <stdin>:6: paired_t: A paired t of 0, or equal means of X and Y (here 100.000 and 95.000), "
      "leaves the correlation undetermined.\n"
      "quillmar-es: <stdin>:7: paired_t: These inputs are inconsistent: the means and SDs of X and Y, the sample "
      "size and the paired t give a correlation of -25.45, and a correlation must lie between -1 and 1.\n";

  const Run_result csv = Run_cli({"--batch", "-"}, input);
  EXPECT_EQ(csv.status, 1);
  EXPECT_EQ(csv.err, refusals);
  const std::vector<std::string> lines = Lines(csv.out);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].rfind("id,mean_x,sd_x,mean_y,sd_y,r_xy,paired_t,n,case_x,case_y,Slope,", 0), 0u);
  EXPECT_EQ(lines[0].substr(lines[0].size() - 18), "ZOPUpper,r_derived") << lines[0];
  EXPECT_EQ(lines[1].back(), ',') << "no derived r for a row that gave r_xy";
  // r = 323.34375 / 420 = 0.769866071428571428..., as the double it was used as.
  EXPECT_EQ(lines[2].substr(lines[2].rfind(',')), ",0.7698660714285714") << lines[2];

  const Run_result json = Run_cli({"--batch", "-", "--format", "json"}, input);
  EXPECT_EQ(json.status, 1);
  EXPECT_EQ(json.err, refusals);
  const std::vector<std::string> objects = Lines(json.out);
  ASSERT_EQ(objects.size(), 2u);
  EXPECT_TRUE(nlohmann::json::parse(objects[0])["r_derived"].is_null());
  ExpectRelNear(nlohmann::json::parse(objects[1])["r_derived"].get<double>(), 0.7698660714285714, 1e-15);

  // A paired_t column alone serves every row; a row's report is the
  // companion's (under a heading with no columns of the row's own to show).
  const Run_result only_t =
      Run_cli({"--batch", "-", "--format", "report"},
              "mean_x,sd_x,mean_y,sd_y,paired_t,n,case_x,case_y\n100,15,95,14,3.2,40,110,90\n");
  EXPECT_EQ(only_t.status, 0) << only_t.err;
  EXPECT_EQ(only_t.out, "Input line 2\n" + Read_file(Golden("paired_t_worked_check.txt")));

  // Neither column: the header cannot serve; --paired-t is for one case.
  const Run_result neither = Run_cli({"--batch", "-"}, "mean_x,sd_x,mean_y,sd_y,n,case_x,case_y\n");
  EXPECT_EQ(neither.status, 2);
  EXPECT_NE(neither.err.find("r_xy (or paired_t)"), std::string::npos) << neither.err;
  const Run_result batch_flag = Run_cli({"--batch", "-", "--paired-t"}, std::string(Header) + "\n");
  EXPECT_EQ(batch_flag.status, 2);
  EXPECT_NE(batch_flag.err.find("--paired-t is for one case"), std::string::npos) << batch_flag.err;
}

TEST(CliBatch, GoodRowsComputedBadRowsReported) {
  const std::string huge = "1" + std::string(400, '0');  // beyond the largest double: refused
  // An SD of Y of 1e-300 with an obtained score of 1e300 passes every check,
  // but t (about 1e600) overflows a double: the row is refused naming the
  // more extreme of the two.
  const std::string tiny = "0." + std::string(299, '0') + "1";
  const std::string vast = "1" + std::string(300, '0');
  const std::string input = std::string("id,") + Header + ",limits\n" +
                            "good-1,100,15,50,10,0.6,100,110,41,\n"         // line 2
                            "sd,100,0,50,10,0.6,100,110,41,\n"              // line 3
                            "r,100,15,50,10,1,100,110,41,\n"                // line 4
                            "n,100,15,50,10,0.6,3.5,110,41,\n"              // line 5
                            "text,100,15,50,10,0.6,100,1e3,41,\n"           // line 6
                            "empty,100,15,50,10,0.6,100,110,,\n"            // line 7
                            "\"good, 2\",50,10,50,10,0.5,21,60,75,upper\n"  // line 8
                            "huge," +
                            huge +
                            ",15,50,10,0.6,100,110,41,\n"                  // line 9
                            "kind,100,15,50,10,0.6,100,110,41,sideways\n"  // line 10
                            "short,100,15\n"                               // line 11
                            "overflow,0,1,0," +
                            tiny + ",0.5,10,0," + vast +
                            ",\n"                                         // line 12
                            "\"quote\"d,100,15,50,10,0.6,100,110,41,\n";  // line 13
  const Run_result run = Run_cli({"--batch", "-"}, input);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "quillmar-es: <stdin>:3: sd_x: Standard deviations must have a positive value.\n"
            "quillmar-es: <stdin>:4: r_xy: The correlation must lie between  -1.0 and 1.0.\n"
            "quillmar-es: <stdin>:5: n: The value for sample size must be an integer greater than 3.\n"
            "quillmar-es: <stdin>:6: case_x: Enter numeric data only.\n"
            "quillmar-es: <stdin>:7: case_y: Data has not been entered in this field.\n"
            "quillmar-es: <stdin>:9: mean_x: Enter numeric data only.\n"
            "quillmar-es: <stdin>:10: limits: The limits must be two-sided, lower or upper.\n"
            "quillmar-es: <stdin>:11: 3 fields where the header has 10\n"
            "quillmar-es: <stdin>:12: case_y: At 1E300 this value takes the case's statistics out of the range of numbers; check it and the case's other values.\n"
            "quillmar-es: <stdin>:13: malformed CSV: text after the closing quote of a field\n");
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].rfind(std::string("id,") + Header + ",limits,Slope,Intercept,", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1].rfind("good-1,100,15,50,10,0.6,100,110,41,,0.39999999999999997,10.000000000000002,54,-13,", 0), 0u)
      << lines[1];
  // Upper limits only: par_l and PercentageLower stay empty, both Z-OP limits are there.
  EXPECT_EQ(lines[2].rfind("\"good, 2\",50,10,50,10,0.5,21,60,75,upper,0.5,25,55,20,", 0), 0u) << lines[2];
  EXPECT_NE(lines[2].find(",19,"), std::string::npos);
  EXPECT_NE(lines[2].find(",,-4.6222"), std::string::npos) << "par_l empty, then par_u";
}

TEST(CliBatch, ReportHeadsEachRowAndSaysWhyRowsWereRefused) {
  // Every row has its place, in input order: a heading with its line and
  // its own columns (not the case's), then the single-case report of its
  // values, or why there is none; where a malformed input stops, the output
  // says so.
  const std::string tiny = "0." + std::string(299, '0') + "1";
  const std::string vast = "1" + std::string(300, '0');
  const std::string input = "id,note,mean_x,sd_x,mean_y,sd_y,r_xy,n,case_x,case_y,limits\n"
                            "a1,\"seen twice, in May\",100,15,50,10,0.6,100,110,41,\n"  // line 2
                            "a2,,100,0,50,10,0.6,100,110,41,\n"                       // line 3
                            "\"a\"\"3\",x,50,10,50,10,0.5,21,60,75,upper\n"           // line 4
                            "a4,short,100,15\n"                                       // line 5
                            "a5,overflow,0,1,0," +
                            tiny + ",0.5,10,0," + vast +
                            ",\n"                                                   // line 6
                            "\"a6\nnext\",y,100,15,50,10,-.6,100,110,41,lower\n"     // lines 7-8
                            "\"a7,100,15,50,10,0.6,100,110,41,\n";                   // line 9
  const std::string notes = "Batch of May";
  const auto report = [&](const std::string& limits, const std::vector<std::string>& values) {
    const Run_result single = Run_cli(With({"--notes", notes, "--limits", limits}, values));
    EXPECT_EQ(single.status, 0) << single.err;
    return single.out;
  };
  const std::string separator = "------------------------------------\n";
  const std::string expected =
      "Input line 2: id = a1, note = \"seen twice, in May\"\n" + report("two-sided", Example) + separator +
      "Input line 3: id = a2, note = \"\"\n Not computed: sd_x: Standard deviations must have a positive value.\n\n" +
      separator + "Input line 4: id = \"a\"\"3\", note = x\n" +
      report("upper", {"50", "10", "50", "10", "0.5", "21", "60", "75"}) + separator +
      "Input line 5\n Not computed: 4 fields where the header has 11\n\n" + separator +
      "Input line 6: id = a5, note = overflow\n Not computed: case_y: At 1E300 this value takes the case's statistics out of the range of numbers; check it and the case's other values.\n\n" + separator +
      "Input line 7: id = a6 next, note = y\n" + report("lower", {"100", "15", "50", "10", "-.6", "100", "110", "41"}) +
      separator +
      "Input line 9\n Reading stopped here: the quoted field that starts on this line is not closed before the end "
      "of the input\n\n";
  // The messages are those of any other format.
  const std::string messages =
      "quillmar-es: <stdin>:3: sd_x: Standard deviations must have a positive value.\n"
      "quillmar-es: <stdin>:5: 4 fields where the header has 11\n"
      "quillmar-es: <stdin>:6: case_y: At 1E300 this value takes the case's statistics out of the range of numbers; check it and the case's other values.\n"
      "quillmar-es: <stdin>:9: the quoted field that starts on this line is not closed before the end of the input\n";
  EXPECT_EQ(Run_cli({"--batch", "-"}, input).err, messages);
  for (const char* jobs : {"1", "3"}) {
    SCOPED_TRACE(std::string(jobs) + " workers");
    const Run_result run = Run_cli({"--batch", "-", "--format", "report", "--notes", notes, "--jobs", jobs}, input);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, messages);
    EXPECT_EQ(run.out, expected);
  }
}

// The result columns of a CSV output line: what follows the input's columns.
std::vector<std::string> Result_fields(const std::string& line, std::size_t input_columns, char separator = ',') {
  std::vector<std::string> fields;
  std::string field;
  bool quoted = false;
  for (const char ch : line) {
    if (ch == '"') {
      quoted = !quoted;
    } else if (ch == separator && !quoted) {
      fields.push_back(field);
      field.clear();
    } else {
      field += ch;
    }
  }
  fields.push_back(field);
  return {fields.begin() + static_cast<std::ptrdiff_t>(input_columns), fields.end()};
}

TEST(CliBatch, SpreadsheetCsvReadsAsPlainCsv) {
  // As a spreadsheet saves "CSV UTF-8": a byte-order mark, CRLF, its own
  // spelling of the names, quoted fields (a line break inside one).
  const std::string plain = std::string("id,") + Header + "\n" +
                            "a,100,15,50,10,0.6,100,110,41\n"
                            "b,50,10,50,10,0.5,21,60,75\n";
  const std::string spreadsheet =
      "\xEF\xBB\xBF"
      "Id, Mean_X ,SD_X,\"Mean_Y\",Sd_Y,R_XY,N,Case_X,CASE_Y\r\n"
      "\"a\r\nnote\",\"100\",15,50,10,0.6,100,110,41\r\n"
      "\r\n"
      "b,50,10,50,10,0.5,21,60,75\r\n";
  const Run_result run = Run_cli({"--batch", "-"}, spreadsheet);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  // The header and the passed-through fields as written.
  EXPECT_EQ(run.out.rfind("Id, Mean_X ,SD_X,Mean_Y,Sd_Y,R_XY,N,Case_X,CASE_Y,Slope,", 0), 0u) << run.out;
  EXPECT_NE(run.out.find("\n\"a\r\nnote\",100,15,"), std::string::npos);
  // The same results.
  const std::vector<std::string> want = Lines(Run_cli({"--batch", "-", "--format", "json"}, plain).out);
  const std::vector<std::string> got = Lines(Run_cli({"--batch", "-", "--format", "json"}, spreadsheet).out);
  ASSERT_EQ(want.size(), 2u);
  ASSERT_EQ(got.size(), 2u);
  for (std::size_t row = 0; row < 2; ++row) {
    const nlohmann::json expected = nlohmann::json::parse(want[row]);
    const nlohmann::json actual = nlohmann::json::parse(got[row]);
    EXPECT_EQ(actual.size(), expected.size());
    for (const auto& [name, value] : expected.items()) {
      const bool input_column =
          name == "id" || (std::string(",") + Header + ",").find("," + name + ",") != std::string::npos;
      if (input_column) continue;
      EXPECT_EQ(actual[name], value) << name;
    }
  }
  EXPECT_EQ(nlohmann::json::parse(got[0])["Id"], "a\r\nnote");

  // A refused value is named by line and column in the same way.
  const Run_result line_three = Run_cli({"--batch", "-"},
                                        "\xEF\xBB\xBF"
                                        "Mean_X,SD_X,Mean_Y,SD_Y,R_XY,N,Case_X,Case_Y\r\n100,15,50,10,.6,100,110,41\r\n"
                                        "100,-1,50,10,.6,100,110,41\r\n");
  EXPECT_EQ(line_three.status, 1);
  EXPECT_EQ(line_three.err, "quillmar-es: <stdin>:3: sd_x: Standard deviations must have a positive value.\n");
  EXPECT_EQ(Lines(line_three.out).size(), 2u);
}

TEST(CliBatch, SemicolonsAndTabsWithDecimalCommas) {
  // The twins of one file: the comma file, and as spreadsheets with a
  // decimal comma save it, separated by semicolons or by tabs.  The same
  // results, written with commas and points unless the input's own dialect
  // is asked for.
  const std::string semicolons = Read_file(Golden("two_rows_semicolon.csv"));
  std::string tabs = semicolons;
  std::replace(tabs.begin(), tabs.end(), ';', '\t');
  const std::vector<std::string> twin = Lines(Run_cli({"--batch", Golden("two_rows.csv")}).out);
  ASSERT_EQ(twin.size(), 3u);
  struct Row {
    const char* what;
    std::string input;
    char separator;
  };
  for (const Row& row : {Row{"semicolons", semicolons, ';'}, Row{"tabs", tabs, '\t'}}) {
    SCOPED_TRACE(row.what);
    const Run_result standard = Run_cli({"--batch", "-"}, row.input);
    EXPECT_EQ(standard.status, 0) << standard.err;
    const std::vector<std::string> lines = Lines(standard.out);
    ASSERT_EQ(lines.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(Result_fields(lines[i], 10), Result_fields(twin[i], 10));
    // The input's fields pass through as written, the quoted one quoted again.
    EXPECT_EQ(lines[1].rfind("first,100,15,50,10,\"0,6\",100,110,41,,", 0), 0u) << lines[1];

    const Run_result own = Run_cli({"--batch", "-", "--output-dialect", "input"}, row.input);
    EXPECT_EQ(own.status, 0) << own.err;
    const std::vector<std::string> own_lines = Lines(own.out);
    ASSERT_EQ(own_lines.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
      std::vector<std::string> expected = Result_fields(twin[i], 10);
      for (std::string& field : expected) std::replace(field.begin(), field.end(), '.', ',');
      EXPECT_EQ(Result_fields(own_lines[i], 10, row.separator), expected);
    }
    EXPECT_EQ(own_lines[2].rfind(std::string("second") + row.separator + "50", 0), 0u) << own_lines[2];
  }

  // A header whose separator is none of these is read as one field, and the
  // message says so.
  const Run_result pipes = Run_cli({"--batch", "-"}, "mean_x|sd_x|mean_y|sd_y|r_xy|n|case_x|case_y\n");
  EXPECT_EQ(pipes.status, 2);
  EXPECT_EQ(pipes.err,
            "quillmar-es: <stdin>:1: the header lacks the column(s) mean_x, sd_x, mean_y, sd_y, r_xy (or paired_t), "
            "n, case_x, case_y (the line read as 1 field separated by commas)\n");
  // A comma file keeps its points: a decimal comma there is another field.
  const Run_result comma = Run_cli({"--batch", "-"}, std::string(Header) + "\n100,15,50,10,\"0,6\",100,110,41\n");
  EXPECT_EQ(comma.err, "quillmar-es: <stdin>:2: r_xy: Enter numeric data only.\n");
}

TEST(CliBatch, MalformedInputStopsAfterTheRowsBeforeIt) {
  const std::string good = "100,15,50,10,0.6,100,110,41\n";
  struct Row {
    const char* what;
    std::string input;
    int status;
    std::size_t rows_written;
    const char* message;
  };
  const Row rows[] = {
      {"a quote never closed", std::string(Header) + "\n" + good + good + "\"100,15,50,10,0.6,100,110,41\n" + good, 1,
       2,
       "quillmar-es: <stdin>:4: the quoted field that starts on this line is not closed before the end of the input\n"},
      {"Latin-1 text", std::string(Header) + "\n" + good + "100,15,50,10,0.6,100,110,41,caf\xE9\n" + good, 1, 1,
       "quillmar-es: <stdin>:3: the input is not UTF-8 text (byte 0xE9); save it as UTF-8\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const Run_result run = Run_cli({"--batch", "-"}, row.input);
    EXPECT_EQ(run.status, row.status);
    EXPECT_EQ(run.err, row.message);
    EXPECT_EQ(Lines(run.out).size(), row.rows_written + 1);
  }
}

TEST(CliBatch, AFarOutCaseComputesWithoutAMessage) {
  // A case whose percentage limits take the normal distribution function
  // far out.  Nothing shows a message while a case computes: alone or in a
  // batch it is written with nothing on the errors and exit status 0, and
  // the report puts its report straight under the row's heading.
  const std::vector<std::string> values = {"0", ".00001", "0", "999999", "0", "4", "999999", "-99999"};
  const Run_result single = Run_cli(values);
  EXPECT_NE(single.out, "");
  EXPECT_EQ(single.err, "");
  EXPECT_EQ(single.status, 0);

  std::string input = std::string(Header) + "\n100,15,50,10,0.6,100,110,41\n";
  for (std::size_t i = 0; i < values.size(); ++i) input += (i == 0 ? "" : ",") + values[i];
  input += "\n";
  const Run_result batch = Run_cli({"--batch", "-"}, input);
  EXPECT_EQ(Lines(batch.out).size(), 3u);
  EXPECT_EQ(batch.err, "");
  EXPECT_EQ(batch.status, 0);

  const Run_result report = Run_cli({"--batch", "-", "--format", "report"}, input);
  const std::string heading = "------------------------------------\nInput line 3\n";
  EXPECT_NE(report.out.find(heading + "\nQuillmar_ES.EXE: "), std::string::npos) << report.out;
}

// The digits of a number's text without its sign, point, exponent and
// leading or trailing zeros.
std::string Significant_digits(const std::string& text) {
  std::string digits;
  for (const char ch : text.substr(0, text.find_first_of("eE"))) {
    if (ch >= '0' && ch <= '9') digits += ch;
  }
  digits.erase(0, digits.find_first_not_of('0'));
  digits.erase(digits.find_last_not_of('0') + 1);
  return digits;
}

// The fewest significant digits with which printf writes `value` so that it
// reads back the same.
std::string Shortest_by_printf(double value) {
  char text[40];
  for (int digits = 1; digits <= 17; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    if (std::strtod(text, nullptr) == value) break;
  }
  return text;
}

TEST(CliBatch, CsvNumbersReadBackAsTheJsonDoubles) {
  const Run_result csv = Run_cli({"--batch", Golden("two_rows.csv")});
  const Run_result json = Run_cli({"--batch", Golden("two_rows.csv"), "--format", "json"});
  ASSERT_EQ(csv.status, 0);
  ASSERT_EQ(json.status, 0);
  const std::vector<std::string> csv_lines = Lines(csv.out);
  const std::vector<std::string> json_lines = Lines(json.out);
  ASSERT_EQ(csv_lines.size(), 3u);
  ASSERT_EQ(json_lines.size(), 2u);
  const std::vector<std::string> names = Result_fields(csv_lines[0], 10);
  ASSERT_EQ(names.size(), 20u);
  for (std::size_t row = 0; row < 2; ++row) {
    const nlohmann::json object = nlohmann::json::parse(json_lines[row]);
    const std::vector<std::string> fields = Result_fields(csv_lines[row + 1], 10);
    ASSERT_EQ(fields.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
      SCOPED_TRACE(names[i] + " = " + fields[i]);
      if (object[names[i]].is_null()) {
        EXPECT_EQ(fields[i], "");
        continue;
      }
      const double value = object[names[i]].get<double>();
      EXPECT_EQ(std::strtod(fields[i].c_str(), nullptr), value);
      EXPECT_EQ(Significant_digits(fields[i]), Significant_digits(Shortest_by_printf(value)));
    }
  }
  EXPECT_EQ(Result_fields(csv_lines[1], 10)[2], "54") << "PredictedY";
}

TEST(CliBatch, ColumnsHelpDescribesEveryResultColumn) {
  const Run_result columns = Run_cli({"--columns"});
  EXPECT_EQ(columns.status, 0);
  // An input with a paired_t column, so that its output has every column.
  const Run_result csv =
      Run_cli({"--batch", "-"}, "mean_x,sd_x,mean_y,sd_y,paired_t,n,case_x,case_y\n100,15,95,14,3.2,40,110,90\n");
  ASSERT_EQ(csv.status, 0) << csv.err;
  const std::vector<std::string> names = Result_fields(Lines(csv.out)[0], 8);
  EXPECT_EQ(names.back(), "r_derived");
  for (const std::string& name : names) {
    EXPECT_NE(columns.out.find("\n  " + name + " "), std::string::npos) << name;
  }
}

TEST(CliBatch, JsonReadsBack) {
  const Run_result run = Run_cli({"--batch", Golden("two_rows.csv"), "--format", "json"});
  EXPECT_EQ(run.status, 0);
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 2u);
  const nlohmann::json first = nlohmann::json::parse(lines[0]);
  const nlohmann::json second = nlohmann::json::parse(lines[1]);
  EXPECT_EQ(first["case"], "first");
  // The case's values as the numbers read, the other input columns as written.
  EXPECT_EQ(first["r_xy"], 0.6);
  EXPECT_EQ(first["n"], 100);
  EXPECT_TRUE(first["n"].is_number_integer());
  EXPECT_EQ(first["df"], 98);
  // The worked example's values (see the core tests for their digits).
  ExpectRelNear(first["ZOPLower"].get<double>(), -1.94126, 1e-5);
  ExpectRelNear(first["PercentageUpper"].get<double>(), 9.89069, 1e-5);
  EXPECT_EQ(second["limits"], "lower");
  EXPECT_TRUE(second["par_u"].is_null());
  EXPECT_TRUE(second["PercentageUpper"].is_null());
  EXPECT_TRUE(second["ZOPUpper"].is_number());
  EXPECT_EQ(second.size(), 10u + 20u);
}

TEST(CliBatch, OutputInInputOrderWhateverTheWorkers) {
  // Enough rows for every worker; the same case must give the same line
  // whichever worker computed it, in its own place, with refused rows
  // reported in between in order.
  const char* const cases[] = {"100,15,50,10,0.6,100,110,41", "50,10,50,10,0.5,21,60,75", "0,1,0,1,-0.3,4,1.5,-2",
                               "0,0,0,1,-0.3,4,1.5,-2"};
  std::string input = std::string("id,") + Header + "\n";
  constexpr int Rows = 60;
  for (int i = 0; i < Rows; ++i) input += std::to_string(i) + "," + cases[i % 4] + "\n";
  const Run_result one = Run_cli({"--batch", "-", "--jobs", "1"}, input);
  EXPECT_EQ(one.status, 1);
  const std::vector<std::string> lines = Lines(one.out);
  ASSERT_EQ(lines.size(), Rows * 3 / 4 + 1u);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const int id = static_cast<int>(i - 1) / 3 * 4 + static_cast<int>(i - 1) % 3;
    const std::string& line = lines[i];
    ASSERT_EQ(line.rfind(std::to_string(id) + ",", 0), 0u) << line;
    const std::string& first_of_kind = lines[id % 4 + 1];
    EXPECT_EQ(line.substr(line.find(',')), first_of_kind.substr(first_of_kind.find(',')));
  }
  const std::vector<std::string> refusals = Lines(one.err);
  ASSERT_EQ(refusals.size(), Rows / 4u);
  for (int i = 0; i < Rows / 4; ++i)
    EXPECT_EQ(refusals[i].rfind("quillmar-es: <stdin>:" + std::to_string(4 * i + 5) + ":", 0), 0u);
  for (const char* jobs : {"2", "3"}) {
    const Run_result many = Run_cli({"--batch", "-", "--jobs", jobs}, input);
    EXPECT_EQ(many.out, one.out) << jobs << " workers";
    EXPECT_EQ(many.err, one.err) << jobs << " workers";
  }
}

// Writes `text` to `fd` in full.
bool Write_all(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t count = write(fd, text.data() + done, text.size() - done);
    if (count <= 0) return false;
    done += static_cast<std::size_t>(count);
  }
  return true;
}

TEST(CliBatch, ResultsStreamBeforeTheInputEnds) {
  // The input stays open after its first row: that row's result must come
  // out while the tool is still waiting for more.
  int to_tool[2];
  int from_tool[2];
  ASSERT_EQ(pipe(to_tool), 0);
  ASSERT_EQ(pipe(from_tool), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, to_tool[0], 0);
  posix_spawn_file_actions_adddup2(&actions, from_tool[1], 1);
  posix_spawn_file_actions_addclose(&actions, to_tool[1]);
  posix_spawn_file_actions_addclose(&actions, from_tool[0]);
  std::vector<std::string> argv_text = {QUILLMAR_CLI, "--batch", "-"};
  std::vector<char*> argv;
  for (std::string& arg : argv_text) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, QUILLMAR_CLI, &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  close(to_tool[0]);
  close(from_tool[1]);

  ASSERT_TRUE(Write_all(to_tool[1], std::string(Header) + "\n100,15,50,10,0.6,100,110,41\n"));
  std::string out;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (std::count(out.begin(), out.end(), '\n') < 2 && std::chrono::steady_clock::now() < deadline) {
    pollfd ready{from_tool[0], POLLIN, 0};
    if (poll(&ready, 1, 1000) <= 0) continue;
    char buffer[4096];
    const ssize_t count = read(from_tool[0], buffer, sizeof buffer);
    if (count <= 0) break;
    out.append(buffer, static_cast<std::size_t>(count));
  }
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 2) << "no result while the input is open: " << out;

  ASSERT_TRUE(Write_all(to_tool[1], "50,10,50,10,0.5,21,60,75\n"));
  close(to_tool[1]);
  char buffer[4096];
  for (ssize_t count; (count = read(from_tool[0], buffer, sizeof buffer)) > 0;) {
    out.append(buffer, static_cast<std::size_t>(count));
  }
  close(from_tool[0]);
  int wait_status = 0;
  waitpid(pid, &wait_status, 0);
  EXPECT_TRUE(WIFEXITED(wait_status) && WEXITSTATUS(wait_status) == 0);
  EXPECT_EQ(Lines(out).size(), 3u);
}

TEST(CliBatch, StopsAtTheFirstWriteThatFails) {
  // With SIGPIPE ignored, a write to a pipe whose reader has gone fails
  // instead of ending the tool: the batch must stop there rather than read
  // and compute the rest for nobody.  Its input is a file whose offset the
  // tool shares with this test, so what it read afterwards measures the work
  // it did, whatever the speed of the machine.
  constexpr int Rows = 100000;
  std::string input = std::string(Header) + "\n";
  for (int i = 0; i < Rows; ++i) input += "100,15,50,10,0.6,100,110,41\n";
  const std::string in_path = Temp_file(input);
  const std::string err_path = Temp_file("");
  const int in_fd = open(in_path.c_str(), O_RDONLY);
  ASSERT_GE(in_fd, 0);
  int from_tool[2];
  ASSERT_EQ(pipe(from_tool), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in_fd, 0);
  posix_spawn_file_actions_adddup2(&actions, from_tool[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_TRUNC, 0);
  posix_spawn_file_actions_addclose(&actions, from_tool[0]);
  std::vector<std::string> argv_text = {QUILLMAR_CLI, "--batch", "-"};
  std::vector<char*> argv;
  for (std::string& arg : argv_text) argv.push_back(arg.data());
  argv.push_back(nullptr);
  // An ignored signal stays ignored in the program the child runs.
  struct sigaction ignore {};
  struct sigaction previous {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &previous);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, QUILLMAR_CLI, &actions, nullptr, argv.data(), environ);
  sigaction(SIGPIPE, &previous, nullptr);
  posix_spawn_file_actions_destroy(&actions);
  close(from_tool[1]);
  ASSERT_EQ(spawned, 0);

  // The header line, then the reader goes, as `head -1` does.
  std::string first_line;
  for (char ch; read(from_tool[0], &ch, 1) == 1 && ch != '\n';) first_line += ch;
  close(from_tool[0]);
  int wait_status = 0;
  waitpid(pid, &wait_status, 0);
  const off_t read_by_tool = lseek(in_fd, 0, SEEK_CUR);
  close(in_fd);

  EXPECT_EQ(first_line.rfind("mean_x,sd_x,", 0), 0u) << first_line;
  EXPECT_TRUE(WIFEXITED(wait_status) && WEXITSTATUS(wait_status) == 2) << wait_status;
  EXPECT_EQ(Read_file(err_path), "quillmar-es: cannot write the results: Broken pipe\n");
  // All it read: the rows written, a window of rows computed or waiting
  // and one read ahead of those, a small part of the input.
  EXPECT_LT(read_by_tool, static_cast<off_t>(input.size() / 4)) << "bytes of input read";
  std::remove(in_path.c_str());
  std::remove(err_path.c_str());
}

}  // namespace
