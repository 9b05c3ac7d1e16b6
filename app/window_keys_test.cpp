// SPDX-License-Identifier: MIT
// Keys that act, the removal of a colour, the tooltips and the prefix the
// prompt remembers, through the real widgets.
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QTest>

#include "app/app_settings.h"
#include "app/testing/window_test_fixture.h"

namespace {

// Compared whole against the prompts FakeDialogs records, so any change to the window's wording
// has to be made here too.
const QString kPrefixPrompt = QStringLiteral(
    "Please enter your 2 letter prefix.  This is used for the Neighborhood.  You can "
    "change it later if you wish");
// The question Save asks when the car name box no longer names the loaded car; Ctrl+S must ask
// exactly this.
const QString kNameChangedQuestion = QStringLiteral(
    "The car name box has been changed since load.  The file written will have the name "
    "in the car name box.  Note that all files ARE backed up as soon as you hit the load "
    "button.  SHOULD I WRITE THE FILE USING THE NAME THATS IN THE BOX?");
// A one-row car file ended by LF; a load must show it as its Latin-1 characters.
const QByteArray kCar = "nab12body,x,2,3,4,5,6,ab12body,8,9,10,11\n";

// Row of the first selected item, or -1 when nothing is selected, the value the data rows give for
// an empty selection.
int selectedRow(const QListWidget* list) {
  const QList<QListWidgetItem*> selected = list->selectedItems();
  return selected.isEmpty() ? -1 : list->row(selected.front());
}

}  // namespace

// Each test starts with a settings file of its own and drops it after the window is gone, so a
// prefix remembered in one test never reaches another.
class WindowKeysTest : public WindowTestFixture {
  Q_OBJECT

 private:
  // Opens `list`'s context menu as a right click does and triggers its
  // action named `name`; false when there is none or it is disabled.
  bool fromContextMenu(QListWidget* list, const char* name) {
    // Captured by reference and read after the emit returns, so the timer must fire while the slot
    // of the emit below has the menu open.
    bool triggered = false;
    QTimer::singleShot(0, this, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      // With no popup open, nothing is triggered and the function returns false.
      if (!menu) return;
      for (QAction* action : menu->actions())
        if (action->objectName() == QLatin1String(name) && action->isEnabled()) {
          triggered = true;
          action->trigger();
        }
      // Closing the menu lets the emit below return.
      menu->close();
    });
    // Emitting the signal directly stands in for a right click at a fixed point inside the list.
    emit list->customContextMenuRequested(QPoint(5, 5));
    return triggered;
  }
  void colours(const QStringList& codes) {
    // With prefix PF, each added code gets the neighbourhood code PF plus its first letter: "red"
    // gives "PFr", as the data rows expect.
    window_->txtPrefix->setText("PF");
    for (const QString& code : codes) addColour(code);
  }

 private slots:
  void init() {
    // The settings file comes first, so the window started next reads and writes this test's own
    // settings.
    useOwnSettings();
    QVERIFY(startWindow());
  }
  void cleanup() {
    // The window goes before its settings file, since it could still use the file while it lives.
    stopWindow();
    dropOwnSettings();
  }

  void enterInTheCarBoxLoads() {
    QVERIFY(writeAll(carFile("ab12"), kCar));
    typeInto(window_->txtCar, "ab12");
    dialogs_->textAnswers.push_back("PF");
    // Return in the car box works as Load: the prefix prompt is asked once and its answer fills
    // the prefix box.
    QTest::keyClick(window_->txtCar, Qt::Key_Return);
    QCOMPARE(dialogs_->prompts, QStringList{kPrefixPrompt});
    QCOMPARE(window_->Frame3->title(), QStringLiteral("Current PVQ File For: ab12"));
    QCOMPARE(window_->txtPVQ->tableText(), QString::fromLatin1(kCar));
    QCOMPARE(window_->txtPrefix->text(), QStringLiteral("PF"));
    // A completed load leaves the name-changed flag at zero.
    QCOMPARE(window_->carNameChanged, qint16(0));
  }

  void enterInTheColourBoxAdds_data() {
    QTest::addColumn<QStringList>("typed");
    QTest::newRow("codes") << QStringList{"red", "blu"};
    // An empty code still adds an entry, and its neighbourhood code is "PF" alone, because left(1)
    // of an empty string is empty.
    QTest::newRow("an empty code, as Add takes it") << QStringList{""};
  }
  void enterInTheColourBoxAdds() {
    QFETCH(QStringList, typed);
    window_->txtPrefix->setText("PF");
    window_->txtColor->setFocus();
    QStringList neighbours;
    for (const QString& code : typed) {
      typeInto(window_->txtColor, code);
      // The keypad's Enter here, while the other boxes are tried with Return.
      QTest::keyClick(window_->txtColor, Qt::Key_Enter);
      neighbours << "PF" + code.left(1);
    }
    QCOMPARE(listEntries(window_->lstCOlors), typed);
    QCOMPARE(listEntries(window_->lstNeighbors), neighbours);
    QVERIFY(window_->txtColor->text().isEmpty());
    QVERIFY(window_->cmdAdd->isEnabled());
    // Ready for the next code.
    QCOMPARE(QApplication::focusWidget(), window_->txtColor);
  }

  void enterInTheNeighbourBoxChanges() {
    colours({"red", "blu"});
    // Nothing selected: as Change, nothing is changed and the code stays.
    typeInto(window_->txtNeighbor, "QQ");
    // With no row selected, Return changes nothing and the typed code stays for the next try.
    QTest::keyClick(window_->txtNeighbor, Qt::Key_Return);
    QCOMPARE(listEntries(window_->lstNeighbors), (QStringList{"PFr", "PFb"}));
    QCOMPARE(window_->txtNeighbor->text(), QStringLiteral("QQ"));

    // Once row 1 is selected, Return replaces that entry and empties the box.
    clickEntry(window_->lstNeighbors, 1);
    typeInto(window_->txtNeighbor, "QQ");
    QTest::keyClick(window_->txtNeighbor, Qt::Key_Return);
    QCOMPARE(listEntries(window_->lstNeighbors), (QStringList{"PFr", "QQ"}));
    QVERIFY(window_->txtNeighbor->text().isEmpty());
  }

  void ctrlSSavesFromAnyControl_data() {
    QTest::addColumn<QString>("focus");
    // Each row is a control's object name, found again with findChild in the test.
    for (const char* name : {"txtPVQ", "txtCar", "txtColor", "lstCOlors", "Text3", "cmdWrite"})
      QTest::newRow(name) << name;
  }
  void ctrlSSavesFromAnyControl() {
    QFETCH(QString, focus);
    QVERIFY(writeAll(carFile("ab12"), kCar));
    load("ab12", "PF");
    window_->txtPVQ->setFocus();
    // One typed character makes the text differ from the file, so a save must write kCar followed
    // by "x".
    QTest::keyClicks(window_->txtPVQ, "x");
    auto* control = window_->findChild<QWidget*>(focus);
    QVERIFY(control);
    control->setFocus();
    // The key goes to the focused control, not to the window, so every row shows the shortcut
    // reaching the window from that control.
    QTest::keyClick(control, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(dialogs_->messageTexts(), QStringList{"Save successful"});
    QCOMPARE(readAll(carFile("ab12")), kCar + "x");
  }

  // Ctrl+S is Save: it asks as Save asks.
  void ctrlSAsksWhenTheNameChanged() {
    QVERIFY(writeAll(carFile("ab12"), kCar));
    load("ab12", "PF");
    typeInto(window_->txtCar, "other");
    // "other" differs from the loaded ab12, so Save asks; FakeDialogs answers No from an empty
    // queue, and nothing is written or reported.
    QTest::keyClick(window_->txtCar, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(dialogs_->questions, QStringList{kNameChangedQuestion});
    QCOMPARE(dialogs_->messageTexts(), QStringList());
    QVERIFY(!QFileInfo::exists(carFile("other")));
  }

  void removingAColourKeepsTheListsPaired_data() {
    QTest::addColumn<QString>("list");
    QTest::addColumn<bool>("fromTheMenu");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QStringList>("colours");
    QTest::addColumn<QStringList>("neighbours");
    QTest::addColumn<int>("selectedAfter");
    // The starting three codes, for rows where nothing is removed.
    const QStringList all = {"red", "blu", "grn"};
    // Removing the middle pair keeps the selection on row 1, now grn; removing the last moves it
    // up to the new last row.
    QTest::newRow("Delete in the colours, the middle one")
        << "lstCOlors" << false << 1 << QStringList{"red", "grn"} << QStringList{"PFr", "PFg"} << 1;
    QTest::newRow("Delete in the colours, the last one")
        << "lstCOlors" << false << 2 << QStringList{"red", "blu"} << QStringList{"PFr", "PFb"} << 1;
    QTest::newRow("Delete in the neighbourhood codes, the first one")
        << "lstNeighbors" << false << 0 << QStringList{"blu", "grn"} << QStringList{"PFb", "PFg"}
        << 0;
    QTest::newRow("the colours' menu")
        << "lstCOlors" << true << 0 << QStringList{"blu", "grn"} << QStringList{"PFb", "PFg"} << 0;
    QTest::newRow("the neighbourhood codes' menu")
        << "lstNeighbors" << true << 2 << QStringList{"red", "blu"} << QStringList{"PFr", "PFb"}
        << 1;
    QTest::newRow("nothing selected: Delete removes nothing")
        << "lstCOlors" << false << -1 << all << QStringList{"PFr", "PFb", "PFg"} << -1;
    QTest::newRow("nothing selected: the menu's Remove colour is disabled")
        << "lstNeighbors" << true << -1 << all << QStringList{"PFr", "PFb", "PFg"} << -1;
  }
  void removingAColourKeepsTheListsPaired() {
    QFETCH(QString, list);
    QFETCH(bool, fromTheMenu);
    QFETCH(int, selected);
    QFETCH(QStringList, colours);
    QFETCH(QStringList, neighbours);
    QFETCH(int, selectedAfter);
    // this-> reaches the member function, which the fetched local `colours` hides.
    this->colours({"red", "blu", "grn"});
    auto* box = window_->findChild<QListWidget*>(list);
    QVERIFY(box);
    // A row of -1 leaves both lists without a selection.
    if (selected >= 0) clickEntry(box, selected);
    if (fromTheMenu) {
      // The menu's action is found and triggered only when a row is selected; otherwise it is
      // disabled and the call gives false.
      QCOMPARE(fromContextMenu(box, "removeColourAction"), selected >= 0);
    } else {
      box->setFocus();
      QTest::keyClick(box, Qt::Key_Delete);
    }
    QCOMPARE(listEntries(window_->lstCOlors), colours);
    QCOMPARE(listEntries(window_->lstNeighbors), neighbours);
    QCOMPARE(selectedRow(box), selectedAfter);
    // The neighbourhood code shown is the selected one's, as a click shows it.
    if (box == window_->lstNeighbors && selectedAfter >= 0)
      QCOMPARE(window_->txtNeighbor->text(), neighbours.at(selectedAfter));

    // Generate File reads the pairs left.
    QVERIFY(writeAll(carFile("ab12"), kCar));
    // After the removal, Generate File must still end with "Done" as its last message.
    load("ab12", "PF");
    for (const QString& c : colours) addColour(c);
    click(window_->cmdWrite);
    QCOMPARE(dialogs_->messageTexts().last(), QStringLiteral("Done"));
  }

  // A pair removed from one list takes the other list's selection with it
  // when it was on that pair, and leaves it alone otherwise.
  void removalLeavesTheOtherListsSelection() {
    colours({"red", "blu", "grn"});
    // Neighbour row 2 (PFg) is selected; removing colour row 0 shifts that pair to row 1, and the
    // selection follows it.
    clickEntry(window_->lstNeighbors, 2);
    clickEntry(window_->lstCOlors, 0);
    QTest::keyClick(window_->lstCOlors, Qt::Key_Delete);
    QCOMPARE(selectedRow(window_->lstNeighbors), 1);
    QCOMPARE(window_->lstNeighbors->item(1)->text(), QStringLiteral("PFg"));

    // The lists are now blu, grn and PFb, PFg with PFg selected; removing colour row 1 takes that
    // very pair, so no neighbour stays selected.
    clickEntry(window_->lstCOlors, 1);
    QTest::keyClick(window_->lstCOlors, Qt::Key_Delete);
    QCOMPARE(listEntries(window_->lstNeighbors), QStringList{"PFb"});
    QCOMPARE(selectedRow(window_->lstNeighbors), -1);
  }

  void everyControlSaysWhatItDoes_data() {
    QTest::addColumn<QString>("name");
    for (const char* name :
         {"txtCar", "cmdLoad", "cmdSave", "Frame3", "txtColor", "cmdColor", "lstCOlors", "Label1",
          "txtPrefix", "txtNeighbor", "cmdAdd", "lstNeighbors", "cmdWrite", "Text3"})
      QTest::newRow(name) << name;
  }
  void everyControlSaysWhatItDoes() {
    QFETCH(QString, name);
    auto* control = window_->findChild<QWidget*>(name);
    QVERIFY(control);
    // More than 20 characters, so an empty or one-word tip fails; the tip is printed when it does.
    QVERIFY2(control->toolTip().size() > 20, qPrintable(control->toolTip()));
  }

  // Named characters by name, printable ones quoted with their code point, others by code point
  // alone, several joined by ", then".
  void rowSeparatorTipNamesIt_data() {
    QTest::addColumn<QString>("separator");  // as pasted into the box
    QTest::addColumn<QString>("tip");
    QTest::newRow("LF") << "\n"
                        << "Row separator: line feed (LF)";
    QTest::newRow("CR LF") << "\r\n"
                           << "Row separator: carriage return and line feed (CR LF)";
    QTest::newRow("CR") << "\r"
                        << "Row separator: carriage return (CR)";
    QTest::newRow("tab") << "\t"
                         << "Row separator: tab";
    QTest::newRow("a semicolon") << ";"
                                 << "Row separator: \u201C;\u201D (U+003B)";
    QTest::newRow("a no-break space") << "\u00A0"
                                      << "Row separator: U+00A0";
    QTest::newRow("a control character") << "\x01"
                                         << "Row separator: U+0001";
    QTest::newRow("two characters") << "|\n"
                                    << "Row separator: \u201C|\u201D (U+007C), then line feed (LF)";
    QTest::newRow("none") << ""
                          << "Row separator: none (the box is empty)";
  }
  void rowSeparatorTipNamesIt() {
    QFETCH(QString, separator);
    QFETCH(QString, tip);
    // Only the LF row also checks the tip before any edit, since the box opens holding LF.
    if (separator == "\n") {
      QCOMPARE(window_->Text3->toolTip(), tip);  // as the window opens
    }
    window_->Text3->clear();
    // insert puts the characters in as text, where key clicks could not type tab or a control
    // character.
    window_->Text3->insert(separator);
    QCOMPARE(window_->Text3->toolTip(), tip);
  }

  // The prompt starts with the prefix last used, from one start to the next.
  void prefixPromptStartsWithTheLastPrefix() {
    QVERIFY(writeAll(carFile("ab12"), kCar));
    load("ab12", "PF");
    // An empty answer cancels the prompt, so PF stays the prefix remembered.
    load("ab12", "");  // a cancelled prompt remembers nothing
    window_->txtPrefix->setText("QQ");
    addColour("red");
    addColour("blu");
    click(window_->cmdWrite);  // uses QQ
    stopWindow();
    // The restart keeps this test's settings but gets a fresh data folder, so the car file is
    // written again.
    QVERIFY(startWindow());
    QVERIFY(writeAll(carFile("ab12"), kCar));
    load("ab12", "QQ");
    // The new window has fresh FakeDialogs, so this is the one prompt asked since the restart,
    // starting with the prefix Generate File used.
    QCOMPARE(dialogs_->promptInitials, QStringList{"QQ"});
  }

  void prefixPromptStartsEmptyAtFirst() {
    QVERIFY(writeAll(carFile("ab12"), kCar));
    load("ab12", "PF");
    load("ab12", "XY");
    // The first prompt starts empty, since this test's settings begin empty; the second starts
    // with the accepted PF.
    QCOMPARE(dialogs_->promptInitials, (QStringList{"", "PF"}));
  }
};

QTEST_MAIN(WindowKeysTest)
#include "window_keys_test.moc"
