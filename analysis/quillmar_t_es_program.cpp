// SPDX-License-Identifier: GPL-3.0-or-later
// The companion program's description: the regression equation from the
// means and SDs of X and Y and the t value of a paired-samples t test on them,
// for studies that do not report the correlation.  The worksheet, the checks
// of the other seven inputs, the analysis and the report are the main
// program's; the fifth input is the paired t, from which the correlation is
// derived once every input has been read.
#include "Metrics_Papers/numeric_entry.h"
#include "TemplateForm/description_text.h"
#include "analysis/program_description.h"

namespace {

constexpr int Paired_t_field = 4;

const std::string Title =
    "Quillmar_t_ES.EXE: Builds a regression equation from summary data and a paired t value and applies it to an "
    "individual's scores";
const std::string Data_file_name = "quillmar_t_es.txt";
const char* const Paired_t_caption = "t value from a paired samples t-test on X and Y:";

std::variant<FieldRefusal, CaseInputs> Case_from_values(const std::array<double, CaseFieldCount>& values) {
  CaseInputs inputs = CaseInputsFromValues(values);
  const double paired_t = values[Paired_t_field];
  const PairedTCorrelation correlation = CorrelationFromPairedT(inputs, paired_t);
  if (!correlation.derived) {
    return FieldRefusal{Paired_t_field, FieldValueMessage(Paired_t_caption, paired_t, correlation.refusal)};
  }
  inputs.RXY = static_cast<double>(correlation.r);
  return inputs;
}

void Append_report(std::vector<std::string>& memo, const CheckedCase& checked, const CaseResults& results,
                   LimitsKind kind, const ReportNotes& notes) {
  AppendCaseReport(memo, Title, checked.inputs, results, kind, notes.lines, notes.caption,
                   checked.values[Paired_t_field]);
}

}  // namespace

const ProgramDescription& QuillmarTEsProgram() {
  static const ProgramDescription program = [] {
    ProgramDescription companion = QuillmarEsProgram();
    companion.title = Title;
    companion.description = PairedTDescriptionText;
    // The paired t may be of either sign; what it must agree with is checked
    // when the case is made.
    companion.inputs[Paired_t_field] = {Paired_t_caption, nullptr};
    companion.data_file_name = Data_file_name;
    companion.case_from_values = Case_from_values;
    companion.append_report = Append_report;
    return companion;
  }();
  return program;
}
