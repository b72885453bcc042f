// The worksheet window: its controls, what creating and showing it does, the
// key handling of the numeric inputs, the notes box, the summary-data file
// operations, leaving the program, and the template's data grid (shown only
// in grid mode).  Compute lives in analysis/widgets/compute_command.cpp.
#include "TemplateForm/widgets/template_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShowEvent>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextLayout>
#include <algorithm>

#include "Metrics_Papers/exe_folder.h"
#include "analysis/case_fields.h"
#include "Metrics_Papers/matrix_state.h"
#include "Metrics_Papers/numeric_entry.h"
#include "TemplateForm/description_text.h"
#include "TemplateForm/summary_data_file.h"
#include "analysis/case_analysis.h"
#include "platform/guarded_handler.h"
#include "platform/services.h"
#include "platform/ui.h"

namespace {

// Client area of the window.
constexpr int Window_width = 792;
constexpr int Window_height = 573;
// The window's default font height in pixels.
constexpr int Default_font_pixels = 13;
// Longest text an input keeps after a key release.
constexpr int Max_input_length = 6;
// The notes box: at most this many characters, one line high until it holds
// more than one line or Return is pressed in it.
constexpr int Max_notes_length = 250;
constexpr int Notes_short_height = 25;
constexpr int Notes_tall_height = 70;
// A description longer than this gets a vertical scroll bar.
constexpr int Description_scroll_length = 550;

// The template's data grid: its default cell size, the top it is shown at,
// and where its labels sit above it.
constexpr int Grid_column_width = 53;
constexpr int Grid_row_height = 20;
constexpr int Grid_top = 200;
constexpr int Grid_label_height = 16;
constexpr int Grid_column_labels_above = 20;
constexpr int Grid_title_above = 40;
// Rows shown before the grid scrolls, and the room its scroll bar takes.
constexpr int Grid_rows_shown = 6;
constexpr int Grid_scroll_bar_width = 17;

// Geometry of the inputs and their labels inside Panel1.
constexpr int Label_left = 240;
constexpr int Label_tops[8] = {36, 76, 116, 156, 196, 236, 276, 316};
constexpr int Label_widths[8] = {457, 497, 441, 409, 425, 495, 495, 495};
constexpr int Label_height = 16;
constexpr int Input_left = 704;
constexpr int Input_tops[8] = {32, 72, 112, 152, 192, 232, 272, 312};
constexpr int Input_width = 56;
constexpr int Input_height = 24;

const char* const Help_lines[] = {
    "The file containing the correlation matrix must have either an .mtx extension (this is the ",
    "extension that ZVK uses when saving matrix files, or a  .txt extension (files created by ",
    "Microsoft Notepad have this extension).",
    "",
    "The correlation matrix must be a lower diagonal matrix with ones (1.000) in the leading ",
    "diagonal, and with a space between entries (the zero before the decimal point can be omitted).",
    "",
    "There is the option to have a single title line preceding the matrix. If using this option ",
    "then it should take the form below:",
};

const char* const Example_matrix_lines[] = {
    "Title: A sample matrix with four variables", "1.000", "0.234 1.000", "0.435 0.346 1.000",
    "0.664 0.564 0.389 1.000",
};

// The numeric inputs hold 8-bit text.
std::string Eight_bit(const QString& text) { return text.toLatin1().toStdString(); }
QString From_eight_bit(const std::string& text) { return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())); }

QFont Bold(QFont font) {
  font.setBold(true);
  return font;
}

QFont Courier_new(int pixels) {
  QFont font(QStringLiteral("Courier New"));
  font.setStyleHint(QFont::Monospace);
  font.setPixelSize(pixels);
  return font;
}

QFrame* Panel(QWidget* parent, const char* name, QRect geometry, QFrame::Shadow bevel) {
  auto* panel = new QFrame(parent);
  panel->setObjectName(name);
  panel->setFrameShape(QFrame::Panel);
  panel->setFrameShadow(bevel);
  panel->setGeometry(geometry);
  return panel;
}

QLabel* Label(QWidget* parent, const char* name, const QString& caption, QRect geometry) {
  auto* label = new QLabel(caption, parent);
  label->setObjectName(name);
  label->setGeometry(geometry);
  return label;
}

QPushButton* Button(QWidget* parent, const char* name, const QString& caption, QRect geometry) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  button->setGeometry(geometry);
  button->setFont(Bold(button->font()));
  button->setAutoDefault(false);
  return button;
}

// The lines of a memo as it shows them: every displayed line of every
// paragraph (a wrapped paragraph gives several), without a final empty line,
// none at all for an empty memo.
std::vector<std::string> Displayed_lines(const QPlainTextEdit& memo) {
  std::vector<std::string> lines;
  const QTextDocument* document = memo.document();
  auto* layout = qobject_cast<QPlainTextDocumentLayout*>(document->documentLayout());
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
    if (layout != nullptr) layout->ensureBlockLayout(block);
    const QString text = block.text();
    const QTextLayout* text_layout = block.layout();
    const int count = text_layout != nullptr ? text_layout->lineCount() : 0;
    if (count <= 1) {
      lines.push_back(text.toStdString());
      continue;
    }
    for (int i = 0; i < count; ++i) {
      const QTextLine line = text_layout->lineAt(i);
      lines.push_back(text.mid(line.textStart(), line.textLength()).toStdString());
    }
  }
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

}  // namespace

// ---------------------------------------------------------------------------
// TRadioGroup
// ---------------------------------------------------------------------------

TRadioGroup::TRadioGroup(const QString& caption, const QStringList& items, QWidget* parent)
    : QGroupBox(caption, parent) {
  // One item under another below the caption.
  constexpr int Item_top = 20;
  constexpr int Item_spacing = 38;
  constexpr int Item_height = 24;
  int top = Item_top;
  for (const QString& text : items) {
    auto* item = new QRadioButton(text, this);
    item->setGeometry(8, top, 150, Item_height);
    items_.push_back(item);
    top += Item_spacing;
  }
}

int TRadioGroup::ItemIndex() const {
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (items_[i]->isChecked()) return static_cast<int>(i);
  return -1;
}

void TRadioGroup::SetItemIndex(int index) {
  if (index >= 0 && index < Count()) {
    items_[static_cast<std::size_t>(index)]->setChecked(true);
    return;
  }
  for (QRadioButton* item : items_) {
    item->setAutoExclusive(false);
    item->setChecked(false);
    item->setAutoExclusive(true);
  }
}

// ---------------------------------------------------------------------------
// Creation
// ---------------------------------------------------------------------------

TfrmTemplate::TfrmTemplate(const TemplateFormOptions& options, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      switches_(options.switches),
      data_folder_(options.data_folder) {
  Build_controls();
  platform::Run_guarded([this] { FormCreate(); });
}

void TfrmTemplate::Build_controls() {
  setObjectName(QStringLiteral("frmTemplate"));
  setWindowTitle(QStringLiteral("Template for ZVK forms"));
  setFixedSize(Window_width, Window_height);
  // "System" where the desktop has such a font; otherwise a sans serif of
  // Arial's widths, for which the captions' fixed widths leave room.
  QFont font = QGuiApplication::font();
  font.setFamilies({QStringLiteral("System"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                    font.family()});
  font.setPixelSize(Default_font_pixels);
  setFont(font);
  QPalette face = palette();
  face.setColor(QPalette::Window, face.color(QPalette::Button));
  setPalette(face);
  setAutoFillBackground(true);
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());

  DescripFld = new QPlainTextEdit(this);
  DescripFld->setObjectName(QStringLiteral("DescripFld"));
  DescripFld->setGeometry(12, 7, 768, 94);
  DescripFld->setReadOnly(true);
  DescripFld->setFocusPolicy(Qt::ClickFocus);
  QPalette description = DescripFld->palette();
  description.setColor(QPalette::Base, description.color(QPalette::Button));
  DescripFld->setPalette(description);
  connect(DescripFld, &QPlainTextEdit::textChanged, this, platform::Guarded([this] { DescripFldChange(); }));

  Panel3 = Panel(this, "Panel3", {12, 106, 768, 33}, QFrame::Raised);
  lblComments = Label(Panel3, "lblComments", QStringLiteral("User's Notes:"), {6, 8, 94, 16});
  lblComments->setFont(Bold(lblComments->font()));
  lblComments->adjustSize();

  Panel1 = Panel(this, "Panel1", {12, 143, 768, 346}, QFrame::Raised);
  QLabel** labels[8] = {&Label1, &Label2, &Label3, &Label4, &Label5, &Label6, &Label7, &Label8};
  QLineEdit** inputs[8] = {&txtInput1, &txtInput2, &txtInput3, &txtInput4,
                           &txtInput5, &txtInput6, &txtInput7, &txtinput8};
  for (int i = 0; i < 8; ++i) {
    const QString number = QString::number(i + 1);
    *labels[i] = Label(Panel1, ("Label" + number).toLatin1().constData(), QString(),
                       {Label_left, Label_tops[i], Label_widths[i], Label_height});
    auto* input = new QLineEdit(Panel1);
    input->setObjectName(i < 7 ? "txtInput" + number : QStringLiteral("txtinput8"));
    input->setGeometry(Input_left, Input_tops[i], Input_width, Input_height);
    input->setFont(Bold(input->font()));
    input->installEventFilter(this);
    *inputs[i] = input;
  }
  RadioGroup1 = new TRadioGroup(QStringLiteral("Required 95% limits..."),
                                {QStringLiteral("two-sided"), QStringLiteral("one-sided lower"),
                                 QStringLiteral("one-sided upper")},
                                Panel1);
  RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
  RadioGroup1->setGeometry(8, 32, 169, 137);
  RadioGroup1->SetItemIndex(0);

  // Created after Panel1 so that, grown, it lies over the panel's top.
  memoComments = new QPlainTextEdit(this);
  memoComments->setObjectName(QStringLiteral("memoComments"));
  memoComments->setGeometry(112, 110, 666, Notes_short_height);
  memoComments->setFont(Courier_new(12));
  memoComments->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memoComments->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memoComments->setTabChangesFocus(true);
  memoComments->installEventFilter(this);
  connect(memoComments, &QPlainTextEdit::textChanged, this, platform::Guarded([this] {
    // At most Max_notes_length characters: the excess is what was just typed
    // or pasted, in front of the cursor.
    const int excess = static_cast<int>(memoComments->toPlainText().size()) - Max_notes_length;
    if (excess <= 0) return;
    QTextCursor cursor = memoComments->textCursor();
    const int start = std::max(0, cursor.position() - excess);
    cursor.setPosition(start);
    cursor.setPosition(start + excess, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    memoComments->setTextCursor(cursor);
  }));

  pan1 = Panel(this, "pan1", {12, 500, 768, 49}, QFrame::Sunken);
  cmdReturn = Button(pan1, "cmdReturn", QStringLiteral("Close Help"), {400, 6, 161, 37});
  cmdCompute = Button(this, "cmdCompute", QStringLiteral("Compute"), {28, 506, 165, 37});
  btnclearData = Button(this, "btnclearData", QStringLiteral("Clear Data "), {220, 506, 161, 37});
  cmdHelp = Button(this, "cmdHelp", QStringLiteral("Help with matrix..."), {411, 506, 161, 37});
  ExitBtn = Button(this, "ExitBtn", QStringLiteral("Exit"), {603, 506, 161, 37});
  connect(cmdCompute, &QPushButton::clicked, this, platform::Guarded([this](bool) { cmdComputeClick(); }));
  connect(btnclearData, &QPushButton::clicked, this, platform::Guarded([this](bool) { btnclearDataClick(); }));
  connect(ExitBtn, &QPushButton::clicked, this, platform::Guarded([this](bool) { ExitBtnClick(); }));
  connect(cmdHelp, &QPushButton::clicked, this, platform::Guarded([this](bool) { cmdHelpClick(); }));
  connect(cmdReturn, &QPushButton::clicked, this, platform::Guarded([this](bool) { cmdReturnClick(); }));

  // The template's matrix help panel.
  pnlHelp = new QGroupBox(QStringLiteral(" Guidance in reading in a correlation matrix from an external file :  "), this);
  pnlHelp->setObjectName(QStringLiteral("pnlHelp"));
  pnlHelp->setGeometry(12, 142, 768, 350);
  QPalette navy = pnlHelp->palette();
  navy.setColor(QPalette::WindowText, Qt::darkBlue);
  navy.setColor(QPalette::Text, Qt::darkBlue);
  pnlHelp->setPalette(navy);
  pnlHelp->setFont(Bold(pnlHelp->font()));
  memoHelp = new QPlainTextEdit(pnlHelp);
  memoHelp->setObjectName(QStringLiteral("memoHelp"));
  memoHelp->setGeometry(8, 24, 752, 170);
  memoHelp->setReadOnly(true);
  memoHelp->setFrameShape(QFrame::NoFrame);
  memoHelp->setFont(Courier_new(12));
  for (const char* line : Help_lines) memoHelp->appendPlainText(QString::fromLatin1(line));
  Labelx = Label(pnlHelp, "Labelx", QStringLiteral("Title: This is a correlation matrix"), {8, 200, 400, 16});
  Label9 = Label(pnlHelp, "Label9", QString(), {8, 224, 400, 16});
  Memo1 = new QPlainTextEdit(pnlHelp);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setGeometry(8, 246, 400, 96);
  Memo1->setReadOnly(true);
  for (const char* line : Example_matrix_lines) Memo1->appendPlainText(QString::fromLatin1(line));

  // The template's data grid and its labels; SizeGrid places them.
  grdData = new QTableWidget(this);
  grdData->setObjectName(QStringLiteral("grdData"));
  grdData->horizontalHeader()->hide();
  grdData->verticalHeader()->hide();
  grdData->horizontalHeader()->setDefaultSectionSize(Grid_column_width);
  grdData->verticalHeader()->setDefaultSectionSize(Grid_row_height);
  grdData->setTabKeyNavigation(true);
  grdData->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::SelectedClicked | QAbstractItemView::DoubleClicked);
  grdData->setSelectionMode(QAbstractItemView::SingleSelection);
  grdData->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  grdData->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grdData->setColumnCount(switches_.GridColumns + 1);
  grdData->setRowCount(switches_.GridRows);
  grdData->setGeometry(12, Grid_top, (switches_.GridColumns + 1) * (Grid_column_width + 1) + 3,
                       (Grid_row_height + 1) * switches_.GridRows + 4);
  lblGridColumnsTitle = Label(this, "lblGridColumnsTitle", QString(),
                              {12, Grid_top - Grid_title_above, 300, Grid_label_height});
  QLabel** columns[6] = {&lblCol1, &lblCol2, &lblCol3, &lblCol4, &lblCol5, &lblCol6};
  for (int k = 1; k <= 6; ++k)
    *columns[k - 1] = Label(this, ("lblCol" + QString::number(k)).toLatin1().constData(),
                            QStringLiteral("Col ") + QString::number(k),
                            {12 + k * (Grid_column_width + 1), Grid_top - Grid_column_labels_above,
                             Grid_column_width - 3, Grid_label_height});
  lblItems = Label(this, "lblItems", QStringLiteral("Items"),
                   {12, Grid_top - Grid_column_labels_above, Grid_column_width - 3, Grid_label_height});
  // The grid is left when the focus moves from it, or from the editor of one
  // of its cells, to another control of this window.  The grid is the
  // connection's context, so the connection ends with it.
  connect(qApp, &QApplication::focusChanged, grdData, [this](QWidget* old, QWidget* now) {
    if (old == nullptr || now == nullptr || now->window() != this) return;
    const auto in_grid = [this](const QWidget* w) { return w == grdData || grdData->isAncestorOf(w); };
    if (in_grid(old) && !in_grid(now)) platform::Run_guarded([this] { grdDataExit(); });
  });
  QFont bold_italic = Bold(font);
  bold_italic.setItalic(true);
  Label_N = Label(this, "Label_N", QStringLiteral("N"), {220, 300, 16, 16});
  Label_N->setFont(bold_italic);
  lbl_r = Label(this, "lbl_r", QStringLiteral("r"), {220, 320, 16, 16});
  lbl_r->setFont(bold_italic);

  // Tab order: the inputs, the radio group, the notes, then the buttons.
  std::vector<QWidget*> order;
  for (int k = 1; k <= 8; ++k) order.push_back(Input(k));
  for (int i = 0; i < RadioGroup1->Count(); ++i) order.push_back(RadioGroup1->Item(i));
  order.insert(order.end(), {memoComments, cmdCompute, btnclearData, cmdHelp, ExitBtn});
  for (std::size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

void TfrmTemplate::FormCreate() {
  pnlHelp->hide();
  cmdReturn->hide();
  memoComments->clear();
  ClearStoredMatrix();
  for (int k = 1; k <= 8; ++k) Input(k)->clear();
  lblGridColumnsTitle->hide();
  for (QLabel* label : {lblCol1, lblCol2, lblCol3, lblCol4, lblCol5, lblCol6, lblItems}) label->hide();
  setWindowTitle(QString::fromStdString(ProgramTitle));
  DescripFld->setPlainText(QString::fromStdString(DescriptionText));
  for (int k = 1; k <= 8; ++k) InputLabel(k)->setText(QString::fromLatin1(CaseFieldCaptions[k - 1]));
  Label9->setText(QStringLiteral("Input 8 :"));
  Label_N->hide();
  lbl_r->hide();
  ApplyTemplateSwitches(switches_);
  lblGridColumnsTitle->setText(QStringLiteral("Column names"));
  cmdHelp->setVisible(MatrixMode);
  if (GridMode) {
    grdData->move(grdData->x(), Grid_top);
    grdData->show();
  } else {
    grdData->hide();
  }
  LoadPreviousData();
}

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
    Input(k)->setVisible(InputCount >= k);
    InputLabel(k)->setVisible(InputCount >= k);
  }
  txtinput8->setVisible(InputCount == 8);
  Label8->setVisible(InputCount == 8);
}

bool TfrmTemplate::InputKeyPress(int, const QKeyEvent& event) {
  // Keys that type no character (arrows, Home, End, Shift) and Delete, which
  // edits without typing one, pass untouched.
  const QString text = event.text();
  if (text.isEmpty() || event.key() == Qt::Key_Delete) return false;
  const char16_t code = text.at(0).unicode();
  // A character beyond the 8-bit range is refused like any other non-digit.
  const char key = code <= 0xFF ? static_cast<char>(code) : '?';
  return FilterNumericKey(key) == '\0';
}

void TfrmTemplate::InputKeyUp(int k) {
  QLineEdit* input = Input(k);
  if (input->text().size() <= Max_input_length) return;
  input->setText(From_eight_bit(CheckEntryLength(Eight_bit(input->text()))));
  input->selectAll();
}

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
  if (txtInput1->text().isEmpty()) {
    Focus_input(1);
    return;
  }
  platform::Current_application().Bring_to_front();
  const int s = StoredInputCount;
  if (s >= 1 && s <= 7) Focus_input(Input(s + 1)->isVisibleTo(this) ? s + 1 : s);
}

void TfrmTemplate::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow())
    platform::Run_guarded([this] { FormActivate(); });
}

void TfrmTemplate::closeEvent(QCloseEvent* event) {
  // The worksheet is the main window: closing it ends the program.
  event->accept();
  platform::Run_guarded([] { platform::Current_application().Terminate(); });
}

std::vector<std::string> TfrmTemplate::NotesLines() const { return Displayed_lines(*memoComments); }

void TfrmTemplate::memoCommentsEnter() {
  if (NotesLines().size() > 1) memoComments->resize(memoComments->width(), Notes_tall_height);
}

void TfrmTemplate::memoCommentsKeyUp(int key) {
  if (NotesLines().size() > 1 || key == Qt::Key_Return)
    memoComments->resize(memoComments->width(), Notes_tall_height);
}

void TfrmTemplate::memoCommentsExit() { memoComments->resize(memoComments->width(), Notes_short_height); }

void TfrmTemplate::DescripFldChange() {
  DescripFld->setVerticalScrollBarPolicy(DescripFld->toPlainText().size() > Description_scroll_length
                                             ? Qt::ScrollBarAlwaysOn
                                             : Qt::ScrollBarAlwaysOff);
}

void TfrmTemplate::cmdHelpClick() {
  pnlHelp->move(12, 142);
  pnlHelp->show();
  pnlHelp->raise();
  cmdCompute->hide();
  btnclearData->hide();
  ExitBtn->hide();
  cmdReturn->show();
}

void TfrmTemplate::cmdReturnClick() {
  cmdReturn->hide();
  pnlHelp->hide();
  cmdCompute->show();
  btnclearData->show();
  ExitBtn->show();
}

void TfrmTemplate::ExitBtnClick() {
  if (platform::Current_ui().Confirm("Exit from program?")) platform::Current_application().Terminate();
}

// ---------------------------------------------------------------------------
// The summary-data file
// ---------------------------------------------------------------------------

std::string TfrmTemplate::Data_path() const { return SummaryDataPath(data_folder_ ? *data_folder_ : ExeFolder()); }

void TfrmTemplate::LoadPreviousData() {
  const std::string path = Data_path();
  // True only once the file has been read through.
  PreviousDataLoaded = false;
  if (SummaryDataExists(path)) {
    SummaryDataReader reader(path);
    for (int k = 1; k <= 8; ++k) {
      const bool stored = k <= 7 ? StoredInputCount >= k : StoredInputCount == 8;
      if (stored) Input(k)->setText(From_eight_bit(DisplayForm(reader.Next())));
    }
    update();
    if (GridMode) Read_grid_section(reader);
    if (MatrixMode) {
      ReadMatrixSection(reader, SectionCount(Eight_bit(txtinput8->text()), StoredMatrixSize), StoredMatrix);
      cmdCompute->setText(QStringLiteral("Continue"));
    }
    PreviousDataLoaded = true;
  } else if (GridMode) {
    Shape_grid();
    for (int row = 0; row < GridRows; ++row)
      for (int column = 1; column <= GridColumns; ++column) grdData->setItem(row, column, new QTableWidgetItem);
    SizeGrid();
  }
  Apply_input_visibility();
}

void TfrmTemplate::Read_grid_section(SummaryDataReader& reader) {
  // The grid's size comes from the first two values, as they now stand in
  // their inputs; both are checked before either is taken.
  const std::int32_t columns = SectionCount(Eight_bit(txtInput1->text()), MaxGridColumns);
  const std::int32_t rows = SectionCount(Eight_bit(txtInput2->text()), MaxGridRows);
  GridColumns = columns;
  GridRows = rows;
  Shape_grid();
  ReadGridSection(reader, columns, rows, [this](std::int32_t row, std::int32_t column, const std::string& text) {
    grdData->setItem(row, column, new QTableWidgetItem(From_eight_bit(text)));
  });
  SizeGrid();
}

void TfrmTemplate::SaveCurrentData() {
  std::vector<std::string> texts;
  for (int k = 1; k <= 8; ++k) texts.push_back(Eight_bit(Input(k)->text()));
  std::string bytes = SummaryDataBytes(texts);
  if (GridMode) {
    Shape_grid();
    bytes += GridSectionBytes(Grid_texts());
  }
  if (MatrixMode) bytes += MatrixSectionBytes(StoredMatrix, MatrixColumns);
  WriteSummaryData(Data_path(), bytes);
}

std::vector<std::vector<std::string>> TfrmTemplate::Grid_texts() const {
  std::vector<std::vector<std::string>> cells;
  for (int row = 0; row < GridRows; ++row) {
    std::vector<std::string>& texts = cells.emplace_back();
    for (int column = 1; column <= GridColumns; ++column) {
      const QTableWidgetItem* cell = grdData->item(row, column);
      texts.push_back(cell != nullptr ? Eight_bit(cell->text()) : std::string());
    }
  }
  return cells;
}

void TfrmTemplate::btnclearDataClick() {
  for (int k = 1; k <= 8; ++k) Input(k)->clear();
  memoComments->clear();
  DeleteSummaryData(Data_path());
  ClearStoredMatrix();
  for (int row = 0; row < GridRows && row < grdData->rowCount(); ++row)
    for (int column = 1; column <= GridColumns && column < grdData->columnCount(); ++column)
      if (QTableWidgetItem* cell = grdData->item(row, column)) cell->setText(QString());
  Focus_input(1);
}

// ---------------------------------------------------------------------------
// The template's data grid
// ---------------------------------------------------------------------------

void TfrmTemplate::Shape_grid() {
  grdData->setColumnCount(GridColumns + 1);
  grdData->setRowCount(GridRows);
}

void TfrmTemplate::SizeGrid() {
  const int column_width = grdData->horizontalHeader()->defaultSectionSize();
  const int row_height = grdData->verticalHeader()->defaultSectionSize();
  int width = (GridColumns + 1) * (column_width + 1) + 3;
  // At most six rows are shown; beyond that the grid scrolls, and its scroll
  // bar gets room of its own beside the last column.
  const int height = GridRows > 5 ? Grid_rows_shown * row_height + 10 : (row_height + 1) * GridRows + 4;
  if (GridRows > Grid_rows_shown) width += Grid_scroll_bar_width;
  const int left = (Window_width - width) / 2;
  grdData->setGeometry(left, grdData->y(), width, height);

  const int labels_top = grdData->y() - Grid_column_labels_above;
  lblGridColumnsTitle->setGeometry(left, grdData->y() - Grid_title_above, width, Grid_label_height);
  lblGridColumnsTitle->show();
  QLabel* const columns[6] = {lblCol1, lblCol2, lblCol3, lblCol4, lblCol5, lblCol6};
  for (int k = 1; k <= 6; ++k) {
    columns[k - 1]->move(left + k * column_width + k + 2, labels_top);
    columns[k - 1]->setVisible(k <= GridColumns);
  }
  lblItems->move(left, labels_top);
  lblItems->show();

  // Column 0 holds the row numbers; like a fixed column it is not edited.
  for (int row = 0; row < GridRows; ++row) {
    auto* number = new QTableWidgetItem(QString::number(row + 1));
    number->setFlags(Qt::ItemIsEnabled);
    grdData->setItem(row, 0, number);
  }
}

void TfrmTemplate::Set_current_cell(int column, int row) {
  // A cell the grid lacks (column 2 of a one-column grid) is left alone
  // rather than reported as a grid error on every activation.
  if (column >= 0 && column < grdData->columnCount() && row >= 0 && row < grdData->rowCount())
    grdData->setCurrentCell(row, column);
}

void TfrmTemplate::FormActivate() {
  if (!GridMode || !grdData->isVisibleTo(this)) return;
  if (GridColumns >= 1)
    Set_current_cell(2, 0);
  else if (GridRows >= 1)
    Set_current_cell(1, 1);
}

void TfrmTemplate::grdDataExit() {
  if (GridMode) Set_current_cell(1, 0);
}

void TfrmTemplate::txtInput1Exit() {
  if (GridMode && grdData->isVisibleTo(this)) Set_current_cell(1, 0);
}
