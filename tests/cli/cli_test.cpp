// The command-line tool, run as a separate process: reports diffed byte for
// byte against golden files, batch input with good and bad rows, usage
// errors and the JSON output read back by a JSON parser.
//
// Golden files: tests/cli/golden.  example_two_sided.txt is line for line the
// example report of the first worked case (MEAN_X 100, SD_X 15,
// MEAN_Y 50, SD_Y 10, R_XY 0.6, N 100, CASE_X 110, CASE_Y 41), apart from the
// five method lines that are ours to word; the others differ from it only
// where their case asks for a difference (limits kind, notes, a wide value,
// a second report after its separator).
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "../core/test_support.h"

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

// Runs quillmar-es with `args`, `input` on its standard input.
Run_result Run_cli(const std::vector<std::string>& args, const std::string& input = "") {
  const std::string in_path = Temp_file(input);
  const std::string out_path = Temp_file("");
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
  result.out = Read_file(out_path);
  result.err = Read_file(err_path);
  std::remove(in_path.c_str());
  std::remove(out_path.c_str());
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

TEST(CliReport, MatchesGoldenFiles) {
  struct Row {
    std::vector<std::string> args;
    const char* golden;
  };
  const Row rows[] = {
      {Example, "example_two_sided.txt"},
      {With({"--limits", "two-sided"}, Example), "example_two_sided.txt"},
      {With({"--limits", "lower"}, Example), "example_lower.txt"},
      {With({"--limits", "upper"}, Example), "example_upper.txt"},
      {With({"--notes", "The case was seen twice.\nSecond session after a week."}, Example), "notes_two_lines.txt"},
      // A final empty notes line is not a line of the notes.
      {With({"--notes", "The case was seen twice.\nSecond session after a week.\n"}, Example),
       "notes_two_lines.txt"},
      {{"123456", "15", "50", "10", "0.6", "100", "110", "41"}, "wide_value.txt"},
      // Two rows as the results memo accumulates them: the second after the separator.
      {{"--batch", Golden("two_rows.csv"), "--format", "report"}, "two_reports.txt"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.golden);
    const Run_result run = Run_cli(row.args);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, Read_file(Golden(row.golden)));
  }
}

TEST(CliReport, RefusedValueShowsTheWorksheetMessage) {
  // The standard deviation is checked (and refused) before the sample size of 2.
  const Run_result run = Run_cli({"100", "0", "50", "10", "0.6", "2", "110", "41"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "INPUT ERROR\n(  Standard deviation for predictor variable (X) in sample:  0.000  )\n"
            "Standard deviations must have a positive value.\n");
}

TEST(CliBatch, GoodRowsComputedBadRowsReported) {
  const std::string huge = "1" + std::string(400, '0');  // beyond the largest double: refused
  // An SD of Y of 1e-300 with an obtained score of 1e300 passes every check,
  // but t (about 1e600) overflows a double on its way to the t distribution.
  const std::string tiny = "0." + std::string(299, '0') + "1";
  const std::string vast = "1" + std::string(300, '0');
  const std::string input = std::string("id,") + Header + ",limits\n" +
                            "good-1,100,15,50,10,0.6,100,110,41,\n"  // row 1
                            "sd,100,0,50,10,0.6,100,110,41,\n"       // row 2
                            "r,100,15,50,10,1,100,110,41,\n"         // row 3
                            "n,100,15,50,10,0.6,3.5,110,41,\n"       // row 4
                            "text,100,15,50,10,0.6,100,1e3,41,\n"    // row 5
                            "empty,100,15,50,10,0.6,100,110,,\n"     // row 6
                            "\"good, 2\",50,10,50,10,0.5,21,60,75,upper\n"  // row 7
                            "huge," + huge + ",15,50,10,0.6,100,110,41,\n"  // row 8
                            "kind,100,15,50,10,0.6,100,110,41,sideways\n"    // row 9
                            "short,100,15\n"                                 // row 10
                            "overflow,0,1,0," + tiny + ",0.5,10,0," + vast + ",\n";  // row 11
  const Run_result run = Run_cli({"--batch", "-"}, input);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "row 2, column sd_x: Standard deviations must have a positive value.\n"
            "row 3, column r_xy: The correlation must lie between  -1.0 and 1.0.\n"
            "row 4, column n: The value for sample size must be an integer greater than 3.\n"
            "row 5, column case_x: Enter numeric data only.\n"
            "row 6, column case_y: Data has not been entered in this field.\n"
            "row 8, column mean_x: Enter numeric data only.\n"
            "row 9, column limits: The limits must be two-sided, lower or upper.\n"
            "row 10: 3 fields where the header has 10\n"
            "row 11: Floating point overflow.\n");
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].rfind(std::string("id,") + Header + ",limits,Slope,Intercept,", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1].rfind("good-1,100,15,50,10,0.6,100,110,41,,0.39999999999999999,", 0), 0u) << lines[1];
  // Upper limits only: par_l and PercentageLower stay empty, both Z-OP limits are there.
  EXPECT_EQ(lines[2].rfind("\"good, 2\",50,10,50,10,0.5,21,60,75,upper,0.5,25,55,20,", 0), 0u) << lines[2];
  EXPECT_NE(lines[2].find(",19,"), std::string::npos);
  EXPECT_NE(lines[2].find(",,-4.6222"), std::string::npos) << "par_l empty, then par_u";
}

TEST(CliBatch, UsageErrors) {
  struct Row {
    std::vector<std::string> args;
    std::string input;
    const char* in_message;
  };
  const Row rows[] = {
      {{}, "", "expected 8 values, got 0"},
      {{"1", "2", "3"}, "", "expected 8 values, got 3"},
      {With({"--limits", "sideways"}, Example), "", "--limits"},
      {With({"--format", "json"}, Example), "", "--format needs --batch"},
      {With({"--colour"}, Example), "", "--colour"},
      {{"--batch", "-", "1"}, "", "takes no values"},
      {{"--batch", "-"}, "mean_x,sd_x,mean_y,sd_y,r_xy,n,case_x\n1,2,3,4,0.5,10,7\n", "case_y"},
      {{"--batch", "-"}, std::string(Header) + ",n\n", "\"n\" appears more than once"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.in_message);
    const Run_result run = Run_cli(row.args, row.input);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(row.in_message), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("Usage:"), std::string::npos) << run.err;
  }

  const Run_result help = Run_cli({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("Usage:", 0), 0u);
  EXPECT_EQ(help.err, "");
}

TEST(CliBatch, JsonReadsBack) {
  const Run_result run = Run_cli({"--batch", Golden("two_rows.csv"), "--format", "json"});
  EXPECT_EQ(run.status, 0);
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 2u);
  const nlohmann::json first = nlohmann::json::parse(lines[0]);
  const nlohmann::json second = nlohmann::json::parse(lines[1]);
  EXPECT_EQ(first["case"], "first");
  EXPECT_EQ(first["r_xy"], "0.6");  // input columns as written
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

TEST(CliBatch, LargeBatchKeepsInputOrder) {
  // Enough rows for both workers; the same case must give the same line
  // whichever worker computed it, in its own place.
  const char* const cases[] = {"100,15,50,10,0.6,100,110,41", "50,10,50,10,0.5,21,60,75",
                               "0,1,0,1,-0.3,4,1.5,-2"};
  std::string input = std::string("id,") + Header + "\n";
  constexpr int Rows = 60;
  for (int i = 0; i < Rows; ++i) input += std::to_string(i) + "," + cases[i % 3] + "\n";
  const Run_result run = Run_cli({"--batch", "-"}, input);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), Rows + 1u);
  for (int i = 0; i < Rows; ++i) {
    const std::string& line = lines[i + 1];
    ASSERT_EQ(line.rfind(std::to_string(i) + ",", 0), 0u) << line;
    const std::string& first_of_kind = lines[i % 3 + 1];
    EXPECT_EQ(line.substr(line.find(',')), first_of_kind.substr(first_of_kind.find(',')));
  }
}

}  // namespace
