// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace pvq {

class TableTextEdit;

// Where a place in the table text stands among the rows, counted as
// pvq-rorir-cli check counts them: a row is a line of the text, ended by
// LF, counted from 1; the text's leading character belongs to no row; the
// last line counts when it holds anything, with the cells its commas end.
// Cells are counted from 0 by the commas before the place in its row.
struct TablePlace {
  enum class Kind {
    kLeadingCharacter,  // the text's first character
    kRow,
    kAfterLastRow,  // the empty line after the last line end, or no text
  };
  Kind kind = Kind::kAfterLastRow;
  int row = 0;                  // from 1
  int cell = 0;                 // from 0; equals `cells` in text no separator ends
  int cells = 0;                // the row's cells
  bool lineEndMissing = false;  // the last row, without its LF
  bool lastRow = false;
  QString name;  // the row's cell 0
};

// The place of the character at document position `position` of `edit`
// (the one after the caret there).
TablePlace tablePlaceAt(const TableTextEdit& edit, int position);

// The rows of the text, and the document position at which row `row`
// (from 1) begins: after the leading character for row 1.
int tableRowCount(const TableTextEdit& edit);
int tableRowStart(const TableTextEdit& edit, int row);

// "Row 5, cell 3", or what the place is when it is no cell.
QString briefPlace(const TablePlace& place);
// The above, then the row's name for a row of twelve cells, or what is
// wrong with a row of any other length. `rowsAreLines`: the row separator
// is LF, as the rows are counted; otherwise the text says that the window
// does not read the lines as rows.
QString describePlace(const TablePlace& place, bool rowsAreLines);

}  // namespace pvq
