// SPDX-License-Identifier: MIT
// What each control does. Handlers read their inputs from the controls,
// call the core and write the results back, in the order the tool's users
// have always seen them happen.
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "app/frm_pvq.h"
#include "app/frm_pvq_texts.h"
#include "app/remembered_prefix.h"
#include "app/shown_line_ends.h"
#include "app/table_highlighter.h"
#include "app/table_text_edit.h"
#include "codepage/code_page.h"
#include "table/table_parser.h"
#include "variants/neighbourhood_code.h"

using namespace pvq::window_texts;

std::optional<std::string> frmPVQ::rowSeparator(QString* error) const {
  return pvq::carBytes(pvq::readLineEnds(Text3->text()), QStringLiteral("the row separator"),
                       error);
}

bool frmPVQ::listboxfiller(QString* error) {
  QString reason;
  const auto text = pvq::carBytes(txtPVQ->tableText(), QStringLiteral("The table text"), &reason);
  if (!text && error) *error = reason;
  return text && listboxfiller(*text, error);
}

bool frmPVQ::listboxfiller(std::string_view text, QString* error) {
  // A separator holding a character that car files cannot store can never
  // match a byte of the text, so only commas end cells.
  QString unstorable;
  const std::optional<std::string> separator = rowSeparator(&unstorable);

  pvq::TextSpan stop;
  std::string reason;
  const bool parsed = separator
                          ? pvq::parseTableText(text, *separator, List1, &stop, &reason)
                          : pvq::parseTableText(text, pvq::kNoRowSeparator, List1, &stop, &reason);
  // The caret shows where the parse stopped, as the tool always left it.
  txtPVQ->setSelection(static_cast<qsizetype>(stop.offset), static_cast<qsizetype>(stop.length));
  if (!parsed && error)
    *error = QStringLiteral("The table text cannot be read: %1.").arg(fromBytes(reason));
  return parsed;
}

void frmPVQ::cmdLoad_Click() {
  // The box is emptied first; what it held and never reached a file is kept.
  if (hasUnsavedText()) keepUnsavedText();
  QString historyProblem;
  loadCar(&historyProblem);
  if (!historyProblem.isEmpty())
    dialogs_->message(asSentence(QLatin1String(pvq::kLoadedVersionNotKept)) + u'.', historyProblem);
}

void frmPVQ::loadCar(QString* historyProblem) {
  carNameChanged = 0;
  Frame3->setTitle(QStringLiteral("Current PVQ File For: ") + txtCar->text());
  lstCOlors->clear();
  lstNeighbors->clear();
  highlighter_->clearAppendedRows();
  txtPVQ->setTableText(QString());
  savedBytes_.clear();
  txtPrefix->setText(QString());
  txtPrefix->setFocus();
  carFileSeen_.reset();

  const QString carName = txtCar->text();
  loadedCar_ = carName;
  const auto fail = [&](const QString& reason) {
    failedLoad_ = FailedLoad{carName, reason};
    dialogs_->message(kLoadFailed, reason);
  };
  QByteArray bytes;
  QString error;
  pvq::CarFileStamp seen;
  if (!store_.readCarFile(carName, &bytes, &error, &seen)) return fail(error);
  carFileSeen_ = seen;
  store_.keepLoadedVersion(carName, bytes, historyProblem);
  const std::string_view text(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  txtPVQ->setTableText(fromBytes(text));
  savedBytes_ = bytes;
  if (!store_.writeBackup(carName, bytes, &error)) return fail(error);
  const QString prefix = dialogs_->askText(kPrefixPrompt, pvq::rememberedPrefix());
  txtPrefix->setText(prefix);
  pvq::rememberPrefix(prefix);
  // The box holds these very bytes, so they are parsed as they are rather
  // than read back out of it.
  if (!listboxfiller(text, &error)) return fail(error);
  failedLoad_.reset();
}

void frmPVQ::cmdSave_Click() { saveCar(); }

bool frmPVQ::saveCar() {
  if (carNameChanged == 1 && !dialogs_->askYesNo(kNameChangedQuestion)) return false;

  QString error;
  const auto text = pvq::carBytes(txtPVQ->tableText(), QStringLiteral("The table text"), &error);
  if (!text) {
    dialogs_->message(kSaveFailed, error);
    return false;
  }
  const QByteArray bytes(text->data(), static_cast<qsizetype>(text->size()));
  const QString carName = txtCar->text();
  pvq::CarStore::SaveGuard guard;
  if (carFileSeen_) guard.expected = &*carFileSeen_;
  pvq::CarStore::SaveReport report;
  bool saved = store_.saveCarFile(carName, bytes, guard, &report, &error);
  // Another program wrote the file since: replace it only when asked to,
  // and ask again should it change once more meanwhile.
  pvq::CarFileStamp found;
  while (!saved && report.change) {
    QString details = report.change->details();
    if (!report.historyProblem.isEmpty()) details += u'\n' + asSentence(report.historyProblem);
    if (!dialogs_->askYesNoDefaultNo(kChangedOnDisk, details)) return false;
    found = report.change->found;
    guard.expected = &found;
    saved = store_.saveCarFile(carName, bytes, guard, &report, &error);
  }
  // A new file in place but not yet on disk is still what the car file
  // holds now: the next save must not take it for another program's.
  if (report.replaced != pvq::ReplaceStatus::kNotReplaced) {
    carFileSeen_ = report.written;
    savedBytes_ = bytes;
  }
  // The closing box says, in its second line, what was written, or why
  // nothing was, and when the replaced file was not kept.
  QStringList details;
  if (saved) {
    details << QStringLiteral("Written to %1: %2 bytes.")
                   .arg(QDir::toNativeSeparators(report.written.path))
                   .arg(bytes.size());
  } else {
    details << error;
  }
  if (!report.historyProblem.isEmpty())
    details << asSentence(QLatin1String(pvq::kReplacedVersionNotKept)) + QStringLiteral(": ") +
                   report.historyProblem;
  dialogs_->message(saved ? kSaveSucceeded : kSaveFailed, details.join(u'\n'));
  return saved;
}

void frmPVQ::cmdColor_Click() {
  txtNeighbor->setEnabled(true);
  lstNeighbors->setEnabled(true);
  cmdAdd->setEnabled(true);

  const QString colour = txtColor->text();
  const QString prefix = txtPrefix->text();
  lstCOlors->addItem(colour);
  std::string prefixBytes, colourBytes;
  if (pvq::encodeCodePage(prefix, &prefixBytes) && pvq::encodeCodePage(colour, &colourBytes)) {
    lstNeighbors->addItem(fromBytes(pvq::neighbourhoodCode(prefixBytes, colourBytes)));
  } else {
    // Generate File refuses text that car files cannot hold and says where;
    // until then the code is made by the same rule from whole characters.
    const qsizetype first = colour.isEmpty() ? 0 : colour[0].isHighSurrogate() ? 2 : 1;
    lstNeighbors->addItem(prefix + colour.left(first));
  }
  txtColor->setText(QString());
}

void frmPVQ::cmdAdd_Click() {
  // The selected entry, not Qt's current one: a Ctrl+click leaves an entry
  // current but unselected, and then there is nothing to change.
  const QList<QListWidgetItem*> selected = lstNeighbors->selectedItems();
  if (selected.isEmpty()) return;  // keep the typed code
  selected.front()->setText(txtNeighbor->text());
  txtNeighbor->setText(QString());
}

void frmPVQ::lstNeighbors_Click() {
  const QList<QListWidgetItem*> selected = lstNeighbors->selectedItems();
  if (!selected.isEmpty()) txtNeighbor->setText(selected.front()->text());
}

void frmPVQ::txtCar_Change() { carNameChanged = 1; }
