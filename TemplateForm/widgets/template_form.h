// SPDX-License-Identifier: GPL-3.0-or-later
// The worksheet window: eight labelled numeric inputs, the kind of 95% limits,
// the user's notes, and the Compute, Clear Data and Exit buttons.
//
// The window is a reusable template: the program it serves (its kind of
// norm, title, description, About text, switches, input captions, data file)
// is a ProgramDescription given at creation, whose switches
// (analysis/template_switches.h) the worksheet takes as its own; the
// single-predictor programs use all eight inputs and keep the template's
// data grid, matrix help panel and matrix file features hidden.  The
// worksheet owns what it keeps between Computes: its switches, the
// correlation matrix it stores and whether its data file was read at start.
// The window collects the texts, hands them to the entry
// (analysis/assessment.h) and shows what comes back; the analysis, the
// number rules and the summary-data file live in the core.
//
// Its code is in several files: template_form.cpp (creation, inputs, notes,
// Compute, the data file, leaving), worksheet_controls.cpp (the controls),
// template_grid.cpp (the template's data grid), regression_worksheet.cpp
// (what a program on several predictors adds: the predictors' grid and the
// matrix entry window) and radio_group.cpp; template_program.cpp starts a
// program on it.
#pragma once

#include <QGroupBox>
#include <QString>
#include <QWidget>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "Metrics_Papers/matrix_state.h"
#include "TemplateForm/stored_matrix.h"
#include "TemplateForm/widgets/radio_group.h"
#include "analysis/assessment.h"
#include "analysis/norm_library.h"
#include "analysis/program_description.h"
#include "analysis/regression_entry.h"
#include "analysis/template_switches.h"
#include "platform/norm_dialogs.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QKeyEvent;
class TfrmTemplateResults;
class TNumericEdit;
struct StoredSummaryData;

// A worksheet used before it was given what it needs (Compute with no
// results window): a fault of the program that set it up, not of the input.
class EWorksheetSetupError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// How a worksheet is created.
struct TemplateFormOptions {
  // The template's switches in place of the program's (tests of the
  // template's own grid and matrix modes).
  std::optional<TemplateSwitches> switches;
  // Folder of the summary-data file; when not given, the program's data
  // folder (DataFolder(): beside the executable, or the user's data folder).
  std::optional<std::string> data_folder;
  // The norm library file; when not given, the user's (UserNormLibraryPath).
  std::optional<std::string> norm_library_path;
};

class TfrmTemplate : public QWidget {
  Q_OBJECT

 public:
  // `program` is not owned and outlives the window.
  explicit TfrmTemplate(const ProgramDescription& program, const TemplateFormOptions& options = {},
                        QWidget* parent = nullptr);

  const ProgramDescription& Program() const { return program_; }
  // The switches in force (the grid's size as the data file gave it).
  const TemplateSwitches& Switches() const { return switches_; }
  // Whether the start-up read found the summary-data file and read it
  // through.
  bool PreviousDataLoaded() const { return previous_data_loaded_; }
  // The correlation matrix the worksheet keeps and stores in its file.
  StoredMatrix& Kept_matrix() { return stored_matrix_; }
  const StoredMatrix& Kept_matrix() const { return stored_matrix_; }

  // The results window that Compute shows and writes to (not owned); F1 in
  // it shows this program's About box.  Compute without one throws
  // EWorksheetSetupError.
  void Set_results_window(TfrmTemplateResults* results);

  // The About box (F1): the program, its version, licence, data file and
  // methods.
  void ShowAbout();

  // The summary-data file.
  void LoadPreviousData();
  void SaveCurrentData();
  // Lays the data grid out for the switches' GridColumns and GridRows (grid
  // mode).
  void SizeGrid();

  // Event handlers.
  void FormCreate();
  void FormShow();
  void FormActivate();
  void cmdComputeClick();
  void btnclearDataClick();
  // The norm library (worksheet_norms.cpp): the worksheet's statistics,
  // once they pass Compute's rules, kept as a named norm (a norm of the same
  // name replaced only when the user says so); the worksheet filled from a
  // kept norm of a kind it shows, the case's scores left empty.
  void cmdSaveNormClick();
  void cmdFillNormClick();
  void Fill_from_norm(const LibraryNorm& norm);
  void ExitBtnClick();
  // Asked before the program ends (Exit, the close box, Ctrl+Q): unsaved
  // reports are offered for saving, else "Exit from program?".  True when
  // the program may end.
  bool Confirm_leaving();
  void cmdHelpClick();
  void cmdReturnClick();
  void DescripFldChange();
  void memoCommentsEnter();
  void memoCommentsExit();
  void memoCommentsKeyUp(int key);
  void grdDataExit();
  void txtInput1Exit();
  // Key handlers of input k (1..8): true when the key is to be swallowed.
  bool InputKeyPress(int k, const QKeyEvent& event);
  void InputKeyUp(int k);

  // Input k (1..8) and its label.
  QLineEdit* Input(int k) const;
  QLabel* InputLabel(int k) const;
  // The notes as the notes box shows them: one line per displayed line,
  // wrapped lines included, without a final empty line.
  std::vector<std::string> NotesLines() const;

  // Controls every program uses.
  QPlainTextEdit* DescripFld = nullptr;
  QFrame* Panel3 = nullptr;
  QLabel* lblComments = nullptr;
  QPlainTextEdit* memoComments = nullptr;
  QFrame* Panel1 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* Label4 = nullptr;
  QLabel* Label5 = nullptr;
  QLabel* Label6 = nullptr;
  QLabel* Label7 = nullptr;
  QLabel* Label8 = nullptr;
  QLineEdit* txtInput1 = nullptr;
  QLineEdit* txtInput2 = nullptr;
  QLineEdit* txtInput3 = nullptr;
  QLineEdit* txtInput4 = nullptr;
  QLineEdit* txtInput5 = nullptr;
  QLineEdit* txtInput6 = nullptr;
  QLineEdit* txtInput7 = nullptr;
  QLineEdit* txtinput8 = nullptr;
  TRadioGroup* RadioGroup1 = nullptr;
  QFrame* pan1 = nullptr;
  QPushButton* cmdCompute = nullptr;
  QPushButton* btnclearData = nullptr;
  QPushButton* ExitBtn = nullptr;
  QPushButton* cmdSaveNorm = nullptr;
  QPushButton* cmdFillNorm = nullptr;

  // Template controls, hidden unless the switches call for them (the grid,
  // and its labels, by the program on several predictors).
  QGroupBox* pnlHelp = nullptr;
  QPlainTextEdit* memoHelp = nullptr;
  QLabel* Labelx = nullptr;
  QLabel* Label9 = nullptr;
  QPlainTextEdit* Memo1 = nullptr;
  QPushButton* cmdHelp = nullptr;
  QPushButton* cmdReturn = nullptr;
  QTableWidget* grdData = nullptr;
  QLabel* lblGridColumnsTitle = nullptr;
  QLabel* lblCol1 = nullptr;
  QLabel* lblCol2 = nullptr;
  QLabel* lblCol3 = nullptr;
  QLabel* lblCol4 = nullptr;
  QLabel* lblCol5 = nullptr;
  QLabel* lblCol6 = nullptr;
  QLabel* lblItems = nullptr;
  QLabel* Label_N = nullptr;
  QLabel* lbl_r = nullptr;
  // A worksheet of the program on several predictors: where the equation
  // comes from, summary data (item 0) or a published equation (item 1).
  TRadioGroup* rgEquationForm = nullptr;
  // Enables the inputs that the chosen source reads, and the grid's Weight
  // column only for a published equation.
  void EquationFormChange();
  // The predictors' rows rearranged around the grid's current row, the kept
  // correlations going with their predictors: a row inserted above it (when
  // the last row is free), the row deleted, moved up or down.  The current
  // cell follows the row.
  enum class RowChange { Insert, Delete, Up, Down };
  void ChangeRows(RowChange change);
  QPushButton* cmdInsertRow = nullptr;
  QPushButton* cmdDeleteRow = nullptr;
  QPushButton* cmdRowUp = nullptr;
  QPushButton* cmdRowDown = nullptr;
  // Filter of the template's matrix-file open dialog, which nothing opens.
  const QString OpenDialog1Filter = QStringLiteral("*.mtx;*.txt");

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // The controls (worksheet_controls.cpp), built in these steps: the
  // window's size, font and F1; the description and the notes' panel; the
  // inputs and the switches of Panel1; the notes box; the buttons; the
  // template's matrix help panel; its data grid; its N and r labels; the
  // tab order.
  void Build_controls();
  void Set_up_window();
  void Build_description();
  void Build_inputs();
  void Build_notes();
  void Build_buttons();
  // The command buttons that are not hidden, side by side across pan1.
  void Lay_out_commands();
  void Build_help_panel();
  void Build_grid();
  void Build_template_labels();
  void Set_tab_order();
  // The controls moved onto a scrolled surface, the window centred and as
  // large as the screen's available area holds.
  void Make_scrollable();
  // What the window has more in height than the template's for a program
  // on several predictors (its grid below the inputs).
  int Extra_height() const;
  // Whether the worksheet serves a program on several predictors.
  bool Several_predictors() const;
  // Input k as the numeric input it is.
  TNumericEdit* Numeric_input(int k) const;
  // Focus on input k with its whole text selected.
  void Focus_input(int k);
  // The notes box (and its panel with it) at `height`.
  void Set_notes_height(int height);
  // Inputs beyond the switches' InputCount and their labels hidden.
  void Apply_input_visibility();
  // The summary-data file's full path, built anew on every use.
  std::string Data_path() const;
  std::string Norm_library_path() const;
  // The worksheet's norm as typed, on several predictors with the kept
  // matrix's texts as its correlations; a refusal of the grid's rows.
  std::variant<Refusal, NormTexts> Worksheet_norm() const;
  int Input_index(const QObject* object) const;
  // The grid given the switches' GridColumns + 1 columns and GridRows rows.
  void Shape_grid();
  // Makes the grid's cell current when the grid has it.
  void Set_current_cell(int column, int row);
  // The grid's section of the data file: written from, and read into, the
  // data cells (the grid sized as the section gives it).
  std::vector<std::vector<std::string>> Grid_texts() const;
  void Fill_grid(const StoredSummaryData& data);
  // Compute's steps, one path for every program: the request from the
  // inputs (and on several predictors the grid's rows); a refusal's warning
  // with the focus on its input or grid cell; the data file stored once
  // every input has passed, before the computation (the save failure's
  // warning returned, empty when stored); the results window shown in place
  // of the worksheet (its latest case already set) with the report
  // appended, and the save warning unless the last Compute gave the same.
  std::variant<Refusal, AssessmentRequest> Worksheet_request() const;
  void Show_refusal(const Refusal& refusal);
  std::string Save_before_computing();
  void Show_results(const std::vector<std::string>& report_lines, const std::string& save_failure);
  // The worksheet on several predictors (regression_worksheet.cpp): its
  // controls set up at creation; the source of the equation the switch
  // chooses; the grid's rows; the correlations typed into the matrix entry
  // window (false when it was left with Return to Worksheet), the focus on
  // `focus` when given; the window's cell a refusal of the analysis points
  // to, if any.
  void Prepare_several_predictors();
  RegressionForm Equation_form() const;
  std::vector<RegressionRowTexts> Grid_rows() const;
  std::optional<Assessment> Assess_several(const AssessmentRequest& request, const std::vector<std::string>& names);
  static std::optional<MatrixCell> Matrix_cell_of(const Refusal& refusal, const AssessmentRequest& request);

  const ProgramDescription& program_;
  TemplateSwitches switches_;
  StoredMatrix stored_matrix_;
  bool previous_data_loaded_ = false;
  std::optional<std::string> data_folder_;
  std::optional<std::string> norm_library_path_;
  // What the last norm saved or filled was called: the save dialog's
  // proposal.
  platform::Norm_label last_norm_label_;
  // Why the data file was not loaded at start; shown once the window is up.
  std::string start_up_message_;
  TfrmTemplateResults* results_ = nullptr;
  // The warning of the last Compute whose data file could not be stored;
  // empty after a successful save.
  std::string last_save_failure_;
};
