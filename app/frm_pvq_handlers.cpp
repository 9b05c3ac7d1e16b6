// What each control does. Handlers read their inputs from the controls,
// call the core and write the results back, in the order the tool's users
// have always seen them happen.
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <vector>

#include "app/code_page.h"
#include "app/frm_pvq.h"
#include "app/remembered_prefix.h"
#include "app/table_highlighter.h"
#include "app/table_text_edit.h"
#include "table/table_parser.h"
#include "table/table_writer.h"
#include "variants/neighbourhood_code.h"
#include "variants/variant_generator.h"

namespace {

const QString kLoadFailed = QStringLiteral("Error with load.  Check the name");
const QString kPrefixPrompt = QStringLiteral(
    "Please enter your 2 letter prefix.  This is used for the Neighborhood.  You can "
    "change it later if you wish");
const QString kNameChangedQuestion = QStringLiteral(
    "The car name box has been changed since load.  The file written will have the name "
    "in the car name box.  Note that all files ARE backed up as soon as you hit the load "
    "button.  SHOULD I WRITE THE FILE USING THE NAME THATS IN THE BOX?");
const QString kSaveFailed = QStringLiteral(
    "Error saving.  I know this is a brief message but i have no idea what could have "
    "gone wrong to get it.");
const QString kSaveSucceeded = QStringLiteral("Save successful");
const QString kDone = QStringLiteral("Done");
// Generate File's refusals: this line, and why under it.
const QString kNotGenerated = QStringLiteral("The variants were not generated.");
const QString kLastLoadFailed = QStringLiteral(
    "The last load, of \u201C%1\u201D, failed, so the table does not hold the text in the "
    "box. Load the car again once the cause below is mended.");

// A row separator the parser never matches: it compares one character at
// a time, so a separator of two never equals one.
const std::string kSeparatorMatchingNothing(2, '\0');

QString fromBytes(std::string_view bytes) { return pvq::decodeCodePage(bytes); }

// A reason the core words as the rest of a sentence, as a sentence of its
// own.
QString asSentence(QString reason) {
  if (!reason.isEmpty()) reason[0] = reason[0].toUpper();
  return reason;
}

// The generator's refusal without the words the box's first line says.
QString generatorReason(std::string_view refusal) {
  if (refusal.substr(0, pvq::kNotGenerated.size()) == pvq::kNotGenerated)
    refusal.remove_prefix(pvq::kNotGenerated.size());
  return asSentence(fromBytes(refusal));
}

// Every entry of `list` as car-file bytes ("colour 2 ...", counted from 1).
std::optional<std::vector<std::string>> listBytes(const QListWidget* list, const QString& boxName,
                                                  QString* error) {
  QStringList entries;
  for (int i = 0; i < list->count(); ++i) entries << list->item(i)->text();
  return pvq::carBytesOfEach(entries, boxName, error);
}

}  // namespace

std::optional<std::string> frmPVQ::rowSeparator(QString* error) const {
  return pvq::carBytes(pvq::readLineEnds(Text3->text()), QStringLiteral("the row separator"),
                       error);
}

bool frmPVQ::listboxfiller(QString* error) {
  const auto text = pvq::carBytes(txtPVQ->tableText(), QStringLiteral("The table text"), error);
  return text && listboxfiller(*text, error);
}

bool frmPVQ::listboxfiller(std::string_view text, QString* error) {
  // A separator holding a character that car files cannot store can never
  // match a byte of the text, so only commas end cells.
  QString unstorable;
  const std::string separator = rowSeparator(&unstorable).value_or(kSeparatorMatchingNothing);

  pvq::TextSpan stop;
  std::string reason;
  const bool parsed = pvq::parseTableText(text, separator, List1, &stop, &reason);
  // The caret shows where the parse stopped, as the tool always left it.
  txtPVQ->setSelection(static_cast<qsizetype>(stop.offset), static_cast<qsizetype>(stop.length));
  if (!parsed) *error = QStringLiteral("The table text cannot be read: %1.").arg(fromBytes(reason));
  return parsed;
}

void frmPVQ::cmdLoad_Click() {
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
  txtPrefix->setText(QString());
  txtPrefix->setFocus();

  const QString carName = txtCar->text();
  const auto fail = [&](const QString& reason) {
    failedLoad_ = FailedLoad{carName, reason};
    dialogs_->message(kLoadFailed, reason);
  };
  QByteArray bytes;
  QString error;
  if (!store_.readCarFile(carName, &bytes, &error)) return fail(error);
  store_.keepLoadedVersion(carName, bytes, historyProblem);
  const std::string_view text(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  txtPVQ->setTableText(fromBytes(text));
  if (!store_.writeBackup(carName, bytes, &error)) return fail(error);
  const QString prefix = dialogs_->askText(kPrefixPrompt, pvq::rememberedPrefix());
  txtPrefix->setText(prefix);
  pvq::rememberPrefix(prefix);
  // The box holds these very bytes, so they are parsed as they are rather
  // than read back out of it.
  if (!listboxfiller(text, &error)) return fail(error);
  failedLoad_.reset();
}

void frmPVQ::cmdSave_Click() {
  if (carNameChanged == 1 && !dialogs_->askYesNo(kNameChangedQuestion)) return;

  QString error;
  const auto text = pvq::carBytes(txtPVQ->tableText(), QStringLiteral("The table text"), &error);
  if (!text) return dialogs_->message(kSaveFailed, error);
  const QByteArray bytes(text->data(), static_cast<qsizetype>(text->size()));
  QString historyProblem;
  const bool saved = store_.saveCarFile(txtCar->text(), bytes, &error, &historyProblem);
  // The closing box says, in its second line, when the replaced file was
  // not kept.
  QStringList details;
  if (!saved) details << error;
  if (!historyProblem.isEmpty())
    details << asSentence(QLatin1String(pvq::kReplacedVersionNotKept)) + QStringLiteral(": ") +
                   historyProblem;
  dialogs_->message(saved ? kSaveSucceeded : kSaveFailed, details.join(u'\n'));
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

void frmPVQ::selectNeighbour(int row) {
  if (lstNeighbors->item(row)->isSelected())
    lstNeighbors_Click();  // selecting it again still shows its code
  else
    lstNeighbors->setCurrentRow(row);  // the selection change runs the handler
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

  pvq::GenerateReport report;
  std::string reason;
  if (!pvq::generateVariants(List1, *carName, *prefix, *colours, *neighbourhoods, &report, &reason))
    return dialogs_->message(kNotGenerated, generatorReason(reason));

  // Each colour from the second on is selected in turn as it is processed,
  // so the last one stays selected with its code in txtNeighbor.
  for (int k = 1; k < lstCOlors->count(); ++k) {
    lstCOlors->setCurrentRow(k);
    selectNeighbour(k);
  }

  // The generator refuses a table the writer could not write, so this
  // cannot fail after a generation; the check keeps the text box safe.
  std::string text;
  if (!pvq::writeTableText(List1, *separator, &text, &reason)) return refuse(fromBytes(reason));
  // One step, so that Undo brings back the text as it was, edits included.
  txtPVQ->replaceTableText(fromBytes(text));
  // Colouring waits for the event loop, so marking now still colours the
  // new text once.
  highlighter_->markAppendedRows(txtPVQ->documentPosition(static_cast<qsizetype>(
      pvq::rowTextOffset(List1, List1.rowCount() - report.appendedRows, *separator))));
  pvq::rememberPrefix(txtPrefix->text());
  dialogs_->message(kDone);
}

void frmPVQ::txtCar_Change() { carNameChanged = 1; }
