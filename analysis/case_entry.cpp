// SPDX-License-Identifier: GPL-3.0-or-later
// One case from the eight texts to its report; see case_entry.h.
#include "analysis/case_entry.h"

#include "Metrics_Papers/numeric_entry.h"
#include "platform/ui.h"

std::variant<FieldRefusal, CheckedCase> CheckCaseTexts(const ProgramDescription& program, const CaseTexts& texts,
                                                       int input_count) {
  CheckedCase checked;
  for (int i = 0; i < CaseFieldCount && i < input_count; ++i) {
    const InputField& field = program.inputs[i];
    // The checks show their warning themselves; it is kept here for the
    // caller to show, who also knows where the offending input is.
    std::vector<std::string> shown;
    platform::Scoped_capture capture(shown);
    const double value = ReadNumericField(texts[i], field.caption);
    if (InvalidEntryFlag || (field.check != nullptr && !field.check(field.caption, value)))
      return FieldRefusal{i, shown.empty() ? std::string("The value was refused.") : shown.back()};
    checked.values[i] = value;
  }
  auto made = program.case_from_values(checked.values);
  if (auto* refusal = std::get_if<FieldRefusal>(&made)) return std::move(*refusal);
  checked.inputs = std::get<CaseInputs>(made);
  return checked;
}

CaseResults ComputeCheckedCase(const CheckedCase& checked, LimitsKind kind) {
  CaseResults results;
  ComputeCaseStatistics(checked.inputs, results);
  ComputeCaseLimits(checked.inputs, kind, results);
  return results;
}

std::vector<std::string> CaseReportLines(const ProgramDescription& program, const CheckedCase& checked,
                                         const CaseResults& results, LimitsKind kind, const ReportNotes& notes,
                                         bool memo_has_lines) {
  // The report only asks whether the memo holds lines; one stand-in line
  // answers that and is dropped again.
  std::vector<std::string> memo;
  if (memo_has_lines) memo.emplace_back();
  program.append_report(memo, checked, results, kind, notes);
  if (memo_has_lines) memo.erase(memo.begin());
  return memo;
}

std::variant<FieldRefusal, ComputedCase> ComputeCase(const ProgramDescription& program, const CaseRequest& request,
                                                     const std::function<void()>& on_accepted) {
  auto read = CheckCaseTexts(program, request.texts, request.input_count);
  if (const auto* refusal = std::get_if<FieldRefusal>(&read)) return *refusal;
  ComputedCase computed;
  computed.checked = std::get<CheckedCase>(read);
  if (on_accepted) on_accepted();
  computed.results = ComputeCheckedCase(computed.checked, request.kind);
  computed.report_lines = CaseReportLines(program, computed.checked, computed.results, request.kind, request.notes,
                                          request.memo_has_lines);
  return computed;
}
