// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractUndoItem>
#include <QPlainTextEdit>
#include <QString>
#include <QStringView>
#include <QTextBlock>
#include <string_view>

namespace pvq {

// The table text box. Its text is the car file's characters one for one:
// CR, which a text document would turn into a line break, is shown as
// U+240D, and the document's raw text is read so that no-break spaces and
// line breaks come back exactly.
//
// A line longer than kLongestShownLine is shown as several blocks, cut
// where layoutBreaks says (see app/layout_breaks.h): each block after a cut
// is marked as continuing its line, and the cut itself is no character of
// the text. So a caret position is the text's character offset as long as
// no line is that long; documentPosition() and textOffset() convert in
// general. Every way text enters the box (setting it, typing Enter, paste,
// drop, input methods) goes through this class, so that a line end the user
// makes is never taken for a cut: insertPlainText() and appendPlainText()
// of the base class must not be used.
class TableTextEdit : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit TableTextEdit(QWidget* parent = nullptr);

  // Replaces the text and starts a fresh undo history, as a load does.
  void setTableText(const QString& text);
  // Replaces the whole text as one step that Undo takes back; the caret
  // goes to the start. `alongside`, when given, is undone and redone with
  // that step; the document owns it from here on.
  void replaceTableText(const QString& text, QAbstractUndoItem* alongside = nullptr);
  QString tableText() const;
  // Selects `length` characters of the text from `start`, cut off at the end.
  void setSelection(qsizetype start, qsizetype length);

  // The document position of character `offset` of the text (before any
  // cut there), and back.
  int documentPosition(qsizetype offset) const;
  qsizetype textOffset(int position) const;
  // Whether `block` continues the line of the block before it.
  static bool continuesLine(const QTextBlock& block);
  // False while no block continues a line, so that every block is a line.
  bool mayHoldCuts() const { return mayHoldCuts_; }

  // The first line in view; the highlighting colours the lines around it.
  using QPlainTextEdit::firstVisibleBlock;
  // Room kept free below the lines, for a bar laid over the box's bottom.
  void setBottomMargin(int pixels) { setViewportMargins(0, 0, 0, pixels); }

 signals:
  // The user changed the text (typing, deleting, pasting, dropping, undo);
  // setTableText and replaceTableText do not count.
  void tableTextEdited();

 protected:
  // Enter makes a line end of the text, never a cut; Backspace and Delete
  // beside a cut remove the character the user sees, not the cut.
  void keyPressEvent(QKeyEvent* event) override;
  // An input method's committed line ends go in as a paste's do.
  void inputMethodEvent(QInputMethodEvent* event) override;
  // Pasted CRs would become line breaks; shown as symbols they stay CRs.
  void insertFromMimeData(const QMimeData* source) override;
  // Copied text carries real CRs again, not their symbols, and no cuts.
  QMimeData* createMimeDataFromSelection() const override;

 private:
  // Inserts `shown` (CRs already shown as symbols) at `cursor`, replacing
  // its selection, with its own long lines cut; one undo step.
  void insertShown(QTextCursor& cursor, QStringView shown);
  // The document's raw text from `from` to `to` without the cuts in it.
  QString withoutCuts(QString raw, int from) const;

  bool settingText_ = false;
  // False while the document is known to hold no cut, which spares the
  // conversions a walk through its blocks.
  bool mayHoldCuts_ = false;
};

}  // namespace pvq
