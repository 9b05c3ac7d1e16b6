// SPDX-License-Identifier: MIT
// Keys that act: Enter in the boxes beside the buttons, Ctrl+S, and the
// removal of a colour added by mistake.
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCompleter>
#include <QKeySequence>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <algorithm>

#include "app/frm_pvq.h"

void frmPVQ::buildKeys() {
  // Each as its button, which keeps its own behaviour.
  connect(txtCar, &QLineEdit::returnPressed, this, [this] {
    // Enter on the list of car names takes the name shown, then loads it;
    // the list has its say first, so that the load comes last, resets the
    // car name's change flag and asks its question with no list open.
    QCompleter* names = txtCar->completer();
    if (names && names->popup()->isVisible()) {
      names->popup()->hide();
      QTimer::singleShot(0, cmdLoad, &QPushButton::click);
    } else {
      cmdLoad->click();
    }
  });
  connect(txtColor, &QLineEdit::returnPressed, cmdColor, &QPushButton::click);
  // A disabled Change is not clicked.
  connect(txtNeighbor, &QLineEdit::returnPressed, cmdAdd, &QPushButton::click);
  connect(new QShortcut(QKeySequence::Save, this), &QShortcut::activated, this, [this] {
    // No list of car names stays open over the save's boxes.
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    cmdSave->click();
  });

  for (QListWidget* list : {lstCOlors, lstNeighbors}) {
    connect(new QShortcut(QKeySequence::Delete, list, nullptr, nullptr, Qt::WidgetShortcut),
            &QShortcut::activated, this, [this, list] { removeSelectedColour(list); });
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list, &QWidget::customContextMenuRequested, this, [this, list](const QPoint& at) {
      QMenu menu;
      QAction* remove = menu.addAction(QStringLiteral("Remove colour"));
      remove->setObjectName(QStringLiteral("removeColourAction"));
      remove->setShortcut(QKeySequence::Delete);
      remove->setEnabled(!list->selectedItems().isEmpty());
      connect(remove, &QAction::triggered, this, [this, list] { removeSelectedColour(list); });
      menu.exec(list->viewport()->mapToGlobal(at));
    });
  }
}

void frmPVQ::removeSelectedColour(QListWidget* list) {
  const QList<QListWidgetItem*> selected = list->selectedItems();
  if (selected.isEmpty()) return;
  const int k = list->row(selected.front());
  QListWidget* other = list == lstCOlors ? lstNeighbors : lstCOlors;
  const QList<QListWidgetItem*> otherSelected = other->selectedItems();
  const bool otherLosesItsSelection =
      !otherSelected.isEmpty() && other->row(otherSelected.front()) == k;

  // Both entries of the pair go, so the lists stay paired.
  delete lstCOlors->takeItem(k);
  delete lstNeighbors->takeItem(k);

  // The entry that took the removed one's place is selected, so that
  // Delete again removes the next; the other list keeps its selection
  // unless it was on the pair removed.
  if (otherLosesItsSelection) {
    other->clearSelection();
    other->setCurrentRow(-1);
  }
  if (list->count() > 0) list->setCurrentRow(std::min(k, list->count() - 1));
}
