#include "app/table_text_edit.h"

#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <algorithm>

#include "app/code_page.h"

namespace pvq {

TableTextEdit::TableTextEdit(QWidget* parent) : QPlainTextEdit(parent) {
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Tab moves on to the next control, as in the other boxes.
  setTabChangesFocus(true);
  connect(document(), &QTextDocument::contentsChange, this, [this] {
    if (!settingText_) emit tableTextEdited();
  });
}

void TableTextEdit::setTableText(const QString& text) {
  settingText_ = true;
  setPlainText(showLineEnds(text, ShownLineEnds::CarriageReturn));
  settingText_ = false;
}

void TableTextEdit::replaceTableText(const QString& text) {
  settingText_ = true;
  QTextCursor cursor(document());
  cursor.beginEditBlock();
  cursor.select(QTextCursor::Document);
  cursor.insertText(showLineEnds(text, ShownLineEnds::CarriageReturn));
  cursor.endEditBlock();
  settingText_ = false;
}

QString TableTextEdit::tableText() const { return readLineEnds(document()->toRawText()); }

void TableTextEdit::setSelection(qsizetype start, qsizetype length) {
  const int end = document()->characterCount() - 1;  // without the final block end
  QTextCursor cursor(document());
  cursor.setPosition(static_cast<int>(std::min<qsizetype>(start, end)));
  cursor.setPosition(static_cast<int>(std::min<qsizetype>(start + length, end)),
                     QTextCursor::KeepAnchor);
  setTextCursor(cursor);
}

void TableTextEdit::insertFromMimeData(const QMimeData* source) {
  if (!source || !source->hasText()) return QPlainTextEdit::insertFromMimeData(source);
  textCursor().insertText(showLineEnds(source->text(), ShownLineEnds::CarriageReturn));
  ensureCursorVisible();
}

QMimeData* TableTextEdit::createMimeDataFromSelection() const {
  auto* data = new QMimeData;
  data->setText(readLineEnds(textCursor().selection().toRawText()));
  return data;
}

}  // namespace pvq
