// SPDX-License-Identifier: MIT
// Text that was never saved: a load over it and a close keep it, and a
// close asks before it goes.
#include <QCloseEvent>
#include <QLineEdit>
#include <QTest>

#include "app/table_text_edit.h"
#include "app/testing/window_test_fixture.h"

namespace {

using Choice = pvq::Dialogs::UnsavedChoice;

const QByteArray kCar = "n" + QByteArray("ab12body,c1,c2,c3,c4,c5,c6,c7,c8,c9,c10,c11\n");
const QString kQuestion = QStringLiteral("The table text has changes that were not saved.");

}  // namespace

class UnsavedWorkTest : public WindowTestFixture {
  Q_OBJECT

 private:
  // The unsaved versions kept of `carName`, newest first.
  QList<QByteArray> unsavedVersions(const QString& carName) {
    QList<QByteArray> found;
    const std::optional<pvq::CarHistory> history = store().carHistory(carName);
    QList<pvq::CarVersion> versions;
    if (!history || !history->versions(&versions, nullptr)) return found;
    for (const pvq::CarVersion& version : versions) {
      QByteArray bytes;
      if (version.kind == pvq::VersionKind::Unsaved && history->read(version.id, &bytes, nullptr))
        found << bytes;
    }
    return found;
  }
  void typeAtTheEnd(const QString& text) {
    window_->txtPVQ->setFocus();
    QTest::keyClick(window_->txtPVQ, Qt::Key_End, Qt::ControlModifier);
    // Key clicks take printable ASCII; other characters come as a key's text.
    for (const QChar c : text)
      QTest::sendKeyEvent(QTest::Click, window_->txtPVQ, Qt::Key_unknown, QString(c),
                          Qt::NoModifier);
  }
  // Asks the window to close, as the title bar's button does.
  bool closeWindow() {
    QCloseEvent event;
    QCoreApplication::sendEvent(window_.get(), &event);
    return event.isAccepted();
  }

 private slots:
  void init() { QVERIFY(startWindow()); }
  void cleanup() { stopWindow(); }

  void whatCountsAsUnsaved() {
    QVERIFY(!window_->hasUnsavedText());  // the empty box of a new window
    typeAtTheEnd("x");
    QVERIFY(window_->hasUnsavedText());  // before any load, anything typed

    QVERIFY(writeAll(carFile("ab12"), kCar));
    load("ab12", "PF");
    QVERIFY(!window_->hasUnsavedText());
    typeAtTheEnd("x");
    QVERIFY(window_->hasUnsavedText());
    QTest::keyClick(window_->txtPVQ, Qt::Key_Backspace);
    QVERIFY(!window_->hasUnsavedText());  // the same text again is no change

    addColour("01");
    addColour("02");
    click(window_->cmdWrite);
    QVERIFY(window_->hasUnsavedText());
    click(window_->cmdSave);
    QVERIFY(!window_->hasUnsavedText());

    // A load that fails leaves nothing to lose.
    typeInto(window_->txtCar, "nosuch");
    click(window_->cmdLoad);
    QVERIFY(!window_->hasUnsavedText());
  }

  // A load over unsaved text keeps it first, as a version of the car it
  // belongs to; text the code page cannot hold is kept as near as it can.
  void aLoadKeepsTheTextItReplaces() {
    QVERIFY(writeAll(carFile("ab12"), kCar));
    QVERIFY(writeAll(carFile("other"), kCar));
    load("ab12", "PF");
    typeAtTheEnd("by hand \u7EA2");
    const int boxes = int(dialogs_->messages.size());

    load("other", "PF");
    QCOMPARE(int(dialogs_->messages.size()), boxes);  // silently
    QCOMPARE(unsavedVersions("ab12"), QList<QByteArray>{kCar + "by hand ?"});
    QCOMPARE(unsavedVersions("other"), QList<QByteArray>{});

    // Saved text is not kept again.
    load("ab12", "PF");
    QCOMPARE(unsavedVersions("other"), QList<QByteArray>{});
  }

  // Before any load, the text is the car's named in the box.
  void textTypedBeforeAnyLoadIsKeptForTheNamedCar() {
    QVERIFY(writeAll(carFile("ab12"), kCar));
    typeInto(window_->txtCar, "ab12");
    typeAtTheEnd("notes");
    click(window_->cmdLoad);
    QCOMPARE(unsavedVersions("ab12"), QList<QByteArray>{"notes"});
  }

  void closingAsksAboutUnsavedText_data() {
    QTest::addColumn<bool>("edited");
    QTest::addColumn<QList<Choice>>("choices");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("fileSaved");
    QTest::addColumn<bool>("keptAsUnsaved");
    QTest::newRow("nothing unsaved: no question")
        << false << QList<Choice>{} << true << false << false;
    QTest::newRow("cancel stays") << true << QList<Choice>{Choice::Cancel} << false << false
                                  << false;
    QTest::newRow("discard closes and keeps the text")
        << true << QList<Choice>{Choice::Discard} << true << false << true;
    QTest::newRow("save writes and closes")
        << true << QList<Choice>{Choice::Save} << true << true << false;
  }
  void closingAsksAboutUnsavedText() {
    QFETCH(bool, edited);
    QFETCH(QList<Choice>, choices);
    QFETCH(bool, closes);
    QFETCH(bool, fileSaved);
    QFETCH(bool, keptAsUnsaved);
    QVERIFY(writeAll(carFile("ab12"), kCar));
    load("ab12", "PF");
    if (edited) typeAtTheEnd("x");
    const QByteArray text = window_->txtPVQ->tableText().toLatin1();
    dialogs_->unsavedChoices.assign(choices.begin(), choices.end());

    QCOMPARE(closeWindow(), closes);
    QCOMPARE(dialogs_->questions, edited ? QStringList{kQuestion} : QStringList{});
    QCOMPARE(readAll(carFile("ab12")), fileSaved ? text : kCar);
    QCOMPARE(unsavedVersions("ab12"),
             keptAsUnsaved ? QList<QByteArray>{text} : QList<QByteArray>{});
  }

  // Save from the close goes as the Save button does: a No to its question
  // about the car name, or a failed save, keeps the window open.
  void aSaveThatDoesNotHappenKeepsTheWindowOpen() {
    QVERIFY(writeAll(carFile("ab12"), kCar));
    load("ab12", "PF");
    typeAtTheEnd("x");
    typeInto(window_->txtCar, "renamed");
    dialogs_->unsavedChoices = {Choice::Save};
    dialogs_->yesNoAnswers = {false};
    QVERIFY(!closeWindow());
    QCOMPARE(dialogs_->questions.size(), qsizetype(2));
    QVERIFY(!QFile::exists(carFile("renamed")));

    typeInto(window_->txtCar, "ab12");
    QVERIFY(QFile::setPermissions(carFile("ab12"), QFileDevice::ReadOwner));
    dialogs_->unsavedChoices = {Choice::Save};
    dialogs_->yesNoAnswers = {true};
    QVERIFY(!closeWindow());
    QCOMPARE(dialogs_->messages.back().text.left(12), QStringLiteral("Error saving"));
    QCOMPARE(readAll(carFile("ab12")), kCar);
  }
};

QTEST_MAIN(UnsavedWorkTest)
#include "unsaved_work_test.moc"
