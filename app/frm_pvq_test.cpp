// SPDX-License-Identifier: MIT
// The window driven as a user drives it: real widgets, offscreen, against a
// temporary data folder, with the boxes answered by FakeDialogs.
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include "app/table_text_edit.h"
#include "app/testing/window_test_fixture.h"
#include "codepage/code_page.h"

namespace {

// Every failed load shows exactly this text, whatever step failed, and the tests compare it whole,
// double spaces included; the reason for the failure goes in the message's details instead.
const QString kLoadFailed = QStringLiteral("Error with load.  Check the name");
// A load asks this once, and the answer becomes the prefix box's text. wholeRoadOfOneCar expects
// it in the fake prompts, and realInputBox expects it as the real input box's label.
const QString kPrefixPrompt = QStringLiteral(
    "Please enter your 2 letter prefix.  This is used for the Neighborhood.  You can "
    "change it later if you wish");
// Save asks this when the car name box was edited after the last load; a No answer writes nothing.
const QString kNameChangedQuestion = QStringLiteral(
    "The car name box has been changed since load.  The file written will have the name "
    "in the car name box.  Note that all files ARE backed up as soon as you hit the load "
    "button.  SHOULD I WRITE THE FILE USING THE NAME THATS IN THE BOX?");

// A row of twelve cells: the name, cell 1, cells 2-6 and 8-11 marked with
// `tag`, and cell 7.
QByteArray row(const QByteArray& name, const QByteArray& cell1, const QByteArray& tag,
               const QByteArray& cell7) {
  // The name and cell 1 come first; then cells 2 to 11 are the tag plus the cell's number, except
  // cell 7. For example, row("zz", "z", "z", "z7") gives "zz,z,z2,z3,z4,z5,z6,z7,z8,z9,z10,z11"
  // and a LF, which is twelve cells.
  QByteArray line = name + ',' + cell1;
  for (int c = 2; c < 12; ++c) line += ',' + (c == 7 ? cell7 : tag + QByteArray::number(c));
  return line + '\n';
}

// Reads one row of the parsed table as strings, for comparing with literals. The cells are
// string_views, which need not end in a null, so each is built from its pointer and its size and
// read as Latin-1.
QStringList tableRow(const pvq::ColumnTable& table, std::size_t r) {
  QStringList cells;
  for (int c = 0; c < pvq::ColumnTable::kColumns; ++c) {
    const std::string_view cell = table.cell(r, c);
    cells << QString::fromLatin1(cell.data(), static_cast<qsizetype>(cell.size()));
  }
  return cells;
}

}  // namespace

// Each test slot drives a fresh window through the fixture's helpers: the files are in the
// temporary data folder, and FakeDialogs records every message, question and prompt and supplies
// the answers.
class FrmPvqTest : public WindowTestFixture {
  Q_OBJECT

 private slots:
  // Qt runs init before every test function and before every data row, and cleanup after each, so
  // no car, colour or flag carries over from one test to the next.
  void init() { QVERIFY(startWindow()); }
  void cleanup() { stopWindow(); }

  // There is one row per control: its object name, its geometry relative to its parent, the text
  // it shows and whether it starts enabled. The three neighbourhood controls start disabled, and
  // adding a colour enables them.
  void initialControls_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("enabled");
    // Lists have no caption, so their expected text is empty and the test checks their count
    // instead.
    QTest::newRow("Frame4") << "Frame4" << QRect(0, 0, 401, 41) << "Car:" << true;
    QTest::newRow("txtCar") << "txtCar" << QRect(8, 16, 209, 19) << "zkroadster012" << true;
    QTest::newRow("cmdLoad") << "cmdLoad" << QRect(232, 16, 81, 17) << "Load" << true;
    QTest::newRow("cmdSave") << "cmdSave" << QRect(320, 16, 73, 17) << "Save" << true;
    QTest::newRow("Frame3") << "Frame3" << QRect(0, 48, 401, 337) << "No Car Loaded" << true;
    QTest::newRow("txtPVQ") << "txtPVQ" << QRect(8, 16, 385, 313) << "" << true;
    QTest::newRow("Frame2") << "Frame2" << QRect(408, 0, 129, 193) << "Colors" << true;
    QTest::newRow("txtColor") << "txtColor" << QRect(8, 24, 73, 19) << "" << true;
    QTest::newRow("cmdColor") << "cmdColor" << QRect(88, 24, 33, 17) << "Add" << true;
    QTest::newRow("lstCOlors") << "lstCOlors" << QRect(8, 48, 113, 134) << "" << true;
    QTest::newRow("Frame1") << "Frame1" << QRect(544, 0, 129, 193) << "Neighborhood" << true;
    QTest::newRow("Label1") << "Label1" << QRect(8, 16, 73, 17) << "Prefix (2 chars)" << true;
    QTest::newRow("txtPrefix") << "txtPrefix" << QRect(88, 16, 33, 19) << "" << true;
    QTest::newRow("txtNeighbor") << "txtNeighbor" << QRect(8, 40, 57, 19) << "" << false;
    QTest::newRow("cmdAdd") << "cmdAdd" << QRect(72, 40, 49, 17) << "Change" << false;
    QTest::newRow("lstNeighbors") << "lstNeighbors" << QRect(8, 64, 113, 121) << "" << false;
    QTest::newRow("cmdWrite") << "cmdWrite" << QRect(408, 200, 265, 33) << "Generate File" << true;
    // The row separator box starts with the default line end, shown as a visible symbol rather
    // than as a real line break.
    QTest::newRow("Text3") << "Text3" << QRect(408, 240, 57, 25) << "\u240A" << true;
  }
  // The shown text is taken from the property that fits the widget's kind. No button may be
  // default or auto-default, so Enter in a line edit does only what buildKeys connects it to and
  // never clicks some other button as well.
  void initialControls() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);
    QFETCH(bool, enabled);
    auto* control = window_->findChild<QWidget*>(name);
    QVERIFY2(control, qPrintable(name));
    QCOMPARE(control->geometry(), geometry);
    QCOMPARE(control->isEnabled(), enabled);
    QString shown;
    if (auto* box = qobject_cast<QGroupBox*>(control)) shown = box->title();
    if (auto* button = qobject_cast<QPushButton*>(control)) shown = button->text();
    if (auto* label = qobject_cast<QLabel*>(control)) shown = label->text();
    if (auto* edit = qobject_cast<QLineEdit*>(control)) shown = edit->text();
    if (auto* list = qobject_cast<QListWidget*>(control)) QCOMPARE(list->count(), 0);
    if (auto* text = qobject_cast<pvq::TableTextEdit*>(control)) shown = text->tableText();
    QCOMPARE(shown, caption);
    if (auto* button = qobject_cast<QPushButton*>(control)) {
      QVERIFY(!button->isDefault());
      QVERIFY(!button->autoDefault());
    }
  }

  // The minimum size equals the starting size, so the window can grow and be maximised but never
  // shrink below its controls. It has no minimise button, and focus starts on the Add button.
  void initialWindow() {
    QCOMPARE(window_->windowTitle(), QStringLiteral("Multi-Color PVQ Rorir"));
    QCOMPARE(window_->size(), QSize(680, 393));
    // It grows and maximises, and is never smaller than its controls' size.
    QCOMPARE(window_->minimumSize(), QSize(680, 393));
    QCOMPARE(window_->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    QVERIFY(!(window_->windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(window_->windowFlags() & Qt::WindowMaximizeButtonHint);
    QVERIFY(window_->windowFlags() & Qt::WindowCloseButtonHint);
    QCOMPARE(QApplication::focusWidget(), window_->cmdColor);
    QCOMPARE(window_->carNameChanged, qint16(0));
    QCOMPARE(window_->List1.rowCount(), std::size_t(0));
    QCOMPARE(window_->Text3->text(), QStringLiteral("\u240A"));
    QCOMPARE(window_->txtPVQ->accessibleName(), QStringLiteral("Table text"));
    QCOMPARE(window_->Text3->accessibleName(), QStringLiteral("Row separator"));
    QCOMPARE(window_->lstNeighbors->accessibleName(), QStringLiteral("Neighbourhood codes"));
  }

  // Focus starts on cmdColor, so the walk begins at index 1, and the list ends with cmdColor again
  // to prove the order wraps. The disabled neighbourhood controls are absent, and so is the hidden
  // find bar that sits between txtPVQ and txtCar.
  void tabFollowsTheFocusOrderSkippingDisabledControls() {
    const QList<QWidget*> expected = {window_->cmdColor, window_->txtColor,  window_->lstCOlors,
                                      window_->txtPVQ,   window_->txtCar,    window_->cmdLoad,
                                      window_->cmdSave,  window_->txtPrefix, window_->Text3,
                                      window_->cmdWrite, window_->cmdColor};
    for (qsizetype i = 1; i < expected.size(); ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget(), expected[i]);
    }
  }

  // Any edit sets the flag, and typing the removed character back leaves it set. Only a load
  // clears it, and here even a failed one does.
  void editingTheCarNameSetsTheFlagUntilTheNextLoad() {
    QTest::keyClick(window_->txtCar, Qt::Key_Backspace);
    QCOMPARE(window_->carNameChanged, qint16(1));
    QTest::keyClicks(window_->txtCar, "2");  // back to what it was
    QCOMPARE(window_->txtCar->text(), QStringLiteral("zkroadster012"));
    QCOMPARE(window_->carNameChanged, qint16(1));
    click(window_->cmdLoad);  // fails: no such file here
    QCOMPARE(window_->carNameChanged, qint16(0));
  }

  // The road of one car, on the table every user of the tool learns from.
  void wholeRoadOfOneCar() {
    // The file holds the leading "n", then a header row, a body row and a wheel row whose names
    // start with the car name in two cases, and one unrelated row "zz".
    const QByteArray original = "n" + row("hdr", "h", "r0-", "h7") +
                                row("AB12body", "x", "b", "AB12body") +
                                row("ab12wheel", "y", "w", "t") + row("zz", "z", "z", "z7");
    QVERIFY(writeAll(carFile("ab12"), original));

    // Loading asks for the prefix once and answers "PF". It copies the file to the backup byte for
    // byte and parses four rows.
    load("ab12", "PF");
    QCOMPARE(dialogs_->prompts, QStringList{kPrefixPrompt});
    QCOMPARE(window_->Frame3->title(), QStringLiteral("Current PVQ File For: ab12"));
    QCOMPARE(window_->txtPrefix->text(), QStringLiteral("PF"));
    QCOMPARE(window_->List1.rowCount(), std::size_t(4));
    QCOMPARE(readAll(backupFile("ab12")), original);
    // The caret ends after the last character. With ASCII text and LF line ends, each byte is one
    // text position, so the caret position equals the file's size.
    QCOMPARE(window_->txtPVQ->textCursor().position(), int(original.size()));

    // Each colour adds a pair of entries: the colour, and the prefix plus the colour's first
    // character. "red" gives "PFr", and in the next test "05" with prefix XY gives "XY0" while an
    // empty colour gives "XY".
    for (const char* colour : {"red", "blu", "grn"}) addColour(colour);
    QCOMPARE(listEntries(window_->lstCOlors), (QStringList{"red", "blu", "grn"}));
    QCOMPARE(listEntries(window_->lstNeighbors), (QStringList{"PFr", "PFb", "PFg"}));
    QVERIFY(window_->txtColor->text().isEmpty());
    QVERIFY(window_->cmdAdd->isEnabled() && window_->lstNeighbors->isEnabled());

    // Generate File reports Done only after the new text has replaced the old. It then selects the
    // last colour's pair and copies that pair's code into the neighbour box.
    click(window_->cmdWrite);
    const QString generated = window_->txtPVQ->tableText();
    QCOMPARE(dialogs_->messages.at(0).text, QStringLiteral("Done"));
    // "Done" is shown once the new text is in the box, not before.
    QCOMPARE(dialogs_->messages.at(0).tableText, generated);
    QVERIFY(generated != QString::fromLatin1(original));
    QCOMPARE(window_->lstCOlors->currentRow(), 2);
    QCOMPARE(window_->lstNeighbors->currentRow(), 2);
    QCOMPARE(window_->txtNeighbor->text(), QStringLiteral("PFg"));

    // The name was not edited, so Save asks nothing and writes the text to the car file. The
    // backup is left as it was made at load.
    click(window_->cmdSave);
    QCOMPARE(dialogs_->questions, QStringList());
    QCOMPARE(dialogs_->messageTexts(), (QStringList{"Done", "Save successful"}));
    // In the expected file, the header row is unchanged and "zz" gets the prefix in cell 1. The
    // first colour, red, adds no rows. The original body and wheel rows point their cell 7 at the
    // last colour's rows, each grn row points at the matching blu row, and the blu rows keep the
    // originals' cell 7. New rows take the car name in lower case plus the colour plus the rest of
    // the name, with the neighbour code in cell 1.
    const QByteArray expected =
        "n" + row("hdr", "h", "r0-", "h7") + row("AB12body", "x", "b", "ab12grnbody") +
        row("ab12wheel", "y", "w", "ab12grnwheel") + row("zz", "PF", "z", "z7") +
        row("ab12blubody", "PFb", "b", "AB12body") + row("ab12bluwheel", "PFb", "w", "t") +
        row("ab12grnbody", "PFg", "b", "ab12blubody") +
        row("ab12grnwheel", "PFg", "w", "ab12bluwheel");
    QCOMPARE(readAll(carFile("ab12")), expected);
    QCOMPARE(readAll(backupFile("ab12")), original);
  }

  // With prefix XY, the pairs are "05"→"XY0" and ""→"XY".
  void changeRewritesTheSelectedCodeOnly() {
    window_->txtPrefix->setText("XY");
    addColour("05");
    addColour("");
    QCOMPARE(listEntries(window_->lstNeighbors), (QStringList{"XY0", "XY"}));

    // Nothing selected yet: Change leaves the list and the typed code alone.
    typeInto(window_->txtNeighbor, "typed");
    // Change with no entry selected rewrites nothing and keeps the typed code in the box.
    click(window_->cmdAdd);
    QCOMPARE(listEntries(window_->lstNeighbors), (QStringList{"XY0", "XY"}));
    QCOMPARE(window_->txtNeighbor->text(), QStringLiteral("typed"));

    // Selecting an entry copies its code into the box; Change then replaces only that neighbour
    // entry, leaves the colours alone and empties the box.
    clickEntry(window_->lstNeighbors, 1);
    QCOMPARE(window_->txtNeighbor->text(), QStringLiteral("XY"));
    typeInto(window_->txtNeighbor, "QQ9");
    click(window_->cmdAdd);
    QCOMPARE(listEntries(window_->lstNeighbors), (QStringList{"XY0", "QQ9"}));
    QCOMPARE(listEntries(window_->lstCOlors), (QStringList{"05", ""}));
    QVERIFY(window_->txtNeighbor->text().isEmpty());

    // Moving the selection with the keyboard updates the box too.
    QTest::keyClick(window_->lstNeighbors, Qt::Key_Up);
    QCOMPARE(window_->txtNeighbor->text(), QStringLiteral("XY0"));
  }

  // There is one row for each step a load can fail at. The name "../escape" points outside the
  // data folder. "blocked" finds a directory, with a file in it, where the backup would go.
  // "comma" opens and backs up but fails to split, because the file starts with the cell
  // separator.
  void loadFailsAtEachStep_data() {
    QTest::addColumn<QString>("carName");
    QTest::addColumn<QByteArray>("file");  // empty: no car file
    QTest::addColumn<bool>("backupIsADirectory");
    QTest::addColumn<bool>("textShown");
    QTest::addColumn<bool>("backupMade");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<bool>("previousTableKept");
    QTest::newRow("open: no car file")
        << "nosuch" << QByteArray() << false << false << false << "" << true;
    QTest::newRow("open: name outside the data folder")
        << "../escape" << QByteArray() << false << false << false << "" << true;
    QTest::newRow("copy: backup cannot be replaced")
        << "blocked" << row("blocked", "a", "b", "c") << true << true << false << "" << true;
    QTest::newRow("split: separator first")
        << "comma" << QByteArray(",a,b\n") << false << true << true << "PF" << false;
  }
  // A successful load of "car" with one colour comes first, so that each row can show what a
  // failed load empties and what it keeps.
  void loadFailsAtEachStep() {
    QFETCH(QString, carName);
    QFETCH(QByteArray, file);
    QFETCH(bool, backupIsADirectory);
    QFETCH(bool, textShown);
    QFETCH(bool, backupMade);
    QFETCH(QString, prefix);
    QFETCH(bool, previousTableKept);

    const QByteArray previous = "n" + row("car", "c", "p", "q");
    QVERIFY(writeAll(carFile("car"), previous));
    load("car", "AA");
    addColour("red");
    QCOMPARE(window_->List1.rowCount(), std::size_t(1));
    if (!file.isEmpty()) QVERIFY(writeAll(carFile(carName), file));
    if (backupIsADirectory) {
      QVERIFY(QDir().mkpath(backupFile(carName)));
      QVERIFY(writeAll(backupFile(carName) + "/keep", "x"));
    }
    dialogs_->messages.clear();

    // Whichever step fails, the effects are the same: one message with a reason, the flag cleared,
    // the frame titled with the new name, both colour lists emptied and focus on the prefix box.
    load(carName, "PF");
    QCOMPARE(dialogs_->messageTexts(), QStringList{kLoadFailed});
    QVERIFY2(!dialogs_->messages[0].details.isEmpty(), "the reason goes with the message");
    QCOMPARE(window_->carNameChanged, qint16(0));
    QCOMPARE(window_->Frame3->title(), "Current PVQ File For: " + carName);
    QCOMPARE(window_->lstCOlors->count(), 0);
    QCOMPARE(window_->lstNeighbors->count(), 0);
    QCOMPARE(window_->txtPrefix->text(), prefix);
    QCOMPARE(QApplication::focusWidget(), window_->txtPrefix);
    // The text box shows the new file only if the load got past opening it.
    QCOMPARE(window_->txtPVQ->tableText(), textShown ? QString::fromLatin1(file) : QString());
    QCOMPARE(QFileInfo(backupFile(carName)).isFile(), backupMade);
    // Only a failure in the split replaces the table, leaving it empty with the caret one position
    // in. Earlier failures leave the previous car's single row in the table.
    if (previousTableKept) {
      QCOMPARE(window_->List1.rowCount(), std::size_t(1));
      QCOMPARE(tableRow(window_->List1, 0).at(0), QStringLiteral("car"));
    } else {
      QCOMPARE(window_->List1.rowCount(), std::size_t(0));
      QCOMPARE(window_->txtPVQ->textCursor().position(), 1);
    }
    // Checks that the "../escape" row wrote nothing outside the data folder.
    QVERIFY(!QFileInfo::exists(dataDir_->path() + "/../escape.pvq"));
  }

  void saveAfterTheNameChanged_data() {
    QTest::addColumn<bool>("answer");
    QTest::newRow("yes writes the new name") << true;
    QTest::newRow("no writes nothing") << false;
  }
  // One answer is queued per Save click, because each click asks the question again.
  void saveAfterTheNameChanged() {
    QFETCH(bool, answer);
    const QByteArray loaded = "n" + row("car", "c", "p", "q");
    QVERIFY(writeAll(carFile("car"), loaded));
    QVERIFY(writeAll(carFile("other"), "old other"));
    load("car", "PF");
    typeInto(window_->txtCar, "other");
    dialogs_->yesNoAnswers = {answer, answer};

    click(window_->cmdSave);
    click(window_->cmdSave);  // a confirmed save asks again
    QCOMPARE(dialogs_->questions, (QStringList{kNameChangedQuestion, kNameChangedQuestion}));
    const QStringList expectedMessages =
        answer ? QStringList{"Save successful", "Save successful"} : QStringList{};
    QCOMPARE(dialogs_->messageTexts(), expectedMessages);
    // Yes writes the loaded text under the edited name "other" and never touches "car". No leaves
    // "other" as it was. Save makes no backup of "other" in either case, and the flag stays set.
    QCOMPARE(readAll(carFile("other")), answer ? loaded : QByteArray("old other"));
    QCOMPARE(readAll(carFile("car")), loaded);
    QVERIFY(!QFileInfo::exists(backupFile("other")));
    QCOMPARE(window_->carNameChanged, qint16(1));
  }

  // The rows cover every byte value after the leading "n", CR LF line ends, rows ended by CR
  // alone, and a long stretch with no LF.
  void everyByteLoadsAndSavesBackIdentical_data() {
    QTest::addColumn<QByteArray>("file");
    QByteArray all = "n";
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    QTest::newRow("all 256 byte values") << all;
    QTest::newRow("CR LF line ends") << QByteArray("na,b\r\nc,\xA0,\x81\r\n\r\n");
    QByteArray rowsEndedByCr = "n";
    for (int r = 0; r < 100; ++r)
      rowsEndedByCr += row("car" + QByteArray::number(r), "a", "b", "c");
    rowsEndedByCr.replace('\n', '\r');
    QTest::newRow("rows ended by CR alone: one long line") << rowsEndedByCr;
    // all[0] is "n" and all[1 + b] is byte b, so removing index 1 + 10 drops the LF byte only.
    // Repeating the result eight times gives 2040 bytes on a single line.
    QByteArray noLf = all;
    noLf.remove(1 + '\n', 1);
    QTest::newRow("every byte but LF, over and over: one long line") << noLf.repeated(8);
  }
  // The text shown must equal the code page's decoding of the bytes, and Save must write the same
  // bytes back. The caret's offset in the table text must equal the file's byte count.
  void everyByteLoadsAndSavesBackIdentical() {
    QFETCH(QByteArray, file);
    QVERIFY(writeAll(carFile("bytes"), file));
    load("bytes", "PF");
    QCOMPARE(dialogs_->messageTexts(), QStringList());
    QCOMPARE(window_->txtPVQ->tableText(), pvq::decodeCodePage(file.toStdString()));
    // The parse leaves the caret at the end of the text.
    QCOMPARE(window_->txtPVQ->textOffset(window_->txtPVQ->textCursor().position()),
             qsizetype(file.size()));
    click(window_->cmdSave);
    QCOMPARE(dialogs_->messageTexts(), QStringList{"Save successful"});
    QCOMPARE(readAll(carFile("bytes")), file);
  }

  // The flag is zeroed by hand so that Save asks no question after the name was typed. The save
  // then fails on "ł", names its code point in the details, and leaves "nold" on disk.
  void textTheCodePageCannotHoldIsNotSaved() {
    QVERIFY(writeAll(carFile("car"), "nold"));
    typeInto(window_->txtCar, "car");
    window_->carNameChanged = 0;
    window_->txtPVQ->setTableText(QStringLiteral("n\u0142"));
    click(window_->cmdSave);
    QCOMPARE(dialogs_->messageTexts(),
             QStringList{"Error saving.  I know this is a brief message but i have no idea "
                         "what could have gone wrong to get it."});
    QVERIFY(dialogs_->messages[0].details.contains("U+0142"));
    QCOMPARE(readAll(carFile("car")), QByteArray("nold"));
  }

  // A ";" typed before the load is the row separator, so 24 comma-separated cells become two rows,
  // and the last cell of row 2 is "x".
  void rowSeparatorTypedBeforeLoadIsUsed() {
    QVERIFY(writeAll(carFile("semi"), "na,b,c,d,e,f,g,h,i,j,k,l;m,n,o,p,q,r,s,t,u,v,w,x;"));
    typeInto(window_->Text3, ";");
    load("semi", "PF");
    QCOMPARE(window_->List1.rowCount(), std::size_t(2));
    QCOMPARE(tableRow(window_->List1, 1).at(11), QStringLiteral("x"));

    // A pasted CR LF shows as symbols and is read back as CR LF.
    window_->Text3->clear();
    // A pasted CR LF is shown as two symbols but read back as the two bytes, so the generated text
    // ends each row with CR LF.
    window_->Text3->insert(QStringLiteral("\r\n"));
    QCOMPARE(window_->Text3->text(), QStringLiteral("\u240D\u240A"));
    typeInto(window_->txtCar, "semi");
    click(window_->cmdWrite);
    QVERIFY(window_->txtPVQ->tableText().endsWith("w,x\r\n"));
  }

  // In the first row, the file ends in "\n\r\n", which leaves a stray cell after the last row, and
  // the reason names it as row 2. In the second, the car name holds a character the code page
  // cannot store.
  void refusedGenerationChangesNothing_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("carName");
    QTest::addColumn<QString>("reasonPart");
    QTest::newRow("stray cell after the last row")
        << QByteArray("na,b,c,d,e,f,g,h,i,j,k,l\n\r\n") << "a"
        << "Row 2 (counting from 1)";
    QTest::newRow("car name the code page cannot hold")
        << QByteArray("na,b,c,d,e,f,g,h,i,j,k,l\n") << "a\u0142"
        << "U+0142";
  }
  // A refused Generate File changes neither the text nor the parsed table, and selects no
  // neighbour entry.
  void refusedGenerationChangesNothing() {
    QFETCH(QByteArray, file);
    QFETCH(QString, carName);
    QFETCH(QString, reasonPart);
    QVERIFY(writeAll(carFile("car"), file));
    load("car", "PF");
    addColour("red");
    addColour("blu");
    typeInto(window_->txtCar, carName);
    const QString textBefore = window_->txtPVQ->tableText();
    const QStringList rowBefore = tableRow(window_->List1, 0);

    click(window_->cmdWrite);
    QCOMPARE(dialogs_->messages.size(), std::size_t(1));
    QCOMPARE(dialogs_->messages[0].text, QStringLiteral("The variants were not generated."));
    QVERIFY2(dialogs_->messages[0].details.contains(reasonPart),
             qPrintable(dialogs_->messages[0].details));
    QCOMPARE(window_->txtPVQ->tableText(), textBefore);
    QCOMPARE(tableRow(window_->List1, 0), rowBefore);
    QCOMPARE(window_->lstNeighbors->currentRow(), -1);
  }

  // After a failed load the table is not the text's: another car's rows,
  // or a cut-short part of these. Generate File would write it out.
  void generateRefusesAfterAFailedLoad_data() {
    // These are the same failures as in loadFailsAtEachStep, plus a file whose rows exceed what a
    // table holds.
    QTest::addColumn<QString>("carName");
    QTest::addColumn<QByteArray>("file");  // empty: no car file
    QTest::addColumn<bool>("backupIsADirectory");
    QByteArray tooManyRows = "n";
    // The loop runs from 0 to 32767 inclusive, so the file has 32768 rows.
    for (int r = 0; r <= 32767; ++r) tooManyRows += "a,b,c,d,e,f,g,h,i,j,k,l\n";
    QTest::newRow("no car file") << "nosuch" << QByteArray() << false;
    QTest::newRow("backup cannot be replaced")
        << "blocked" << row("blocked", "a", "b", "c") << true;
    QTest::newRow("more rows than a table holds") << "big" << tooManyRows << false;
    QTest::newRow("separator first") << "comma" << QByteArray(",a,b\n") << false;
  }
  // After any failed load, Generate File refuses. Its details are a fixed sentence naming the car,
  // then, on the next line, the load's own reason, unchanged.
  void generateRefusesAfterAFailedLoad() {
    QFETCH(QString, carName);
    QFETCH(QByteArray, file);
    QFETCH(bool, backupIsADirectory);
    QVERIFY(writeAll(carFile("car"), "n" + row("car", "c", "p", "q")));
    load("car", "PF");
    if (!file.isEmpty()) QVERIFY(writeAll(carFile(carName), file));
    if (backupIsADirectory) {
      QVERIFY(QDir().mkpath(backupFile(carName)));
      QVERIFY(writeAll(backupFile(carName) + "/keep", "x"));
    }
    load(carName, "PF");
    QCOMPARE(dialogs_->messageTexts(), QStringList{kLoadFailed});
    const QString loadReason = dialogs_->messages[0].details;
    dialogs_->messages.clear();
    addColour("red");
    addColour("blu");
    const QString textBefore = window_->txtPVQ->tableText();
    const std::size_t rowsBefore = window_->List1.rowCount();

    click(window_->cmdWrite);
    QCOMPARE(dialogs_->messages.size(), std::size_t(1));
    QCOMPARE(dialogs_->messages[0].text, QStringLiteral("The variants were not generated."));
    QCOMPARE(dialogs_->messages[0].details,
             "The last load, of \u201C" + carName +
                 "\u201D, failed, so the table does not hold the text in the box. Load the car "
                 "again once the cause below is mended.\n" +
                 loadReason);
    QCOMPARE(window_->txtPVQ->tableText(), textBefore);
    QCOMPARE(window_->List1.rowCount(), rowsBefore);
    QCOMPARE(window_->lstNeighbors->currentRow(), -1);

    // A load that succeeds ends the refusal.
    load("car", "PF");
    addColour("red");
    addColour("blu");
    dialogs_->messages.clear();
    click(window_->cmdWrite);
    QCOMPARE(dialogs_->messageTexts(), QStringList{"Done"});
    QCOMPARE(window_->List1.rowCount(), std::size_t(2));
  }

  // With no load, the table is empty, and the generated text is the leading "n" alone.
  void generateBeforeAnyLoadWritesTheEmptyTable() {
    addColour("red");
    addColour("blu");
    click(window_->cmdWrite);
    QCOMPARE(dialogs_->messageTexts(), QStringList{"Done"});
    QCOMPARE(window_->txtPVQ->tableText(), QStringLiteral("n"));
    QCOMPARE(window_->List1.rowCount(), std::size_t(0));
  }

  void undoTakesBackGenerateFile_data() {
    QTest::addColumn<bool>("fromTheMenu");
    QTest::newRow("Ctrl+Z") << false;
    QTest::newRow("the context menu's Undo") << true;
  }
  // A load starts with no undo history. Text typed by hand, then Generate File, then one undo
  // brings back exactly the hand-edited text, so Generate File is a single undo step.
  void undoTakesBackGenerateFile() {
    QFETCH(bool, fromTheMenu);
    QVERIFY(writeAll(carFile("ab12"),
                     "n" + row("hdr", "h", "r0-", "h7") + row("AB12body", "x", "b", "AB12body")));
    load("ab12", "PF");
    QVERIFY(!window_->txtPVQ->document()->isUndoAvailable());  // a load starts afresh
    window_->txtPVQ->setFocus();
    QTest::keyClicks(window_->txtPVQ, "by hand");  // at the end, where the load left the caret
    const QString edited = window_->txtPVQ->tableText();
    QVERIFY(edited.endsWith("by hand"));
    addColour("red");
    addColour("blu");
    click(window_->cmdWrite);
    QVERIFY(window_->txtPVQ->tableText().contains("ab12blubody"));

    if (fromTheMenu) {
      // Menu texts may carry "&" access keys, so these are stripped before matching "Undo".
      std::unique_ptr<QMenu> menu(window_->txtPVQ->createStandardContextMenu());
      QAction* undo = nullptr;
      for (QAction* action : menu->actions())
        if (action->text().remove(u'&').startsWith(QStringLiteral("Undo"))) undo = action;
      QVERIFY(undo && undo->isEnabled());
      undo->trigger();
    } else {
      QTest::keyClick(window_->txtPVQ, Qt::Key_Z, Qt::ControlModifier);
    }
    QCOMPARE(window_->txtPVQ->tableText(), edited);

    // Loading again clears the undo history.
    load("ab12", "PF");
    QVERIFY(!window_->txtPVQ->document()->isUndoAvailable());
  }

  // The selection handler follows the selected entry, not Qt's current one.
  void neighbourListActsOnItsSelectedEntry() {
    window_->txtPrefix->setText("XY");
    addColour("05");
    addColour("17");
    typeInto(window_->txtNeighbor, "typed");

    // Tabbing in makes an entry current but selects none.
    window_->cmdWrite->setFocus();
    QTest::keyClick(window_->cmdWrite, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), window_->lstNeighbors);
    QCOMPARE(window_->txtNeighbor->text(), QStringLiteral("typed"));

    clickEntry(window_->lstNeighbors, 1);
    QCOMPARE(window_->txtNeighbor->text(), QStringLiteral("XY1"));
    typeInto(window_->txtNeighbor, "QQ");
    // Ctrl+click takes the selection away; the entry stays current.
    QTest::mouseClick(
        window_->lstNeighbors->viewport(), Qt::LeftButton, Qt::ControlModifier,
        window_->lstNeighbors->visualItemRect(window_->lstNeighbors->item(1)).center());
    QVERIFY(window_->lstNeighbors->selectedItems().isEmpty());
    QCOMPARE(window_->lstNeighbors->currentRow(), 1);
    click(window_->cmdAdd);
    QCOMPARE(listEntries(window_->lstNeighbors), (QStringList{"XY0", "XY1"}));
    QCOMPARE(window_->txtNeighbor->text(), QStringLiteral("QQ"));
  }

  // Generate File shows the code of each colour it selects, also of an
  // entry the user had already selected.
  void generateShowsTheCodeOfAnAlreadySelectedEntry() {
    QVERIFY(writeAll(carFile("ab12"), "n" + row("AB12body", "x", "b", "AB12body")));
    load("ab12", "PF");
    addColour("red");
    addColour("blu");
    clickEntry(window_->lstNeighbors, 1);
    typeInto(window_->txtNeighbor, "edited, not changed");
    click(window_->cmdWrite);
    QCOMPARE(dialogs_->messageTexts(), QStringList{"Done"});
    QCOMPARE(window_->lstNeighbors->currentRow(), 1);
    QCOMPARE(window_->txtNeighbor->text(), QStringLiteral("PFb"));
  }

  // A load empties both lists, but the neighbour box keeps its text, and the controls that adding
  // a colour enabled stay enabled.
  void loadLeavesTheNeighbourhoodControlsAsTheyAre() {
    QVERIFY(writeAll(carFile("car"), "n" + row("car", "c", "p", "q")));
    addColour("red");
    clickEntry(window_->lstNeighbors, 0);
    typeInto(window_->txtNeighbor, "kept");
    load("car", "PF");
    QCOMPARE(dialogs_->messageTexts(), QStringList());
    QCOMPARE(window_->lstNeighbors->count(), 0);
    QCOMPARE(window_->txtNeighbor->text(), QStringLiteral("kept"));
    QVERIFY(window_->txtNeighbor->isEnabled());
    QVERIFY(window_->cmdAdd->isEnabled());
    QVERIFY(window_->lstNeighbors->isEnabled());
  }

  // A separator no byte can match leaves the commas alone to end cells.
  void unstorableRowSeparatorStillLoads() {
    QVERIFY(
        writeAll(carFile("before"), "n" + row("before", "c", "p", "q") + row("b2", "c", "p", "q")));
    load("before", "PF");
    QVERIFY(writeAll(carFile("car"), "na,b,c,d,e,f,g,h,i,j,k,l\nm,"));
    // "ł" cannot match any byte, so the LF stays inside the last cell and "l\nm" becomes cell 12
    // of a single row. Generate File then refuses and names the separator's code point.
    typeInto(window_->Text3, "\u0142");
    load("car", "PF");
    QCOMPARE(dialogs_->messageTexts(), QStringList());
    QCOMPARE(window_->List1.rowCount(), std::size_t(1));
    QCOMPARE(tableRow(window_->List1, 0),
             (QStringList{"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l\nm"}));

    addColour("red");
    addColour("blu");
    const QString textBefore = window_->txtPVQ->tableText();
    click(window_->cmdWrite);
    QCOMPARE(dialogs_->messages.size(), std::size_t(1));
    QCOMPARE(dialogs_->messages[0].text, QStringLiteral("The variants were not generated."));
    QVERIFY2(dialogs_->messages[0].details.contains("U+0142"),
             qPrintable(dialogs_->messages[0].details));
    QCOMPARE(window_->txtPVQ->tableText(), textBefore);
  }

  void singleLineBoxesTakeAnyLength_data() {
    QTest::addColumn<QString>("name");
    for (const char* name : {"txtCar", "txtColor", "txtPrefix", "txtNeighbor", "Text3"})
      QTest::newRow(name) << name;
  }
  // txtNeighbor starts disabled, so every box is enabled before the paste. QLineEdit's default
  // maximum length is 32767, so 40000 characters fit only if each box's limit was raised.
  void singleLineBoxesTakeAnyLength() {
    QFETCH(QString, name);
    auto* box = window_->findChild<QLineEdit*>(name);
    QVERIFY(box);
    box->setEnabled(true);
    box->clear();
    const QString text(40'000, u'c');
    box->insert(text);  // as a paste does
    QCOMPARE(box->text().size(), text.size());
  }

  // The real boxes, answered by finding them while they are open.
  void realMessageBox() {
    // From here on, the real Qt dialogs are opened, and whenShown handles each box while it is
    // open, reading what it shows and then answering it.
    pvq::QtDialogs dialogs(window_.get());
    struct Seen {
      bool shown = false;
      QString title, text, informative, detailed;
      QMessageBox::Icon icon = QMessageBox::Warning;
      QMessageBox::StandardButtons buttons;
    } seen;
    whenShown<QMessageBox>([&](QMessageBox* box) {
      seen = {true,
              box->windowTitle(),
              box->text(),
              box->informativeText(),
              box->detailedText(),
              box->icon(),
              box->standardButtons()};
      box->button(QMessageBox::Ok)->click();
    });
    // The reason is passed as the second argument and appears as the informative text. The box has
    // one OK button, no icon and the program's own title.
    dialogs.message("Error saving.", "why it failed");
    QVERIFY(seen.shown);
    QCOMPARE(seen.title, QStringLiteral("PVQ Rorir"));
    QCOMPARE(seen.icon, QMessageBox::NoIcon);
    QCOMPARE(seen.text, QStringLiteral("Error saving."));
    // The reason is read without a click: no "Show Details..." button.
    QCOMPARE(seen.informative, QStringLiteral("why it failed"));
    QCOMPARE(seen.detailed, QString());
    QCOMPARE(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
  }

  // In askYesNo, Yes is the default button, and clicking No makes the call return false.
  void realQuestionBox() {
    pvq::QtDialogs dialogs(window_.get());
    bool shown = false, yesIsDefault = false;
    QString title;
    QMessageBox::Icon icon = QMessageBox::Warning;
    whenShown<QMessageBox>([&](QMessageBox* box) {
      shown = true;
      title = box->windowTitle();
      icon = box->icon();
      yesIsDefault = box->defaultButton() == box->button(QMessageBox::Yes);
      box->button(QMessageBox::No)->click();
    });
    QVERIFY(!dialogs.askYesNo("Sure?"));
    QVERIFY(shown);
    QCOMPARE(title, QStringLiteral("PVQ Rorir"));
    QCOMPARE(icon, QMessageBox::NoIcon);
    QVERIFY(yesIsDefault);
  }

  // A question whose safe answer is No: Enter and Escape both give No.
  void realQuestionBoxWithNoByDefault_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Escape") << int(Qt::Key_Escape);
  }
  // With askYesNoDefaultNo, Enter and Escape both return false, and the second argument appears as
  // the informative text.
  void realQuestionBoxWithNoByDefault() {
    QFETCH(int, key);
    pvq::QtDialogs dialogs(window_.get());
    bool shown = false;
    QString title, informative;
    QMessageBox::StandardButtons buttons;
    whenShown<QMessageBox>([&](QMessageBox* box) {
      shown = true;
      title = box->windowTitle();
      informative = box->informativeText();
      buttons = box->standardButtons();
      QTest::keyClick(box, Qt::Key(key));
    });
    QVERIFY(!dialogs.askYesNoDefaultNo("Generate?", "Generate anyway?"));
    QVERIFY(shown);
    QCOMPARE(title, QStringLiteral("PVQ Rorir"));
    QCOMPARE(informative, QStringLiteral("Generate anyway?"));
    QCOMPARE(buttons, QMessageBox::Yes | QMessageBox::No);
  }

  void realUnsavedWorkBox_data() {
    QTest::addColumn<int>("button");  // 0: Escape
    QTest::addColumn<int>("choice");
    QTest::newRow("Save") << int(QMessageBox::Save) << int(pvq::Dialogs::UnsavedChoice::Save);
    QTest::newRow("Discard") << int(QMessageBox::Discard)
                             << int(pvq::Dialogs::UnsavedChoice::Discard);
    QTest::newRow("Escape cancels") << 0 << int(pvq::Dialogs::UnsavedChoice::Cancel);
  }
  // A button value of 0 means Escape, which must give Cancel. All three buttons must be present.
  void realUnsavedWorkBox() {
    QFETCH(int, button);
    QFETCH(int, choice);
    pvq::QtDialogs dialogs(window_.get());
    QMessageBox::StandardButtons buttons;
    whenShown<QMessageBox>([&](QMessageBox* box) {
      buttons = box->standardButtons();
      if (button == 0)
        QTest::keyClick(box, Qt::Key_Escape);
      else
        box->button(QMessageBox::StandardButton(button))->click();
    });
    QCOMPARE(int(dialogs.askSaveDiscardCancel("Unsaved.", "Why.")), choice);
    QCOMPARE(buttons, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
  }

  void realInputBox_data() {
    QTest::addColumn<QString>("initial");
    QTest::addColumn<QString>("typed");  // keys typed into the box as it opens
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QString>("answer");
    QTest::newRow("OK gives the answer") << ""
                                         << "ABCDE" << true << "ABCDE";
    QTest::newRow("Cancel gives empty text") << ""
                                             << "ABCDE" << false << "";
    QTest::newRow("typing replaces the initial answer") << "PF"
                                                        << "QQ" << true << "QQ";
    QTest::newRow("OK keeps the initial answer") << "PF"
                                                 << "" << true << "PF";
    QTest::newRow("Cancel of an initial answer gives empty text") << "PF"
                                                                  << "" << false << "";
  }
  // The initial answer is shown already selected, so typing replaces it. Cancel returns empty
  // text, whatever was shown or typed.
  void realInputBox() {
    QFETCH(QString, initial);
    QFETCH(QString, typed);
    QFETCH(bool, accept);
    QFETCH(QString, answer);
    pvq::QtDialogs dialogs(window_.get());
    bool shown = false;
    QString title, shownInitial, selected, label;
    whenShown<QInputDialog>([&](QInputDialog* box) {
      shown = true;
      title = box->windowTitle();
      shownInitial = box->textValue();
      label = box->labelText();
      auto* field = box->findChild<QLineEdit*>();
      if (!field) return;
      selected = field->selectedText();
      QTest::keyClicks(field, typed);
      accept ? box->accept() : box->reject();
    });
    QCOMPARE(dialogs.askText(kPrefixPrompt, initial), answer);
    QVERIFY(shown);
    QCOMPARE(title, QStringLiteral("PVQ Rorir"));
    QCOMPARE(shownInitial, initial);
    QCOMPARE(selected, initial);
    QCOMPARE(label, kPrefixPrompt);
  }

  void realNumberBox_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<int>("answer");  // -1: none
    QTest::newRow("OK keeps the initial number") << "" << true << 7;
    QTest::newRow("a number typed") << "12" << true << 12;
    // The range is 1 to 20 with 7 to start. Typing "99" over the selection gives 9, because the
    // spin box refuses a second 9 that would make 99, above 20.
    QTest::newRow("a digit that would pass the largest is not taken") << "99" << true << 9;
    QTest::newRow("Cancel gives nothing") << "12" << false << -1;
  }
  void realNumberBox() {
    QFETCH(QString, typed);
    QFETCH(bool, accept);
    QFETCH(int, answer);
    pvq::QtDialogs dialogs(window_.get());
    bool shown = false;
    QString title, label;
    whenShown<QInputDialog>([&](QInputDialog* box) {
      shown = true;
      title = box->windowTitle();
      label = box->labelText();
      auto* spin = box->findChild<QSpinBox*>();
      if (!spin) return;
      if (!typed.isEmpty()) {
        spin->selectAll();
        QTest::keyClicks(spin, typed);
      }
      accept ? box->accept() : box->reject();
    });
    const std::optional<int> got = dialogs.askNumber("Go to row (1 to 20):", 7, 1, 20);
    QVERIFY(shown);
    // Cancel returns no value, which shows here as -1.
    QCOMPARE(got.value_or(-1), answer);
    QCOMPARE(title, QStringLiteral("PVQ Rorir"));
    QCOMPARE(label, QStringLiteral("Go to row (1 to 20):"));
  }
};

// QTEST_MAIN supplies main(), which creates the application and runs every private slot. The moc
// include is needed because this Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(FrmPvqTest)
#include "frm_pvq_test.moc"
