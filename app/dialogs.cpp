#include "dialogs.h"

#include <QInputDialog>
#include <QMessageBox>

namespace pvq {

void QtDialogs::message(const QString& text, const QString& details) {
  QMessageBox box(QMessageBox::NoIcon, kApplicationTitle, text, QMessageBox::Ok,
                  parent_);
  if (!details.isEmpty()) box.setDetailedText(details);
  box.exec();
}

bool QtDialogs::askYesNo(const QString& text) {
  QMessageBox box(QMessageBox::NoIcon, kApplicationTitle, text,
                  QMessageBox::Yes | QMessageBox::No, parent_);
  box.setDefaultButton(QMessageBox::Yes);
  return box.exec() == QMessageBox::Yes;
}

QString QtDialogs::askText(const QString& prompt) {
  QInputDialog dialog(parent_);
  dialog.setWindowTitle(kApplicationTitle);
  dialog.setLabelText(prompt);
  dialog.setTextValue(QString());
  dialog.setInputMode(QInputDialog::TextInput);
  return dialog.exec() == QDialog::Accepted ? dialog.textValue() : QString();
}

}  // namespace pvq
