#pragma once

#include <QPlainTextEdit>
#include <QString>
#include <string_view>

namespace pvq {

// The table text box. Its text is the car file's characters one for one:
// CR, which a text document would turn into a line break, is shown as
// U+240D, and the document's raw text is read so that no-break spaces and
// line breaks come back exactly. So a caret position is a byte offset.
class TableTextEdit : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit TableTextEdit(QWidget* parent = nullptr);

  // Replaces the text and starts a fresh undo history, as a load does.
  void setTableText(const QString& text);
  // Replaces the whole text as one step that Undo takes back.
  void replaceTableText(const QString& text);
  QString tableText() const;
  // Selects `length` characters from `start`, cut off at the end.
  void setSelection(qsizetype start, qsizetype length);
  // The first line in view; the highlighting colours the lines around it.
  using QPlainTextEdit::firstVisibleBlock;

 signals:
  // The user changed the text (typing, deleting, pasting, dropping, undo);
  // setTableText does not count.
  void tableTextEdited();

 protected:
  // Pasted CRs would become line breaks; shown as symbols they stay CRs.
  void insertFromMimeData(const QMimeData* source) override;
  // Copied text carries real CRs again, not their symbols.
  QMimeData* createMimeDataFromSelection() const override;

 private:
  bool settingText_ = false;
};

}  // namespace pvq
