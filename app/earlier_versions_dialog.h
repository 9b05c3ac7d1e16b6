// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>
#include <QList>
#include <QString>

#include "store/version_history.h"

class QLabel;
class QPushButton;
class QTreeWidget;

namespace pvq {

class TableHighlighter;
class TableTextEdit;

// The kept versions of one car, newest first, with a preview of the
// selected one shown as the table text is shown. "Put in the text box"
// accepts the dialog with that version's text; nothing is written.
class EarlierVersionsDialog : public QDialog {
  Q_OBJECT

 public:
  // `rowSeparator` is the row separator as the window reads it (real CR
  // and LF); the rows are counted and coloured with it.
  EarlierVersionsDialog(CarHistory history, const QString& carName, const QString& rowSeparator,
                        QWidget* parent = nullptr);

  // The text of the version put in the text box; empty until then.
  const QString& chosenText() const { return chosenText_; }

 private:
  void listVersions(const QString& rowSeparator);
  void showSelected();
  void putInTextBox();
  void showFolder();
  void showProblem(const QString& problem);

  CarHistory history_;
  QList<CarVersion> versions_;
  QString previewText_;
  QString chosenText_;

  QTreeWidget* versionList_;
  TableTextEdit* preview_;
  TableHighlighter* highlighter_;
  QLabel* problem_;
  QPushButton* putButton_;
};

}  // namespace pvq
