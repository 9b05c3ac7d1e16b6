// SPDX-License-Identifier: MIT
#include "app/table_text_edit.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <vector>

#include "app/layout_breaks.h"
#include "app/shown_line_ends.h"
#include "codepage/code_page.h"

namespace pvq {

namespace {

// Marks a block that begins at a cut, not at a line end of the text. A
// block format moves with its block through every edit and every undo.
constexpr int kContinuesLine = QTextFormat::UserProperty + 1;

// A line end is LF as text comes in, or U+2029 as the document's raw text holds it.
bool endsLine(QChar c) { return c == u'\n' || c == QChar::ParagraphSeparator; }

bool holdsLineEnd(QStringView text) {
  // CR counts too, so committed input holding a CR also takes the insertShown() path and is shown
  // as a symbol.
  return std::any_of(text.begin(), text.end(), [](QChar c) { return endsLine(c) || c == u'\r'; });
}

QTextBlockFormat lineStart() { return QTextBlockFormat(); }

QTextBlockFormat cutStart() {
  QTextBlockFormat format;
  format.setProperty(kContinuesLine, true);
  return format;
}

// Inserts `shown` at `cursor` block by block, so that every block's start
// is marked for what it is: a line end of the text or one of `cuts`. Qt's
// own insertion would give each new block the format of the block it
// splits, and so turn a line end typed inside a cut block into a cut.
void insertPieces(QTextCursor& cursor, QStringView shown, const std::vector<qsizetype>& cuts) {
  const QTextBlockFormat line = lineStart();
  const QTextBlockFormat cut = cutStart();
  auto nextCut = cuts.begin();
  qsizetype piece = 0;
  for (qsizetype i = 0; i < shown.size(); ++i) {
    // `cuts` must be ascending, because only the next one is compared, by equality, with each
    // index.
    const bool isCut = nextCut != cuts.end() && *nextCut == i;
    if (!isCut && !endsLine(shown[i])) continue;
    if (i > piece) cursor.insertText(shown.mid(piece, i - piece).toString());
    if (isCut) {
      cursor.insertBlock(cut);
      ++nextCut;
      // A cut consumes no character: the piece restarts at it, so that character begins the new
      // block; shown "abcdef" with cuts {3} inserts "abc", a cut block, then "def".
      piece = i;
    } else {
      cursor.insertBlock(line);
      // The line end's character becomes the block break, so the piece restarts after it.
      piece = i + 1;
    }
  }
  if (shown.size() > piece) cursor.insertText(shown.mid(piece).toString());
}

}  // namespace

TableTextEdit::TableTextEdit(QWidget* parent) : QPlainTextEdit(parent) {
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Tab moves on to the next control, as in the other boxes.
  setTabChangesFocus(true);
  connect(document(), &QTextDocument::contentsChange, this, [this] {
    // contentsChange also fires for the box's own replacements; settingText_ keeps those from
    // being reported as edits.
    if (!settingText_) emit tableTextEdited();
  });
}

bool TableTextEdit::continuesLine(const QTextBlock& block) {
  return block.blockFormat().boolProperty(kContinuesLine);
}

void TableTextEdit::setTableText(const QString& text) {
  settingText_ = true;
  const QString shown = showLineEnds(text, ShownLineEnds::CarriageReturn);
  const std::vector<qsizetype> cuts = layoutBreaks(shown);
  // This is the only place mayHoldCuts_ can turn false, since this text replaces every block and
  // the undo history.
  mayHoldCuts_ = !cuts.empty();
  if (cuts.empty()) {
    setPlainText(shown);
  } else {
    setPlainText(QString());
    // Built without an undo history, as setPlainText builds its text.
    document()->setUndoRedoEnabled(false);
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    insertPieces(cursor, shown, cuts);
    cursor.endEditBlock();
    document()->setUndoRedoEnabled(true);
    setTextCursor(QTextCursor(document()));
  }
  settingText_ = false;
}

void TableTextEdit::replaceTableText(const QString& text, QAbstractUndoItem* alongside) {
  settingText_ = true;
  const QString shown = showLineEnds(text, ShownLineEnds::CarriageReturn);
  const std::vector<qsizetype> cuts = layoutBreaks(shown);
  // Never reset here, because Undo can bring the earlier blocks back, cuts included.
  mayHoldCuts_ = mayHoldCuts_ || !cuts.empty();
  QTextCursor cursor(document());
  cursor.beginEditBlock();
  cursor.select(QTextCursor::Document);
  cursor.removeSelectedText();
  // The single block left is given a line start's format, so the new text's first line is never
  // marked as continuing.
  cursor.setBlockFormat(lineStart());
  if (cuts.empty())
    cursor.insertText(shown);  // one call; every new block is a line's start
  else
    insertPieces(cursor, shown, cuts);
  // Inside the edit block, so that it is part of the same step.
  if (alongside) document()->appendUndoItem(alongside);
  cursor.endEditBlock();
  setTextCursor(QTextCursor(document()));
  settingText_ = false;
}

QString TableTextEdit::tableText() const {
  // Cuts are removed from the raw text first, then readLineEnds turns shown CR symbols back into
  // CRs.
  return readLineEnds(withoutCuts(document()->toRawText(), 0));
}

QString TableTextEdit::withoutCuts(QString raw, int from) const {
  // `raw` is document text beginning at position `from`; each continuing block after the one
  // holding `from`, up to position `to`, drops the U+2029 just before it: from 10 with six
  // characters, a continuing block at 14 drops raw[3].
  if (!mayHoldCuts_) return raw;
  const int to = from + static_cast<int>(raw.size());
  QString text;
  text.reserve(raw.size());
  qsizetype copied = 0;
  for (QTextBlock block = document()->findBlock(from).next();
       block.isValid() && block.position() <= to; block = block.next()) {
    if (!continuesLine(block)) continue;
    const qsizetype cut = block.position() - 1 - from;
    text.append(QStringView(raw).mid(copied, cut - copied));
    copied = cut + 1;
  }
  if (copied == 0) return raw;
  text.append(QStringView(raw).mid(copied));
  return text;
}

int TableTextEdit::documentPosition(qsizetype offset) const {
  if (!mayHoldCuts_) return static_cast<int>(offset);
  // Walks the blocks counting the cuts passed: with "abc" then a continuing block "def", offset 3
  // gives 3 (the cut, at the end of the first piece) and offset 4 gives 5.
  qsizetype cuts = 0;
  QTextBlock block = document()->firstBlock();
  for (;; block = block.next()) {
    const QTextBlock next = block.next();
    if (!next.isValid()) break;
    // The last character offset inside this block, its line end excluded.
    const qsizetype end = block.position() + block.length() - 1 - cuts;
    if (offset <= end) break;
    if (continuesLine(next)) ++cuts;
  }
  // Offsets past the end land on the last position, which lets setSelection cut a selection off at
  // the end.
  return static_cast<int>(std::min<qsizetype>(offset + cuts, document()->characterCount() - 1));
}

qsizetype TableTextEdit::textOffset(int position) const {
  if (!mayHoldCuts_) return position;
  qsizetype cuts = 0;
  // Counts the continuing blocks that begin at or before the position; in the example above,
  // positions 3 and 4 both give offset 3.
  for (QTextBlock block = document()->firstBlock().next();
       block.isValid() && block.position() <= position; block = block.next())
    if (continuesLine(block)) ++cuts;
  return position - cuts;
}

void TableTextEdit::setSelection(qsizetype start, qsizetype length) {
  QTextCursor cursor(document());
  cursor.setPosition(documentPosition(start));
  cursor.setPosition(documentPosition(start + length), QTextCursor::KeepAnchor);
  setTextCursor(cursor);
}

void TableTextEdit::insertShown(QTextCursor& cursor, QStringView shown) {
  const std::vector<qsizetype> cuts = layoutBreaks(shown);
  mayHoldCuts_ = mayHoldCuts_ || !cuts.empty();
  // One edit block, so Undo takes back the removal and the insertion together.
  cursor.beginEditBlock();
  cursor.removeSelectedText();
  insertPieces(cursor, shown, cuts);
  cursor.endEditBlock();
}

void TableTextEdit::keyPressEvent(QKeyEvent* event) {
  if (isReadOnly()) return QPlainTextEdit::keyPressEvent(event);
  QTextCursor cursor = textCursor();
  const bool plainKey = !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
  if (event == QKeySequence::InsertParagraphSeparator) {
    // A fresh unmarked block, even when splitting a block that continues a line, so Enter always
    // makes a line end.
    cursor.insertBlock(lineStart());
  } else if (event->key() == Qt::Key_Backspace && plainKey && !cursor.hasSelection() &&
             cursor.atBlockStart() && continuesLine(cursor.block())) {
    // Step back across each cut, empty continuing blocks included, to the end of the visible text,
    // then delete its last character: with "abc" cut before "def", Backspace at d removes c.
    while (cursor.atBlockStart() && continuesLine(cursor.block()))
      cursor.movePosition(QTextCursor::PreviousCharacter);
    cursor.deletePreviousChar();
  } else if (event == QKeySequence::Delete && !cursor.hasSelection() && cursor.atBlockEnd() &&
             continuesLine(cursor.block().next())) {
    // Delete mirrors it: step forward across the cuts, then delete the next visible character.
    while (cursor.atBlockEnd() && continuesLine(cursor.block().next()))
      cursor.movePosition(QTextCursor::NextCharacter);
    cursor.deleteChar();
  } else {
    return QPlainTextEdit::keyPressEvent(event);
  }
  setTextCursor(cursor);
  ensureCursorVisible();
}

void TableTextEdit::inputMethodEvent(QInputMethodEvent* event) {
  const QString committed = event->commitString();
  if (isReadOnly() || !holdsLineEnd(committed)) return QPlainTextEdit::inputMethodEvent(event);
  // The preedit and replacement range still reach the base class with an empty commit, so
  // composition goes on; the committed text goes in as a paste does.
  QInputMethodEvent rest(event->preeditString(), event->attributes());
  rest.setCommitString(QString(), event->replacementStart(), event->replacementLength());
  QPlainTextEdit::inputMethodEvent(&rest);
  QTextCursor cursor = textCursor();
  insertShown(cursor, showLineEnds(committed, ShownLineEnds::CarriageReturn));
  setTextCursor(cursor);
  event->accept();
}

void TableTextEdit::insertFromMimeData(const QMimeData* source) {
  if (!source || !source->hasText()) return QPlainTextEdit::insertFromMimeData(source);
  QTextCursor cursor = textCursor();
  insertShown(cursor, showLineEnds(source->text(), ShownLineEnds::CarriageReturn));
  setTextCursor(cursor);
  ensureCursorVisible();
}

QMimeData* TableTextEdit::createMimeDataFromSelection() const {
  const QTextCursor cursor = textCursor();
  auto* data = new QMimeData;
  // selectedText holds block breaks as U+2029; the cuts among them are removed by position,
  // counted from selectionStart, and then CRs are restored.
  data->setText(readLineEnds(withoutCuts(cursor.selectedText(), cursor.selectionStart())));
  return data;
}

}  // namespace pvq
