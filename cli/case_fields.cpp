#include "cli/case_fields.h"

#include <vector>

#include "Metrics_Papers/numeric_entry.h"
#include "analysis/case_fields.h"
#include "cli/cli_ui.h"

namespace cli {
namespace {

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
    const std::string caption = CaseFieldCaptions[i];
    std::vector<std::string> messages;
    Scoped_capture capture(messages);
    values[i] = ReadNumericField(texts[i], caption);
    if (InvalidEntryFlag || !CheckCaseField(i, caption, values[i])) {
      return Refusal{i, Last_message(messages)};
    }
  }
  inputs = CaseInputsFromValues(values);
  return std::nullopt;
}

std::optional<LimitsKind> Limits_kind_from_name(const std::string& name) {
  if (name == "two-sided") return LimitsKind::TwoSided;
  if (name == "lower") return LimitsKind::OneSidedLower;
  if (name == "upper") return LimitsKind::OneSidedUpper;
  return std::nullopt;
}

}  // namespace cli
