// SPDX-License-Identifier: MIT
#include "app/dialogs.h"

#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QSpacerItem>

#include "app/earlier_versions_dialog.h"

namespace pvq {

namespace {

// A box as narrow as "Done" leaves no room for its caption in the title
// bar; a spacer across the box's grid keeps the caption readable.
void keepCaptionReadable(QMessageBox& box) {
  // A box whose layout is not a grid is left as it is.
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (!grid) return;
  // Twice the title's width plus a margin: a title 70 pixels wide asks for 260.
  const int width = box.fontMetrics().horizontalAdvance(kApplicationTitle) * 2 + 120;
  // The spacer takes a new last row spanning every column, with zero height, so it widens the box
  // without adding space below the buttons.
  grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                grid->rowCount(), 0, 1, grid->columnCount());
}

}  // namespace

void QtDialogs::message(const QString& text, const QString& details) {
  QMessageBox box(QMessageBox::NoIcon, kApplicationTitle, text, QMessageBox::Ok, parent_);
  // The reason goes under the message, read without a click.
  if (!details.isEmpty()) box.setInformativeText(details);
  keepCaptionReadable(box);
  box.exec();
}

bool QtDialogs::askYesNo(const QString& text) {
  QMessageBox box(QMessageBox::NoIcon, kApplicationTitle, text, QMessageBox::Yes | QMessageBox::No,
                  parent_);
  // Enter answers Yes.
  box.setDefaultButton(QMessageBox::Yes);
  keepCaptionReadable(box);
  return box.exec() == QMessageBox::Yes;
}

bool QtDialogs::askYesNoDefaultNo(const QString& text, const QString& details) {
  QMessageBox box(QMessageBox::NoIcon, kApplicationTitle, text, QMessageBox::Yes | QMessageBox::No,
                  parent_);
  if (!details.isEmpty()) box.setInformativeText(details);
  box.setDefaultButton(QMessageBox::No);
  box.setEscapeButton(QMessageBox::No);
  keepCaptionReadable(box);
  return box.exec() == QMessageBox::Yes;
}

Dialogs::UnsavedChoice QtDialogs::askSaveDiscardCancel(const QString& text,
                                                       const QString& details) {
  QMessageBox box(QMessageBox::NoIcon, kApplicationTitle, text,
                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent_);
  if (!details.isEmpty()) box.setInformativeText(details);
  box.setDefaultButton(QMessageBox::Save);
  box.setEscapeButton(QMessageBox::Cancel);
  keepCaptionReadable(box);
  // Save and Discard map to their choices; any other result of exec() counts as Cancel.
  switch (box.exec()) {
    case QMessageBox::Save:
      return UnsavedChoice::Save;
    case QMessageBox::Discard:
      return UnsavedChoice::Discard;
    default:
      return UnsavedChoice::Cancel;
  }
}

QString QtDialogs::askText(const QString& prompt, const QString& initial) {
  QInputDialog dialog(parent_);
  dialog.setWindowTitle(kApplicationTitle);
  dialog.setLabelText(prompt);
  dialog.setInputMode(QInputDialog::TextInput);
  // The box selects its text as it opens.
  dialog.setTextValue(initial);
  // A cancelled box and an accepted empty answer both give the empty string.
  return dialog.exec() == QDialog::Accepted ? dialog.textValue() : QString();
}

std::optional<QString> QtDialogs::chooseEarlierVersion(const CarHistory& history,
                                                       const QString& carName,
                                                       const QString& rowSeparator) {
  EarlierVersionsDialog dialog(history, carName, rowSeparator, parent_);
  // Close and Escape reject the dialog and give nothing; an accepted dialog gives the text of the
  // version put.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.chosenText();
}

std::optional<int> QtDialogs::askNumber(const QString& prompt, int initial, int minimum,
                                        int maximum) {
  QInputDialog dialog(parent_);
  dialog.setWindowTitle(kApplicationTitle);
  dialog.setLabelText(prompt);
  dialog.setInputMode(QInputDialog::IntInput);
  // The spin box keeps the answer within minimum and maximum, so the returned number is always in
  // that range.
  dialog.setIntRange(minimum, maximum);
  dialog.setIntValue(initial);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.intValue();
}

}  // namespace pvq
