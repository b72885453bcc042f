// SPDX-License-Identifier: GPL-3.0-or-later
#include "TemplateResults/widgets/case_plot_window.h"

#include <QAction>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QWidget>

#include "TemplateResults/widgets/case_plot_export.h"
#include "TemplateResults/widgets/case_plot_painter.h"
#include "platform/guarded_handler.h"
#include "platform/qt/controls.h"
#include "platform/qt/picture_printer.h"
#include "platform/services.h"
#include "platform/ui.h"

namespace {

const char* const First_proposed_name = "plot.png";
const char* const File_filter = "Pictures (*.png *.svg *.pdf)";
// Below the figure's own size the figure is drawn whole, scaled down, so
// that its texts keep their places; this far and no further.
constexpr int Minimum_width = 480;
constexpr int Minimum_height = 240;

}  // namespace

// Paints the picture over its whole area; nothing else.
class TfrmCasePlot::View : public QWidget {
 public:
  using QWidget::QWidget;
  CasePlot plot;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    // Before a case is handed over there is nothing to draw.
    if (plot.Curve.empty()) {
      painter.fillRect(rect(), QColor(CasePlotColours::Paper));
      return;
    }
    if (width() >= CasePlotFigureSize.width() && height() >= CasePlotFigureSize.height()) {
      PaintCasePlot(painter, QRectF(rect()), plot);
      return;
    }
    painter.fillRect(rect(), QColor(CasePlotColours::Paper));
    PaintCasePlotFitted(painter, QRectF(rect()), plot);
  }
};

TfrmCasePlot::TfrmCasePlot(QWidget* parent) : QMainWindow(parent, Qt::Window) {
  setObjectName(QStringLiteral("frmCasePlot"));
  setWindowTitle(QStringLiteral("Plot of the latest case - ") +
                 QString::fromStdString(platform::Current_application().Title()));
  save_dialog_file_name_ = First_proposed_name;

  menuBar()->setNativeMenuBar(false);
  mnuFile = menuBar()->addMenu(QStringLiteral("&File"));
  mnuFile->setObjectName(QStringLiteral("mnuFile"));
  mnuSavePlot = mnuFile->addAction(QStringLiteral("&Save Plot\u2026"));
  mnuSavePlot->setObjectName(QStringLiteral("mnuSavePlot"));
  mnuSavePlot->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  mnuPrintPlot = mnuFile->addAction(QStringLiteral("&Print\u2026"));
  mnuPrintPlot->setObjectName(QStringLiteral("mnuPrintPlot"));
  mnuPrintPlot->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
  mnuFile->addSeparator();
  mnuClose = mnuFile->addAction(QStringLiteral("&Close"));
  mnuClose->setObjectName(QStringLiteral("mnuClose"));
  mnuClose->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
  connect(mnuSavePlot, &QAction::triggered, this, platform::Guarded([this](bool) { mnuSavePlotClick(); }));
  connect(mnuPrintPlot, &QAction::triggered, this, platform::Guarded([this](bool) { mnuPrintPlotClick(); }));
  connect(mnuClose, &QAction::triggered, this, &QWidget::close);
  // Escape closes the window too, as it does a dialog.
  auto* escape = new QAction(this);
  escape->setShortcut(QKeySequence(Qt::Key_Escape));
  addAction(escape);
  connect(escape, &QAction::triggered, this, &QWidget::close);

  view_ = new View(this);
  pnlPlot = view_;
  pnlPlot->setObjectName(QStringLiteral("pnlPlot"));
  pnlPlot->setMinimumSize(Minimum_width, Minimum_height);
  setCentralWidget(pnlPlot);
  // The figure's own size where the screen has room for it, else as much as
  // it has; centred like the program's other windows.
  platform::qt::Place_on_screen(*this, CasePlotFigureSize.toSize() + QSize(0, menuBar()->sizeHint().height()));
}

void TfrmCasePlot::Set_plot(CasePlot plot) {
  view_->plot = std::move(plot);
  view_->update();
}

const CasePlot& TfrmCasePlot::Plot() const { return view_->plot; }

void TfrmCasePlot::mnuSavePlotClick() {
  const std::optional<std::string> chosen =
      platform::Current_file_dialogs().Save_file_name(save_dialog_file_name_, File_filter);
  if (!chosen) return;
  const std::optional<PlotFileFormat> format = PlotFileFormatOf(*chosen);
  if (!format) {
    platform::Current_ui().Warning("Please choose a file name ending in .png, .svg or .pdf.");
    return;
  }
  save_dialog_file_name_ = *chosen;
  SaveCasePlot(*chosen, *format, Plot(), program_title_);
}

void TfrmCasePlot::mnuPrintPlotClick() {
  platform::qt::Current_picture_printer().Print_picture(
      windowTitle().toStdString(),
      [this](QPainter& painter, const QRectF& page) { PaintCasePlotFitted(painter, page, Plot()); });
}
