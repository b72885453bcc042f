#include "cli/case_fields.h"

#include <cstdint>
#include <vector>

#include "Metrics_Papers/numeric_entry.h"
#include "cli/cli_ui.h"

namespace cli {
namespace {

enum class Range_check { None, Standard_deviation, Correlation, Sample_size };

struct Field_rule {
  const char* caption;  // the worksheet label's caption, which the messages quote
  Range_check check;
};

const std::array<Field_rule, Case_field_count> Field_rules = {{
    {"Mean for predictor variable (X) in sample used to build the equation:", Range_check::None},
    {"Standard deviation for predictor variable (X) in sample:", Range_check::Standard_deviation},
    {"Mean for the criterion variable (Y) in sample:", Range_check::None},
    {"Standard deviation for the criterion variable (Y) in sample:", Range_check::Standard_deviation},
    {"Correlation between predictor and criterion variable:", Range_check::Correlation},
    {"Sample size:", Range_check::Sample_size},
    {"Case's score on the predictor (X) variable :", Range_check::None},
    {"Case's OBTAINED score on Y :", Range_check::None},
}};

bool Passes(Range_check check, const std::string& caption, double value) {
  switch (check) {
    case Range_check::None:
      return true;
    case Range_check::Standard_deviation:
      return CheckStandardDeviation(caption, value);
    case Range_check::Correlation:
      return CheckCorrelation(caption, value);
    case Range_check::Sample_size:
      return CheckSampleSize(caption, value);
  }
  return true;
}

std::string Last_message(const std::vector<std::string>& messages) {
  return messages.empty() ? std::string("The value was refused.") : messages.back();
}

}  // namespace

const std::array<const char*, Case_field_count> Case_field_columns = {
    "mean_x", "sd_x", "mean_y", "sd_y", "r_xy", "n", "case_x", "case_y"};

std::string Rule_sentence(const std::string& message) {
  const std::size_t line_break = message.find_last_of("\r\n");
  std::string sentence = line_break == std::string::npos ? message : message.substr(line_break + 1);
  while (!sentence.empty() && sentence.back() == ' ') sentence.pop_back();
  return sentence;
}

std::optional<Refusal> Read_case(const std::array<std::string, Case_field_count>& texts, CaseInputs& inputs) {
  std::array<double, Case_field_count> values{};
  for (int i = 0; i < Case_field_count; ++i) {
    const std::string caption = Field_rules[i].caption;
    std::vector<std::string> messages;
    Scoped_capture capture(messages);
    values[i] = ReadNumericField(texts[i], caption);
    if (InvalidEntryFlag || !Passes(Field_rules[i].check, caption, values[i])) {
      return Refusal{i, Last_message(messages)};
    }
  }
  inputs.MeanX = values[0];
  inputs.SdX = values[1];
  inputs.MeanY = values[2];
  inputs.SdY = values[3];
  inputs.RXY = values[4];
  // The sample-size check has made sure that this is a whole number that
  // fits the 32-bit field.
  inputs.N = static_cast<std::int32_t>(values[5]);
  inputs.CaseX = values[6];
  inputs.CaseY = values[7];
  return std::nullopt;
}

std::optional<LimitsKind> Limits_kind_from_name(const std::string& name) {
  if (name == "two-sided") return LimitsKind::TwoSided;
  if (name == "lower") return LimitsKind::OneSidedLower;
  if (name == "upper") return LimitsKind::OneSidedUpper;
  return std::nullopt;
}

}  // namespace cli
