// SPDX-License-Identifier: GPL-3.0-or-later
// The correlation-matrix entry window, built control by control at run time.
// Positions are left, top in pixels on the window's scrolled surface; labels
// sit on the large panel, whose own position they are relative to.
#include "Metrics_Papers/widgets/matrix_window.h"

#include <QFont>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>

#include "distrib/number_format.h"
#include "platform/guarded_handler.h"

namespace {

constexpr int Window_width = 800;
constexpr int Window_height = 600;
constexpr int Cell_width = 37;
constexpr int Cell_height = 16;
constexpr int Button_top = 506;
constexpr int Button_width = 161;
constexpr int Button_height = 37;
constexpr int Button_lefts[] = {16, 216, 416};
// Where a bottom title is shown: three lines across the panel.
constexpr int Bottom_title_left = 20;
constexpr int Bottom_title_width = 740;
constexpr int Bottom_title_height = 48;
// Room kept right of and below the last control when the surface is sized.
constexpr int Surface_margin = 7;

QFont Button_font() { return QFont("system", 10); }

void Prepare_button(QPushButton& button, const char* caption, const char* name, int left) {
  button.setText(caption);
  button.setObjectName(name);
  button.setGeometry(left, Button_top, Button_width, Button_height);
  button.setFont(Button_font());
  // Return in a cell must not press a button, as it would in a plain dialog.
  button.setAutoDefault(false);
  button.setDefault(false);
}

QString Text(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

MatrixButton::MatrixButton(MatrixEntryWindow& window, QWidget* parent) : QPushButton(parent), window_(window) {
  Prepare_button(*this, "Continue", "CloseBtn", Button_lefts[0]);
  connect(this, &QPushButton::clicked, this, &MatrixButton::Click);
}

void MatrixButton::Click() {
  platform::Run_guarded([this] {
    const auto stop = StoreMatrixCells(window_.State(),
                                       [this](MatrixCell cell) { return window_.Cell(cell)->text().toStdString(); });
    if (stop)
      window_.FocusCell(*stop);
    else
      window_.CloseWindow();
  });
}

ClearMatrixButton::ClearMatrixButton(MatrixEntryWindow& window, QWidget* parent)
    : QPushButton(parent), window_(window) {
  Prepare_button(*this, "Clear Data", "ClearBtn", Button_lefts[1]);
  connect(this, &QPushButton::clicked, this, &ClearMatrixButton::Click);
}

void ClearMatrixButton::Click() {
  platform::Run_guarded([this] {
    for (const MatrixCell cell : ClearMatrixBelowDiagonal(window_.State())) window_.Cell(cell)->setText("0.000");
  });
}

ReturnMatrixButton::ReturnMatrixButton(MatrixEntryWindow& window, QWidget* parent)
    : QPushButton(parent), window_(window) {
  Prepare_button(*this, "Return to Worksheet", "ReturnBtn", Button_lefts[2]);
  connect(this, &QPushButton::clicked, this, &ReturnMatrixButton::Click);
}

void ReturnMatrixButton::Click() {
  platform::Run_guarded([this] {
    window_.State().return_requested = true;
    window_.CloseWindow();
  });
}

template <class W>
W* MatrixEntryWindow::Add(W* widget) {
  components_.push_back(widget);
  return widget;
}

MatrixEntryWindow::MatrixEntryWindow(const MatrixEntryState& state, const std::string& caption,
                                     const std::string& bottom_title, const std::string& side_caption,
                                     QWidget* owner)
    // A title bar without system menu or close button; the size is fixed.
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::MSWindowsFixedSizeDialogHint),
      state_(std::make_unique<MatrixEntryState>(state)) {
  const MatrixDimensions dimensions = state_->dimensions;
  const int n = dimensions.columns;
  const int m = dimensions.rows;
  setModal(true);

  scroll_area_ = new QScrollArea(this);
  scroll_area_->setFrameShape(QFrame::NoFrame);
  scroll_area_->setFocusPolicy(Qt::NoFocus);
  auto* surface = new QWidget;

  auto* large_panel = Add(new QFrame(surface));
  large_panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  large_panel->setGeometry(7, 5, 780, 488 - 5);
  auto* button_panel = Add(new QFrame(surface));
  button_panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  button_panel->setGeometry(7, 500, 780, 49);

  auto* continue_button = Add(new MatrixButton(*this, surface));
  auto* clear_button = Add(new ClearMatrixButton(*this, surface));
  auto* return_button = Add(new ReturnMatrixButton(*this, surface));

  setWindowTitle(Text(caption));

  // The window is always 800 x 600; the matrix's size decides only whether
  // its content scrolls.
  const MatrixScrollBars bars = MatrixScrollLayout(dimensions);
  setFixedSize(Window_width, Window_height);
  scroll_area_->setGeometry(0, 0, Window_width, Window_height);
  scroll_area_->setHorizontalScrollBarPolicy(bars.horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  scroll_area_->setVerticalScrollBarPolicy(bars.vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  scroll_area_->horizontalScrollBar()->setSingleStep(MatrixScrollIncrement);
  scroll_area_->verticalScrollBar()->setSingleStep(MatrixScrollIncrement);

  setObjectName("SqMatFrm");

  // Cells in row order, which is also their Tab order.
  QWidget* previous_in_tab_order = nullptr;
  for (int r = 1; r <= m; ++r) {
    for (int c = 1; c <= n; ++c) {
      if (!MatrixCellExists(*state_, {c, r})) continue;
      auto* cell = new QLineEdit(surface);
      state_->cell_index[c][r] = static_cast<std::int32_t>(components_.size());
      Add(cell);
      cell->setGeometry((c - 1) * Cell_width + 33, (r - 1) * Cell_height + 50, Cell_width, Cell_height);
      cell->setObjectName(Text("mat" + std::to_string(c) + "x" + std::to_string(r)));
      cell->setMaxLength(6);
      cell->setText(Text(MatrixCellText((*state_->values)[c][r])));
      if (c == r) {
        QPalette palette = cell->palette();
        palette.setColor(QPalette::Text, Qt::blue);
        cell->setPalette(palette);
        cell->setReadOnly(true);
        cell->setFocusPolicy(Qt::ClickFocus);
      }
      if (previous_in_tab_order != nullptr) setTabOrder(previous_in_tab_order, cell);
      previous_in_tab_order = cell;
    }
  }
  for (QWidget* button : {static_cast<QWidget*>(continue_button), static_cast<QWidget*>(clear_button),
                          static_cast<QWidget*>(return_button)}) {
    if (previous_in_tab_order != nullptr) setTabOrder(previous_in_tab_order, button);
    previous_in_tab_order = button;
  }

  for (int c = 1; c <= n; ++c) {
    auto* label = Add(new QLabel(Text(Format_pattern("%d", {std::int64_t{c}})), large_panel));
    label->setGeometry((c - 1) * Cell_width + 44, m * Cell_height + 60, 15, 16);
  }
  for (int r = m; r >= 1; --r) {
    auto* label = Add(new QLabel(Text(Format_pattern("%d", {std::int64_t{r}})), large_panel));
    label->setAlignment(Qt::AlignCenter);
    label->setGeometry(7, (r - 1) * Cell_height + 50, 15, 16);
  }

  auto* title_label = Add(new QLabel("Matrix title", large_panel));
  title_label->adjustSize();
  title_label->setGeometry((large_panel->width() - title_label->width()) / 2, 10, title_label->width(), 16);
  title_label->hide();

  auto* bottom_label = Add(new QLabel(Text(bottom_title), large_panel));
  bottom_label->adjustSize();
  if (bottom_title.empty()) {
    bottom_label->setGeometry((n * Cell_width) / 2 + 44 - bottom_label->width() / 2, (m + 2) * Cell_height + 30,
                              bottom_label->width(), 16);
    bottom_label->hide();
  } else {
    // A caller's note on what the rows and columns are (the variables'
    // names), wrapped across the panel under the column numbers.
    bottom_label->setObjectName("BottomTitle");
    bottom_label->setWordWrap(true);
    bottom_label->setGeometry(Bottom_title_left, m * Cell_height + 84, Bottom_title_width,
                              Bottom_title_height);
    bottom_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  }

  const QString side = Text(side_caption);
  for (int k = 1; k <= side.size(); ++k) {
    auto* label = Add(new QLabel(side.mid(k - 1, 1), large_panel));
    label->setGeometry(10, (k - 1) * Cell_height + 36, 9, 16);
  }

  // The surface spans the scroll ranges, and at least every control, so that
  // the last column and row can be scrolled into view in full.
  const QRect extent = surface->childrenRect();
  surface->resize(std::max(bars.horizontal_range, extent.right() + 1 + Surface_margin),
                  std::max(bars.vertical_range, extent.bottom() + 1 + Surface_margin));
  scroll_area_->setWidget(surface);

  if (const QScreen* screen = owner != nullptr ? owner->screen() : QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
}

QLineEdit* MatrixEntryWindow::Cell(MatrixCell cell) const {
  if (!MatrixCellExists(*state_, cell)) return nullptr;
  const std::int32_t index = state_->cell_index[cell.column][cell.row];
  if (index < 0 || static_cast<std::size_t>(index) >= components_.size()) return nullptr;
  return qobject_cast<QLineEdit*>(components_[static_cast<std::size_t>(index)]);
}

void MatrixEntryWindow::FocusCell(MatrixCell cell) {
  if (QLineEdit* edit = Cell(cell)) {
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
    scroll_area_->ensureWidgetVisible(edit);
  }
}

void MatrixEntryWindow::CloseWindow() { done(QDialog::Accepted); }

void MatrixEntryWindow::reject() {}

bool MatrixEntryWindow::HorizontalScrollBarShown() const {
  return scroll_area_->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn;
}

bool MatrixEntryWindow::VerticalScrollBarShown() const {
  return scroll_area_->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn;
}

std::unique_ptr<MatrixEntryWindow> CreateMatrixWindow(MatrixStore& store, MatrixDimensions dimensions,
                                                      const std::string& caption, const std::string& bottom_title,
                                                      const std::string& side_caption, QWidget* owner,
                                                      bool lower_triangle) {
  return std::make_unique<MatrixEntryWindow>(OpenMatrixState(store, dimensions, lower_triangle), caption,
                                             bottom_title, side_caption, owner);
}

MatrixWindowExit BuildMatrixWindow(MatrixStore& store, MatrixDimensions dimensions, const std::string& caption,
                                   const std::string& bottom_title, const std::string& side_caption, QWidget* owner,
                                   bool lower_triangle, const std::optional<MatrixCell>& focus) {
  const auto window =
      CreateMatrixWindow(store, dimensions, caption, bottom_title, side_caption, owner, lower_triangle);
  if (focus) window->FocusCell(*focus);
  window->exec();
  return window->State().return_requested ? MatrixWindowExit::Returned : MatrixWindowExit::Stored;
}
