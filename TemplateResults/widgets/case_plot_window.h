// SPDX-License-Identifier: GPL-3.0-or-later
// The plot window: a picture of the latest case (the regression line with
// its prediction band and the case's scores; the t distribution with the
// tail beyond the case), saved as PNG, SVG or PDF, or printed.  The results
// window opens it and hands it each new case.
#pragma once

#include <QMainWindow>
#include <string>
#include <utility>

#include "analysis/case_plot.h"

class QAction;
class QMenu;

class TfrmCasePlot : public QMainWindow {
  Q_OBJECT

 public:
  explicit TfrmCasePlot(QWidget* parent = nullptr);

  void Set_plot(CasePlot plot);
  const CasePlot& Plot() const;
  // The program whose case it draws, named in the files it saves.
  void Set_program_title(std::string title) { program_title_ = std::move(title); }

  // The file name that the save dialog proposes next.
  const std::string& SaveDialogFileName() const { return save_dialog_file_name_; }

  QWidget* pnlPlot = nullptr;
  QMenu* mnuFile = nullptr;
  QAction* mnuSavePlot = nullptr;
  QAction* mnuPrintPlot = nullptr;
  QAction* mnuClose = nullptr;

 public slots:
  void mnuSavePlotClick();
  void mnuPrintPlotClick();

 private:
  class View;
  View* view_ = nullptr;
  std::string save_dialog_file_name_;
  std::string program_title_;
};
