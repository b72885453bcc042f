// SPDX-License-Identifier: GPL-3.0-or-later
// A patient's battery: every kind of norm gives the single case's numbers
// bit for bit (the same entry, from the same texts), in the norm's abnormal
// direction; and the command line's battery as a process: its rows, the
// summary's count and base rate, the faults of the library and the
// patients' file with their exit status, the report and the pictures; and a
// case against a control sample alone from the command line and a batch file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "cli/batch_columns.h"
#include "cli/battery_run.h"
#include "cli/control_rows.h"
#include "cli/regression_rows.h"
#include "../core/test_support.h"

namespace {

// Checks battery scoring twice over: in process, by setting Assess_patient's results beside those
// of Assess for the same values, and from outside, by running the tool through a shell and reading
// its exit status, output and errors. The in-process part maps a header to columns, scores one row
// and walks the tests in the library's order, so the hand-built single cases must stand in that
// order. The process tests all go through Run_tool, which leaves its output in temporary files
// named by stem and process id. Two files alive at once in one process therefore need different
// stems.
const std::filesystem::path Fixtures = std::filesystem::path(QUILLMAR_GOLDEN_DIR).parent_path() / "battery";

// Binary mode keeps line ends as they are, which the exact comparisons need. A file that cannot be
// opened reads as an empty string, so a missing output shows up later as a failed comparison.
std::string Read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Two values the same to the last bit (NaN the same as NaN).
bool Same_bits(Extended a, Extended b) {
  // NaN compares unequal even to itself and has many bit patterns, so two NaNs are matched here
  // before the bytes are looked at.
  if (Is_nan(a) || Is_nan(b)) return Is_nan(a) && Is_nan(b);
  // An 80-bit extended number fills 10 bytes; the bytes that pad the type to its full size have no
  // defined value and would give false differences. Comparing bytes also tells 0 from -0.
  return std::memcmp(&a, &b, 10) == 0;
}

// Pairs each field with its name so that a failure says which number differs and in which test.
// EXPECT rather than ASSERT lets one run list all the differing fields.
void Expect_same_results(const CaseResults& battery, const CaseResults& single, const std::string& test) {
  const struct {
    const char* name;
    Extended a, b;
  } fields[] = {
      {"PredictedY", battery.PredictedY, single.PredictedY},   {"Discrepancy", battery.Discrepancy, single.Discrepancy},
      {"SEest", battery.SEest, single.SEest},                  {"SEnewCase", battery.SEnewCase, single.SEnewCase},
      {"t", battery.t, single.t},                              {"OneTailedP", battery.OneTailedP, single.OneTailedP},
      {"Percentage", battery.Percentage, single.Percentage},   {"ZOP", battery.ZOP, single.ZOP},
      {"ZOPLower", battery.ZOPLower, single.ZOPLower},         {"ZOPUpper", battery.ZOPUpper, single.ZOPUpper},
      {"PercentageLower", battery.PercentageLower, single.PercentageLower},
      {"PercentageUpper", battery.PercentageUpper, single.PercentageUpper},
  };
  for (const auto& f : fields) EXPECT_TRUE(Same_bits(f.a, f.b)) << test << ": " << f.name << " " << f.a << " vs " << f.b;
  EXPECT_EQ(battery.df, single.df) << test;
}

// The single case's request as the command line builds it: the values of
// one case, or a batch file's header and row.
AssessmentRequest Batch_request(const std::string& header, const std::string& row) {
  // Splits at bare commas without regard to quotes, and getline drops an empty last field ("a,b,"
  // gives two). The literals passed here have neither.
  const auto split = [](const std::string& line) {
    cli::Csv_record fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
    return fields;
  };
  const cli::Csv_record names = split(header);
  const cli::Batch_columns columns = cli::Map_batch_columns(names);
  // The header must be one that maps to a regression, because columns.regression is dereferenced
  // here.
  return cli::Regression_request(split(row), *columns.regression);
}

TEST(BatteryEntry, EachKindOfNormGivesTheSingleCaseNumbersBitForBit) {
  const NormLibrary library = ReadNormLibrary(Read_file(Fixtures / "norms.json"));
  const cli::Csv_record header = {"id", "age", "education", "reading", "Naming", "Word recall", "Trail making B",
                                  "Fluency", "clinic"};
  const cli::Battery_columns columns = cli::Map_battery_columns(header, library);
  // The 5 is the cut-off in percent and has to agree with the 0.05 that Abnormal is checked
  // against below.
  BatteryBaseRates base_rates(library, 5);
  cli::Battery_settings settings;
  // The settings hold pointers to library, columns and base_rates, so those locals must outlive
  // each use of settings.
  settings.library = &library;
  settings.columns = &columns;
  settings.header_size = header.size();
  settings.base_rates = &base_rates;
  for (const LimitsKind limits : {LimitsKind::TwoSided, LimitsKind::OneSidedLower}) {
    settings.limits = limits;
    cli::Csv_row row;
    row.line = 2;
    row.fields = {"P1", "70", "10", "95", "-2", "40", "140", "30", "north"};
    const cli::Battery_patient patient = cli::Assess_patient(settings, std::move(row));
    ASSERT_EQ(patient.tests.size(), 4u);

    // One request per norm, in library order, with P1's values as the case. For Word recall the
    // slope is 0.6 * 10 / 15 = 0.4, the prediction 50 + 0.4 * (70 - 100) = 38 and the discrepancy
    // 40 - 38 = 2. For Fluency the prediction is 40.5 - 0.15 * 70 + 1.2 * 10 = 42 and the
    // discrepancy 30 - 42 = -12. The two signs differ, so both sides of a norm's direction can be
    // met.
    const AssessmentRequest singles[] = {
        cli::Control_sample_request({"0", "1", "15", "-2"}),
        OnePredictorRequest(NormKind::OnePredictor, {"100", "15", "50", "10", "0.6", "30", "70", "40"}),
        Batch_request("mean_x1,mean_x2,mean_x3,sd_x1,sd_x2,sd_x3,mean_y,sd_y,r_x1_x2,r_x1_x3,r_x2_x3,r_x1_y,r_x2_y,"
                      "r_x3_y,n,case_x1,case_x2,case_x3,case_y",
                      "60,12.5,100,12,3,15,85.5,30.25,-0.2,-0.1,0.5,0.45,-0.3,-0.35,120,70,10,95,140"),
        Batch_request("mean_x1,mean_x2,sd_x1,sd_x2,intercept,b_x1,b_x2,see,r_x1_x2,n,case_x1,case_x2,case_y",
                      "62,12,10,3.5,40.5,-0.15,1.2,9.75,-0.25,200,70,10,30"),
    };
    for (std::size_t i = 0; i < 4; ++i) {
      const cli::Battery_test& test = patient.tests[i];
      const std::string& name = library.norms[i].name;
      // A refused test may hold no assessment, so this must stop the test before
      // outcome.assessment is dereferenced below.
      ASSERT_TRUE(test.refusal.empty()) << name << ": " << test.refusal;
      AssessmentRequest single = singles[i];
      // Both roads must be asked for the same kind of limits, or their limit fields could not be
      // compared.
      single.settings.limits = limits;
      single.settings.plot = false;
      const auto outcome = Assess(single);
      ASSERT_TRUE(std::holds_alternative<Assessment>(outcome)) << name;
      const CaseResults& expected = std::get<Assessment>(outcome).results.Point;
      const CaseResults& got = test.outcome.assessment->results.Point;
      Expect_same_results(got, expected, name);
      // The abnormal direction: the case's own figures on the abnormal
      // side, their complements on the other.
      const bool abnormal_side =
          library.norms[i].abnormal == AbnormalDirection::Low ? got.Discrepancy <= 0 : got.Discrepancy >= 0;
      EXPECT_TRUE(Same_bits(test.figures.OneTailedP, abnormal_side ? expected.OneTailedP : 1 - expected.OneTailedP))
          << name;
      // Taking complements swaps the ends of an interval: limits of 2 and 10 become 90 and 98, so
      // the new upper limit comes from the old lower one.
      EXPECT_TRUE(Same_bits(test.figures.PercentageUpper,
                            abnormal_side ? expected.PercentageUpper : 100 - expected.PercentageLower))
          << name;
      // The comparison is strict, so a p of exactly .05 is not abnormal. The L suffix keeps the
      // cut-off in extended precision instead of rounding it to a double first.
      EXPECT_EQ(test.figures.Abnormal, test.figures.OneTailedP < 0.05L) << name;
    }
    // Naming's one-tailed p of .037 is the one abnormal result (Trail
    // making B, abnormal when high, has .065).
    EXPECT_EQ(patient.abnormal_count, 1);
    // A range, not an exact figure: four independent tests at 5% would give one or more abnormal
    // results in 1 - 0.95^4 = 18.5% of people, and correlation between the tests shifts that
    // share.
    EXPECT_GT(patient.base_rate, 10);
    EXPECT_LT(patient.base_rate, 20);
  }
}

// The status stays -1 unless the process exited normally, so a crash cannot pass for one of the
// expected exit codes.
struct Run_result {
  int status = -1;
  std::string out, err;
};

// Only makes a name and creates nothing. The process id keeps test processes running side by side
// apart; the same stem in one process gives the same path again.
std::string Temp_path(const std::string& stem) {
  return (std::filesystem::temp_directory_path() / (stem + "_" + std::to_string(getpid()))).string();
}

// Single quotes carry spaces and other shell characters through unchanged, so an argument must not
// itself contain a single quote. The output paths are the same on each call, so calls within a
// process must not overlap.
Run_result Run_tool(const std::vector<std::string>& args) {
  const std::string out = Temp_path("battery_out"), err = Temp_path("battery_err");
  std::string command = std::string("'") + QUILLMAR_CLI + "'";
  for (const std::string& arg : args) command += " '" + arg + "'";
  // With /dev/null as standard input, a tool that tries to read it meets the end of input instead
  // of waiting for a terminal.
  command += " >'" + out + "' 2>'" + err + "' </dev/null";
  const int status = std::system(command.c_str());
  // std::system returns a wait status, not an exit code, hence the macros. Both files are read
  // here, before they are removed.
  Run_result result{WIFEXITED(status) ? WEXITSTATUS(status) : -1, Read_file(out), Read_file(err)};
  std::filesystem::remove(out);
  std::filesystem::remove(err);
  return result;
}

std::string Write_temp(const std::string& stem, const std::string& text) {
  const std::string path = Temp_path(stem);
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the tool is given its path. Removing the file is left to the caller.
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// A final newline adds no empty line, so the sizes checked below count written lines; blank lines
// in between do count.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(BatteryCommand, WritesARowPerTestTakenAndEachPatientsSummary) {
  const std::string norms = (Fixtures / "norms.json").string(), patients = (Fixtures / "patients.csv").string();
  const Run_result csv = Run_tool({"--norms", norms, "--battery", patients});
  ASSERT_EQ(csv.status, 0) << csv.err;
  EXPECT_EQ(csv.err, "");
  const auto lines = Lines(csv.out);
  ASSERT_EQ(lines.size(), 1u + 5 + 4 + 4);
  EXPECT_EQ(lines[0],
            "id,test,PredictedY,Discrepancy,t,df,OneTailedP,ZOP,ZOPLower,ZOPUpper,Percentage,PercentageLower,"
            "PercentageUpper,Abnormal,AbnormalCount,BaseRate,clinic");
  // The control mean 0 is the prediction, t is -2 / sqrt(1 + 1/15) = -1.93649 and df is 15 - 1 =
  // 14.
  EXPECT_EQ(lines[1].rfind("P1,Naming,0,-2,-1.9364916731037085,14,", 0), 0u) << lines[1];
  // A summary row leaves the twelve columns from PredictedY to Abnormal empty before its count.
  EXPECT_EQ(lines[5].rfind("P1,ALL,,,,,,,,,,,,,1,", 0), 0u) << lines[5];
  // With no abnormal result the base rate is 100: everyone has none or more.
  EXPECT_EQ(lines[9], "P2,ALL,,,,,,,,,,,,,0,100,south");

  const Run_result json = Run_tool({"--norms", norms, "--battery", patients, "--format", "json", "--jobs", "2"});
  ASSERT_EQ(json.status, 0) << json.err;
  const auto objects = Lines(json.out);
  // JSON has no header line, so there is one object fewer than CSV lines and P1's summary is
  // object 4. Two workers must still give input order.
  ASSERT_EQ(objects.size(), 13u);
  const auto first = nlohmann::json::parse(objects[0]);
  EXPECT_EQ(first["test"], "Naming");
  EXPECT_EQ(first["Abnormal"], "yes");
  EXPECT_EQ(first["df"], 14);
  EXPECT_EQ(nlohmann::json::parse(objects[4])["AbnormalCount"], 1);

  // Without the battery's correlations the report says why there is no
  // base rate; the CSV leaves it empty.
  std::string library = Read_file(norms);
  // Cuts the text at the comma before "battery" and closes the object again. This relies on the
  // fixture's two-space indent and on "battery" being its last member.
  library = library.substr(0, library.find(",\n  \"battery\"")) + "\n}\n";
  const std::string plain = Write_temp("battery_plain.json", library);
  const Run_result report = Run_tool({"--norms", plain, "--battery", patients, "--format", "report"});
  EXPECT_EQ(report.status, 0) << report.err;
  EXPECT_NE(report.out.find(" No base rate is given: the norm library gives no correlations"), std::string::npos);
  EXPECT_NE(report.out.find(" Abnormal results: 1 of 4 tests at the 5% cut-off"), std::string::npos);
  const Run_result no_rate = Run_tool({"--norms", plain, "--battery", patients});
  EXPECT_EQ(Lines(no_rate.out)[5], "P1,ALL,,,,,,,,,,,,,1,,north");
  std::filesystem::remove(plain);
}

TEST(BatteryCommand, ACutOffOfTenPercentMakesTrailMakingAbnormalToo) {
  const Run_result run = Run_tool({"--norms", (Fixtures / "norms.json").string(), "--battery",
                              (Fixtures / "patients.csv").string(), "--cutoff", "10"});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto lines = Lines(run.out);
  // A test's row leaves AbnormalCount and BaseRate empty, as they belong to the summary, so "yes"
  // is followed by two empty fields and the clinic. Trail making B's p of .065 lies between the
  // two cut-offs.
  EXPECT_NE(lines[3].find(",yes,,,north"), std::string::npos) << lines[3];
  EXPECT_EQ(lines[5].rfind("P1,ALL,,,,,,,,,,,,,2,", 0), 0u) << lines[5];
}

TEST(BatteryCommand, RefusesFaultsWithTheirPlaceAndStatus) {
  const std::string norms = (Fixtures / "norms.json").string();
  std::string broken = Read_file(norms);
  // Swaps one digit in the first match, so the library stays well-formed JSON and is refused for
  // its value, not its syntax. The match must be the second predictor of the third norm, as the
  // message below names it.
  broken.replace(broken.find("\"sd\": 3}"), 8, "\"sd\": 0}");
  const std::string broken_path = Write_temp("battery_broken.json", broken);
  const std::string good_patients = (Fixtures / "patients.csv").string();
  const std::string missing = Write_temp("battery_missing.csv", "id,age,education,Naming,Word recall,Fluency\n");
  const std::string bad_score =
      Write_temp("battery_bad.csv", "id,age,education,reading,Naming,Word recall,Trail making B,Fluency\n"
                                    "Q1,70,10,95,abc,40,,30\n");
  // Status 2 goes with faults that stop the whole run (library, header, usage), status 1 with a
  // refused score beside which other results are still written.
  const struct {
    std::vector<std::string> args;
    int status;
    std::string message;
  } cases[] = {
      {{"--norms", broken_path, "--battery", good_patients},
       2,
       "quillmar-es: " + broken_path +
           ": norms[2].predictors[1].sd (norm \"Trail making B\"): Standard deviations must have a positive value.\n"},
      {{"--norms", norms, "--battery", missing},
       2,
       "quillmar-es: " + missing + ":1: the header lacks the column(s) \"reading\", \"Trail making B\"\n"},
      {{"--norms", norms, "--battery", bad_score},
       1,
       "quillmar-es: " + bad_score + ":2: Naming: Enter numeric data only.\n"},
      {{"--norms", norms}, 2, "quillmar-es: --norms needs --battery (quillmar-es --help shows the usage)\n"},
      {{"--norms", norms, "--battery", good_patients, "--cutoff", "0"},
       2,
       "quillmar-es: --cutoff: \"0\" is not a percentage above 0 and below 100 (quillmar-es --help shows the "
       "usage)\n"},
  };
  for (const auto& c : cases) {
    const Run_result run = Run_tool(c.args);
    EXPECT_EQ(run.status, c.status) << c.message;
    EXPECT_EQ(run.err, c.message);
  }
  // The refused test is left out; the patient's other tests and summary are written.
  const auto lines = Lines(Run_tool({"--norms", norms, "--battery", bad_score}).out);
  // The header, Word recall, Fluency and the summary. Naming was refused, and the empty Trail
  // making B counts as not taken, with no message.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[3].rfind("Q1,ALL,,,,,,,,,,,,,", 0), 0u);
  for (const std::string& path : {broken_path, missing, bad_score}) std::filesystem::remove(path);
}

TEST(BatteryCommand, DrawsEachPatientsProfile) {
  // Just a name: the test does not create the folder, so the tool has to.
  const std::string folder = Temp_path("battery_plots");
  const Run_result run = Run_tool({"--norms", (Fixtures / "norms.json").string(), "--battery",
                              (Fixtures / "patients.csv").string(), "--plot", folder});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string svg = Read_file(std::filesystem::path(folder) / "P1.svg");
  EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
  for (const char* text : {"Naming", "Word recall", "Trail making B", "Fluency", "5% cut-off (one-tailed)",
                           "<title>Naming: abnormal</title>", "1 of 4 tests abnormal."}) {
    EXPECT_NE(svg.find(text), std::string::npos) << text;
  }
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(folder) / "P3.svg"));
  std::filesystem::remove_all(folder);
}

}  // namespace

namespace {

// The report rounds t to -1.9365 where the batch row gives it in full, so agreement is checked
// against two literal texts of the same case.
TEST(ControlSampleCommand, OneCaseAndABatchFileGiveTheSameNumbers) {
  const Run_result one = Run_tool({"--control", "0", "1", "15", "-2"});
  ASSERT_EQ(one.status, 0) << one.err;
  EXPECT_NE(one.out.find(" t value on  14 df =      -1.9365\n"), std::string::npos);
  EXPECT_NE(one.out.find(" Estimated percentage of the control population scoring below the case = 3.662922%\n"),
            std::string::npos);
  const std::string file = Write_temp("control.csv", "id,mean_y,sd_y,n,case_y\nc1,0,1,15,-2\n");
  const Run_result batch = Run_tool({"--batch", file});
  std::filesystem::remove(file);
  ASSERT_EQ(batch.status, 0) << batch.err;
  const auto lines = Lines(batch.out);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].rfind("id,mean_y,sd_y,n,case_y,Intercept,PredictedY,Discrepancy,", 0), 0u) << lines[0];
  // Intercept is empty because there is no predictor. The standard error for a new case is sqrt(1
  // + 1/15) = 1.0327955589886446, and -2 divided by it gives the t that follows.
  EXPECT_EQ(lines[1].rfind("c1,0,1,15,-2,,0,-2,1,1.0327955589886446,-1.9364916731037085,14,", 0), 0u) << lines[1];

  // A wrong number of values is a usage error (2), a bad value a refusal (1). An N of 1 would
  // leave 0 degrees of freedom.
  const struct {
    std::vector<std::string> args;
    int status;
    std::string message;
  } refused[] = {
      {{"--control", "0", "1", "15"}, 2,
       "quillmar-es: --control expects 4 values (MEAN SD N CASE), got 3 (quillmar-es --help shows the usage)\n"},
      {{"--control", "0", "1", "1", "-2"}, 1, "quillmar-es: N: The value for sample size must be an integer greater than 1.\n"},
  };
  for (const auto& c : refused) {
    const Run_result run = Run_tool(c.args);
    EXPECT_EQ(run.status, c.status) << c.message;
    EXPECT_EQ(run.err, c.message);
  }
  // A single-predictor file that lacks mean_x is not taken for a control sample.
  const std::string lacking = Write_temp("lacking.csv", "sd_x,mean_y,sd_y,r_xy,n,case_x,case_y\n15,50,10,.6,30,110,40\n");
  // This header does hold the four control sample columns (mean_y, sd_y, n, case_y), so the
  // columns beyond them must be what decides how it is read.
  const Run_result run = Run_tool({"--batch", lacking});
  std::filesystem::remove(lacking);
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("lacks the column(s) mean_x"), std::string::npos) << run.err;
}

}  // namespace
