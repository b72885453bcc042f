// SPDX-License-Identifier: GPL-3.0-or-later
// The worksheet's controls: what each one is, where it sits, and the tab
// order.  Only built here; what they do is in template_form.cpp and
// template_grid.cpp.
#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QTableWidget>
#include <QTextCursor>
#include <algorithm>

#include "TemplateForm/widgets/numeric_input.h"
#include "TemplateForm/widgets/predictor_grid.h"
#include "TemplateForm/widgets/template_form.h"
#include "TemplateForm/widgets/worksheet_layout.h"
#include "platform/guarded_handler.h"
#include "platform/qt/controls.h"

using namespace worksheet_layout;
using platform::qt::Bold;
using platform::qt::Button;
using platform::qt::Font;
using platform::qt::Label;
using platform::qt::Panel;

namespace {

// The window's default font height in pixels.
constexpr int Default_font_pixels = 13;
// The command row in pan1: its margins, the gap between buttons, and each
// button's least width (Compute, Clear Data, Save as norm, Fill from norm,
// Help with matrix, Exit), some 12 pixels above its bold caption's at the
// window's font.
constexpr int Command_margin = 16;
constexpr int Command_gap = 8;
constexpr int Command_least_widths[6] = {120, 112, 122, 124, 134, 84};
// The notes box holds at most this many characters.
constexpr int Max_notes_length = 250;

// Geometry of the inputs and their labels inside Panel1.
constexpr int Label_left = 240;
// Each label is centred on its input: 36 + 16 / 2 and 32 + 24 / 2 both give 44. Rows are 40 pixels
// apart in both arrays, so move the two together; the last input ends at 312 + 24 = 336, inside
// the panel's 346.
constexpr int Label_tops[8] = {36, 76, 116, 156, 196, 236, 276, 316};
constexpr int Label_widths[8] = {457, 497, 441, 409, 425, 495, 495, 495};
constexpr int Label_height = 16;
constexpr int Input_left = 704;
constexpr int Input_tops[8] = {32, 72, 112, 152, 192, 232, 272, 312};
constexpr int Input_width = 56;
constexpr int Input_height = 24;

// The matrix help: what the matrix window does, and how a matrix is typed or
// pasted.
const char* const Help_lines[] = {
    "Compute opens the correlation matrix once the inputs and the grid are filled. For summary data "
    "variable 1 is the criterion (Y); the predictors follow in the grid's order. Each row and column is "
    "headed by its variable's number and name.",
    "",
    "Typing: the cursor starts in the first cell to fill. Type a correlation and press Return (or Tab) "
    "for the next cell; Return in the last cell continues. A cell left empty is refused, named by its "
    "two variables; cells still showing 0.000 are asked about once, all together.",
    "",
    "Pasting: copy the matrix from a paper or a spreadsheet, then press Ctrl+V in any cell or click "
    "Paste Matrix. The lower triangle with or without its diagonal of ones, or the whole matrix; "
    "entries apart by spaces, tabs or commas; a title line and row labels are passed over.",
};

const char* const Example_matrix_lines[] = {
    "Table 2. Intercorrelations", "1.00", ".30  1.00", "-.15  .42  1.00", ".21  .10  -.05  1.00",
};

}  // namespace

void TfrmTemplate::Build_controls() {
  Set_up_window();
  Build_description();
  Build_inputs();
  Build_notes();
  Build_buttons();
  Build_help_panel();
  Build_grid();
  Build_template_labels();
  // The surface first: a widget moved to another parent loses its place in
  // the tab order.
  Make_scrollable();
  Set_tab_order();
}

void TfrmTemplate::Make_scrollable() {
  // Every control on one surface of the worksheet's full size, which
  // scrolls in a window that the screen's available area may hold smaller
  // (scale 2 on a small screen); no control is then out of reach.
  const QSize full(Window_width, Window_height + Extra_height());
  auto* surface = new QWidget;
  surface->setObjectName(QStringLiteral("worksheetSurface"));
  surface->setFixedSize(full);
  // A copy: each move takes the child out of the list.
  const QObjectList moved = children();
  for (QObject* child : moved)
    if (auto* widget = qobject_cast<QWidget*>(child); widget != nullptr && !widget->isWindow())
      widget->setParent(surface);
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("worksheetScroll"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setFocusPolicy(Qt::NoFocus);
  scroll->setWidget(surface);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scroll);
  setMaximumSize(full);
  platform::qt::Place_on_screen(*this, full);
}

int TfrmTemplate::Extra_height() const {
  // A worksheet on several predictors is taller: its grid lies below the
  // inputs.
  return Several_predictors() ? Predictor_window_extra_height : 0;
}

void TfrmTemplate::Set_up_window() {
  setObjectName(QStringLiteral("frmTemplate"));
  setWindowTitle(QStringLiteral("Template for ZVK forms"));
  resize(Window_width, Window_height + Extra_height());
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

  // F1 shows the About box.
  auto* about = new QAction(this);
  about->setShortcut(QKeySequence::HelpContents);
  addAction(about);
  connect(about, &QAction::triggered, this, platform::Guarded([this](bool) { ShowAbout(); }));
}

void TfrmTemplate::Build_description() {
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
  lblComments = Label(Panel3, "lblComments", QString::fromLatin1(NotesCaption), {6, 8, 94, 16});
  lblComments->setFont(Bold(lblComments->font()));
  lblComments->adjustSize();
}

void TfrmTemplate::Build_inputs() {
  Panel1 = Panel(this, "Panel1", {12, 143, 768, 346}, QFrame::Raised);
  QLabel** labels[8] = {&Label1, &Label2, &Label3, &Label4, &Label5, &Label6, &Label7, &Label8};
  QLineEdit** inputs[8] = {&txtInput1, &txtInput2, &txtInput3, &txtInput4,
                           &txtInput5, &txtInput6, &txtInput7, &txtinput8};
  for (int i = 0; i < 8; ++i) {
    const QString number = QString::number(i + 1);
    *labels[i] = Label(Panel1, ("Label" + number).toLatin1().constData(), QString(),
                       {Label_left, Label_tops[i], Label_widths[i], Label_height});
    auto* input = new TNumericEdit(Panel1);
    input->setObjectName(i < 7 ? "txtInput" + number : QStringLiteral("txtinput8"));
    input->setGeometry(Input_left, Input_tops[i], Input_width, Input_height);
    input->setFont(Bold(input->font()));
    input->installEventFilter(this);
    *inputs[i] = input;
  }
  RadioGroup1 = new TRadioGroup(QStringLiteral("Required 95% limits..."),
                                {QStringLiteral("&two-sided"), QStringLiteral("one-sided &lower"),
                                 QStringLiteral("one-sided &upper")},
                                Panel1);
  RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
  RadioGroup1->setGeometry(8, 32, 169, 137);
  RadioGroup1->SetItemIndex(0);
  rgEquationForm = new TRadioGroup(QStringLiteral("Equation from..."),
                                   {QStringLiteral("&summary data"), QStringLiteral("&published equation")}, Panel1);
  rgEquationForm->setObjectName(QStringLiteral("rgEquationForm"));
  rgEquationForm->setGeometry(Form_switch_left, Form_switch_top, Form_switch_width, Form_switch_height);
  rgEquationForm->SetItemIndex(0);
  rgEquationForm->setVisible(Several_predictors());
  for (int i = 0; i < rgEquationForm->Count(); ++i)
    connect(rgEquationForm->Item(i), &QRadioButton::toggled, this,
            platform::Guarded([this](bool) { EquationFormChange(); }));
  if (Several_predictors()) Panel1->resize(Panel1->width(), Predictor_panel_height);
}

void TfrmTemplate::Build_notes() {
  // Created after Panel1 so that, grown, it lies over the panel's top.
  memoComments = new QPlainTextEdit(this);
  memoComments->setObjectName(QStringLiteral("memoComments"));
  memoComments->setGeometry(112, 110, 666, Notes_short_height);
  // In the form's font, which shows whole lines at both of the box's heights.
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
}

void TfrmTemplate::Build_buttons() {
  const int extra_height = Extra_height();
  pan1 = Panel(this, "pan1", {12, 500 + extra_height, 768, 49}, QFrame::Sunken);
  // Each button has its Alt key; Return on a focused button presses it, and
  // Compute is the one that Return elsewhere in the window presses.
  cmdReturn = Button(this, "cmdReturn", QStringLiteral("Close &Help"), {0, 0, 161, 37});
  cmdCompute = Button(this, "cmdCompute", QStringLiteral("&Compute"), {28, 506 + extra_height, 165, 37});
  btnclearData = Button(this, "btnclearData", QStringLiteral("Clear &Data "), {220, 506 + extra_height, 161, 37});
  cmdHelp = Button(this, "cmdHelp", QStringLiteral("Help with &matrix..."), {411, 506 + extra_height, 161, 37});
  ExitBtn = Button(this, "ExitBtn", QStringLiteral("E&xit"), {603, 506 + extra_height, 161, 37});
  cmdSaveNorm = Button(this, "cmdSaveNorm", QStringLiteral("Save as &norm..."), {0, 506 + extra_height, 0, 37});
  cmdFillNorm = Button(this, "cmdFillNorm", QStringLiteral("&Fill from norm..."), {0, 506 + extra_height, 0, 37});
  for (QPushButton* button : {cmdReturn, cmdCompute, btnclearData, cmdHelp, ExitBtn, cmdSaveNorm, cmdFillNorm})
    button->setAutoDefault(true);
  cmdCompute->setDefault(true);
  connect(cmdSaveNorm, &QPushButton::clicked, this, platform::Guarded([this](bool) { cmdSaveNormClick(); }));
  connect(cmdFillNorm, &QPushButton::clicked, this, platform::Guarded([this](bool) { cmdFillNormClick(); }));
  connect(cmdCompute, &QPushButton::clicked, this, platform::Guarded([this](bool) { cmdComputeClick(); }));
  connect(btnclearData, &QPushButton::clicked, this, platform::Guarded([this](bool) { btnclearDataClick(); }));
  connect(ExitBtn, &QPushButton::clicked, this, platform::Guarded([this](bool) { ExitBtnClick(); }));
  connect(cmdHelp, &QPushButton::clicked, this, platform::Guarded([this](bool) { cmdHelpClick(); }));
  connect(cmdReturn, &QPushButton::clicked, this, platform::Guarded([this](bool) { cmdReturnClick(); }));
}

void TfrmTemplate::Lay_out_commands() {
  // Each visible button has at least its width of this table (its bold
  // caption and some room), and the rest of the row is shared out evenly.
  const struct {
    QPushButton* button;
    int least_width;
  } row[] = {{cmdCompute, Command_least_widths[0]},  {btnclearData, Command_least_widths[1]},
             {cmdSaveNorm, Command_least_widths[2]}, {cmdFillNorm, Command_least_widths[3]},
             {cmdHelp, Command_least_widths[4]},     {ExitBtn, Command_least_widths[5]}};
  int shown = 0;
  int least = 0;
  for (const auto& r : row) {
    if (r.button->isHidden()) continue;
    ++shown;
    least += r.least_width;
  }
  if (shown == 0) return;
  const int room = pan1->width() - 2 * Command_margin - (shown - 1) * Command_gap;
  const int extra = std::max(0, room - least) / shown;
  int left = pan1->x() + Command_margin;
  for (const auto& r : row) {
    if (r.button->isHidden()) continue;
    const int width = r.least_width + extra;
    r.button->setGeometry(left, r.button->y(), width, r.button->height());
    left += width + Command_gap;
  }
}

void TfrmTemplate::Build_help_panel() {
  pnlHelp = new QGroupBox(QStringLiteral(" Help with the correlation matrix "), this);
  pnlHelp->setObjectName(QStringLiteral("pnlHelp"));
  pnlHelp->setGeometry(Help_panel_geometry);
  QPalette navy = pnlHelp->palette();
  navy.setColor(QPalette::WindowText, Qt::darkBlue);
  navy.setColor(QPalette::Text, Qt::darkBlue);
  pnlHelp->setPalette(navy);
  pnlHelp->setFont(Bold(pnlHelp->font()));
  memoHelp = new QPlainTextEdit(pnlHelp);
  memoHelp->setObjectName(QStringLiteral("memoHelp"));
  memoHelp->setGeometry(8, 22, 752, 184);
  memoHelp->setReadOnly(true);
  memoHelp->setFrameShape(QFrame::NoFrame);
  memoHelp->setFont(Bold(font()));
  for (const char* line : Help_lines) memoHelp->appendPlainText(QString::fromLatin1(line));
  Labelx = Label(pnlHelp, "Labelx", QStringLiteral("For example, as a paper prints it:"), {8, 210, 400, 16});
  Label9 = Label(pnlHelp, "Label9", QString(), {8, 224, 400, 16});
  Label9->hide();
  Memo1 = new QPlainTextEdit(pnlHelp);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setFont(Font("Courier New", QFont::Monospace, 12));
  Memo1->setGeometry(8, 228, 400, 92);
  Memo1->setReadOnly(true);
  for (const char* line : Example_matrix_lines) Memo1->appendPlainText(QString::fromLatin1(line));
}

void TfrmTemplate::Build_grid() {
  // SizeGrid places the grid and its labels once their size is known.
  grdData = new TDataGrid(this);
  grdData->setObjectName(QStringLiteral("grdData"));
  grdData->horizontalHeader()->hide();
  grdData->verticalHeader()->hide();
  grdData->horizontalHeader()->setDefaultSectionSize(Several_predictors() ? Predictor_column_width
                                                                          : Grid_column_width);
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
  if (Several_predictors()) {
    // Beside the predictors' grid: its rows inserted, deleted and moved,
    // each with its Alt key (Alt+Up and Alt+Down for the moves).
    const struct {
      QPushButton** button;
      const char* name;
      QString caption;
      RowChange change;
      QKeySequence key;
    } row_buttons[] = {
        {&cmdInsertRow, "cmdInsertRow", QStringLiteral("&Insert row"), RowChange::Insert, {}},
        {&cmdDeleteRow, "cmdDeleteRow", QStringLiteral("Delete r&ow"), RowChange::Delete, {}},
        {&cmdRowUp, "cmdRowUp", QStringLiteral("Move up"), RowChange::Up, QKeySequence(Qt::ALT | Qt::Key_Up)},
        {&cmdRowDown, "cmdRowDown", QStringLiteral("Move down"), RowChange::Down, QKeySequence(Qt::ALT | Qt::Key_Down)},
    };
    int top = Predictor_grid_top;
    for (const auto& b : row_buttons) {
      *b.button = Button(this, b.name, b.caption, {Row_button_left, top, Row_button_width, Row_button_height});
      (*b.button)->setFocusPolicy(Qt::ClickFocus);
      if (!b.key.isEmpty()) {
        (*b.button)->setShortcut(b.key);
        (*b.button)->setToolTip(b.caption + " (" + b.key.toString(QKeySequence::NativeText) + ")");
      }
      const RowChange change = b.change;
      connect(*b.button, &QPushButton::clicked, this, platform::Guarded([this, change](bool) { ChangeRows(change); }));
      top += Row_button_height + Row_button_gap;
    }
  }
  // The grid is left when the focus moves from it, or from the editor of one
  // of its cells, to another control of this window.  The grid is the
  // connection's context, so the connection ends with it.
  connect(qApp, &QApplication::focusChanged, grdData, [this](QWidget* old, QWidget* now) {
    if (old == nullptr || now == nullptr || now->window() != this) return;
    const auto in_grid = [this](const QWidget* w) { return w == grdData || grdData->isAncestorOf(w); };
    if (in_grid(old) && !in_grid(now)) platform::Run_guarded([this] { grdDataExit(); });
  });
}

void TfrmTemplate::Build_template_labels() {
  QFont bold_italic = Bold(font());
  bold_italic.setItalic(true);
  Label_N = Label(this, "Label_N", QStringLiteral("N"), {220, 300, 16, 16});
  Label_N->setFont(bold_italic);
  lbl_r = Label(this, "lbl_r", QStringLiteral("r"), {220, 320, 16, 16});
  lbl_r->setFont(bold_italic);
}

void TfrmTemplate::Set_tab_order() {
  // The inputs, the radio group, the notes, then the buttons.
  std::vector<QWidget*> order;
  for (int k = 1; k <= 8; ++k) order.push_back(Input(k));
  for (int i = 0; i < RadioGroup1->Count(); ++i) order.push_back(RadioGroup1->Item(i));
  if (Several_predictors()) {
    for (int i = 0; i < rgEquationForm->Count(); ++i) order.push_back(rgEquationForm->Item(i));
    order.push_back(grdData);
  }
  order.insert(order.end(), {memoComments, cmdCompute, btnclearData, cmdSaveNorm, cmdFillNorm, cmdHelp, ExitBtn});
  for (std::size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}
