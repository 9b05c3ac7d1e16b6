// SPDX-License-Identifier: MIT
// The car names offered in the car name box: read from the data folder,
// ignoring case as the car file lookup does, and following the folder.
#include "app/car_name_list.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDir>
#include <QGroupBox>
#include <QSignalSpy>
#include <QTest>

#include "app/find_bar.h"
#include "app/testing/window_test_fixture.h"

class CarNameListTest : public WindowTestFixture {
  Q_OBJECT

 private:
  [[nodiscard]] bool make(const QString& name) {
    return writeAll(dataDir_->path() + '/' + name, "n");
  }
  QStringList offered() const {
    QStringList names;
    QCompleter* completer = window_->txtCar->completer();
    for (int i = 0; completer->setCurrentRow(i); ++i) names << completer->currentCompletion();
    return names;
  }

 private slots:
  void readFolder_data() {
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("car files, sorted ignoring case")
        << QStringList{"zk2.pvq", "Alpha.pvq", "beta.pvq"} << QStringList{"Alpha", "beta", "zk2"};
    QTest::newRow("the extension in any case")
        << QStringList{"upper.PVQ", "mixed.Pvq"} << QStringList{"mixed", "upper"};
    QTest::newRow("backups and other files are no cars")
        << QStringList{"car.BAK", "car.pvq", "notes.txt", "pvq", ".pvq", "car.pvq.tmp"}
        << QStringList{"car"};
#ifndef Q_OS_WIN
    // Files Windows cannot have.
    QTest::newRow("names that cannot name a car are left out")
        << QStringList{"con.pvq", "a b.pvq"} << QStringList{"a b"};
    QTest::newRow("two casings of one car are both offered")
        << QStringList{"car.pvq", "CAR.pvq"} << QStringList{"car", "CAR"};
#endif
  }
  void readFolder() {
    QFETCH(QStringList, files);
    QFETCH(QStringList, names);
    QTemporaryDir dir;
    for (const QString& file : files) QVERIFY(writeAll(dir.filePath(file), "n"));
    QVERIFY(QDir().mkpath(dir.filePath("folder.pvq")));
    QStringList read = pvq::CarNameList::readFolder(dir.path());
    // Two casings sort as equals; their order is the folder's.
    if (read.size() == 2 && read[0].compare(read[1], Qt::CaseInsensitive) == 0) {
      read.sort();
      names.sort();
    }
    QCOMPARE(read, names);
  }

  void namesOfAFolderThatIsNotThere() {
    QCOMPARE(pvq::CarNameList::readFolder("/nonexistent/folder"), QStringList());
  }

  // Typing in the car name box offers the names that begin with it, in
  // any case; taking one is a change of the car name.
  void offeredAsYouType() {
    QVERIFY(startWindow());
    for (const char* name : {"zkroadster012.pvq", "ZKcoupe001.pvq", "alpha.pvq"})
      QVERIFY(make(name));
    auto* carNames = window_->findChild<pvq::CarNameList*>();
    QVERIFY(carNames);
    QTRY_COMPARE(carNames->names(), (QStringList{"alpha", "ZKcoupe001", "zkroadster012"}));

    window_->txtCar->setFocus();
    typeInto(window_->txtCar, "zk");
    QCompleter* completer = window_->txtCar->completer();
    QTRY_VERIFY(completer->popup()->isVisible());
    QCOMPARE(offered(), (QStringList{"ZKcoupe001", "zkroadster012"}));
    window_->carNameChanged = 0;
    QTest::keyClick(completer->popup(), Qt::Key_Down);
    QTest::keyClick(completer->popup(), Qt::Key_Down);
    QCOMPARE(window_->txtCar->text(), QStringLiteral("zkroadster012"));
    QCOMPARE(window_->carNameChanged, qint16(1));

    // Enter on the list takes the name and loads it, once the list is gone.
    dialogs_->textAnswers.push_back("PF");
    QTest::keyClick(completer->popup(), Qt::Key_Return);
    QVERIFY(!completer->popup()->isVisible());
    QTRY_COMPARE(dialogs_->prompts.size(), 1);
    QCOMPARE(window_->Frame3->title(), QStringLiteral("Current PVQ File For: zkroadster012"));
    QCOMPARE(window_->txtPVQ->tableText(), QStringLiteral("n"));
    // The load came last: the name is the loaded one.
    QCOMPARE(window_->carNameChanged, qint16(0));

    stopWindow();
  }

  // Ctrl+F with the names offered: the list closes and the keys typed
  // next go to the find bar.
  void findWhileNamesAreOffered() {
    QVERIFY(startWindow());
    QVERIFY(make("zkroadster012.pvq"));
    auto* carNames = window_->findChild<pvq::CarNameList*>();
    QTRY_COMPARE(carNames->names(), QStringList{"zkroadster012"});
    window_->txtCar->setFocus();
    typeInto(window_->txtCar, "zk");
    QCompleter* completer = window_->txtCar->completer();
    QTRY_VERIFY(completer->popup()->isVisible());
    QTest::keyClick(completer->popup(), Qt::Key_F, Qt::ControlModifier);
    QVERIFY(!completer->popup()->isVisible());
    QVERIFY(window_->findBar->isVisible());
    QCOMPARE(QApplication::focusWidget(), window_->findBar->field());
    QTest::keyClicks(QApplication::focusWidget(), "body");
    QCOMPARE(window_->findBar->field()->text(), QStringLiteral("body"));
    QCOMPARE(window_->txtCar->text(), QStringLiteral("zk"));
    stopWindow();
  }

  void followsTheFolder() {
    QVERIFY(startWindow());
    auto* carNames = window_->findChild<pvq::CarNameList*>();
    QVERIFY(carNames);
    QTRY_COMPARE(carNames->names(), QStringList());
    QVERIFY(make("first.pvq"));
    QTRY_COMPARE_WITH_TIMEOUT(carNames->names(), QStringList{"first"}, 10000);
    QVERIFY(make("second.pvq"));
    QVERIFY(QFile::remove(dataDir_->path() + "/first.pvq"));
    QTRY_COMPARE_WITH_TIMEOUT(carNames->names(), QStringList{"second"}, 10000);
    // A save of the car under a new name makes it a car of the folder.
    QVERIFY(writeAll(carFile("second"), "nrow\n"));
    load("second", "PF");
    typeInto(window_->txtCar, "third");
    dialogs_->yesNoAnswers.push_back(true);
    click(window_->cmdSave);
    QTRY_COMPARE_WITH_TIMEOUT(carNames->names(), (QStringList{"second", "third"}), 10000);
    stopWindow();
  }

  // A data folder made after the window opened is read once the car name
  // box has the focus.
  void aFolderMadeLater() {
    QTemporaryDir root;
    const QString folder = root.filePath("mtl");
    auto dialogs = std::make_unique<FakeDialogs>();
    frmPVQ window(pvq::CarStore(folder), std::move(dialogs));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* carNames = window.findChild<pvq::CarNameList*>();
    QVERIFY(carNames);
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(writeAll(folder + "/late.pvq", "n"));
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.cmdLoad->setFocus();
    window.txtCar->setFocus();
    QTRY_COMPARE(carNames->names(), QStringList{"late"});
    // And followed from then on.
    QVERIFY(writeAll(folder + "/later.pvq", "n"));
    QTRY_COMPARE_WITH_TIMEOUT(carNames->names(), (QStringList{"late", "later"}), 10000);
  }
};

QTEST_MAIN(CarNameListTest)
#include "car_name_list_test.moc"
