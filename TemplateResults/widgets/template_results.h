// SPDX-License-Identifier: GPL-3.0-or-later
// The results window: the accumulated reports in an editable memo, saved to
// a text file, printed whole or in part, cleared; from here the user returns
// to the worksheet or leaves the program.
//
// The Compute command is the only writer of reports: it appends to
// memoResults, sets the caption and shows this window.
#pragma once

#include <QFont>
#include <QMainWindow>
#include <optional>
#include <functional>
#include <string>
#include <utility>

#include "analysis/case_plot.h"

class QAction;
class QCloseEvent;
class QFrame;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QShowEvent;
class TfrmCasePlot;

class TfrmTemplateResults : public QMainWindow {
  Q_OBJECT

 public:
  explicit TfrmTemplateResults(QWidget* parent = nullptr);

  // The window that "Return to Worksheet" shows again (not owned).
  void Set_worksheet(QWidget* worksheet) { worksheet_ = worksheet; }
  // What F1 shows: the program's About box.
  void Set_about_box(std::function<void()> show) { about_box_ = std::move(show); }
  // The program whose reports it holds, which the plot's files name.
  void Set_program_title(std::string title) { program_title_ = std::move(title); }
  // Full name of the file last chosen in the save (or open) dialog; empty at
  // start.
  const std::string& LastResultsFile() const { return last_results_file_; }

  // The picture of the latest report's case, as the entry made it, which
  // "Plot" draws; an open plot window moves on to it at once.
  void Set_latest_plot(const CasePlot& plot);
  // The plot window, once "Plot" has opened it.
  TfrmCasePlot* Plot_window() const { return plot_window_; }

  // The template's results folder; nothing in these programs asks for it.
  std::string GetResultsPath() const;

  // The file names the two dialogs propose next.
  const std::string& SaveDialogFileName() const { return save_dialog_file_name_; }
  const std::string& OpenDialogFileName() const { return open_dialog_file_name_; }

  QFrame* Panel1 = nullptr;
  QPlainTextEdit* memoResults = nullptr;
  QPushButton* cmdOpenPreviousFile = nullptr;
  QPushButton* cmdSaveOutput = nullptr;
  QPushButton* cmdSavePdf = nullptr;
  QPushButton* cmdClearResults = nullptr;
  QPushButton* cmdReturn = nullptr;
  QPushButton* cmdExit = nullptr;
  QFrame* Panel2 = nullptr;
  QMenu* File1 = nullptr;
  QAction* mnuPrint = nullptr;
  QAction* mnuPrintSelection = nullptr;
  QMenu* mnuPlotMenu = nullptr;
  QAction* mnuPlot = nullptr;
  QMenu* mnuHelp = nullptr;
  QAction* mnuShortcuts = nullptr;
  QAction* mnuAbout = nullptr;

  // Whether the memo holds text that was not saved, whole, to a file.
  bool Has_unsaved_results() const;
  // Asked before the program ends: with unsaved results, whether to save
  // them (the save dialog), discard them or stay (the default); otherwise
  // "Exit from program?".  True when the program may end.
  bool Confirm_leaving();

 public slots:
  void FormCreate();
  void FormShow();
  void FormActivate() {}
  void cmdSaveOutputClick();
  // "Save as PDF...": the whole report as the printer lays it out, in a PDF
  // file chosen in a save dialog.
  void cmdSavePdfClick();
  void cmdClearResultsClick();
  void cmdReturnClick();
  void cmdExitClick();
  void mnuPrintClick();
  void mnuPrintSelectionClick();
  void mnuPlotClick();
  // Template operations that nothing in these programs invokes.
  void cmdOpenPreviousFileClick();
  void mnuSaveClick();
  void mnuSelectAllClick();
  // F1: the About box.
  void About();
  // Help > Keyboard Shortcuts.
  void ShowShortcuts();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Build_controls();
  // Save and Print need something to save or print.
  void Update_commands();
  // Ctrl+S: Save Output, when there is something to save.
  void SaveKey();
  // The memo's text as Save Output writes it.
  std::string Memo_bytes() const;
  void Print(const QString& text);
  // What a print job writes for `text`, and in which font.
  static QString Print_text(const QString& text);
  QFont Print_font() const;

  QWidget* worksheet_ = nullptr;
  std::string save_dialog_file_name_;
  std::string open_dialog_file_name_;
  std::optional<CasePlot> latest_plot_;
  TfrmCasePlot* plot_window_ = nullptr;
  std::string program_title_;
  std::string last_results_file_;
  std::string pdf_dialog_file_name_;
  std::function<void()> about_box_;
  // The text last saved, whole, to a file; Clear Results asks before
  // clearing a memo that differs from it.
  std::string saved_bytes_;
};
