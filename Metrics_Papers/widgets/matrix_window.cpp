// SPDX-License-Identifier: GPL-3.0-or-later
// The correlation-matrix entry window, built control by control at run time:
// the cells in a grid under the variables' numbers and names, on a scrolled
// surface; the legend and the buttons below it, always in view.
#include "Metrics_Papers/widgets/matrix_window.h"

#include <QApplication>
#include <QClipboard>
#include <QFont>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <variant>

#include "Metrics_Papers/matrix_paste.h"
#include "distrib/number_format.h"
#include "platform/guarded_handler.h"
#include "platform/ui.h"

namespace {

// A cell is wide enough for a sign, a digit, the point and four decimals, or
// its own text up to three times that; a name heads its column up to that
// widest too.
const char* const Widest_usual_entry = "-0.0000";
// Pixels added to a measured text width, for names and entries alike, so that neither touches its
// edges.
constexpr int Cell_padding = 14;
constexpr int Widest_cell_factor = 3;
// Room kept for the window's frame and title bar inside the screen's
// available area.
constexpr int Frame_allowance_width = 16;
// Taken off the available screen height, as the width above is: with 1920 x 1040 available the
// window grows to 1904 x 992 at most.
constexpr int Frame_allowance_height = 48;
constexpr int Button_height = 37;
constexpr int Button_least_width = 150;

QFont Button_font() { return QFont("system", 10); }

// Shared by the three button classes and by the plain paste button, so that all four keep one font
// and one least size.
void Prepare_button(QPushButton& button, const char* caption, const char* name) {
  button.setText(caption);
  button.setObjectName(name);
  button.setFont(Button_font());
  button.setMinimumSize(Button_least_width, Button_height);
  // Return in a cell moves on through the cells; a button takes it only
  // when it has the focus.
  button.setAutoDefault(false);
  button.setDefault(false);
}

QString Text(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// The button keeps a reference to the window, not a copy. It is built as a descendant of that
// window, so the window must outlive it.
MatrixButton::MatrixButton(MatrixEntryWindow& window, QWidget* parent) : QPushButton(parent), window_(window) {
  Prepare_button(*this, "&Continue", "CloseBtn");
  connect(this, &QPushButton::clicked, this, &MatrixButton::Click);
}

void MatrixButton::Click() {
  platform::Run_guarded([this] { window_.Continue(); });
}

ClearMatrixButton::ClearMatrixButton(MatrixEntryWindow& window, QWidget* parent)
    : QPushButton(parent), window_(window) {
  Prepare_button(*this, "Clear &Data", "ClearBtn");
  connect(this, &QPushButton::clicked, this, &ClearMatrixButton::Click);
}

void ClearMatrixButton::Click() {
  // A refused question leaves state and cells alone. Otherwise the state is cleared first, and the
  // cells it reports back are then set to match; each of them must be a cell this window built,
  // because the result of Cell is used directly.
  platform::Run_guarded([this] {
    if (!platform::Current_ui().Confirm(ClearMatrixQuestion)) return;
    for (const MatrixCell cell : ClearMatrixBelowDiagonal(window_.State())) window_.Cell(cell)->setText("0.000");
  });
}

ReturnMatrixButton::ReturnMatrixButton(MatrixEntryWindow& window, QWidget* parent)
    : QPushButton(parent), window_(window) {
  Prepare_button(*this, "&Return to Worksheet", "ReturnBtn");
  connect(this, &QPushButton::clicked, this, &ReturnMatrixButton::Click);
}

void ReturnMatrixButton::Click() {
  platform::Run_guarded([this] {
    // The flag has to be set before the window closes: BuildMatrixWindow reads it once exec()
    // ends, and it is all that tells this exit from Continue. The cells' texts are neither checked
    // nor stored on this path.
    window_.State().return_requested = true;
    window_.CloseWindow();
  });
}

// Records the widget and hands it back with its own type. The position in components_ is what
// cell_index refers to, so entries may be appended but not removed or reordered. Deleting the
// widgets is left to their Qt parents.
template <class W>
W* MatrixEntryWindow::Add(W* widget) {
  components_.push_back(widget);
  return widget;
}

MatrixEntryWindow::MatrixEntryWindow(const MatrixEntryState& state, const std::string& caption,
                                     const std::string& bottom_title, const std::string& side_caption,
                                     QWidget* owner, MatrixWindowOptions options)
    // A title bar without system menu or close button.
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      state_(std::make_unique<MatrixEntryState>(state)),
      options_(std::move(options)) {
  const MatrixDimensions dimensions = state_->dimensions;
  const int n = dimensions.columns;
  const int m = dimensions.rows;
  setModal(true);
  setObjectName("SqMatFrm");
  setWindowTitle(Text(caption));

  scroll_area_ = new QScrollArea(this);
  scroll_area_->setFrameShape(QFrame::NoFrame);
  scroll_area_->setFocusPolicy(Qt::NoFocus);
  scroll_area_->setWidgetResizable(true);
  auto* surface = new QWidget;
  auto* cells = new QGridLayout(surface);
  cells->setHorizontalSpacing(4);
  cells->setVerticalSpacing(3);

  const QFontMetrics metrics(font());
  const int usual_width = metrics.horizontalAdvance(QString::fromLatin1(Widest_usual_entry)) + Cell_padding;
  const int widest = usual_width * Widest_cell_factor;
  // Variables count from 1, names from 0. With three names and five columns, columns 4 and 5 get
  // an empty name and show their number alone.
  const auto name_of = [this](int v) {
    const auto i = static_cast<std::size_t>(v - 1);
    return i < options_.names.size() ? Text(options_.names[i]) : QString();
  };

  // The column heads: the variable's number over its name.
  std::vector<int> column_width(static_cast<std::size_t>(n) + 1, usual_width);
  for (int c = 1; c <= n; ++c) {
    const QString name = name_of(c);
    // With a usual width of 60 the widest is 180: a name 100 wide asks for 114 and gets it, one
    // 300 wide is held to 180 and shortened with an ellipsis by the label below.
    const int wanted = std::min(widest, metrics.horizontalAdvance(name) + Cell_padding);
    column_width[static_cast<std::size_t>(c)] = std::max(usual_width, wanted);
    auto* head = Add(new QLabel(QString::number(c) + (name.isEmpty() ? QString() : "\n" + metrics.elidedText(
        name, Qt::ElideRight, column_width[static_cast<std::size_t>(c)] - 4)), surface));
    head->setObjectName(QStringLiteral("ColumnHead%1").arg(c));
    head->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    // The tooltip carries the full name, which the head itself may show shortened.
    head->setToolTip(name);
    cells->addWidget(head, 0, c);
  }
  // The row heads: the number and the whole name, level with the row.
  for (int r = 1; r <= m; ++r) {
    const QString name = name_of(r);
    auto* head = Add(new QLabel(QString::number(r) + (name.isEmpty() ? QString() : "  " + name), surface));
    head->setObjectName(QStringLiteral("RowHead%1").arg(r));
    head->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    cells->addWidget(head, r, 0);
  }

  // Cells in row order, which is also their Tab order.
  QWidget* previous_in_tab_order = nullptr;
  for (int r = 1; r <= m; ++r) {
    for (int c = 1; c <= n; ++c) {
      if (!MatrixCellExists(*state_, {c, r})) continue;
      auto* cell = new QLineEdit(surface);
      // Must come before Add: the present size is the position Add is about to fill. Taken
      // afterwards, the index would point one past the cell.
      state_->cell_index[c][r] = static_cast<std::int32_t>(components_.size());
      Add(cell);
      cell->setObjectName(Text("mat" + std::to_string(c) + "x" + std::to_string(r)));
      // A caller's initial text is asked for only off the diagonal; a diagonal cell shows the
      // stored value in either case.
      const std::string text = options_.initial_text && c != r ? options_.initial_text({c, r})
                                                               : MatrixCellText((*state_->values)[c][r]);
      cell->setText(Text(text));
      // The whole value shows, sign and all.
      const int text_width = std::min(widest, metrics.horizontalAdvance(cell->text()) + Cell_padding);
      column_width[static_cast<std::size_t>(c)] = std::max(column_width[static_cast<std::size_t>(c)], text_width);
      cell->setAlignment(Qt::AlignRight);
      // The diagonal is shown but not entered: it is read-only, Tab passes over it, and it stays
      // out of editable_, so Return skips it and the event filter leaves it alone.
      if (c == r) {
        QPalette palette = cell->palette();
        palette.setColor(QPalette::Text, Qt::blue);
        cell->setPalette(palette);
        cell->setReadOnly(true);
        cell->setFocusPolicy(Qt::ClickFocus);
      } else {
        cell->installEventFilter(this);
        // Filled in row order, which eventFilter relies on to find the next cell for Return.
        editable_.push_back(cell);
      }
      cells->addWidget(cell, r, c);
      if (previous_in_tab_order != nullptr) setTabOrder(previous_in_tab_order, cell);
      previous_in_tab_order = cell;
    }
  }
  // A second pass, because a column's width is settled only when the text of its last row has been
  // measured.
  for (int c = 1; c <= n; ++c) {
    cells->setColumnMinimumWidth(c, column_width[static_cast<std::size_t>(c)]);
    for (int r = 1; r <= m; ++r)
      if (QLineEdit* cell = Cell({c, r})) cell->setFixedWidth(column_width[static_cast<std::size_t>(c)]);
  }
  // Row m + 1 and column n + 1 are empty. They take up all spare room, which keeps the cells
  // packed at the top left when the window is enlarged.
  cells->setRowStretch(m + 1, 1);
  cells->setColumnStretch(n + 1, 1);
  // The surface was made without a parent; the scroll area takes ownership of it here. Its layout
  // must already be set by then for the scroll area to size it properly.
  scroll_area_->setWidget(surface);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(scroll_area_, 1);
  if (!side_caption.empty()) layout->insertWidget(0, Add(new QLabel(Text(side_caption), this)));
  auto* bottom_label = Add(new QLabel(Text(bottom_title), this));
  if (bottom_title.empty()) {
    bottom_label->hide();
  } else {
    // A caller's note on what the rows and columns are.
    bottom_label->setObjectName("BottomTitle");
    bottom_label->setWordWrap(true);
    layout->addWidget(bottom_label);
  }

  auto* button_panel = Add(new QFrame(this));
  button_panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  auto* buttons = new QHBoxLayout(button_panel);
  auto* continue_button = Add(new MatrixButton(*this, button_panel));
  auto* paste_button = Add(new QPushButton(button_panel));
  Prepare_button(*paste_button, "&Paste Matrix", "PasteBtn");
  paste_button->setToolTip(QStringLiteral("Pastes a whole matrix copied from a paper or a spreadsheet"));
  // The clipboard is read at the moment of the click, not when the window is built.
  connect(paste_button, &QPushButton::clicked, this, platform::Guarded([this](bool) {
            PasteMatrix(QGuiApplication::clipboard()->text().toStdString());
          }));
  auto* clear_button = Add(new ClearMatrixButton(*this, button_panel));
  auto* return_button = Add(new ReturnMatrixButton(*this, button_panel));
  // The casts give the list one element type. The loop also carries the Tab chain on from the last
  // cell to the buttons.
  for (QPushButton* button : {static_cast<QPushButton*>(continue_button), paste_button,
                              static_cast<QPushButton*>(clear_button), static_cast<QPushButton*>(return_button)}) {
    buttons->addWidget(button);
    if (button == paste_button) continue;  // reached by its Alt key
    if (previous_in_tab_order != nullptr) setTabOrder(previous_in_tab_order, button);
    previous_in_tab_order = button;
  }
  paste_button->setFocusPolicy(Qt::ClickFocus);
  layout->addWidget(button_panel);

  // As large as the cells need, within the screen's available area.
  const QScreen* screen = owner != nullptr ? owner->screen() : QGuiApplication::primaryScreen();
  // Without any screen to ask, a 1024 x 768 area is assumed.
  const QRect available = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  const QSize wanted = surface->sizeHint() + QSize(2 * layout->contentsMargins().left() + 24, 0);
  // The note wraps, so its height depends on the width it is given and has to be asked for at that
  // width.
  const int height = wanted.height() + button_panel->sizeHint().height() +
                     (bottom_title.empty() ? 0 : bottom_label->heightForWidth(wanted.width()) + 8) + 48;
  const QSize most(available.width() - Frame_allowance_width, available.height() - Frame_allowance_height);
  const int width = std::max(wanted.width(), button_panel->sizeHint().width() + 24);
  // A matrix larger than the screen allows leaves the window at the limit, and the surface scrolls
  // inside it.
  resize(std::min(width, most.width()), std::min(height, most.height()));
  setMaximumSize(most);
  // Needs the size set above, since rect() gives the window's present half width and height.
  move(available.center() - rect().center());
  if (const auto first = FirstCellToFill()) FocusCell(*first);
}

// Gives null for a cell the window does not have, which lets callers try any position, such as the
// mirror cell in PasteMatrix.
QLineEdit* MatrixEntryWindow::Cell(MatrixCell cell) const {
  if (!MatrixCellExists(*state_, cell)) return nullptr;
  const std::int32_t index = state_->cell_index[cell.column][cell.row];
  if (index < 0 || static_cast<std::size_t>(index) >= components_.size()) return nullptr;
  return qobject_cast<QLineEdit*>(components_[static_cast<std::size_t>(index)]);
}

void MatrixEntryWindow::FocusCell(MatrixCell cell) {
  // A cell that is not there is passed over silently. Selecting the text means that the next key
  // typed replaces the old entry.
  if (QLineEdit* edit = Cell(cell)) {
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
    scroll_area_->ensureWidgetVisible(edit);
  }
}

// Prefers the first empty editable cell in row order and falls back on the first editable one; a
// cell showing "0.000" counts as filled. The result is empty only when nothing can be edited.
std::optional<MatrixCell> MatrixEntryWindow::FirstCellToFill() const {
  std::optional<MatrixCell> first;
  for (int r = 1; r <= state_->dimensions.rows; ++r) {
    for (int c = 1; c <= state_->dimensions.columns; ++c) {
      const QLineEdit* cell = Cell({c, r});
      if (cell == nullptr || cell->isReadOnly()) continue;
      if (!first) first = MatrixCell{c, r};
      if (cell->text().trimmed().isEmpty()) return MatrixCell{c, r};
    }
  }
  return first;
}

// Runs in a fixed order: the zero question, then the check or the storing, then closing. A refusal
// at any stage keeps the window open and puts the focus on the cell concerned.
void MatrixEntryWindow::Continue() {
  const auto text_of = [this](MatrixCell cell) { return Cell(cell)->text().toStdString(); };
  // One question for every zero the user has not typed.
  if (const auto zeros = UntouchedZeroCells(*state_, text_of); !zeros.empty()) {
    if (!platform::Current_ui().Confirm(ZeroCellsQuestion(zeros))) {
      FocusCell(zeros.front());
      return;
    }
    // Done before the entries are checked, so the zeros are already accepted if a later refusal
    // sends the user back.
    AcceptZeroCells(*state_, zeros);
  }
  // Without a caller's check the window stores the cells itself. With one, the check gets the
  // reader of the texts and StoreMatrixCells is not called.
  if (!options_.check) {
    if (const auto stop = StoreMatrixCells(*state_, text_of)) {
      if (stop->out_of_range)
        platform::Current_ui().Information(stop->message);
      else
        platform::Current_ui().Warning(stop->message);
      FocusCell(stop->cell);
    } else {
      CloseWindow();
    }
    return;
  }
  if (const std::optional<MatrixCellRefusal> refusal = options_.check(text_of)) {
    platform::Current_ui().Warning(refusal->warning);
    FocusCell(refusal->cell);
    return;
  }
  CloseWindow();
}

// All or nothing: the text is parsed completely before the first cell changes, so a refused paste
// leaves the entries as they were.
bool MatrixEntryWindow::PasteMatrix(const std::string& text) {
  // A window of 5 columns and 3 rows takes a matrix of order 3.
  const int order = std::min(state_->dimensions.columns, state_->dimensions.rows);
  const auto pasted = ParsePastedMatrix(text, order);
  if (const auto* why = std::get_if<std::string>(&pasted)) {
    platform::Current_ui().Warning(*why);
    return false;
  }
  const PastedMatrix& matrix = std::get<PastedMatrix>(pasted);
  for (int r = 2; r <= order; ++r) {
    for (int c = 1; c < r; ++c) {
      // lower begins with the matrix's second row, as the first has nothing below the diagonal:
      // row 3, column 1 is lower[1][0].
      const QString entry = Text(matrix.lower[static_cast<std::size_t>(r - 2)][static_cast<std::size_t>(c - 1)]);
      if (QLineEdit* cell = Cell({c, r})) cell->setText(entry);
      // Column and row change places for the cell above the diagonal. Where the window has no such
      // cell, null comes back and nothing is set.
      if (QLineEdit* mirror = Cell({r, c})) mirror->setText(entry);
    }
  }
  if (const auto first = FirstCellToFill()) FocusCell(*first);
  return true;
}

bool MatrixEntryWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  const auto at = std::find(editable_.begin(), editable_.end(), watched);
  if (at == editable_.end()) return QDialog::eventFilter(watched, event);
  // Enter on the number pad carries the keypad modifier, so that one is masked out; Return with
  // Shift or Ctrl is not taken here.
  if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
      (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
    // On to the next cell; the last one continues.
    if (at + 1 != editable_.end()) {
      (*(at + 1))->setFocus(Qt::TabFocusReason);
      (*(at + 1))->selectAll();
      scroll_area_->ensureWidgetVisible(*(at + 1));
    } else {
      platform::Run_guarded([this] { Continue(); });
    }
    return true;
  }
  if (key->matches(QKeySequence::Paste)) {
    const std::string text = QGuiApplication::clipboard()->text().toStdString();
    // Only text that looks like a matrix is taken over; a single number goes on to the cell's
    // ordinary paste. True is returned even when PasteMatrix refuses, or the whole text would then
    // land in this one cell.
    if (LooksLikeMatrix(text)) {
      platform::Run_guarded([&] { PasteMatrix(text); });
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// Both exits end with Accepted, so the dialog's result code does not tell them apart;
// return_requested does.
void MatrixEntryWindow::CloseWindow() { done(QDialog::Accepted); }

// QDialog calls this for Escape and for a close request. Doing nothing leaves the window open, so
// that it ends only through CloseWindow.
void MatrixEntryWindow::reject() {}

// Worked out from sizes, not from the bar's own visibility. The viewport is measured as if neither
// bar took room, so a bar needed only because of the other one is not counted.
bool MatrixEntryWindow::HorizontalScrollBarShown() const {
  return scroll_area_->widget()->sizeHint().width() > scroll_area_->maximumViewportSize().width();
}

bool MatrixEntryWindow::VerticalScrollBarShown() const {
  return scroll_area_->widget()->sizeHint().height() > scroll_area_->maximumViewportSize().height();
}

// Builds the window without showing it. The caller owns the result and must release it before
// `owner` goes, because a Qt parent deletes its remaining children.
std::unique_ptr<MatrixEntryWindow> CreateMatrixWindow(MatrixStore& store, MatrixDimensions dimensions,
                                                      const std::string& caption, const std::string& bottom_title,
                                                      const std::string& side_caption, QWidget* owner,
                                                      bool lower_triangle, MatrixWindowOptions options) {
  return std::make_unique<MatrixEntryWindow>(OpenMatrixState(store, dimensions, lower_triangle), caption,
                                             bottom_title, side_caption, owner, std::move(options));
}

MatrixWindowExit BuildMatrixWindow(MatrixStore& store, MatrixDimensions dimensions, const std::string& caption,
                                   const std::string& bottom_title, const std::string& side_caption, QWidget* owner,
                                   bool lower_triangle, const std::optional<MatrixCell>& focus,
                                   MatrixWindowOptions options) {
  const auto window = CreateMatrixWindow(store, dimensions, caption, bottom_title, side_caption, owner,
                                         lower_triangle, std::move(options));
  // Overrides the cell the constructor chose. It has to precede exec(), which returns only after
  // the window has closed.
  if (focus) window->FocusCell(*focus);
  window->exec();
  return window->State().return_requested ? MatrixWindowExit::Returned : MatrixWindowExit::Stored;
}
