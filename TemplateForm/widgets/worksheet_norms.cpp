// SPDX-License-Identifier: GPL-3.0-or-later
// The worksheet's norm library commands: Save as norm keeps the
// worksheet's statistics in the user's library under a name, Fill from norm
// types a kept norm into the worksheet.  The statistics pass the rules
// Compute applies before anything is asked or stored, their refusal shown
// as Compute shows it; the library file is the core's
// (TemplateForm/norm_library_file.h), the conversions are
// analysis/worksheet_norm.h, and the dialogs go through platform/.
#include <QLineEdit>
#include <QTableWidget>
#include <optional>
#include <utility>

#include "Metrics_Papers/numeric_entry.h"
#include "TemplateForm/norm_library_file.h"
#include "TemplateForm/widgets/numeric_input.h"
#include "TemplateForm/widgets/template_form.h"
#include "analysis/norm_library_writer.h"
#include "analysis/regression_entry.h"
#include "analysis/worksheet_norm.h"
#include "platform/norm_dialogs.h"
#include "platform/ui.h"

namespace {

// The predictor's name the save dialog proposes on one predictor until a
// norm was saved or filled: the predictor norms are most often given on.
const char* const Proposed_predictor_name = "age";

// The user's library at `path`, or nothing when there is no folder for it
// or its file cannot be used, said in an error box that ends with
// `left_as` (what was not done).
std::optional<NormLibrary> Open_user_library(const std::string& path, const std::string& left_as) {
  platform::Ui& ui = platform::Current_ui();
  // An empty path means no folder for the library. It is caught before loading, so the message
  // names the real cause and not a file error.
  if (path.empty()) {
    ui.Error_box("There is no user data folder to keep the norm library in.");
    return std::nullopt;
  }
  try {
    return LoadNormLibraryFile(path);
  } catch (const ENormLibraryFile& unusable) {
    // The exception's text is used as a clause: the full stop and the blank line before `left_as`
    // are added here, so `left_as` has to be a whole sentence.
    ui.Error_box(std::string(unusable.what()) + ".\r\r" + left_as);
    return std::nullopt;
  }
}

}  // namespace

std::string TfrmTemplate::Norm_library_path() const {
  return norm_library_path_ ? *norm_library_path_ : UserNormLibraryPath();
}

// Reads the worksheet as it stands and changes nothing in it. With one predictor this returns norm
// texts directly; with several, the request may come back as a Refusal, which the caller has to
// test for before taking the NormTexts.
std::variant<Refusal, NormTexts> TfrmTemplate::Worksheet_norm() const {
  CaseTexts texts;
  // Fields count from 1 and the array from 0, so field 1 goes to texts[0].
  for (int k = 1; k <= CaseFieldCount; ++k) texts[k - 1] = Input(k)->text().toLatin1().toStdString();
  if (!Several_predictors()) return OnePredictorRequest(program_.kind, texts).norm;
  auto made = RegressionWorksheetRequest(Equation_form(), texts, Grid_rows());
  if (auto* refusal = std::get_if<Refusal>(&made)) return std::move(*refusal);
  NormTexts norm = std::get<AssessmentRequest>(std::move(made)).norm;
  // The request was made from the form, the inputs and the grid rows only; the correlations are
  // kept apart in stored_matrix_, so they are added to the norm afterwards.
  SetRegressionCorrelationTexts(norm, [this](int i, int j) { return stored_matrix_.Text(i, j); });
  return norm;
}

// Everything that can stop the save comes before SaveNormLibraryFile, so each early return leaves
// the file untouched. The changes are made to a local copy of the library, which is dropped if
// writing fails.
void TfrmTemplate::cmdSaveNormClick() {
  auto made = Worksheet_norm();
  if (const auto* refusal = std::get_if<Refusal>(&made)) return Show_refusal(*refusal);
  const NormTexts norm = std::get<NormTexts>(std::move(made));
  if (const auto refusal = NormStatisticsRefusal(norm)) return Show_refusal(*refusal);
  platform::Ui& ui = platform::Current_ui();
  const std::string path = Norm_library_path();
  // Opened before the label is asked for, so nobody fills in the dialog only to learn that the
  // library cannot be used.
  std::optional<NormLibrary> opened = Open_user_library(path, "The file is left as it is; nothing was saved.");
  if (!opened) return;
  NormLibrary library = std::move(*opened);
  platform::Norm_label proposed = last_norm_label_;
  if (proposed.predictor_name.empty()) proposed.predictor_name = Proposed_predictor_name;
  const auto label = platform::Current_norm_dialogs().Ask_norm_label(proposed, !Several_predictors());
  if (!label) return;
  // The key is tested, not the typed text, because a name can have characters in it and still give
  // an empty key.
  if (NormNameKey(label->name).empty()) return ui.Warning("A norm needs a name: nothing was saved.");
  if (!Several_predictors() && NormNameKey(label->predictor_name).empty())
    return ui.Warning("The predictor needs a name: nothing was saved.");
  LibraryNorm saved = WorksheetLibraryNorm(
      norm, {label->name, label->source, label->abnormal_high ? AbnormalDirection::High : AbnormalDirection::Low,
             label->predictor_name});
  // Replacing a norm is allowed even when the library holds battery correlations; only adding a
  // new name is refused then, since the new norm would have no correlations with the others.
  if (const auto existing = FindNorm(library, saved.name)) {
    if (!ui.Confirm_default_no("The norm library holds a norm named \"" + library.norms[*existing].name +
                               "\" already.\r\rReplace it with this worksheet's statistics?"))
      return;
  } else if (library.battery_correlations) {
    return ui.Error_box("The norm library " + path + " holds the correlations among its " +
                        std::to_string(library.norms.size()) +
                        " norms for the base rate, and a new norm would need its own with each of them: add it "
                        "to the file with its correlations, or replace a norm of the same name. Nothing was saved.");
  }
  PutNorm(library, std::move(saved));
  try {
    SaveNormLibraryFile(path, library);
  } catch (const ENormLibraryFile& refused) {
    return ui.Error_box(std::string(refused.what()) + ".\r\rNothing was saved.");
  }
  // Remembered only after the file is written, so a failed save leaves the earlier proposal in
  // place.
  last_norm_label_ = *label;
  ui.Information("The worksheet's statistics are kept as the norm \"" + label->name + "\" in\r" + path + ".");
}

void TfrmTemplate::cmdFillNormClick() {
  platform::Ui& ui = platform::Current_ui();
  const std::string path = Norm_library_path();
  const std::optional<NormLibrary> opened = Open_user_library(path, "The worksheet is left as it is.");
  if (!opened) return;
  const NormLibrary& library = *opened;
  std::vector<std::size_t> shown;
  std::vector<platform::Norm_line> lines;
  for (std::size_t i = 0; i < library.norms.size(); ++i) {
    const LibraryNorm& norm = library.norms[i];
    if (!WorksheetShows(program_.kind, norm)) continue;
    shown.push_back(i);
    lines.push_back({norm.name, norm.source, NormKindText(norm.norm)});
  }
  if (shown.empty()) {
    return ui.Information(library.norms.empty()
                              ? "No norm is kept in " + path + " yet: Save as norm keeps the worksheet's statistics there."
                              : "None of the norms kept in " + path + " is of a kind this program takes.");
  }
  const auto chosen = platform::Current_norm_dialogs().Choose_norm(lines);
  if (!chosen || *chosen >= shown.size()) return;
  Fill_from_norm(library.norms[shown[*chosen]]);
}

void TfrmTemplate::Fill_from_norm(const LibraryNorm& norm) {
  // All fields are emptied first, so no entry of an earlier case stays beside the new norm's
  // statistics.
  for (int k = 1; k <= CaseFieldCount; ++k) Input(k)->clear();
  const auto length = [this](int k) {
    const TNumericEdit* input = Numeric_input(k);
    return input != nullptr ? input->Max_entry_length() : MaxEntryLength;
  };
  // The next save proposes this norm's label. Without predictors the name stays empty, and
  // cmdSaveNormClick then puts its default in.
  last_norm_label_ = {norm.name, norm.source, norm.abnormal == AbnormalDirection::High,
                      norm.norm.predictors.empty() ? std::string() : norm.norm.predictors[0].name};
  if (!Several_predictors()) {
    const auto texts = OnePredictorWorksheetTexts(norm, length(1));
    // Fills fields 1 to SampleSizeField + 1; the focus then goes to the next one, the first left
    // empty.
    for (int k = 1; k <= SampleSizeField + 1; ++k) Input(k)->setText(QString::fromLatin1(texts[static_cast<std::size_t>(k - 1)]));
    Focus_input(SampleSizeField + 2);
    return;
  }
  const RegressionWorksheetTexts texts = RegressionWorksheetTextsOf(norm, length(1));
  // The form's numeric value serves as the button index, so its enumerators must keep the order of
  // the buttons in rgEquationForm.
  rgEquationForm->SetItemIndex(static_cast<int>(texts.form));
  for (int k = 1; k <= RegressionInputCount; ++k)
    Input(k)->setText(QString::fromLatin1(texts.inputs[static_cast<std::size_t>(k - 1)]));
  // Every grid row is rewritten, not only those the norm has: with two rows given, row 2 onwards
  // gets empty texts, which removes old predictors. Column 0 is left alone. The table owns each
  // new item and deletes the one it replaces.
  for (int row = 0; row < grdData->rowCount(); ++row) {
    for (int column = 1; column <= RegressionGridColumns && column < grdData->columnCount(); ++column) {
      const bool given = row < static_cast<int>(texts.rows.size());
      const std::string& text = given ? texts.rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column - 1)]
                                      : std::string();
      grdData->setItem(row, column, new QTableWidgetItem(QString::fromStdString(text)));
    }
  }
  // Cleared first, or pairs the norm does not give would keep the correlations of the previous
  // matrix.
  stored_matrix_.Clear();
  for (const auto& r : texts.correlations) stored_matrix_.Set(r.row, r.column, r.text, ScanNumber(r.text).value);
  // Called directly because the buttons' toggled signal does not come when the norm's form was
  // already the selected one.
  EquationFormChange();
  grdData->setFocus(Qt::OtherFocusReason);
  Set_current_cell(ScoreColumn + 1, 0);
}
