// SPDX-License-Identifier: MIT
// The table text's context menu and the restore of an earlier version.
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <memory>

#include "app/frm_pvq.h"
#include "app/shown_line_ends.h"
#include "app/table_highlighter.h"
#include "app/table_text_edit.h"
#include "codepage/code_page.h"

QMenu* frmPVQ::tableTextMenu() {
  QMenu* menu = txtPVQ->createStandardContextMenu();
  const QString carName = txtCar->text();
  menu->addSeparator();
  // "&" would make the next character an access key instead of showing it.
  QAction* earlier = menu->addAction(QStringLiteral("Earlier versions of %1\u2026")
                                         .arg(QString(carName).replace(u'&', QLatin1String("&&"))));
  earlier->setObjectName(QStringLiteral("earlierVersionsAction"));
  const std::optional<pvq::CarHistory> history = store_.carHistory(carName);
  QList<pvq::CarVersion> versions;
  earlier->setEnabled(history && history->versions(&versions, nullptr) && !versions.isEmpty());
  connect(earlier, &QAction::triggered, this, &frmPVQ::showEarlierVersions);
  addTableTextActions(menu);
  return menu;
}

void frmPVQ::txtPVQ_ContextMenu(const QPoint& position) {
  const std::unique_ptr<QMenu> menu(tableTextMenu());
  // Positions of a scroll area's context menu are the viewport's.
  menu->exec(txtPVQ->viewport()->mapToGlobal(position));
}

void frmPVQ::showEarlierVersions() {
  const QString carName = txtCar->text();
  const std::optional<pvq::CarHistory> history = store_.carHistory(carName);
  if (!history) return;
  const std::optional<QString> chosen =
      dialogs_->chooseEarlierVersion(*history, carName, pvq::readLineEnds(Text3->text()));
  if (!chosen) return;
  // The rows the last Generate File appended are not where they were.
  highlighter_->clearAppendedRows();
  txtPVQ->replaceTableText(*chosen);
  txtPVQ->setFocus();
}
