// SPDX-License-Identifier: GPL-3.0-or-later
#include "TemplateForm/widgets/radio_group.h"

#include <QRadioButton>

// Stacks the items as radio buttons whose order becomes their index, which the other methods read
// and set through the buttons' checked state alone.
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
  // Qt does not let the checked button of an exclusive set be unchecked directly, so exclusivity
  // is lifted around the change and then restored.
  for (QRadioButton* item : items_) {
    item->setAutoExclusive(false);
    item->setChecked(false);
    item->setAutoExclusive(true);
  }
}
