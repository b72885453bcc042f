// SPDX-License-Identifier: GPL-3.0-or-later
// A group box of mutually exclusive items with an item index, as the
// worksheet's "Required 95% limits..." choice is kept.
#pragma once

#include <QGroupBox>
#include <QString>
#include <QStringList>
#include <vector>

class QRadioButton;

class TRadioGroup : public QGroupBox {
 public:
  TRadioGroup(const QString& caption, const QStringList& items, QWidget* parent);

  // The chosen item's index; -1 when none is chosen.
  int ItemIndex() const;
  // Chooses item `index`; an index outside the items chooses none.
  void SetItemIndex(int index);
  QRadioButton* Item(int index) const { return items_.at(static_cast<std::size_t>(index)); }
  int Count() const { return static_cast<int>(items_.size()); }

 private:
  std::vector<QRadioButton*> items_;
};
