#include "TemplateResults/widgets/template_results.h"

#include <QAction>
#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTextCursor>
#include <vector>

#include "TemplateResults/results_text.h"
#include "TemplateResults/widgets/case_plot_window.h"
#include "analysis/case_plot.h"
#include "platform/guarded_handler.h"
#include "platform/qt/controls.h"
#include "platform/qt/memo_lines.h"
#include "platform/qt/qt_services.h"
#include "platform/qt/qt_text.h"
#include "platform/services.h"
#include "platform/ui.h"

std::string LastResultsFile;

namespace {

using platform::qt::Font;
using platform::qt::Panel;
using platform::qt::Typed_lines;

// Client area of the window, below its menu bar.
constexpr int Client_width = 792;
constexpr int Client_height = 554;
// Both file dialogs propose this name until one has been chosen.
const char* const First_proposed_name = "results.txt";
const char* const File_filter = "*.txt";
// The printer writes in the memo's font at this size.
constexpr int Print_point_size = 8;
// Opening a results file with a line longer than this adds a horizontal
// scroll bar.
constexpr int Wide_line_length = 75;

// The buttons' font: bold System at 13 pixels, in black.
QPushButton* Black_button(QWidget* parent, const char* name, const char* caption, QRect geometry) {
  QPushButton* button = platform::qt::Button(parent, name, QString::fromLatin1(caption), geometry);
  button->setFont(Font("System", QFont::System, 13, true));
  QPalette palette = button->palette();
  palette.setColor(QPalette::ButtonText, Qt::black);
  button->setPalette(palette);
  return button;
}

}  // namespace

TfrmTemplateResults::TfrmTemplateResults(QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  Build_controls();
  platform::Run_guarded([this] { FormCreate(); });
}

void TfrmTemplateResults::Build_controls() {
  setObjectName(QStringLiteral("frmTemplateResults"));
  setWindowTitle(QStringLiteral("Output"));
  setFont(Font("MS Sans Serif", QFont::SansSerif, 11));

  // The menu bar stays in the window on every desktop, so that the client
  // area below it keeps its size.
  menuBar()->setNativeMenuBar(false);
  File1 = menuBar()->addMenu(QStringLiteral("Printer options..."));
  File1->setObjectName(QStringLiteral("File1"));
  mnuPrint = File1->addAction(QStringLiteral("Print All"));
  mnuPrint->setObjectName(QStringLiteral("mnuPrint"));
  mnuPrintSelection = File1->addAction(QStringLiteral("Print Selection"));
  mnuPrintSelection->setObjectName(QStringLiteral("mnuPrintSelection"));
  connect(mnuPrint, &QAction::triggered, this, platform::Guarded([this](bool) { mnuPrintClick(); }));
  connect(mnuPrintSelection, &QAction::triggered, this,
          platform::Guarded([this](bool) { mnuPrintSelectionClick(); }));
  // Straight on the menu bar: one click, or Ctrl+L; there is nothing to
  // draw until a case has been computed.
  mnuPlot = menuBar()->addAction(QStringLiteral("Plot"));
  mnuPlot->setObjectName(QStringLiteral("mnuPlot"));
  mnuPlot->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
  mnuPlot->setEnabled(false);
  connect(mnuPlot, &QAction::triggered, this, platform::Guarded([this](bool) { mnuPlotClick(); }));

  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("ClientArea"));
  client->setFixedSize(Client_width, Client_height);
  setCentralWidget(client);
  // Fixed border: the window keeps the size of its menu bar and client area.
  layout()->setSizeConstraint(QLayout::SetFixedSize);

  Panel1 = Panel(client, "Panel1", {12, 2, 765, 468}, QFrame::Raised);
  memoResults = new QPlainTextEdit(Panel1);
  memoResults->setObjectName(QStringLiteral("memoResults"));
  memoResults->setGeometry(8, 8, 749, 452);
  // Whole-pixel advances (7 px at 12 px for Courier New and its metric twin
  // Liberation Mono) keep the report's widest line, 99 characters, on one
  // line of the memo; fractional advances would wrap it by a few pixels.
  QFont memo_font = Font("Courier New", QFont::TypeWriter, 12);
  memo_font.setHintingPreference(QFont::PreferFullHinting);
  memoResults->setFont(memo_font);
  memoResults->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memoResults->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memoResults->setTabChangesFocus(true);
  QPalette memo_palette = memoResults->palette();
  memo_palette.setColor(QPalette::Text, Qt::black);
  // The selection stays visible while another control has the focus.
  for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
    memo_palette.setColor(QPalette::Inactive, role, memo_palette.color(QPalette::Active, role));
  memoResults->setPalette(memo_palette);

  cmdOpenPreviousFile = Black_button(client, "cmdOpenPreviousFile", "Open Results File", {28, 440, 161, 37});
  // Created before the buttons of the row, so that it lies behind them.
  Panel2 = Panel(client, "Panel2", {12, 482, 765, 49}, QFrame::Sunken);
  cmdSaveOutput = Black_button(client, "cmdSaveOutput", "Save Output", {28, 488, 161, 37});
  cmdClearResults = Black_button(client, "cmdClearResults", "Clear Results", {220, 488, 161, 37});
  cmdReturn = Black_button(client, "cmdReturn", "Return to Worksheet", {411, 488, 161, 37});
  cmdExit = Black_button(client, "cmdExit", "Exit", {603, 488, 161, 37});

  const auto on_click = [this](QPushButton* button, void (TfrmTemplateResults::*handler)()) {
    connect(button, &QPushButton::clicked, this, platform::Guarded([this, handler](bool) { (this->*handler)(); }));
  };
  on_click(cmdOpenPreviousFile, &TfrmTemplateResults::cmdOpenPreviousFileClick);
  on_click(cmdSaveOutput, &TfrmTemplateResults::cmdSaveOutputClick);
  on_click(cmdClearResults, &TfrmTemplateResults::cmdClearResultsClick);
  on_click(cmdReturn, &TfrmTemplateResults::cmdReturnClick);
  on_click(cmdExit, &TfrmTemplateResults::cmdExitClick);

  const std::vector<QWidget*> order = {memoResults, cmdSaveOutput, cmdClearResults,
                                       cmdReturn,   cmdExit,       cmdOpenPreviousFile};
  for (std::size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);

  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - QRect(QPoint(), sizeHint()).center());
}

void TfrmTemplateResults::FormCreate() {
  cmdOpenPreviousFile->hide();
  memoResults->clear();
  save_dialog_file_name_ = First_proposed_name;
  open_dialog_file_name_ = First_proposed_name;
}

void TfrmTemplateResults::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Shown by the program, not restored from the task bar.
  if (event->spontaneous()) return;
  platform::Run_guarded([this] { FormShow(); });
  // The window takes the place of the worksheet, which is hidden right after.
  raise();
  activateWindow();
  cmdReturn->setFocus(Qt::OtherFocusReason);
}

void TfrmTemplateResults::FormShow() { platform::Current_application().Bring_to_front(); }

void TfrmTemplateResults::closeEvent(QCloseEvent* event) {
  // The window has no close box: only Return to Worksheet and Exit leave it.
  // The program's own end, and closes asked for by the program, close it.
  if (event->spontaneous() && !platform::qt::QtApplication::Terminating())
    event->ignore();
  else
    QMainWindow::closeEvent(event);
}

// ---------------------------------------------------------------------------
// Saving
// ---------------------------------------------------------------------------

std::string TfrmTemplateResults::Memo_bytes() const {
  std::vector<std::string> lines;
  for (const QString& line : Typed_lines(*memoResults)) lines.push_back(platform::qt::To_std(line));
  return ResultsText(lines);
}

void TfrmTemplateResults::cmdSaveOutputClick() {
  const std::optional<std::string> chosen =
      platform::Current_file_dialogs().Save_file_name(save_dialog_file_name_, File_filter);
  if (!chosen) return;
  save_dialog_file_name_ = *chosen;
  LastResultsFile = *chosen;
  open_dialog_file_name_ = *chosen;
  WriteResultsFile(*chosen, Memo_bytes());
}

void TfrmTemplateResults::mnuSaveClick() { WriteResultsFile(LastResultsFile, Memo_bytes()); }

// ---------------------------------------------------------------------------
// Printing
// ---------------------------------------------------------------------------

void TfrmTemplateResults::Print(const QString& text) {
  // A text device ends what it writes with one line break.
  platform::Current_printer().Print_text(platform::qt::To_std(text + QLatin1Char('\n')),
                                         platform::qt::To_std(memoResults->font().family()), Print_point_size);
}

void TfrmTemplateResults::mnuPrintClick() { Print(Typed_lines(*memoResults).join(QLatin1Char('\n'))); }

void TfrmTemplateResults::mnuPrintSelectionClick() {
  QString selection = memoResults->textCursor().selectedText();
  if (selection.isEmpty()) {
    platform::Current_ui().Warning("You have not selected any text.");
    return;
  }
  selection.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  selection.replace(QChar::LineSeparator, QLatin1Char('\n'));
  Print(selection);
}

// ---------------------------------------------------------------------------
// Plot of the latest case
// ---------------------------------------------------------------------------

void TfrmTemplateResults::Set_latest_case(const CaseInputs& inputs, const CaseResults& results) {
  latest_case_ = Computed_case{inputs, results};
  mnuPlot->setEnabled(true);
  if (plot_window_ != nullptr && plot_window_->isVisible()) plot_window_->Set_plot(ComputeCasePlot(inputs, results));
}

void TfrmTemplateResults::mnuPlotClick() {
  if (!latest_case_) return;
  CasePlot plot = ComputeCasePlot(latest_case_->inputs, latest_case_->results);
  if (plot_window_ == nullptr) plot_window_ = new TfrmCasePlot(this);
  plot_window_->Set_plot(std::move(plot));
  plot_window_->show();
  plot_window_->raise();
  plot_window_->activateWindow();
}

// ---------------------------------------------------------------------------
// Clearing and leaving
// ---------------------------------------------------------------------------

void TfrmTemplateResults::cmdClearResultsClick() { memoResults->clear(); }

void TfrmTemplateResults::cmdReturnClick() {
  hide();
  if (worksheet_ != nullptr) worksheet_->show();
}

void TfrmTemplateResults::cmdExitClick() {
  if (platform::Current_ui().Confirm("Exit from program?")) platform::Current_application().Terminate();
}

// ---------------------------------------------------------------------------
// Template operations
// ---------------------------------------------------------------------------

void TfrmTemplateResults::cmdOpenPreviousFileClick() {
  const std::optional<std::string> chosen =
      platform::Current_file_dialogs().Open_file_name(open_dialog_file_name_, File_filter);
  if (!chosen) return;
  open_dialog_file_name_ = *chosen;
  memoResults->clear();
  LastResultsFile = *chosen;
  save_dialog_file_name_ = *chosen;
  for (const std::string& read : ReadResultsFile(*chosen)) {
    const QString line = platform::qt::To_qstring(read);
    memoResults->appendPlainText(line);
    if (line.size() > Wide_line_length) {
      memoResults->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
      memoResults->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }
  }
}

void TfrmTemplateResults::mnuSelectAllClick() { memoResults->selectAll(); }

std::string TfrmTemplateResults::GetResultsPath() const {
  return ResultsFolderOf(platform::Current_application().Executable_path());
}
