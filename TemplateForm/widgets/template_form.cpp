// SPDX-License-Identifier: GPL-3.0-or-later
// The worksheet window: what creating and showing it does, the key handling
// of the numeric inputs, the notes box, the Compute command, the
// summary-data file operations and leaving the program.
#include "TemplateForm/widgets/template_form.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QTextDocument>
#include <QTimer>
#include <algorithm>
#include <utility>
#include <variant>

#include "Metrics_Papers/data_folder.h"
#include "TemplateForm/save_failure.h"
#include "TemplateForm/summary_data_file.h"
#include "TemplateForm/widgets/numeric_input.h"
#include "TemplateForm/widgets/worksheet_layout.h"
#include "TemplateResults/widgets/template_results.h"
#include "analysis/about_text.h"
#include "analysis/assessment.h"
#include "platform/guarded_handler.h"
#include "platform/qt/memo_lines.h"
#include "platform/qt/qt_services.h"
#include "platform/services.h"
#include "platform/ui.h"

using namespace worksheet_layout;

namespace {

// A description longer than this gets a vertical scroll bar.
constexpr int Description_scroll_length = 550;
// Room between the notes box's foot and its panel's, and the least room
// around the notes' text.
constexpr int Notes_panel_gap = 4;
constexpr int Notes_least_margin = 2;

// The numeric inputs hold 8-bit text.
std::string Eight_bit(const QString& text) { return text.toLatin1().toStdString(); }
QString From_eight_bit(const std::string& text) { return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

// ---------------------------------------------------------------------------
// Creation
// ---------------------------------------------------------------------------

TfrmTemplate::TfrmTemplate(const ProgramDescription& program, const TemplateFormOptions& options, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      program_(program),
      switches_(options.switches.value_or(program.switches)),
      data_folder_(options.data_folder),
      norm_library_path_(options.norm_library_path) {
  Build_controls();
  // The notes' first line sits at the foot of the one-line box, so that no
  // part of a second line shows below it while the box is short.
  const int notes_room = Notes_short_height - 2 * memoComments->frameWidth();
  memoComments->document()->setDocumentMargin(
      std::max(Notes_least_margin, notes_room - memoComments->fontMetrics().lineSpacing()));
  // Ctrl+Q leaves the program as Exit does.
  auto* quit = new QAction(this);
  quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
  addAction(quit);
  connect(quit, &QAction::triggered, this, platform::Guarded([this](bool) { ExitBtnClick(); }));
  platform::Run_guarded([this] { FormCreate(); });
}

void TfrmTemplate::FormCreate() {
  pnlHelp->hide();
  cmdReturn->hide();
  memoComments->clear();
  stored_matrix_.Clear();
  for (int k = 1; k <= 8; ++k) Input(k)->clear();
  lblGridColumnsTitle->hide();
  for (QLabel* label : {lblCol1, lblCol2, lblCol3, lblCol4, lblCol5, lblCol6, lblItems}) label->hide();
  setWindowTitle(QString::fromStdString(program_.title));
  DescripFld->setPlainText(QString::fromStdString(program_.description));
  for (int k = 1; k <= 8; ++k) {
    const auto index = static_cast<std::size_t>(k - 1);
    InputLabel(k)->setText(index < program_.captions.size() ? QString::fromStdString(program_.captions[index])
                                                            : QString());
  }
  Label9->setText(QStringLiteral("Input 8 :"));
  Label_N->hide();
  lbl_r->hide();
  lblGridColumnsTitle->setText(QStringLiteral("Column names"));
  cmdHelp->setVisible(switches_.MatrixMode);
  if (switches_.GridMode) {
    grdData->move(grdData->x(), Grid_top);
    grdData->show();
  } else {
    grdData->hide();
  }
  if (Several_predictors()) Prepare_several_predictors();
  Lay_out_commands();
  LoadPreviousData();
}

bool TfrmTemplate::Several_predictors() const { return program_.kind == NormKind::SeveralPredictors; }

// ---------------------------------------------------------------------------
// Inputs
// ---------------------------------------------------------------------------

QLineEdit* TfrmTemplate::Input(int k) const {
  QLineEdit* const inputs[8] = {txtInput1, txtInput2, txtInput3, txtInput4,
                                txtInput5, txtInput6, txtInput7, txtinput8};
  return inputs[k - 1];
}

QLabel* TfrmTemplate::InputLabel(int k) const {
  QLabel* const labels[8] = {Label1, Label2, Label3, Label4, Label5, Label6, Label7, Label8};
  return labels[k - 1];
}

int TfrmTemplate::Input_index(const QObject* object) const {
  for (int k = 1; k <= 8; ++k)
    if (object == Input(k)) return k;
  return 0;
}

void TfrmTemplate::Focus_input(int k) {
  // Entering an input selects its whole text.
  Input(k)->setFocus(Qt::OtherFocusReason);
  Input(k)->selectAll();
}

void TfrmTemplate::Apply_input_visibility() {
  for (int k = 1; k <= 7; ++k) {
    Input(k)->setVisible(switches_.InputCount >= k);
    InputLabel(k)->setVisible(switches_.InputCount >= k);
  }
  txtinput8->setVisible(switches_.InputCount == 8);
  Label8->setVisible(switches_.InputCount == 8);
}

bool TfrmTemplate::InputKeyPress(int k, const QKeyEvent& event) {
  return Numeric_input(k) != nullptr && TNumericEdit::Refuses_key(event);
}

void TfrmTemplate::InputKeyUp(int k) {
  if (TNumericEdit* input = Numeric_input(k)) input->Keep_to_max_length();
}

TNumericEdit* TfrmTemplate::Numeric_input(int k) const { return qobject_cast<TNumericEdit*>(Input(k)); }

bool TfrmTemplate::eventFilter(QObject* watched, QEvent* event) {
  // Entering and leaving a control, as against the window's activation or a
  // popup, which take the focus from it for a while.
  const auto moves_focus = [](QEvent* e) {
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
  };
  if (const int k = Input_index(watched); k != 0) {
    if (event->type() == QEvent::KeyPress) {
      bool swallow = false;
      platform::Run_guarded([&] { swallow = InputKeyPress(k, *static_cast<QKeyEvent*>(event)); });
      return swallow;
    }
    if (event->type() == QEvent::KeyRelease) platform::Run_guarded([&] { InputKeyUp(k); });
    if (k == 1 && event->type() == QEvent::FocusOut && moves_focus(event))
      platform::Run_guarded([this] { txtInput1Exit(); });
  } else if (watched == memoComments) {
    // Entering and leaving the box, not the window's activation, grow and
    // shrink it.
    switch (event->type()) {
      case QEvent::FocusIn:
        if (moves_focus(event)) platform::Run_guarded([this] { memoCommentsEnter(); });
        break;
      case QEvent::FocusOut:
        if (moves_focus(event)) platform::Run_guarded([this] { memoCommentsExit(); });
        break;
      case QEvent::KeyRelease: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        platform::Run_guarded([this, key] { memoCommentsKeyUp(key); });
        break;
      }
      default:
        break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// Showing, notes, description, help panel, leaving
// ---------------------------------------------------------------------------

void TfrmTemplate::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Shown by the program, not restored from the task bar.
  if (!event->spontaneous()) platform::Run_guarded([this] { FormShow(); });
}

void TfrmTemplate::FormShow() {
  if (!start_up_message_.empty()) {
    // Once the window is on the screen, not before it.
    QTimer::singleShot(0, this, platform::Guarded([this] {
      const std::string message = std::exchange(start_up_message_, std::string());
      platform::Current_ui().Error_box(message);
    }));
  }
  if (txtInput1->text().isEmpty()) {
    Focus_input(1);
    return;
  }
  platform::Current_application().Bring_to_front();
  const int s = switches_.StoredInputCount;
  if (s >= 1 && s <= 7) Focus_input(Input(s + 1)->isVisibleTo(this) ? s + 1 : s);
}

void TfrmTemplate::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow())
    platform::Run_guarded([this] { FormActivate(); });
}

void TfrmTemplate::closeEvent(QCloseEvent* event) {
  // The worksheet is the main window: closing it ends the program, after the
  // same question as Exit.  The program's own end closes it without asking.
  if (platform::qt::QtApplication::Terminating()) {
    event->accept();
    return;
  }
  bool leave = false;
  platform::Run_guarded([&] { leave = Confirm_leaving(); });
  if (!leave) {
    event->ignore();
    return;
  }
  event->accept();
  platform::Run_guarded([] { platform::Current_application().Terminate(); });
}

void TfrmTemplate::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && pnlHelp->isVisible()) {
    cmdReturnClick();
    return;
  }
  // Return that no control took (an input, a limits item) presses Compute,
  // as in a dialog with Compute as its default button.
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && cmdCompute->isVisible() &&
      cmdCompute->isEnabled()) {
    cmdCompute->click();
    return;
  }
  QWidget::keyPressEvent(event);
}

std::vector<std::string> TfrmTemplate::NotesLines() const { return platform::qt::Wrapped_lines(*memoComments); }

void TfrmTemplate::Set_notes_height(int height) {
  memoComments->resize(memoComments->width(), height);
  // The notes' panel grows and shrinks with the box, lying over the inputs'
  // panel while it is tall, so that the box never crosses a panel's border.
  Panel3->resize(Panel3->width(), memoComments->y() + height + Notes_panel_gap - Panel3->y());
  Panel3->raise();
  memoComments->raise();
}

void TfrmTemplate::memoCommentsEnter() {
  if (NotesLines().size() > 1) Set_notes_height(Notes_tall_height);
}

void TfrmTemplate::memoCommentsKeyUp(int key) {
  if (NotesLines().size() > 1 || key == Qt::Key_Return) Set_notes_height(Notes_tall_height);
}

void TfrmTemplate::memoCommentsExit() { Set_notes_height(Notes_short_height); }

void TfrmTemplate::DescripFldChange() {
  DescripFld->setVerticalScrollBarPolicy(DescripFld->toPlainText().size() > Description_scroll_length
                                             ? Qt::ScrollBarAlwaysOn
                                             : Qt::ScrollBarAlwaysOff);
}

void TfrmTemplate::cmdHelpClick() {
  // Over the inputs, the commands left in view; Close Help in the panel,
  // or Escape, closes it.
  pnlHelp->setGeometry(Help_panel_geometry);
  pnlHelp->show();
  pnlHelp->raise();
  cmdReturn->setParent(pnlHelp);
  cmdReturn->setGeometry(Help_close_geometry);
  cmdReturn->show();
  cmdReturn->setFocus(Qt::OtherFocusReason);
}

void TfrmTemplate::cmdReturnClick() {
  cmdReturn->hide();
  pnlHelp->hide();
  cmdHelp->setFocus(Qt::OtherFocusReason);
}

void TfrmTemplate::Set_results_window(TfrmTemplateResults* results) {
  results_ = results;
  if (results_ == nullptr) return;
  results_->Set_about_box([this] { ShowAbout(); });
  results_->Set_program_title(program_.title);
}

void TfrmTemplate::ShowAbout() {
  platform::Current_ui().About(AboutCaption(program_), AboutText(program_, Data_path()));
}

bool TfrmTemplate::Confirm_leaving() {
  // Reports not yet saved are offered for saving first.
  if (results_ != nullptr) return results_->Confirm_leaving();
  return platform::Current_ui().Confirm("Exit from program?");
}

void TfrmTemplate::ExitBtnClick() {
  if (Confirm_leaving()) platform::Current_application().Terminate();
}

// ---------------------------------------------------------------------------
// Compute
// ---------------------------------------------------------------------------

void TfrmTemplate::cmdComputeClick() {
  if (results_ == nullptr) throw EWorksheetSetupError("The worksheet has no results window");
  auto made = Worksheet_request();
  if (const auto* refusal = std::get_if<Refusal>(&made)) return Show_refusal(*refusal);
  AssessmentRequest request = std::get<AssessmentRequest>(std::move(made));
  // Every text read and checked before anything is stored; on several
  // predictors the inputs and the grid first (the correlations zeros), then
  // the correlations from the matrix window with the rest once more.
  auto read = ReadRequest(request);
  if (const auto* refusal = std::get_if<Refusal>(&read)) return Show_refusal(*refusal);
  if (Several_predictors()) {
    // The correlations from the matrix window, which stays open until the
    // analysis takes them; only then are they kept and the file stored.
    const std::optional<Assessment> computed = Assess_several(request, std::get<ReadAssessment>(read).names);
    if (!computed) return;
    const std::string save_failure = Save_before_computing();
    results_->Set_latest_plot(computed->plot);
    Show_results(computed->report_lines, save_failure);
    return;
  }
  // The file holds the inputs before any statistic is computed, so that it
  // keeps them even if the computation fails.
  const std::string save_failure = Save_before_computing();
  auto outcome = Compute(std::get<ReadAssessment>(std::move(read)), request.settings);
  if (const auto* refusal = std::get_if<Refusal>(&outcome)) return Show_refusal(*refusal);
  const Assessment& computed = std::get<Assessment>(outcome);
  results_->Set_latest_plot(computed.plot);
  Show_results(computed.report_lines, save_failure);
}

std::variant<Refusal, AssessmentRequest> TfrmTemplate::Worksheet_request() const {
  CaseTexts texts;
  for (int k = 1; k <= CaseFieldCount; ++k) texts[k - 1] = Eight_bit(Input(k)->text());
  std::variant<Refusal, AssessmentRequest> made =
      Several_predictors() ? RegressionWorksheetRequest(Equation_form(), texts, Grid_rows())
                           : std::variant<Refusal, AssessmentRequest>(OnePredictorRequest(program_.kind, texts));
  if (auto* request = std::get_if<AssessmentRequest>(&made)) {
    request->settings.limits = static_cast<LimitsKind>(RadioGroup1->ItemIndex());
    request->settings.heading = {program_.title, NotesLines(), lblComments->text().toStdString()};
    request->settings.memo_has_lines = !platform::qt::Paragraph_lines(*results_->memoResults).empty();
    request->input_count = switches_.InputCount;
  }
  return made;
}

void TfrmTemplate::Show_refusal(const Refusal& refusal) {
  platform::Current_ui().Warning(refusal.warning);
  if (refusal.place.input >= 0) {
    Focus_input(refusal.place.input + 1);
  } else if (refusal.place.row >= 0) {
    grdData->setFocus(Qt::OtherFocusReason);
    Set_current_cell(refusal.place.column + 1, refusal.place.row);
  }
}

std::string TfrmTemplate::Save_before_computing() {
  // A file that cannot be stored (a folder or disk that takes no more) must
  // not stop the calculator: the results come first, then one warning.
  try {
    SaveCurrentData();
  } catch (const platform::In_out_error& failure) {
    return SaveFailureWarning(Data_path(), failure.what(), SummaryDataExists(Data_path()));
  }
  return {};
}

void TfrmTemplate::Show_results(const std::vector<std::string>& report_lines, const std::string& save_failure) {
  results_->show();
  hide();
  results_->setWindowTitle(QString::fromStdString("Results viewer: " + program_.title));
  platform::qt::Append_paragraph_lines(*results_->memoResults, report_lines);
  // The same failure again, Compute after Compute, is not repeated.
  if (!save_failure.empty() && save_failure != last_save_failure_) platform::Current_ui().Warning(save_failure);
  last_save_failure_ = save_failure;
}

// ---------------------------------------------------------------------------
// The summary-data file
// ---------------------------------------------------------------------------

std::string TfrmTemplate::Data_path() const {
  return SummaryDataPath(data_folder_ ? *data_folder_ : DataFolder(), program_.data_file_name);
}

void TfrmTemplate::LoadPreviousData() {
  const std::string path = Data_path();
  // True only once the file has been read through.
  previous_data_loaded_ = false;
  std::optional<StoredSummaryData> data;
  if (SummaryDataExists(path)) {
    // A damaged file gives nothing: its message waits until the window is
    // up, and the file stays as it is until the next Compute replaces it.
    try {
      data = ReadStoredSummaryData(path, switches_);
    } catch (const UnreadableSummaryData& unreadable) {
      start_up_message_ = unreadable.what();
    }
  }
  if (data) {
    for (int k = 1; k <= 8; ++k)
      if (IsStoredInput(k, switches_.StoredInputCount)) Input(k)->setText(From_eight_bit(data->inputs[k - 1]));
    update();
    if (switches_.GridMode) Fill_grid(*data);
    if (switches_.MatrixMode) {
      for (int i = 0; i <= StoredMatrixSize; ++i)
        for (int j = 0; j <= StoredMatrixSize; ++j) stored_matrix_.entries[i][j] = data->matrix[i][j];
      stored_matrix_.texts = data->matrix_texts;
      stored_matrix_.order = data->matrix_order;
    }
    if (Several_predictors()) {
      rgEquationForm->SetItemIndex(data->form);
      EquationFormChange();
    }
    previous_data_loaded_ = true;
  } else if (switches_.GridMode) {
    Shape_grid();
    for (int row = 0; row < switches_.GridRows; ++row)
      for (int column = 1; column <= switches_.GridColumns; ++column) grdData->setItem(row, column, new QTableWidgetItem);
    SizeGrid();
  }
  if (Several_predictors()) EquationFormChange();
  Apply_input_visibility();
}

void TfrmTemplate::SaveCurrentData() {
  std::vector<std::string> texts;
  for (int k = 1; k <= 8; ++k) texts.push_back(Eight_bit(Input(k)->text()));
  if (switches_.SelfSizedSections) {
    // Only what the next start restores: never the case's own scores.
    for (int k = 1; k <= 8; ++k)
      if (!IsStoredInput(k, switches_.StoredInputCount)) texts[static_cast<std::size_t>(k - 1)].clear();
    Shape_grid();
    const int form = Several_predictors() ? std::max(0, rgEquationForm->ItemIndex()) : 0;
    WriteSummaryData(Data_path(), MarkedWorksheetBytes(texts, form, Grid_texts(), stored_matrix_));
    return;
  }
  std::string bytes = SummaryDataBytes(texts);
  if (switches_.GridMode) {
    Shape_grid();
    bytes += GridSectionBytes(Grid_texts());
  }
  if (switches_.MatrixMode) bytes += MatrixSectionBytes(stored_matrix_.entries, stored_matrix_.order);
  // A failure comes out as the file error itself: Compute names the file
  // and the reason in its warning and still shows the results.
  WriteSummaryData(Data_path(), bytes);
}

void TfrmTemplate::btnclearDataClick() {
  if (!platform::Current_ui().Confirm_default_no(
          "Clear the data and delete the stored summary statistics?"))
    return;
  for (int k = 1; k <= 8; ++k) Input(k)->clear();
  memoComments->clear();
  const std::string path = Data_path();
  platform::Naming_file("Cannot delete", path, [&] { DeleteSummaryData(path); });
  stored_matrix_.Clear();
  for (int row = 0; row < switches_.GridRows && row < grdData->rowCount(); ++row)
    for (int column = 1; column <= switches_.GridColumns && column < grdData->columnCount(); ++column)
      if (QTableWidgetItem* cell = grdData->item(row, column)) cell->setText(QString());
  Focus_input(1);
}

