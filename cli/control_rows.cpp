// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/control_rows.h"

#include "cli/batch_columns.h"

namespace cli {

// Recognises the header of a control-sample table and turns its records into requests for the
// core. The positions found by Map_control_columns let Control_request pick four texts from a
// record, in the order mean, SD, N, case that Control_sample_request expects.
std::optional<Control_columns> Map_control_columns(
    const std::function<std::optional<std::size_t>(const std::string&)>& find) {
  if (!find("mean_y")) return std::nullopt;
  // Any column of a predictor or an equation makes it another kind of file
  // (one that lacks a column says so rather than be read as a control
  // sample).
  for (const char* other : {"mean_x", "sd_x", "r_xy", "paired_t", "case_x", "mean_x1", "sd_x1", "case_x1", "intercept",
                            "see"}) {
    if (find(other)) return std::nullopt;
  }
  // Missing names are gathered before throwing, so one error lists them all: a header with just
  // mean_y and n is told of both sd_y and case_y.
  std::string missing;
  std::size_t positions[ControlSampleInputCount] = {};
  for (int i = 0; i < ControlSampleInputCount; ++i) {
    if (const auto position = find(ControlSampleColumns[static_cast<std::size_t>(i)])) {
      positions[i] = *position;
    } else {
      missing += missing.empty() ? "" : ", ";
      missing += ControlSampleColumns[static_cast<std::size_t>(i)];
    }
  }
  if (!missing.empty()) throw Header_error("the header lacks the column(s) " + missing + " (a control sample)");
  return Control_columns{positions[ControlMeanInput], positions[ControlSdInput], positions[ControlNInput],
                         positions[ControlCaseInput]};
}

AssessmentRequest Control_sample_request(const std::vector<std::string>& texts) {
  AssessmentRequest request;
  request.norm.kind = NormKind::ControlSample;
  // The range ends one past N, so the case's score stays out of the norm's texts; the caller must
  // supply all four.
  request.norm.texts.assign(texts.begin(), texts.begin() + ControlNInput + 1);
  request.case_scores.obtained = texts[ControlCaseInput];
  return request;
}

AssessmentRequest Control_request(const Csv_record& fields, const Control_columns& columns) {
  // The record must reach the highest of the four positions.
  return Control_sample_request({fields[columns.mean_y], fields[columns.sd_y], fields[columns.n], fields[columns.case_y]});
}

}  // namespace cli
