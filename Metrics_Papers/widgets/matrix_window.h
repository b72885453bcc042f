// SPDX-License-Identifier: GPL-3.0-or-later
// The correlation-matrix entry window: a modal window, built at run time, with
// one edit box per cell of a square (or lower-triangular) matrix under the
// variables' names on both axes, and four buttons, Continue, Paste Matrix,
// Clear Data and Return to Worksheet.  The rules the
// buttons apply live in Metrics_Papers/matrix_state.h; this file lays out the
// controls and hands the cells' texts over.
#pragma once

#include <QDialog>
#include <QPushButton>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Metrics_Papers/matrix_state.h"

class QLineEdit;
class QScrollArea;
class MatrixEntryWindow;

// What a caller may add to a window: the variables' names, shown along both
// axes beside their numbers; the text each cell starts with (else the
// store's value in the window's form); and its own rules for the cells'
// texts, which Continue then applies in place of the window's (after the
// one question about untouched zeros), leaving the store alone.
struct MatrixWindowOptions {
  std::vector<std::string> names;
  std::function<std::string(MatrixCell)> initial_text;
  std::function<std::optional<MatrixCellRefusal>(const std::function<std::string(MatrixCell)>&)> check;
};

// "Continue" (named "CloseBtn"): validates and stores every cell, then closes
// the window.
class MatrixButton : public QPushButton {
  Q_OBJECT
 public:
  MatrixButton(MatrixEntryWindow& window, QWidget* parent);
 public slots:
  void Click();

 private:
  MatrixEntryWindow& window_;
};

// "Clear Data" (named "ClearBtn"): after confirmation, sets the cells below the
// diagonal to "0.000" and their values to 0.
class ClearMatrixButton : public QPushButton {
  Q_OBJECT
 public:
  ClearMatrixButton(MatrixEntryWindow& window, QWidget* parent);
 public slots:
  void Click();

 private:
  MatrixEntryWindow& window_;
};

// "Return to Worksheet" (named "ReturnBtn"): marks the window as returned and
// closes it; nothing is validated or stored.
class ReturnMatrixButton : public QPushButton {
  Q_OBJECT
 public:
  ReturnMatrixButton(MatrixEntryWindow& window, QWidget* parent);
 public slots:
  void Click();

 private:
  MatrixEntryWindow& window_;
};

// The window itself, named "SqMatFrm", with no close box; the buttons are the
// only ways out (Escape and the window manager's close are refused).  It is
// as large as its cells need, within the screen's available area; beyond
// that the cells scroll and the buttons stay in view.  Return in a cell
// moves to the next one, and on the last presses Continue.  Ctrl+V of
// several entries in a cell, or Paste Matrix, pastes the whole matrix.  The
// window keeps its own state, taken over from OpenMatrixState.
class MatrixEntryWindow : public QDialog {
  Q_OBJECT
 public:
  MatrixEntryWindow(const MatrixEntryState& state, const std::string& caption, const std::string& bottom_title,
                    const std::string& side_caption, QWidget* owner, MatrixWindowOptions options = {});

  // The edit box of a cell of the matrix, found through the state's cell
  // index; nullptr for a cell the window does not have.
  QLineEdit* Cell(MatrixCell cell) const;
  // Focuses a cell with its whole text selected.
  void FocusCell(MatrixCell cell);
  MatrixEntryState& State() { return *state_; }
  const MatrixEntryState& State() const { return *state_; }
  // Whether the window was left with "Return to Worksheet".
  bool ReturnRequested() const { return state_->return_requested; }
  // Ends the modal loop (Continue and Return to Worksheet).
  void CloseWindow();
  // Continue: the zero question, then the caller's rules or the window's.
  void Continue();
  // Pastes a whole matrix from `text` into the cells (the layouts of
  // Metrics_Papers/matrix_paste.h), or warns why it does not fit; false
  // then, and no cell changes.
  bool PasteMatrix(const std::string& text);
  // The first cell to fill: the first editable one left empty, else the
  // first editable one.
  std::optional<MatrixCell> FirstCellToFill() const;

  bool HorizontalScrollBarShown() const;
  bool VerticalScrollBarShown() const;

 public slots:
  // Refused: only the buttons close the window.
  void reject() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Adds a control to the window's components, whose position in that list
  // is its component index.
  template <class W>
  W* Add(W* widget);

  // On the heap: its cell index is some ten kilobytes.
  std::unique_ptr<MatrixEntryState> state_;
  std::vector<QWidget*> components_;
  std::vector<QLineEdit*> editable_;  // the editable cells in Tab order
  QScrollArea* scroll_area_ = nullptr;
  MatrixWindowOptions options_;
};

// Builds the window over the caller's store without showing it (throws
// EMatrixSizeError for a dimension outside 0..50).  BuildMatrixWindow shows
// what this builds; tests inspect it directly.
std::unique_ptr<MatrixEntryWindow> CreateMatrixWindow(MatrixStore& store, MatrixDimensions dimensions,
                                                      const std::string& caption, const std::string& bottom_title,
                                                      const std::string& side_caption, QWidget* owner,
                                                      bool lower_triangle, MatrixWindowOptions options = {});

// How a matrix window was left: Continue, the store holding the validated
// cells, or Return to Worksheet, the store to be discarded.
enum class MatrixWindowExit { Stored, Returned };

// Builds the window, shows it modally, the focus on `focus` when given (else
// on the first cell to fill), and releases it when it has closed.
MatrixWindowExit BuildMatrixWindow(MatrixStore& store, MatrixDimensions dimensions, const std::string& caption,
                                   const std::string& bottom_title, const std::string& side_caption, QWidget* owner,
                                   bool lower_triangle, const std::optional<MatrixCell>& focus = std::nullopt,
                                   MatrixWindowOptions options = {});
