// SPDX-License-Identifier: MIT
// Finding one's way in a table text of thousands of rows: the find bar,
// go to row, the row and cell under the pointer, and long lines wrapped or
// not.
#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QShortcut>

#include "app/app_settings.h"
#include "app/find_bar.h"
#include "app/frm_pvq.h"
#include "app/shown_line_ends.h"
#include "app/table_place_tips.h"
#include "app/table_position.h"
#include "app/table_text_edit.h"
#include "codepage/code_page.h"

namespace {

const QString kWrapLongLines = QStringLiteral("tableText/wrapLongLines");
const QString kGoToRowPrompt = QStringLiteral("Go to row (1 to %1):");
const QString kNoRow = QStringLiteral("The text holds no row to go to.");

}  // namespace

void frmPVQ::buildNavigation() {
  findBar = new pvq::FindBar(txtPVQ);
  // Tab goes from the text to the bar, when it is shown, and on to the car
  // name; a hidden bar is passed over, which leaves the window's order be.
  QWidget* previous = txtPVQ;
  for (QWidget* next : findBar->focusOrder()) {
    setTabOrder(previous, next);
    previous = next;
  }
  const auto shortcut = [this](const QKeySequence& keys, auto action) {
    connect(new QShortcut(keys, this), &QShortcut::activated, this, [action] {
      // The car names' list would take the next keys meant for the bar.
      if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
      action();
    });
  };
  shortcut(QKeySequence::Find, [this] { findBar->open(); });
  shortcut(QKeySequence(Qt::Key_F3), [this] { findBar->findNext(); });
  shortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3), [this] { findBar->findPrevious(); });
  shortcut(QKeySequence(Qt::CTRL | Qt::Key_G), [this] { goToRow(); });
  // Escape in the text closes the bar as it does in the bar.
  connect(new QShortcut(QKeySequence::Cancel, txtPVQ, nullptr, nullptr, Qt::WidgetShortcut),
          &QShortcut::activated, findBar, &pvq::FindBar::dismiss);

  new pvq::TablePlaceTips(
      txtPVQ, [this] { return pvq::readLineEnds(Text3->text()) == QLatin1String("\n"); });

  setWrapLongLines(pvq::openSettings()->value(kWrapLongLines, true).toBool());
}

void frmPVQ::setWrapLongLines(bool wrap) {
  txtPVQ->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
  txtPVQ->setHorizontalScrollBarPolicy(wrap ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
}

void frmPVQ::addTableTextActions(QMenu* menu) {
  menu->addSeparator();
  QAction* find = menu->addAction(QStringLiteral("Find\u2026"), findBar, &pvq::FindBar::open);
  find->setShortcut(QKeySequence::Find);
  QAction* goTo = menu->addAction(QStringLiteral("Go to row\u2026"), this, &frmPVQ::goToRow);
  goTo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
  QAction* wrap = menu->addAction(QStringLiteral("Wrap long lines"));
  wrap->setObjectName(QStringLiteral("wrapLongLinesAction"));
  wrap->setCheckable(true);
  wrap->setChecked(txtPVQ->lineWrapMode() != QPlainTextEdit::NoWrap);
  connect(wrap, &QAction::toggled, this, [this](bool on) {
    setWrapLongLines(on);
    pvq::openSettings()->setValue(kWrapLongLines, on);
  });
}

void frmPVQ::goToRow() {
  const int rows = pvq::tableRowCount(*txtPVQ);
  if (rows == 0) return dialogs_->message(kNoRow);
  const pvq::TablePlace here = pvq::tablePlaceAt(*txtPVQ, txtPVQ->textCursor().position());
  const int current = here.kind == pvq::TablePlace::Kind::kRow            ? here.row
                      : here.kind == pvq::TablePlace::Kind::kAfterLastRow ? rows
                                                                          : 1;
  const std::optional<int> row = dialogs_->askNumber(kGoToRowPrompt.arg(rows), current, 1, rows);
  if (!row) return;
  QTextCursor cursor(txtPVQ->document());
  cursor.setPosition(pvq::tableRowStart(*txtPVQ, *row));
  txtPVQ->setTextCursor(cursor);
  txtPVQ->centerCursor();
  txtPVQ->setFocus();
}
