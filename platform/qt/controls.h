// SPDX-License-Identifier: GPL-3.0-or-later
// Control factories shared by the windows: panels, labels and buttons placed
// at fixed positions, as both windows are laid out, and the fonts they use.
#pragma once

#include <QFont>
#include <QFrame>
#include <QRect>
#include <QString>

class QLabel;
class QPushButton;
class QWidget;

namespace platform::qt {

QFont Bold(QFont font);
// A font of the given family and pixel size; `hint` picks a stand-in where
// the family is missing.
QFont Font(const char* family, QFont::StyleHint hint, int pixels, bool bold = false);

// A panel with a raised or lowered bevel.
QFrame* Panel(QWidget* parent, const char* name, QRect geometry, QFrame::Shadow bevel);
QLabel* Label(QWidget* parent, const char* name, const QString& caption, QRect geometry);
// A button in the bold form of its parent's font; Return in another control
// does not press it.
QPushButton* Button(QWidget* parent, const char* name, const QString& caption, QRect geometry);

// Gives the top-level `window` the size `wanted`, or as much of it as the
// available area of its screen holds once the window's frame is counted, and
// centres it in that area, so that no part of it (its menu, its title bar)
// opens off the screen.  Returns the size given.
QSize Place_on_screen(QWidget& window, QSize wanted);

}  // namespace platform::qt
