// SPDX-License-Identifier: GPL-3.0-or-later
#include "TemplateResults/widgets/template_results.h"

#include <QAction>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStandardPaths>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QtMath>
#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

#include "TemplateResults/results_text.h"
#include "TemplateResults/widgets/case_plot_window.h"
#include "analysis/case_plot.h"
#include "platform/guarded_handler.h"
#include "platform/qt/controls.h"
#include "platform/qt/memo_lines.h"
#include "platform/qt/qt_services.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/text_printing.h"
#include "platform/services.h"
#include "platform/ui.h"

namespace {

using platform::qt::Font;
using platform::qt::Panel;
using platform::qt::Typed_lines;

// Client area of the window, below its menu bar, when it is first shown;
// the user may then resize it.
constexpr int Client_width = 792;
constexpr int Client_height = 554;
// Margins of the client area around the report and the button row, the gap
// between them, and the room inside the report's panel and the row's panel.
constexpr QMargins Client_margins{12, 2, 15, 23};
constexpr int Row_gap = 12;
constexpr int Panel1_margin = 8;
constexpr QMargins Row_margins{16, 6, 16, 6};
constexpr int Button_height = 37;
// A button is at most as wide as the row's buttons were before Save as PDF
// joined them.
constexpr int Button_max_width = 161;
// Both file dialogs propose this name, in the user's documents folder, until
// one has been chosen.
const char* const First_proposed_name = "results.txt";
const char* const First_proposed_pdf = "results.pdf";
const char* const File_filter = "Text files (*.txt)";
const char* const Pdf_filter = "PDF files (*.pdf)";
// The printer writes in the memo's font at this size.
constexpr int Print_point_size = 8;
// Opening a results file with a line longer than this adds a horizontal
// scroll bar.
constexpr int Wide_line_length = 75;
// The window opens, where the screen has room, wide enough for a report
// line of this many characters in the memo's font: the widest line of any
// program's report, its title line (127 for the paired-t companion).
constexpr int Report_line_length = 128;

// The buttons' font: bold System at 13 pixels, in black.
QPushButton* Black_button(QWidget* parent, const char* name, const QString& caption) {
  QPushButton* button = platform::qt::Button(parent, name, caption, {});
  button->setFont(Font("System", QFont::System, 13, true));
  QPalette palette = button->palette();
  palette.setColor(QPalette::ButtonText, Qt::black);
  button->setPalette(palette);
  // Return on the focused button presses it.
  button->setAutoDefault(true);
  button->setFixedHeight(Button_height);
  // Never narrower than its caption, whatever the font; no wider than the
  // row's buttons always were, unless the caption needs it.
  button->setMinimumWidth(button->sizeHint().width());
  button->setMaximumWidth(std::max(Button_max_width, button->sizeHint().width()));
  button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  return button;
}

// The user's documents folder (the home folder when it has none).
std::string Documents_folder() {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::homePath();
  return platform::qt::To_std(folder);
}

// Asks for the name of a file to save, proposing `proposed`; a name without
// an extension gets `extension`.  The name chosen is proposed next time.
std::optional<std::string> Ask_save_name(std::string& proposed, const char* filter, const char* extension) {
  const std::optional<std::string> answer = platform::Current_file_dialogs().Save_file_name(proposed, filter);
  if (!answer) return std::nullopt;
  proposed = *answer;
  if (QFileInfo(platform::qt::To_qstring(proposed)).suffix().isEmpty()) proposed += std::string(".") + extension;
  return proposed;
}

// Writes a results file; a failure names the file.
void Write_file(const std::string& name, const std::string& bytes) {
  platform::Naming_file("Cannot write", name, [&] { WriteResultsFile(name, bytes); });
}

}  // namespace

TfrmTemplateResults::TfrmTemplateResults(QWidget* parent) : QMainWindow(parent, Qt::Window) {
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
  // The items that open a dialog (the print dialog, the plot's window) end
  // in an ellipsis; the menus' titles run nothing themselves.
  File1 = menuBar()->addMenu(QStringLiteral("&Printer options"));
  File1->setObjectName(QStringLiteral("File1"));
  mnuPrint = File1->addAction(QStringLiteral("Print &All\u2026"));
  mnuPrint->setObjectName(QStringLiteral("mnuPrint"));
  mnuPrint->setShortcut(QKeySequence::Print);
  mnuPrintSelection = File1->addAction(QStringLiteral("Print &Selection\u2026"));
  mnuPrintSelection->setObjectName(QStringLiteral("mnuPrintSelection"));
  connect(mnuPrint, &QAction::triggered, this, platform::Guarded([this](bool) { mnuPrintClick(); }));
  connect(mnuPrintSelection, &QAction::triggered, this,
          platform::Guarded([this](bool) { mnuPrintSelectionClick(); }));
  // There is nothing to draw until a case has been computed.
  mnuPlotMenu = menuBar()->addMenu(QStringLiteral("P&lot"));
  mnuPlotMenu->setObjectName(QStringLiteral("mnuPlotMenu"));
  mnuPlot = mnuPlotMenu->addAction(QStringLiteral("&Plot the Latest Case\u2026"));
  mnuPlot->setObjectName(QStringLiteral("mnuPlot"));
  mnuPlot->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
  mnuPlot->setEnabled(false);
  connect(mnuPlot, &QAction::triggered, this, platform::Guarded([this](bool) { mnuPlotClick(); }));
  mnuHelp = menuBar()->addMenu(QStringLiteral("&Help"));
  mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
  mnuShortcuts = mnuHelp->addAction(QStringLiteral("&Keyboard Shortcuts"));
  mnuShortcuts->setObjectName(QStringLiteral("mnuShortcuts"));
  mnuAbout = mnuHelp->addAction(QStringLiteral("&About"));
  mnuAbout->setObjectName(QStringLiteral("mnuAbout"));
  mnuAbout->setShortcut(QKeySequence::HelpContents);
  connect(mnuShortcuts, &QAction::triggered, this, platform::Guarded([this](bool) { ShowShortcuts(); }));
  connect(mnuAbout, &QAction::triggered, this, platform::Guarded([this](bool) { About(); }));

  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("ClientArea"));
  setCentralWidget(client);
  auto* column = new QVBoxLayout(client);
  column->setContentsMargins(Client_margins);
  column->setSpacing(Row_gap);

  // The report grows with the window; the button row stays at the bottom.
  Panel1 = Panel(client, "Panel1", {}, QFrame::Raised);
  memoResults = new QPlainTextEdit(Panel1);
  memoResults->setObjectName(QStringLiteral("memoResults"));
  auto* report = new QVBoxLayout(Panel1);
  // The layouts' margins count from inside the panels' bevels.
  const int inside = Panel1_margin - Panel1->frameWidth();
  report->setContentsMargins(inside, inside, inside, inside);
  report->addWidget(memoResults);
  // Whole-pixel advances (7 px at 12 px for Courier New and its metric twin
  // Liberation Mono) keep the report's widest line, 99 characters, on one
  // line of the memo; fractional advances would wrap it by a few pixels.
  QFont memo_font = Font("Courier New", QFont::TypeWriter, 12);
  memo_font.setHintingPreference(QFont::PreferFullHinting);
  memoResults->setFont(memo_font);
  memoResults->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // A report line never wraps: it scrolls.
  memoResults->setLineWrapMode(QPlainTextEdit::NoWrap);
  memoResults->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  memoResults->setTabChangesFocus(true);
  QPalette memo_palette = memoResults->palette();
  memo_palette.setColor(QPalette::Text, Qt::black);
  // The selection stays visible while another control has the focus.
  for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
    memo_palette.setColor(QPalette::Inactive, role, memo_palette.color(QPalette::Active, role));
  memoResults->setPalette(memo_palette);

  // Hidden for good; it keeps its place above the row's left end.
  cmdOpenPreviousFile = Black_button(client, "cmdOpenPreviousFile", QStringLiteral("&Open Results File"));
  Panel2 = Panel(client, "Panel2", {}, QFrame::Sunken);
  Panel2->setFixedHeight(Row_margins.top() + Button_height + Row_margins.bottom());
  cmdSaveOutput = Black_button(Panel2, "cmdSaveOutput", QStringLiteral("&Save Output"));
  cmdSavePdf = Black_button(Panel2, "cmdSavePdf", QStringLiteral("Save as P&DF\u2026"));
  cmdClearResults = Black_button(Panel2, "cmdClearResults", QStringLiteral("Clear &Results"));
  cmdReturn = Black_button(Panel2, "cmdReturn", QStringLiteral("Return to &Worksheet"));
  cmdExit = Black_button(Panel2, "cmdExit", QStringLiteral("E&xit"));
  auto* row = new QHBoxLayout(Panel2);
  row->setContentsMargins(Row_margins - QMargins(1, 1, 1, 1) * Panel2->frameWidth());
  for (QPushButton* button : {cmdSaveOutput, cmdSavePdf, cmdClearResults, cmdReturn, cmdExit})
    row->addWidget(button);
  column->addWidget(Panel1, 1);
  column->addWidget(Panel2);
  client->installEventFilter(this);

  const auto on_click = [this](QPushButton* button, void (TfrmTemplateResults::*handler)()) {
    connect(button, &QPushButton::clicked, this, platform::Guarded([this, handler](bool) { (this->*handler)(); }));
  };
  on_click(cmdOpenPreviousFile, &TfrmTemplateResults::cmdOpenPreviousFileClick);
  on_click(cmdSaveOutput, &TfrmTemplateResults::cmdSaveOutputClick);
  on_click(cmdSavePdf, &TfrmTemplateResults::cmdSavePdfClick);
  on_click(cmdClearResults, &TfrmTemplateResults::cmdClearResultsClick);
  on_click(cmdReturn, &TfrmTemplateResults::cmdReturnClick);
  on_click(cmdExit, &TfrmTemplateResults::cmdExitClick);

  // Ctrl+S saves; Escape returns to the worksheet, as the close box does.
  const auto window_key = [this](const QKeySequence& key, void (TfrmTemplateResults::*handler)()) {
    auto* action = new QAction(this);
    action->setShortcut(key);
    addAction(action);
    connect(action, &QAction::triggered, this, platform::Guarded([this, handler](bool) { (this->*handler)(); }));
  };
  window_key(QKeySequence::Save, &TfrmTemplateResults::SaveKey);
  window_key(QKeySequence(Qt::Key_Escape), &TfrmTemplateResults::cmdReturnClick);
  // Ctrl+Q on every platform (not every desktop's key map binds Quit).
  window_key(QKeySequence(Qt::CTRL | Qt::Key_Q), &TfrmTemplateResults::cmdExitClick);
  connect(memoResults, &QPlainTextEdit::textChanged, this, [this] { Update_commands(); });
  Update_commands();

  const std::vector<QWidget*> order = {memoResults, cmdSaveOutput, cmdSavePdf, cmdClearResults,
                                       cmdReturn,   cmdExit,       cmdOpenPreviousFile};
  for (std::size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);

  // Wide enough for the report's widest line beside the vertical scroll bar.
  const int frame = 2 * memoResults->frameWidth();
  const int report_width = QFontMetrics(memo_font).horizontalAdvance(QString(Report_line_length, QLatin1Char('0'))) +
                           2 * qCeil(memoResults->document()->documentMargin()) + frame +
                           memoResults->verticalScrollBar()->sizeHint().width();
  const int width = std::max(Client_width, report_width + Client_margins.left() + Client_margins.right() +
                                               2 * Panel1_margin);
  platform::qt::Place_on_screen(*this, QSize(width, Client_height + menuBar()->sizeHint().height()));
}

void TfrmTemplateResults::Update_commands() {
  const bool any = !memoResults->document()->isEmpty();
  for (QPushButton* button : {cmdSaveOutput, cmdSavePdf}) button->setEnabled(any);
  for (QAction* action : {mnuPrint, mnuPrintSelection}) action->setEnabled(any);
}

void TfrmTemplateResults::SaveKey() {
  if (cmdSaveOutput->isEnabled()) cmdSaveOutputClick();
}

void TfrmTemplateResults::ShowShortcuts() {
  platform::Current_ui().Information(
      "Keyboard shortcuts\r\r"
      "Worksheet:\r"
      "   Return: Compute\r"
      "   Alt+C, Alt+D, Alt+X: Compute, Clear Data, Exit\r"
      "   Ctrl+Q: Exit\r\r"
      "Results:\r"
      "   Ctrl+S: Save Output\r"
      "   Ctrl+P: Print All\r"
      "   Ctrl+L: Plot the Latest Case\r"
      "   Escape: Return to Worksheet\r"
      "   Ctrl+Q: Exit\r"
      "   F1: About\r\r"
      "Plot:\r"
      "   Ctrl+S: Save Plot\r"
      "   Ctrl+P: Print\r"
      "   Ctrl+W or Escape: Close");
}

bool TfrmTemplateResults::eventFilter(QObject* watched, QEvent* event) {
  // The hidden template button sits just above the button row's left end.
  if (watched == centralWidget() && event->type() == QEvent::Resize) {
    const QRect row = Panel2->geometry();
    cmdOpenPreviousFile->setGeometry(row.left() + Row_margins.left(), row.top() - Button_height - 5,
                                     Button_max_width, Button_height);
  }
  return QMainWindow::eventFilter(watched, event);
}

void TfrmTemplateResults::FormCreate() {
  cmdOpenPreviousFile->hide();
  memoResults->clear();
  const std::string documents = Documents_folder();
  save_dialog_file_name_ = documents + "/" + First_proposed_name;
  open_dialog_file_name_ = save_dialog_file_name_;
  pdf_dialog_file_name_ = documents + "/" + First_proposed_pdf;
  saved_bytes_.clear();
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
  // The close box (and Alt+F4) return to the worksheet; the program's own end
  // closes the window.
  if (platform::qt::QtApplication::Terminating()) {
    QMainWindow::closeEvent(event);
    return;
  }
  event->ignore();
  platform::Run_guarded([this] { cmdReturnClick(); });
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
  const std::optional<std::string> chosen = Ask_save_name(save_dialog_file_name_, File_filter, "txt");
  if (!chosen) return;
  last_results_file_ = *chosen;
  open_dialog_file_name_ = *chosen;
  const std::string bytes = Memo_bytes();
  Write_file(*chosen, bytes);
  saved_bytes_ = bytes;
}

void TfrmTemplateResults::mnuSaveClick() {
  const std::string bytes = Memo_bytes();
  Write_file(last_results_file_, bytes);
  saved_bytes_ = bytes;
}

void TfrmTemplateResults::cmdSavePdfClick() {
  const std::optional<std::string> chosen = Ask_save_name(pdf_dialog_file_name_, Pdf_filter, "pdf");
  if (!chosen) return;
  const QByteArray pdf = platform::qt::Pdf_document(Print_text(Typed_lines(*memoResults).join(QLatin1Char('\n'))),
                                                    Print_font(), windowTitle());
  Write_file(*chosen, pdf.toStdString());
  saved_bytes_ = Memo_bytes();
}

// ---------------------------------------------------------------------------
// Printing
// ---------------------------------------------------------------------------

QString TfrmTemplateResults::Print_text(const QString& text) {
  // A text device ends what it writes with one line break.
  return text + QLatin1Char('\n');
}

QFont TfrmTemplateResults::Print_font() const {
  return platform::qt::Print_font(memoResults->font().family(), Print_point_size);
}

void TfrmTemplateResults::Print(const QString& text) {
  // The job, and a PDF file it prints to, titled with the window's caption.
  platform::Current_printer().Print_document(platform::qt::To_std(windowTitle()),
                                             platform::qt::To_std(Print_text(text)),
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

void TfrmTemplateResults::Set_latest_plot(const CasePlot& plot) {
  latest_plot_ = plot;
  mnuPlot->setEnabled(true);
  if (plot_window_ != nullptr && plot_window_->isVisible()) plot_window_->Set_plot(plot);
}

void TfrmTemplateResults::mnuPlotClick() {
  if (!latest_plot_) return;
  if (plot_window_ == nullptr) {
    plot_window_ = new TfrmCasePlot(this);
    plot_window_->Set_program_title(program_title_);
  }
  plot_window_->Set_plot(*latest_plot_);
  plot_window_->show();
  plot_window_->raise();
  plot_window_->activateWindow();
}

// ---------------------------------------------------------------------------
// Clearing and leaving
// ---------------------------------------------------------------------------

void TfrmTemplateResults::cmdClearResultsClick() {
  // Reports that have not been saved are cleared only when the user agrees.
  if (!memoResults->document()->isEmpty() && Memo_bytes() != saved_bytes_ &&
      !platform::Current_ui().Confirm_default_no("The results have not been saved. Clear them?"))
    return;
  memoResults->clear();
  saved_bytes_.clear();
  // Nothing is left to save, print or draw.
  Update_commands();
  latest_plot_.reset();
  mnuPlot->setEnabled(false);
  if (plot_window_ != nullptr) plot_window_->close();
}

bool TfrmTemplateResults::Has_unsaved_results() const {
  return !memoResults->document()->isEmpty() && Memo_bytes() != saved_bytes_;
}

bool TfrmTemplateResults::Confirm_leaving() {
  if (!Has_unsaved_results()) return platform::Current_ui().Confirm("Exit from program?");
  const std::string question = "The results have not been saved.\r\rSave them before leaving the program?";
  switch (platform::Current_ui().Ask_save(question)) {
    case platform::Save_answer::Save:
      // A cancelled save dialog, or a file that could not be written, keeps
      // the program running.
      cmdSaveOutputClick();
      return !Has_unsaved_results();
    case platform::Save_answer::Discard:
      return true;
    case platform::Save_answer::Cancel:
      break;
  }
  return false;
}

void TfrmTemplateResults::cmdReturnClick() {
  hide();
  if (worksheet_ != nullptr) worksheet_->show();
}

void TfrmTemplateResults::About() {
  if (about_box_) about_box_();
}

void TfrmTemplateResults::cmdExitClick() {
  if (Confirm_leaving()) platform::Current_application().Terminate();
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
  last_results_file_ = *chosen;
  save_dialog_file_name_ = *chosen;
  std::vector<std::string> lines;
  platform::Naming_file("Cannot read", *chosen, [&] { lines = ReadResultsFile(*chosen); });
  for (const std::string& read : lines) {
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
