// SPDX-License-Identifier: MIT
// Generate File as people really use it: again after Undo, twice in a row,
// with a colour given twice or a code holding a separator.
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include "app/table_text_edit.h"
#include "app/testing/window_test_fixture.h"

namespace {

// This builds a twelve-cell line with the name in cell 0 and the link in cell 7. For example,
// row("zz", "z7") gives "zz,c1,c2,c3,c4,c5,c6,z7,c8,c9,c10,c11\n".
QByteArray row(const QByteArray& name, const QByteArray& link) {
  return name + ",c1,c2,c3,c4,c5,c6," + link + ",c8,c9,c10,c11\n";
}

// Two of these rows begin with the car name ab12, and those are the ones copied. With the colours
// 01 and 02, one copy of each is made for 02, so 4 rows become 6, as undoAndRedoCarryTheTable
// checks.
const QByteArray kCar =
    "n" + row("hdr", "h7") + row("ab12body", "ab12body") + row("ab12wheel", "t") + row("zz", "z7");

// This reads the window's table rather than the text, so a test catches a table that has not
// followed an Undo or a Redo.
QStringList tableNames(const pvq::ColumnTable& table) {
  QStringList names;
  for (std::size_t r = 0; r < table.rowCount(); ++r) {
    const std::string_view name = table.cell(r, 0);
    names << QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
  }
  return names;
}

}  // namespace

class GenerateStepsTest : public WindowTestFixture {
  Q_OBJECT

 private:
  // The key goes to txtPVQ through its own shortcut, so callers give it focus first, since a click
  // on cmdWrite can move the focus away.
  void undo() { QTest::keyClick(window_->txtPVQ, Qt::Key_Z, Qt::ControlModifier); }
  void redo(bool withY) {
    if (withY)
      QTest::keyClick(window_->txtPVQ, Qt::Key_Y, Qt::ControlModifier);
    else
      QTest::keyClick(window_->txtPVQ, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  }
  QString text() const { return window_->txtPVQ->tableText(); }
  // Loads kCar as "ab12" with the prefix PF and adds `colours`.
  [[nodiscard]] bool loadWithColours(const QStringList& colours) {
    if (!writeAll(carFile("ab12"), kCar)) return false;
    load("ab12", "PF");
    for (const QString& colour : colours) addColour(colour);
    window_->txtPVQ->setFocus();
    return dialogs_->messages.empty();
  }

 private slots:
  void init() { QVERIFY(startWindow()); }
  void cleanup() { stopWindow(); }

  // Undo of a Generate File takes back the table with the text, so the next
  // Generate File starts from the loaded table; Redo brings both back.
  void undoAndRedoCarryTheTable_data() {
    QTest::addColumn<bool>("redoWithY");
    QTest::newRow("Ctrl+Shift+Z") << false;
    QTest::newRow("Ctrl+Y") << true;
  }
  void undoAndRedoCarryTheTable() {
    QFETCH(bool, redoWithY);
    QVERIFY(loadWithColours({"01", "02"}));
    const QStringList loadedNames = tableNames(window_->List1);
    click(window_->cmdWrite);
    const QString once = text();
    const QStringList generatedNames = tableNames(window_->List1);
    QCOMPARE(generatedNames.size(), 6);

    window_->txtPVQ->setFocus();
    undo();
    // After one Undo, both the text and the table are back to the load, which shows the generation
    // was a single undo step.
    QCOMPARE(text(), QString::fromLatin1(kCar));
    QCOMPARE(tableNames(window_->List1), loadedNames);
    // A second run gives the same text and asks no duplicate question, because the first run's
    // ab1202 rows are gone.
    click(window_->cmdWrite);
    QCOMPARE(text(), once);
    QCOMPARE(dialogs_->questions, QStringList());  // no name was taken

    window_->txtPVQ->setFocus();
    undo();
    redo(redoWithY);
    QCOMPARE(text(), once);
    QCOMPARE(tableNames(window_->List1), generatedNames);
    click(window_->cmdSave);
    QCOMPARE(dialogs_->messages.back().text, QStringLiteral("Save successful"));
    // The redone table is the one saved: the file holds exactly the generated text.
    QCOMPARE(readAll(carFile("ab12")), once.toLatin1());
  }

  // Typing after a Generate File and undoing it all goes back through the
  // Generate File's step to the loaded table.
  void undoPastHandEditsReachesTheLoadedTable() {
    QVERIFY(loadWithColours({"01", "02"}));
    click(window_->cmdWrite);
    window_->txtPVQ->setFocus();
    QTest::keyClick(window_->txtPVQ, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(window_->txtPVQ, "xy");
    while (window_->txtPVQ->document()->isUndoAvailable()) undo();
    QCOMPARE(text(), QString::fromLatin1(kCar));
    QCOMPARE(window_->List1.rowCount(), std::size_t(4));
  }

  // A run that would give a new row the name of another asks first; No
  // changes nothing, Yes goes on as without the question.
  void duplicateNamesAreAskedAbout_data() {
    QTest::addColumn<QStringList>("colours");
    QTest::addColumn<bool>("twice");
    QTest::addColumn<QString>("question");
    // A second run copies ab12body to ab1202body again. The same colour twice makes two ab1202body
    // rows. An empty colour makes a copy named ab12body, the original's own name.
    QTest::newRow("second run with the same colours")
        << QStringList{"01", "02"} << true
        << "2 new rows would get a name that another row has too, the first \"ab1202body\". "
           "The game finds a row by its name, so it would see only one of them.";
    QTest::newRow("the same colour twice")
        << QStringList{"01", "02", "02"} << false
        << "2 new rows would get a name that another row has too, the first \"ab1202body\". "
           "The game finds a row by its name, so it would see only one of them.";
    QTest::newRow("an empty colour")
        << QStringList{"01", ""} << false
        << "2 new rows would get a name that another row has too, the first \"ab12body\". "
           "The game finds a row by its name, so it would see only one of them.";
  }
  void duplicateNamesAreAskedAbout() {
    QFETCH(QStringList, colours);
    QFETCH(bool, twice);
    QFETCH(QString, question);
    QVERIFY(loadWithColours(colours));
    if (twice) click(window_->cmdWrite);
    const QString before = text();
    const QStringList namesBefore = tableNames(window_->List1);
    dialogs_->messages.clear();

    // A No answer must change nothing and show no message. The text, the table and the message
    // list are all checked.
    dialogs_->yesNoAnswers = {false};
    click(window_->cmdWrite);
    QCOMPARE(dialogs_->questions, QStringList{question});
    QCOMPARE(dialogs_->questionDetails, QStringList{"Generate anyway?"});
    QCOMPARE(dialogs_->messages.size(), std::size_t(0));
    QCOMPARE(text(), before);
    QCOMPARE(tableNames(window_->List1), namesBefore);

    // A Yes answer runs as if no question had been asked, so "Done" appears and the table grows.
    dialogs_->yesNoAnswers = {true};
    click(window_->cmdWrite);
    QCOMPARE(dialogs_->messageTexts(), QStringList{"Done"});
    QVERIFY(tableNames(window_->List1).size() > namesBefore.size());
  }

  // A code holding a separator is refused with its name and position, and
  // nothing changes.
  void codesThatWouldBreakACellAreRefused_data() {
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QStringList>("colours");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("reason");
    // Positions count from 1: in "0,2" the comma is character 2, and so is the line feed in
    // "P\nF".
    QTest::newRow("comma in a colour")
        << "PF" << QStringList{"01", "0,2"} << "\n"
        << "Colour 2 holds a comma at character 2, which would break its cell in the car file: "
           "a cell cannot hold a comma, the row separator, a CR or an LF.";
    QTest::newRow("line feed pasted into the prefix")
        << "P\nF" << QStringList{"01", "02"} << "\n"
        << "The prefix holds a line feed (LF) at character 2, which would break its cell in the "
           "car file: a cell cannot hold a comma, the row separator, a CR or an LF.";
    QTest::newRow("the row separator in a colour")
        << "PF" << QStringList{"01", "0;2"} << ";"
        << "Colour 2 holds the row separator at character 2, which would break its cell in the "
           "car file: a cell cannot hold a comma, the row separator, a CR or an LF.";
  }
  void codesThatWouldBreakACellAreRefused() {
    QFETCH(QString, prefix);
    QFETCH(QStringList, colours);
    QFETCH(QString, separator);
    QFETCH(QString, reason);
    QVERIFY(loadWithColours(colours));
    window_->txtPrefix->setText(prefix);
    // Typing ";" as the separator makes ";" one of the characters no cell may hold, which is the
    // case the third row checks.
    typeInto(window_->Text3, separator);
    const QString before = text();

    click(window_->cmdWrite);
    QCOMPARE(dialogs_->messageTexts(), QStringList{"The variants were not generated."});
    QCOMPARE(dialogs_->messages[0].details, reason);
    QCOMPARE(text(), before);
    // There are still 4 rows, so no copy was appended before the refusal.
    QCOMPARE(window_->List1.rowCount(), std::size_t(4));
  }

  // The closing boxes say what happened.
  void doneAndSaveSaySoInTheirSecondLine() {
    QVERIFY(loadWithColours({"01", "02", "03"}));
    click(window_->cmdWrite);
    // With three colours, 01 is the car's own colour, so 02 and 03 each copy the 2 car rows, which
    // gives 4 appended rows. The 2 links are one per car row.
    QCOMPARE(dialogs_->messages.at(0).details,
             QStringLiteral("Variant rows appended: 4\nRows given the prefix: 1\n"
                            "Cell-7 links written: 2"));
    click(window_->cmdSave);
    // The byte count equals text().size() only because this text is all ASCII, with one byte per
    // character.
    QCOMPARE(dialogs_->messages.at(1).details, QStringLiteral("Written to %1: %2 bytes.")
                                                   .arg(QDir::toNativeSeparators(carFile("ab12")))
                                                   .arg(text().size()));
  }
};

// The test main runs init before each test and cleanup after it, so every test starts from a fresh
// window and dialog record.
QTEST_MAIN(GenerateStepsTest)
#include "generate_steps_test.moc"
