// SPDX-License-Identifier: GPL-3.0-or-later
// The correlation-matrix entry window: a modal window, built at run time, with
// one edit box per cell of a square (or lower-triangular) matrix and three
// buttons, Continue, Clear Data and Return to Worksheet.  The rules the
// buttons apply live in Metrics_Papers/matrix_state.h; this file lays out the
// controls and hands the cells' texts over.
#pragma once

#include <QDialog>
#include <QPushButton>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Metrics_Papers/matrix_state.h"

class QLineEdit;
class QScrollArea;
class MatrixEntryWindow;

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

// The window itself, named "SqMatFrm", always 800 x 600 with no close box; the
// buttons are the only ways out (Escape and the window manager's close are
// refused).  Every control sits on one scrolled surface.  The window keeps
// its own state, taken over from OpenMatrixState.
class MatrixEntryWindow : public QDialog {
  Q_OBJECT
 public:
  MatrixEntryWindow(const MatrixEntryState& state, const std::string& caption, const std::string& bottom_title,
                    const std::string& side_caption, QWidget* owner);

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

  bool HorizontalScrollBarShown() const;
  bool VerticalScrollBarShown() const;

 public slots:
  // Refused: only the buttons close the window.
  void reject() override;

 private:
  // Adds a control to the window's components, whose position in that list
  // is its component index.
  template <class W>
  W* Add(W* widget);

  // On the heap: its cell index is some ten kilobytes.
  std::unique_ptr<MatrixEntryState> state_;
  std::vector<QWidget*> components_;
  QScrollArea* scroll_area_ = nullptr;
};

// Builds the window over the caller's store without showing it (throws
// EMatrixSizeError for a dimension outside 0..50).  BuildMatrixWindow shows
// what this builds; tests inspect it directly.
std::unique_ptr<MatrixEntryWindow> CreateMatrixWindow(MatrixStore& store, MatrixDimensions dimensions,
                                                      const std::string& caption, const std::string& bottom_title,
                                                      const std::string& side_caption, QWidget* owner,
                                                      bool lower_triangle);

// How a matrix window was left: Continue, the store holding the validated
// cells, or Return to Worksheet, the store to be discarded.
enum class MatrixWindowExit { Stored, Returned };

// Builds the window, shows it modally, the focus on `focus` when given, and
// releases it when it has closed.
MatrixWindowExit BuildMatrixWindow(MatrixStore& store, MatrixDimensions dimensions, const std::string& caption,
                                   const std::string& bottom_title, const std::string& side_caption, QWidget* owner,
                                   bool lower_triangle, const std::optional<MatrixCell>& focus = std::nullopt);
