// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QPoint>
#include <QString>
#include <functional>

namespace pvq {

class TableTextEdit;

// Hovering over the table text shows where the character under the
// pointer stands: its row, its cell and the row's name, or what is wrong
// with a row that has not twelve cells (app/table_position.h).
class TablePlaceTips : public QObject {
  Q_OBJECT

 public:
  // `rowsAreLines` says whether the row separator now is LF.
  TablePlaceTips(TableTextEdit* edit, std::function<bool()> rowsAreLines);

  // The tip for the point `at` of the box's viewport.
  QString tipAt(QPoint at) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The document position of the character under `at`.
  int characterAt(QPoint at) const;

  TableTextEdit* edit_;
  std::function<bool()> rowsAreLines_;
};

}  // namespace pvq
