// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/qt_norm_dialogs.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/qt/qt_text.h"
#include "platform/qt/qt_ui.h"

namespace platform::qt {

namespace {

// The list's least size, which shows some ten norms with their sources.
constexpr int List_width = 560;
constexpr int List_height = 260;

// The result is UTF-8 even where To_qstring had to read the proposed text as Latin-1, so an
// unedited label can come back with different bytes.
std::string Utf8(const QString& text) { return text.toUtf8().toStdString(); }

}  // namespace

std::optional<Norm_label> QtNormDialogs::Ask_norm_label(const Norm_label& proposed, bool asks_predictor) {
  // Declared before the dialog so that it is destroyed after it: focus goes back to the old window
  // once the dialog is gone.
  const Focus_keeper keeper;
  QDialog dialog(keeper.Window());
  dialog.setObjectName(QStringLiteral("normLabelDialog"));
  dialog.setWindowTitle(QtUi::Caption() + QStringLiteral(": save as norm"));
  auto* form = new QFormLayout;
  auto* name = new QLineEdit(To_qstring(proposed.name));
  name->setObjectName(QStringLiteral("normName"));
  auto* source = new QLineEdit(To_qstring(proposed.source));
  source->setObjectName(QStringLiteral("normSource"));
  source->setPlaceholderText(QStringLiteral("where the norm comes from"));
  auto* low = new QRadioButton(QStringLiteral("&low scores"));
  auto* high = new QRadioButton(QStringLiteral("&high scores"));
  (proposed.abnormal_high ? high : low)->setChecked(true);
  auto* sides = new QHBoxLayout;
  sides->addWidget(low);
  sides->addWidget(high);
  sides->addStretch();
  form->addRow(QStringLiteral("&Name:"), name);
  form->addRow(QStringLiteral("&Source:"), source);
  form->addRow(QStringLiteral("Abnormal are:"), sides);
  // Stays null when the name isn't asked; the check for OK and the reading of the result both use
  // that as the sign to skip the field.
  QLineEdit* predictor = nullptr;
  if (asks_predictor) {
    predictor = new QLineEdit(To_qstring(proposed.predictor_name));
    predictor->setObjectName(QStringLiteral("normPredictor"));
    form->addRow(QStringLiteral("&Predictor's name:"), predictor);
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
  // The pointers are captured by value, so `predictor` must have its final value by here. Text is
  // trimmed first: a name of three spaces leaves OK disabled, and so does a blank predictor's name
  // when it is asked.
  const auto allow = [name, predictor, ok] {
    ok->setEnabled(!name->text().trimmed().isEmpty() && (predictor == nullptr || !predictor->text().trimmed().isEmpty()));
  };
  QObject::connect(name, &QLineEdit::textChanged, &dialog, allow);
  if (predictor != nullptr) QObject::connect(predictor, &QLineEdit::textChanged, &dialog, allow);
  // textChanged reports later edits only; this call sets OK for the proposed texts, so a blank
  // proposed name opens with OK disabled.
  allow();
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  // The layout hands the parentless widgets to the dialog, which deletes them when it leaves
  // scope. Sharing that parent also makes the two radio buttons exclude each other.
  auto* layout = new QVBoxLayout(&dialog);
  layout->addLayout(form);
  layout->addWidget(buttons);
  name->setFocus();
  name->selectAll();
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  Norm_label label;
  label.name = Utf8(name->text().trimmed());
  label.source = Utf8(source->text().trimmed());
  label.abnormal_high = high->isChecked();
  // Without the field the name stays empty, whatever `proposed` held.
  if (predictor != nullptr) label.predictor_name = Utf8(predictor->text().trimmed());
  return label;
}

// The rows are added in the order of `lines` and not sorted, so a row's position is its index
// there; sorting the list would return the wrong norm.
std::optional<std::size_t> QtNormDialogs::Choose_norm(const std::vector<Norm_line>& lines) {
  const Focus_keeper keeper;
  QDialog dialog(keeper.Window());
  dialog.setObjectName(QStringLiteral("normListDialog"));
  dialog.setWindowTitle(QtUi::Caption() + QStringLiteral(": fill from norm"));
  auto* list = new QTreeWidget;
  list->setObjectName(QStringLiteral("normList"));
  list->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Source"), QStringLiteral("Kind")});
  list->setRootIsDecorated(false);
  list->setMinimumSize(List_width, List_height);
  for (const Norm_line& line : lines)
    list->addTopLevelItem(new QTreeWidgetItem({To_qstring(line.name), To_qstring(line.source), To_qstring(line.kind)}));
  list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  // OK at once takes the first norm. An empty list has no current item, so OK then counts as
  // cancelling.
  if (!lines.empty()) list->setCurrentItem(list->topLevelItem(0));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  QObject::connect(list, &QTreeWidget::itemDoubleClicked, &dialog, &QDialog::accept);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(list);
  layout->addWidget(buttons);
  list->setFocus();
  if (dialog.exec() != QDialog::Accepted || list->currentItem() == nullptr) return std::nullopt;
  // The position, not the text, identifies the norm: the third row gives 2, even if another row
  // reads the same.
  return static_cast<std::size_t>(list->indexOfTopLevelItem(list->currentItem()));
}

}  // namespace platform::qt
