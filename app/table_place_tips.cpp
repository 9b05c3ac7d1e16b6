// SPDX-License-Identifier: MIT
#include "app/table_place_tips.h"

#include <QHelpEvent>
#include <QTextBlock>
#include <QToolTip>

#include "app/table_position.h"
#include "app/table_text_edit.h"

namespace pvq {

TablePlaceTips::TablePlaceTips(TableTextEdit* edit, std::function<bool()> rowsAreLines)
    : QObject(edit), edit_(edit), rowsAreLines_(std::move(rowsAreLines)) {
  edit->viewport()->installEventFilter(this);
}

int TablePlaceTips::characterAt(QPoint at) const {
  const QTextCursor cursor = edit_->cursorForPosition(at);
  // The caret position nearest the point lies after the character when
  // the point is on its right half.
  const QRect caret = edit_->cursorRect(cursor);
  if (at.x() < caret.left() && !cursor.atBlockStart()) return cursor.position() - 1;
  return cursor.position();
}

QString TablePlaceTips::tipAt(QPoint at) const {
  return describePlace(tablePlaceAt(*edit_, characterAt(at)), rowsAreLines_());
}

bool TablePlaceTips::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::ToolTip) return QObject::eventFilter(watched, event);
  const auto* help = static_cast<QHelpEvent*>(event);
  const QPoint at = help->pos();
  // Below the last line there is no character to tell of.
  QTextCursor end(edit_->document());
  end.movePosition(QTextCursor::End);
  if (at.y() > edit_->cursorRect(end).bottom()) {
    QToolTip::hideText();
    return true;
  }
  QTextCursor cursor(edit_->document());
  cursor.setPosition(characterAt(at));
  // The tip goes when the pointer leaves the character.
  const QRect character =
      edit_->cursorRect(cursor).adjusted(0, 0, edit_->fontMetrics().averageCharWidth(), 0);
  QToolTip::showText(help->globalPos(), tipAt(at), edit_->viewport(), character);
  return true;
}

}  // namespace pvq
