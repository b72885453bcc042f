// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/controls.h"

#include <QLabel>
#include <QPushButton>

namespace platform::qt {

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

}  // namespace platform::qt
