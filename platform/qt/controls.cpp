// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/controls.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

#include <QLabel>
#include <QPushButton>

namespace platform::qt {
namespace {

// What a window's frame usually takes, in logical pixels, before the window
// manager has told it.
constexpr int Frame_side = 4;
constexpr int Frame_top = 32;

}  // namespace


QFont Bold(QFont font) {
  font.setBold(true);
  return font;
}

QFont Font(const char* family, QFont::StyleHint hint, int pixels, bool bold) {
  QFont font{QString::fromLatin1(family)};
  font.setStyleHint(hint);
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

QFrame* Panel(QWidget* parent, const char* name, QRect geometry, QFrame::Shadow bevel) {
  auto* panel = new QFrame(parent);
  panel->setObjectName(QString::fromLatin1(name));
  panel->setFrameShape(QFrame::Panel);
  panel->setFrameShadow(bevel);
  panel->setGeometry(geometry);
  return panel;
}

QLabel* Label(QWidget* parent, const char* name, const QString& caption, QRect geometry) {
  auto* label = new QLabel(caption, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setGeometry(geometry);
  return label;
}

QPushButton* Button(QWidget* parent, const char* name, const QString& caption, QRect geometry) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setGeometry(geometry);
  button->setFont(Bold(button->font()));
  button->setAutoDefault(false);
  return button;
}

QSize Place_on_screen(QWidget& window, QSize wanted) {
  const QScreen* screen = window.screen() != nullptr ? window.screen() : QGuiApplication::primaryScreen();
  if (screen == nullptr) {
    window.resize(wanted);
    return wanted;
  }
  const QRect available = screen->availableGeometry();
  // Before the window is first shown its frame is not known yet: allow for a
  // title bar and borders of a usual desktop.
  QMargins frame(Frame_side, Frame_top, Frame_side, Frame_side);
  if (window.isVisible()) {
    const QRect outer = window.frameGeometry();
    const QRect inner = window.geometry();
    frame = QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                     outer.bottom() - inner.bottom());
  }
  const QSize room = available.size().shrunkBy(frame);
  const QSize size = wanted.boundedTo(room).expandedTo(window.minimumSize());
  window.resize(size);
  const QSize outer = size.grownBy(frame);
  QPoint top_left(available.left() + (available.width() - outer.width()) / 2,
                  available.top() + (available.height() - outer.height()) / 2);
  // A window larger than the area keeps its top-left corner (menu, title bar)
  // on the screen.
  top_left.rx() = std::max(top_left.x(), available.left());
  top_left.ry() = std::max(top_left.y(), available.top());
  window.move(top_left);
  return size;
}

}  // namespace platform::qt
