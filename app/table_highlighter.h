// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QObject>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextLayout>
#include <array>
#include <string>

namespace pvq {

class TableTextEdit;

// Colours the table text so that the user sees at a glance what a load or
// Generate File left there. It only sets display formats: the text, the
// selection and the undo history are never touched.
//
// When the row separator is LF each text line is one row (a long line the
// box shows as several blocks is coloured as the row its first block
// begins):
//  - car rows (cell 0 begins with the car name, ignoring case the way the
//    generator does) are bold and coloured;
//  - the rows the last Generate File appended have a background of their own;
//  - commas are dimmed so that the cells read apart.
// With any other separator lines are not rows, and only the characters
// below are marked.
//
// Characters that show no ink or pass for a plain space are marked with a
// warm background wherever they are: control characters (tab, the CR that
// the box shows as U+240D, DEL and the five undefined bytes 0x81, 0x8D,
// 0x8F, 0x90, 0x9D among them), the line-feed symbol U+240A, spaces other
// than U+0020 (no-break space first), line and paragraph separators, and
// format characters such as the soft hyphen. The last take no width, so
// the character after them carries the mark too.
//
// Colours come from the box's palette, so they read on light and dark
// palettes alike, and follow it when it changes.
//
// A full car file is some 32,000 lines, and colouring them all took as long
// as the load itself. So only the lines in and around the view are
// coloured, once control is back in the event loop and before the box is
// painted; the others are coloured as they scroll near. The formats go
// straight into each line's text layout: QSyntaxHighlighter would visit
// every line of a replaced text at once, and with a format object per
// character that alone cost a quarter of a load.
class TableHighlighter : public QObject {
  Q_OBJECT

 public:
  explicit TableHighlighter(TableTextEdit* edit);

  // The car name as typed; a name the car files' code page cannot hold, or
  // one holding a comma or line feed, matches no row.
  void setCarName(const QString& carName);
  // The row separator as read from its box (real CR and LF characters).
  void setRowSeparator(const QString& separator);
  // The text from `position` on holds the rows Generate File appended.
  void markAppendedRows(int position);
  void clearAppendedRows();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Row kinds index the formats: bit 0 car row, bit 1 appended row.
  enum RowKind { kPlainRow = 0, kCarRow = 1, kAppendedRow = 2, kRowKinds = 4 };
  struct RowFormats {
    QTextCharFormat cells;
    QTextCharFormat comma;
    QTextCharFormat invisible;
  };

  // Lines whose text changed are coloured at once, the others go stale.
  void textChanged(int from, int charsRemoved, int charsAdded);
  // `line` is the block that begins the line `block` is part of.
  void colourBlock(const QTextBlock& block, const QTextBlock& line);
  QList<QTextLayout::FormatRange> formatsOf(const QTextBlock& block, const QTextBlock& line) const;
  // Whether a line, from its first cell on, is a row of the car named.
  bool isCarRow(QStringView line) const;
  void makeFormats();
  // What the colours mean has changed: every line needs colouring again.
  void recolour();
  void requestColouring();
  void colourAroundView();

  TableTextEdit* edit_;
  // The car name as car-file bytes; carNameMatches_ is false for a name
  // no cell can begin with.
  std::string carNameBytes_;
  bool carNameMatches_ = false;
  bool rowsAreLines_ = true;
  int appendedFrom_ = -1;
  std::array<RowFormats, kRowKinds> formats_;

  // Lines remember the generation they were coloured in (as block user
  // data); a line of an older one, or a changed line, is coloured again.
  quint64 generation_ = 1;
  bool colouringRequested_ = false;
};

}  // namespace pvq
