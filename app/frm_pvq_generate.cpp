// SPDX-License-Identifier: MIT
// Generate File: the colour variants of the car, shown as the new table
// text in one step that Undo takes back together with the table.
#include <QLineEdit>
#include <QListWidget>
#include <vector>

#include "app/frm_pvq.h"
#include "app/frm_pvq_texts.h"
#include "app/remembered_prefix.h"
#include "app/table_highlighter.h"
#include "app/table_text_edit.h"
#include "app/table_undo_step.h"
#include "codepage/code_page.h"
#include "table/table_writer.h"
#include "variants/cell_breaks.h"
#include "variants/duplicate_names.h"
#include "variants/variant_generator.h"

using namespace pvq::window_texts;

namespace {

// The last load's failure stands in the way of any generation.
const QString kLastLoadFailed = QStringLiteral(
    "The last load, of \u201C%1\u201D, failed, so the table does not hold the text in the "
    "box. Load the car again once the cause below is mended.");
const QString kDuplicatesQuestion =
    QStringLiteral("%1. The game finds a row by its name, so it would see only one of them.");

// Every entry of `list` as car-file bytes ("colour 2 ...", counted from 1).
std::optional<std::vector<std::string>> listBytes(const QListWidget* list, const QString& boxName,
                                                  QString* error) {
  QStringList entries;
  for (int i = 0; i < list->count(); ++i) entries << list->item(i)->text();
  return pvq::carBytesOfEach(entries, boxName, error);
}

QString doneDetails(const pvq::GenerateReport& report) {
  return QStringLiteral(
             "Variant rows appended: %1\nRows given the prefix: %2\n"
             "Cell-7 links written: %3")
      .arg(report.appendedRows)
      .arg(report.prefixedRows)
      .arg(report.linkedRows);
}

}  // namespace

void frmPVQ::selectNeighbour(int row) {
  if (lstNeighbors->item(row)->isSelected())
    lstNeighbors_Click();  // selecting it again still shows its code
  else
    lstNeighbors->setCurrentRow(row);  // the selection change runs the handler
}

void frmPVQ::generateStepShown(bool inEffect, qsizetype appendedFrom) {
  // The text changes right after this, and that change is what applies it.
  appendedRowsOfStep_ = inEffect ? appendedFrom : -1;
}

void frmPVQ::cmdWrite_Click() {
  const auto refuse = [this](const QString& reason) {
    dialogs_->message(kNotGenerated, asSentence(reason));
  };
  // The table is the last load's; after a failed load it may hold another
  // car's rows, or a cut-short part of these, and writing it out would put
  // them in the box in place of the text the user sees.
  if (failedLoad_)
    return refuse(kLastLoadFailed.arg(failedLoad_->carName) + u'\n' + failedLoad_->reason);
  QString error;
  const auto carName = pvq::carBytes(txtCar->text(), QStringLiteral("the car name"), &error);
  if (!carName) return refuse(error);
  const auto prefix = pvq::carBytes(txtPrefix->text(), QStringLiteral("the prefix"), &error);
  if (!prefix) return refuse(error);
  const auto separator = rowSeparator(&error);
  if (!separator) return refuse(error);
  const auto colours = listBytes(lstCOlors, QStringLiteral("colour %1"), &error);
  if (!colours) return refuse(error);
  const auto neighbourhoods =
      listBytes(lstNeighbors, QStringLiteral("neighbourhood code %1"), &error);
  if (!neighbourhoods) return refuse(error);
  // A code holding a separator would split its cell and shift every later
  // one: the written text would not be a table any more.
  if (const auto problem = pvq::cellBreakInCodes(*prefix, *colours, *neighbourhoods, *separator))
    return refuse(fromBytes(*problem) + u'.');
  std::string reason;
  if (!pvq::canGenerateVariants(List1, *carName, *colours, *neighbourhoods, &reason))
    return refuse(fromBytes(reason));

  const pvq::DuplicatedVariantNames duplicated =
      pvq::duplicatedVariantNames(List1, *carName, *colours);
  if (duplicated.count > 0 &&
      !dialogs_->askYesNoDefaultNo(kDuplicatesQuestion.arg(asSentence(
                                       fromBytes(pvq::describeDuplicatedVariantNames(duplicated)))),
                                   kGenerateAnyway)) {
    return;
  }

  pvq::ColumnTable before = List1;
  pvq::GenerateReport report;
  if (!pvq::generateVariants(List1, *carName, *prefix, *colours, *neighbourhoods, &report,
                             &reason)) {
    return refuse(fromBytes(reason));
  }

  // Each colour from the second on is selected in turn as it is processed,
  // so the last one stays selected with its code in txtNeighbor.
  for (int k = 1; k < lstCOlors->count(); ++k) {
    lstCOlors->setCurrentRow(k);
    selectNeighbour(k);
  }

  // The generator refuses a table the writer could not write, so this
  // cannot fail after a generation; the check keeps the text box safe.
  std::string text;
  if (!pvq::writeTableText(List1, *separator, &text, &reason)) {
    List1 = std::move(before);
    return refuse(fromBytes(reason));
  }
  // Where the new rows begin in the text, which the step keeps: the text
  // comes back the same at a redo, whatever the row separator is by then.
  const auto appendedFrom = static_cast<qsizetype>(
      pvq::rowTextOffset(List1, List1.rowCount() - report.appendedRows, *separator));
  // One step, so that Undo brings back the text as it was, edits included,
  // and the table it was built on.
  txtPVQ->replaceTableText(
      fromBytes(text),
      new pvq::TableUndoStep(&List1, std::move(before), [this, appendedFrom](bool inEffect) {
        generateStepShown(inEffect, appendedFrom);
      }));
  // Colouring waits for the event loop, so marking now still colours the
  // new text once.
  highlighter_->markAppendedRows(txtPVQ->documentPosition(appendedFrom));
  pvq::rememberPrefix(txtPrefix->text());
  dialogs_->message(kDone, doneDetails(report));
}
