// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractUndoItem>
#include <functional>
#include <utility>

#include "table/column_table.h"

namespace pvq {

// Undoes and redoes a change of the window's column table together with
// the change of the table text that showed it, as one step of the text's
// undo history: Undo of a Generate File brings back the table it was built
// on, and Redo the table it made, so the text and the table never disagree.
//
// The step holds the table on the other side of itself and swaps it with
// the window's. Nothing else changes the window's table while a step is on
// the history (a load starts a new history), so a swap in either direction
// always finds the table the step left.
class TableUndoStep : public QAbstractUndoItem {
 public:
  // `table` is the window's table, `other` the table before the change; the
  // window's table is taken to hold the table after it. `shown` runs after
  // each swap, with true once the change is in effect again (a redo).
  TableUndoStep(ColumnTable* table, ColumnTable other, std::function<void(bool)> shown)
      : table_(table), other_(std::move(other)), shown_(std::move(shown)) {}

  void undo() override { swapTables(false); }
  void redo() override { swapTables(true); }

 private:
  void swapTables(bool inEffect) {
    std::swap(*table_, other_);
    if (shown_) shown_(inEffect);
  }

  ColumnTable* table_;
  ColumnTable other_;
  std::function<void(bool)> shown_;
};

}  // namespace pvq
