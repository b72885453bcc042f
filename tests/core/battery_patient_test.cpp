// SPDX-License-Identifier: GPL-3.0-or-later
// A patient's battery in the core, as every front end computes it: the
// predictors named once across norms, a refused text traced to the
// patient's input that holds it, and a base rate left out when it is not
// known at once, then the same digits once the set has been computed.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "analysis/battery_patient.h"

namespace {

// Two predictors spelled differently by two norms, and a control sample.
const std::string Library_text = R"({"norms": [
  {"name": "Naming", "abnormal": "low", "n": 15, "criterion": {"mean": 0, "sd": 1}},
  {"name": "Recall", "abnormal": "low", "n": 30, "criterion": {"mean": 50, "sd": 10},
   "predictors": [{"name": "Age", "mean": 100, "sd": 15}], "correlations": {"criterion": [0.6]}},
  {"name": "Fluency", "abnormal": "high", "n": 200,
   "predictors": [{"name": "age ", "mean": 62, "sd": 10}, {"name": "education", "mean": 12, "sd": 3.5}],
   "correlations": {"predictors": [[1, -0.25], [-0.25, 1]]},
   "equation": {"intercept": 40.5, "weights": [-0.15, 1.2], "see": 9.75}}],
  "battery": {"correlations": [[1, 0.4, 0.3], [0.4, 1, 0.35], [0.3, 0.35, 1]]}})";

TEST(BatteryPatient, NamesEachPredictorOnceWithItsFirstSpelling) {
  const NormLibrary library = ReadNormLibrary(Library_text);
  EXPECT_EQ(BatteryPredictorNames(library), (std::vector<std::string>{"Age", "education"}));
}

TEST(BatteryPatient, ARefusalNamesThePatientsInputThatHoldsIt) {
  const NormLibrary library = ReadNormLibrary(Library_text);
  BatteryPatientScores scores{{"70", "ten"}, {"-2", "x40", "30"}};
  const BatteryPatient patient = AssessBatteryPatient(library, scores, {});
  ASSERT_EQ(patient.tests.size(), 3u);
  // Each row: the test, whether computed, the predictor it names, whether
  // it names the obtained score, and how the refusal begins.
  const struct {
    std::size_t test;
    bool computed;
    std::optional<std::size_t> predictor;
    bool obtained;
    std::string begins;
  } rows[] = {
      {0, true, std::nullopt, false, ""},
      {1, false, std::nullopt, true, "Recall: "},
      {2, false, 1, false, "education: "},
  };
  for (const auto& row : rows) {
    const BatteryTest& test = patient.tests[row.test];
    EXPECT_EQ(test.refusal.empty(), row.computed) << row.test << ": " << test.refusal;
    EXPECT_EQ(test.refused_predictor, row.predictor) << row.test;
    EXPECT_EQ(test.refused_obtained, row.obtained) << row.test;
    EXPECT_EQ(test.refusal.rfind(row.begins, 0), 0u) << row.test << ": " << test.refusal;
  }
  EXPECT_EQ(patient.computed, (std::vector<std::size_t>{0}));
}

TEST(BatteryPatient, ABaseRateNotKnownAtOnceIsPendingThenTheSameDigits) {
  const NormLibrary library = ReadNormLibrary(Library_text);
  BatteryBaseRates base_rates(library, 5);
  BatterySettings settings;
  settings.base_rates = &base_rates;
  settings.base_rate_if_known = true;
  // Naming at -2 is abnormal (p .037), so the count is 1 of 3.
  const BatteryPatientScores scores{{"70", "10"}, {"-2", "40", "30"}};
  const BatteryPatient quick = AssessBatteryPatient(library, scores, settings);
  ASSERT_EQ(quick.abnormal_count, 1);
  EXPECT_TRUE(quick.base_rate_pending);
  EXPECT_TRUE(Is_nan(quick.base_rate));

  settings.base_rate_if_known = false;
  const BatteryPatient whole = AssessBatteryPatient(library, scores, settings);
  EXPECT_FALSE(whole.base_rate_pending);
  ASSERT_FALSE(Is_nan(whole.base_rate));

  settings.base_rate_if_known = true;
  const BatteryPatient again = AssessBatteryPatient(library, scores, settings);
  EXPECT_FALSE(again.base_rate_pending);
  EXPECT_EQ(std::memcmp(&again.base_rate, &whole.base_rate, 10), 0);
  // No abnormal result needs no computing: everyone shows 0 or more.
  const BatteryPatient none = AssessBatteryPatient(library, {{"70", "10"}, {"1", "", ""}}, settings);
  EXPECT_FALSE(none.base_rate_pending);
  EXPECT_EQ(none.base_rate, 100);
}

}  // namespace
