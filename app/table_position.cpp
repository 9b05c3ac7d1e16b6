// SPDX-License-Identifier: MIT
#include "app/table_position.h"

#include <QTextBlock>
#include <QTextDocument>

#include "app/table_text_edit.h"

namespace pvq {

namespace {

// describePlace compares each row's cell count with this, and only a row of exactly this many
// cells has its name shown.
constexpr int kCellsPerRow = 12;
// A name is shown whole up to this many characters; a tooltip of a cell of
// megabytes would not fit on any screen.
constexpr qsizetype kLongestName = 80;

QString shortened(const QString& name) {
  // A name longer than kLongestName keeps its first 79 characters plus an ellipsis, so the result
  // is still 80 characters long; a name of 80 or fewer comes back unchanged.
  return name.size() <= kLongestName ? name : name.left(kLongestName - 1) + u'\u2026';
}

// The block that begins the line `block` is part of, and the line's number
// (from 1).
struct LineStart {
  QTextBlock block;
  int number;
};

LineStart lineStartOf(const TableTextEdit& edit, const QTextBlock& block) {
  // Without cuts each block is one line, so the block number gives the line number at once.
  // Otherwise the walk from the first block counts only blocks that start a line and keeps the
  // latest such start until it reaches `block`, which costs time linear in the blocks before it.
  if (!edit.mayHoldCuts()) return {block, block.blockNumber() + 1};
  int number = 0;
  QTextBlock start;
  for (QTextBlock b = edit.document()->firstBlock(); b.isValid(); b = b.next()) {
    if (!TableTextEdit::continuesLine(b)) {
      ++number;
      start = b;
    }
    if (b == block) break;
  }
  return {start, number};
}

// The line beginning at `start`, its blocks joined; `lastBlock` is its last
// block.
QString lineText(const QTextBlock& start, QTextBlock* lastBlock) {
  QString text = start.text();
  QTextBlock b = start;
  // Appends the text of each following block that continues the same line, without any block
  // separator, so the result holds only the line's own characters.
  while (b.next().isValid() && TableTextEdit::continuesLine(b.next())) {
    b = b.next();
    text += b.text();
  }
  *lastBlock = b;
  return text;
}

}  // namespace

// Finds the line that holds `position` and rebuilds its whole text, turns `position` into an
// offset within that text, then counts commas: those before the offset give the cell, and all of
// them give the row's length. An invalid block leaves the default kAfterLastRow.
TablePlace tablePlaceAt(const TableTextEdit& edit, int position) {
  TablePlace place;
  const QTextDocument* document = edit.document();
  const QTextBlock block = document->findBlock(position);
  if (!block.isValid()) return place;
  const LineStart line = lineStartOf(edit, block);
  QTextBlock last;
  QString text = lineText(line.block, &last);
  // Characters of the line before `position`, cuts left out.
  qsizetype at = 0;
  // Each earlier block of the line adds its length less one, dropping the separator the cut added,
  // so `at` becomes an offset into `text`.
  for (QTextBlock b = line.block; b.isValid() && b != block; b = b.next()) at += b.length() - 1;
  at += position - block.position();
  // Row 1 starts after the leading character. Offset 0 on a non-empty first line is that
  // character; otherwise the character is dropped and the offset moves back one, clamped so that
  // an empty first line stays at 0.
  if (line.number == 1) {
    if (at == 0 && !text.isEmpty()) {
      place.kind = TablePlace::Kind::kLeadingCharacter;
      return place;
    }
    text.remove(0, 1);
    at = qMax<qsizetype>(0, at - 1);
  }
  // A following block exists only when a line feed ends this line. With none and no text left, the
  // place is on the empty line after the last row, or in a text that holds only the leading
  // character.
  const bool endsWithLineFeed = last.next().isValid();
  if (!endsWithLineFeed && text.isEmpty()) return place;  // after the last row

  const qsizetype commas = text.count(u',');
  place.kind = TablePlace::Kind::kRow;
  place.row = line.number;
  // The comma at the offset is not counted, so a comma belongs to the cell it ends: in
  // "first,c1,c2,c3," offset 14 is the fourth comma and gives cell 3.
  place.cell = static_cast<int>(QStringView(text).left(at).count(u','));
  place.lineEndMissing = !endsWithLineFeed;
  // After the last line end comes an empty line, which is no row.
  place.lastRow =
      !endsWithLineFeed || (last.next() == document->lastBlock() && last.next().length() == 1);
  // Text after the last comma counts as a cell only when a line feed ends it: "a,b,c\n" has 3
  // cells, while "a,b,c" without the line feed has 2.
  place.cells = static_cast<int>(endsWithLineFeed ? commas + 1 : commas);
  // With no comma, indexOf gives -1 and left(-1) returns the whole text, so the name of a one-cell
  // line is the line itself.
  place.name = text.left(text.indexOf(u','));
  if (place.lineEndMissing && commas == 0) place.name.clear();  // no cell at all
  return place;
}

int tableRowCount(const TableTextEdit& edit) {
  const QTextDocument* document = edit.document();
  const QTextBlock lastBlock = document->lastBlock();
  const LineStart lastLine = lineStartOf(edit, lastBlock);
  QTextBlock end;
  QString text = lineText(lastLine.block, &end);
  if (lastLine.number == 1) text.remove(0, 1);
  return text.isEmpty() ? lastLine.number - 1 : lastLine.number;
}

int tableRowStart(const TableTextEdit& edit, int row) {
  const QTextDocument* document = edit.document();
  QTextBlock block;
  if (!edit.mayHoldCuts()) {
    block = document->findBlockByNumber(row - 1);
  } else {
    int number = 0;
    for (block = document->firstBlock(); block.isValid(); block = block.next())
      if (!TableTextEdit::continuesLine(block) && ++number == row) break;
  }
  // A row beyond the last line gives the end of the document.
  if (!block.isValid()) return document->characterCount() - 1;
  // Row 1 starts past the leading character, at position 1, or at 0 when the first block is empty.
  return row == 1 ? qMin(1, block.length() - 1) : block.position();
}

QString briefPlace(const TablePlace& place) {
  switch (place.kind) {
    case TablePlace::Kind::kLeadingCharacter:
      return QStringLiteral("Leading character");
    case TablePlace::Kind::kAfterLastRow:
      return QStringLiteral("After the last row");
    case TablePlace::Kind::kRow:
      break;
  }
  // `cell` reaches `cells` only past the last comma of a last row without a line end, where the
  // text belongs to no cell.
  if (place.cell >= place.cells) return QStringLiteral("Row %1, no cell").arg(place.row);
  return QStringLiteral("Row %1, cell %2").arg(place.row).arg(place.cell);
}

QString describePlace(const TablePlace& place, bool rowsAreLines) {
  QStringList lines{briefPlace(place)};
  switch (place.kind) {
    case TablePlace::Kind::kLeadingCharacter:
      lines << QStringLiteral("The text's first character, part of no cell");
      break;
    case TablePlace::Kind::kAfterLastRow:
      break;
    case TablePlace::Kind::kRow:
      // Order matters here. A row missing only its final LF reads as 11 cells because the text
      // after its last comma is not counted, so it gets its own message before the general
      // short-row one. A row that is not last shifts every later row.
      if (place.lineEndMissing && place.cells == kCellsPerRow - 1) {
        lines << QStringLiteral(
            "Only the final line end is missing: without it this row has 11 of its 12 cells");
      } else if (place.lineEndMissing && place.cells == 0) {
        lines << QStringLiteral("No cell: no separator follows this text");
      } else if (place.cells < kCellsPerRow) {
        lines << QStringLiteral("This row has %1 of its 12 cells").arg(place.cells) +
                     (place.lineEndMissing ? QStringLiteral(", and no line end") : QString()) +
                     (place.lastRow ? QString()
                                    : QStringLiteral(": every later row is read shifted"));
      } else if (place.cells > kCellsPerRow) {
        lines << QStringLiteral("This row has %1 cells, more than 12").arg(place.cells) +
                     (place.lastRow ? QString()
                                    : QStringLiteral(": every later row is read shifted"));
      } else {
        lines << QStringLiteral("Name (cell 0): %1").arg(shortened(place.name));
      }
      // Added after any message above when the place lies in that uncounted trailing text of a row
      // that has at least one cell.
      if (place.lineEndMissing && place.cell >= place.cells && place.cells > 0)
        lines << QStringLiteral("The text after the last comma is no cell");
      break;
  }
  if (!rowsAreLines)
    lines << QStringLiteral("The row separator is not LF: the window does not read lines as rows");
  return lines.join(u'\n');
}

}  // namespace pvq
