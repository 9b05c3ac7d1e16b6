// SPDX-License-Identifier: MIT
// The version history as the window offers it: what load and save keep,
// the table text's menu, and the dialog that puts an earlier version back
// in the table text.
#include <QAbstractButton>
#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTreeWidget>
#include <QUrl>
#include <memory>

#include "app/earlier_versions_dialog.h"
#include "app/shown_line_ends.h"
#include "app/table_text_edit.h"
#include "app/testing/window_test_fixture.h"
#include "codepage/code_page.h"
#include "store/file_lock.h"

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

const QString kSaveFailed = QStringLiteral(
    "Error saving.  I know this is a brief message but i have no idea what could have "
    "gone wrong to get it.");
const QString kLoadFailed = QStringLiteral("Error with load.  Check the name");
const QString kLoadNotKept =
    QStringLiteral("The car file as loaded could not be kept in the version history.");
const QString kChangedOnDisk = QStringLiteral(
    "The car file changed on disk since it was loaded. Replace it with the text in the box? The "
    "file as it was loaded and the file as it is now are kept in the version history either "
    "way.");

QByteArray row(const QByteArray& name, const QByteArray& cell1 = "c1") {
  return name + ',' + cell1 + ",c2,c3,c4,c5,c6,c7,c8,c9,c10,c11\n";
}

// What the dialog showed, read while it was open.
struct Seen {
  bool shown = false;
  QString title;
  QStringList rows;  // "kind | size | rows" of each version, as listed
  QString preview;
  bool previewReadOnly = false;
};

QStringList versionRows(const QTreeWidget* list) {
  QStringList rows;
  for (int i = 0; i < list->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = list->topLevelItem(i);
    rows << item->text(1) + " | " + item->text(2) + " | " + item->text(3);
  }
  return rows;
}

}  // namespace

class HistoryWindowTest : public WindowTestFixture {
  Q_OBJECT

 public slots:
  // Stands in for the desktop's file manager.
  void openUrl(const QUrl& url) { openedUrls_ << url; }

 private:
  QList<QUrl> openedUrls_;

  // The earlier-versions entry of the table text's menu: its text, or
  // nothing when it is disabled or missing.
  QString earlierVersionsEntry() {
    const std::unique_ptr<QMenu> menu(window_->tableTextMenu());
    const auto* action = menu->findChild<QAction*>("earlierVersionsAction");
    if (!action) return QStringLiteral("<missing>");
    return action->isEnabled() ? action->text() : QString();
  }

  // Opens the dialog from the menu; `answer` drives it as a user would,
  // after what it shows has been read into `seen`. The dialog is closed
  // in any case once `answer` has run.
  void openEarlierVersions(Seen* seen, std::function<void(pvq::EarlierVersionsDialog*)> answer) {
    dialogs_->earlierVersions = [seen, answer](pvq::EarlierVersionsDialog* dialog) {
      auto* list = dialog->findChild<QTreeWidget*>("versionList");
      auto* preview = dialog->findChild<pvq::TableTextEdit*>("versionPreview");
      seen->shown = list && preview;
      if (!seen->shown) return;
      seen->title = dialog->windowTitle();
      seen->rows = versionRows(list);
      seen->previewReadOnly = preview->isReadOnly();
      answer(dialog);
      seen->preview = preview->tableText();
    };
    const std::unique_ptr<QMenu> menu(window_->tableTextMenu());
    auto* action = menu->findChild<QAction*>("earlierVersionsAction");
    if (action) action->trigger();
  }

  // Selects the version at `index` with the arrow keys and puts it in the
  // text box with Return, as someone at the keyboard does.
  static void putWithKeys(pvq::EarlierVersionsDialog* dialog, int index) {
    auto* list = dialog->findChild<QTreeWidget*>("versionList");
    QTest::keyClick(list, Qt::Key_Home);
    for (int i = 0; i < index; ++i) QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
  }

  // A history of its own, with the versions kept from oldest to newest.
  [[nodiscard]] bool keepVersions(const QString& carName, const QList<QByteArray>& versions) {
    const auto history = store().carHistory(carName);
    if (!history) return false;
    for (const QByteArray& bytes : versions)
      if (!history->keep(bytes, pvq::VersionKind::Loaded, nullptr)) return false;
    return true;
  }

 private slots:
  void init() { QVERIFY(startWindow()); }
  void cleanup() { stopWindow(); }

  void menuOffersTheVersionsOfTheCarInTheBox_data() {
    QTest::addColumn<QString>("loaded");  // empty: no load
    QTest::addColumn<QString>("typed");   // then typed into the car box
    QTest::addColumn<QString>("entry");   // empty: disabled
    QTest::newRow("nothing kept yet") << ""
                                      << "zkroadster012"
                                      << "";
    QTest::newRow("the loaded car") << "ab12"
                                    << "ab12"
                                    << "Earlier versions of ab12\u2026";
    QTest::newRow("another car typed since") << "ab12"
                                             << "other"
                                             << "";
    QTest::newRow("an ampersand is shown as it is") << "r&d"
                                                    << "r&d"
                                                    << "Earlier versions of r&&d\u2026";
    QTest::newRow("a name that cannot be a file") << "ab12"
                                                  << "../ab12"
                                                  << "";
  }
  void menuOffersTheVersionsOfTheCarInTheBox() {
    QFETCH(QString, loaded);
    QFETCH(QString, typed);
    QFETCH(QString, entry);
    if (!loaded.isEmpty()) {
      QVERIFY(writeAll(carFile(loaded), "n" + row("car")));
      load(loaded, "PF");
      QCOMPARE(dialogs_->messageTexts(), QStringList());
    }
    typeInto(window_->txtCar, typed);
    QCOMPARE(earlierVersionsEntry(), entry);
    // The box's own entries stay.
    const std::unique_ptr<QMenu> menu(window_->tableTextMenu());
    QVERIFY(menu->findChild<QAction*>("edit-undo"));
    QVERIFY(menu->findChild<QAction*>("edit-paste"));
  }

  void theBoxOpensTheMenuWhenAsked() {
    QVERIFY(writeAll(carFile("ab12"), "n" + row("car")));
    load("ab12", "PF");
    QString entry;
    QTimer::singleShot(0, this, [&entry] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu) return;
      if (auto* action = menu->findChild<QAction*>("earlierVersionsAction")) entry = action->text();
      menu->close();
    });
    // What the desktop sends for the Menu key or a right click.
    const QPoint inside(5, 5);
    QContextMenuEvent event(QContextMenuEvent::Keyboard, inside,
                            window_->txtPVQ->viewport()->mapToGlobal(inside));
    QApplication::sendEvent(window_->txtPVQ->viewport(), &event);
    QCOMPARE(entry, QStringLiteral("Earlier versions of ab12\u2026"));
  }

  // Load, Generate File, Save, Load again: the backup then holds the
  // generated file, but the file as it was first loaded can still be put
  // back and saved.
  void theFileAsFirstLoadedComesBack() {
    const QByteArray original = "n" + row("hdr") + row("ab12body") + row("ab12wheel") + row("zz");
    QVERIFY(writeAll(carFile("ab12"), original));
    load("ab12", "PF");
    addColour("red");
    addColour("blu");
    click(window_->cmdWrite);
    click(window_->cmdSave);
    load("ab12", "PF");
    const QByteArray generated = readAll(carFile("ab12"));
    QCOMPARE(readAll(backupFile("ab12")), generated);
    QCOMPARE(dialogs_->messageTexts(), (QStringList{"Done", "Save successful"}));

    Seen seen;
    openEarlierVersions(&seen, [](pvq::EarlierVersionsDialog* dialog) { putWithKeys(dialog, 1); });
    QVERIFY(seen.shown);
    QCOMPARE(seen.title, QStringLiteral("PVQ Rorir"));
    // The save replaced the file as loaded, which was kept already.
    QCOMPARE(seen.rows, (QStringList{"loaded | " + QString::number(generated.size()) + " | 6",
                                     "loaded | " + QString::number(original.size()) + " | 4"}));
    QVERIFY(seen.previewReadOnly);
    QCOMPARE(seen.preview, QString::fromLatin1(original));
    QCOMPARE(window_->txtPVQ->tableText(), QString::fromLatin1(original));
    QCOMPARE(readAll(carFile("ab12")), generated);  // untouched until saved
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    QCOMPARE(QApplication::focusWidget(), window_->txtPVQ);

    // One step of Undo takes the restore back, and Redo brings it again.
    QTest::keyClick(window_->txtPVQ, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(window_->txtPVQ->tableText(), QString::fromLatin1(generated));
    QTest::keyClick(window_->txtPVQ, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(window_->txtPVQ->tableText(), QString::fromLatin1(original));

    click(window_->cmdSave);
    QCOMPARE(dialogs_->messageTexts().last(), QStringLiteral("Save successful"));
    QCOMPARE(readAll(carFile("ab12")), original);
  }

  // Save with no row in the text box, before any load or after a failed
  // one, leaves the car file as it is.
  void aTextWithoutRowsNeverReplacesTheCar_data() {
    QTest::addColumn<bool>("failedLoadFirst");
    QTest::newRow("save right after the start") << false;
    QTest::newRow("save after a load that failed") << true;
  }
  void aTextWithoutRowsNeverReplacesTheCar() {
    QFETCH(bool, failedLoadFirst);
    const QByteArray car = "n" + row("zkroadster012body");
    QVERIFY(writeAll(carFile("zkroadster012"), car));
    if (failedLoadFirst) {
      load("nosuch", "PF");
      typeInto(window_->txtCar, "zkroadster012");
      dialogs_->yesNoAnswers = {true};
      dialogs_->messages.clear();
    }
    click(window_->cmdSave);
    QCOMPARE(dialogs_->messageTexts(), QStringList{kSaveFailed});
    QVERIFY2(dialogs_->messages[0].details.contains("the text holds no row"),
             qPrintable(dialogs_->messages[0].details));
    QCOMPARE(readAll(carFile("zkroadster012")), car);
  }

  // Another program changes the car file after the load. Save asks before
  // it replaces the change, No the default; whatever the answer, the file
  // as loaded and the file as changed are both in the history, and the
  // change can be put back.
  void aChangeMadeElsewhereIsAskedAboutAndKept_data() {
    QTest::addColumn<bool>("replace");
    QTest::newRow("yes: the text in the box replaces the change") << true;
    QTest::newRow("no: the change stays in place") << false;
  }
  void aChangeMadeElsewhereIsAskedAboutAndKept() {
    QFETCH(bool, replace);
    const QByteArray loaded = "n" + row("ab12body");
    const QByteArray elsewhere = "n" + row("ab12body", "edited elsewhere") + row("ab12new");
    const QByteArray mine = "n" + row("ab12body", "mine");
    QVERIFY(writeAll(carFile("ab12"), loaded));
    load("ab12", "PF");
    QVERIFY(writeAll(carFile("ab12"), elsewhere));
    window_->txtPVQ->replaceTableText(QString::fromLatin1(mine));
    dialogs_->yesNoAnswers = {replace};
    click(window_->cmdSave);

    QCOMPARE(dialogs_->questions, QStringList{kChangedOnDisk});
    const QString details = dialogs_->questionDetails.value(0);
    QVERIFY2(details.startsWith("\"" + QDir::toNativeSeparators(carFile("ab12")) +
                                "\": " + QString::number(loaded.size()) + " bytes, last changed "),
             qPrintable(details));
    QVERIFY2(details.contains(", when it was loaded; now " + QString::number(elsewhere.size()) +
                              " bytes, last changed "),
             qPrintable(details));
    QCOMPARE(dialogs_->messageTexts(),
             replace ? QStringList{QStringLiteral("Save successful")} : QStringList());
    QCOMPARE(readAll(carFile("ab12")), replace ? mine : elsewhere);
    QCOMPARE(window_->txtPVQ->tableText(), QString::fromLatin1(mine));

    Seen seen;
    openEarlierVersions(&seen, [](pvq::EarlierVersionsDialog* dialog) { putWithKeys(dialog, 0); });
    QCOMPARE(seen.rows, (QStringList{"loaded | " + QString::number(elsewhere.size()) + " | 2",
                                     "loaded | " + QString::number(loaded.size()) + " | 1"}));
    QCOMPARE(window_->txtPVQ->tableText(), QString::fromLatin1(elsewhere));

    // Once the window has written the file itself, its next save asks
    // nothing; while the change stands, every save asks again.
    dialogs_->questions.clear();
    dialogs_->messages.clear();
    click(window_->cmdSave);
    QCOMPARE(dialogs_->questions, replace ? QStringList() : QStringList{kChangedOnDisk});
    QCOMPARE(readAll(carFile("ab12")), elsewhere);
  }

  // Entries planted in the history under versions' names: the dialog lists
  // them, reads nothing through them and waits on none of them, says why
  // when one is picked, and lets none be put in the text box.
  void plantedVersionsCannotBePut() {
#ifndef Q_OS_UNIX
    QSKIP("Links and FIFOs are planted the Unix way");
#else
    QVERIFY(keepVersions("ab12", {"n" + row("first")}));
    const auto history = store().carHistory("ab12");
    const QString device = history->folder() + "/2030-01-01T00-00-00.000Z-loaded.pvq";
    const QString fifo = history->folder() + "/2030-01-01T00-00-00.001Z-loaded.pvq";
    QCOMPARE(::symlink("/dev/zero", QFile::encodeName(device).constData()), 0);
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

    pvq::EarlierVersionsDialog dialog(*history, "ab12", "\n", window_.get());
    auto* list = dialog.findChild<QTreeWidget*>("versionList");
    auto* problem = dialog.findChild<QLabel*>("versionProblem");
    auto* put = dialog.findChild<QPushButton*>("putButton");
    auto* preview = dialog.findChild<pvq::TableTextEdit*>("versionPreview");
    QCOMPARE(versionRows(list),
             (QStringList{"loaded | 0 | ?", "loaded | 0 | ?", "loaded | 42 | 1"}));
    QVERIFY2(list->topLevelItem(0)->toolTip(3).endsWith("it is a FIFO (named pipe), not a file"),
             qPrintable(list->topLevelItem(0)->toolTip(3)));

    const QStringList reasons = {"it is a FIFO (named pipe), not a file",
                                 "it is a symbolic link to \"/dev/zero\", and no link is followed "
                                 "here"};
    for (int i = 0; i < 2; ++i) {
      list->setCurrentItem(list->topLevelItem(i));
      QVERIFY(problem->isVisibleTo(&dialog));
      QVERIFY2(problem->text().endsWith(reasons[i]), qPrintable(problem->text()));
      QVERIFY(!put->isEnabled());
      QCOMPARE(preview->tableText(), QString());
    }
    list->setCurrentItem(list->topLevelItem(2));
    QVERIFY(put->isEnabled());
    QCOMPARE(preview->tableText(), QString::fromLatin1("n" + row("first")));
#endif
  }

  // Another program holds the car's lock and does not let it go: load and
  // save each wait for it no longer than the window's bound, then go on
  // without the history and say so.
  void aLockHeldElsewhereHoldsNothingUp() {
    QVERIFY(writeAll(carFile("ab12"), "n" + row("ab12body")));
    pvq::FileLock held;
    QString error;
    QVERIFY2(store().carHistory("ab12")->lock(&held, &error), qPrintable(error));
    const QString reason = QStringLiteral(
        "its lock file \".lock\" cannot be used: another program has held it for "
        "longer than 2 seconds");
    QElapsedTimer clock;
    clock.start();

    load("ab12", "PF");
    QCOMPARE(dialogs_->messageTexts(), QStringList{kLoadNotKept});
    QVERIFY2(dialogs_->messages[0].details.endsWith(reason),
             qPrintable(dialogs_->messages[0].details));
    QCOMPARE(window_->txtPVQ->tableText(), QString::fromLatin1("n" + row("ab12body")));

    dialogs_->messages.clear();
    window_->txtPVQ->replaceTableText(QString::fromLatin1("n" + row("ab12saved")));
    click(window_->cmdSave);
    QCOMPARE(dialogs_->messageTexts(), QStringList{QStringLiteral("Save successful")});
    // What was written, then why the file it replaced was not kept.
    const QStringList lines = dialogs_->messages[0].details.split(u'\n');
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines[1].startsWith("The car file this save replaced could not be kept in the "
                                 "version history: "),
             qPrintable(lines[1]));
    QVERIFY2(lines[1].endsWith(reason), qPrintable(lines[1]));
    QCOMPARE(readAll(carFile("ab12")), "n" + row("ab12saved"));
    // Two waits of 2 seconds, with room to spare on a busy machine: not the
    // 30 seconds a script waits, nor for ever.
    QVERIFY2(clock.elapsed() < 15000, qPrintable(QString::number(clock.elapsed())));

    // Let go, the next save keeps the file it replaces again.
    held.unlock();
    dialogs_->messages.clear();
    window_->txtPVQ->replaceTableText(QString::fromLatin1("n" + row("ab12again")));
    click(window_->cmdSave);
    QCOMPARE(dialogs_->messageTexts(), QStringList{QStringLiteral("Save successful")});
    QVERIFY2(!dialogs_->messages[0].details.contains(u'\n'),
             qPrintable(dialogs_->messages[0].details));
  }

  void closingTheDialogChangesNothing() {
    QVERIFY(writeAll(carFile("ab12"), "n" + row("ab12body")));
    load("ab12", "PF");
    window_->txtPVQ->setTableText("typed by hand");
    Seen seen;
    openEarlierVersions(&seen, [](pvq::EarlierVersionsDialog* dialog) {
      QTest::keyClick(dialog->findChild<QTreeWidget*>("versionList"), Qt::Key_Escape);
    });
    QVERIFY(seen.shown);
    QCOMPARE(window_->txtPVQ->tableText(), QStringLiteral("typed by hand"));
  }

  // A history that cannot be written stops neither load nor save, and the
  // window says so: for the load in a box of its own once the load has
  // ended, for the save in the second line of its closing box.
  void aHistoryThatCannotBeWritten_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("loadMessages");
    QTest::addColumn<bool>("readOnlyCarFile");
    QTest::newRow("load and save succeed")
        << "n" + row("ab12body") << QStringList{kLoadNotKept} << false;
    QTest::newRow("the parse fails")
        << QByteArray(",ab12") << QStringList{kLoadFailed, kLoadNotKept} << false;
    QTest::newRow("the save fails") << "n" + row("ab12body") << QStringList{kLoadNotKept} << true;
  }
  void aHistoryThatCannotBeWritten() {
    QFETCH(QByteArray, file);
    QFETCH(QStringList, loadMessages);
    QFETCH(bool, readOnlyCarFile);
    stopWindow();
    QVERIFY(startWindow(false));
    QVERIFY(writeAll(carFile("ab12"), file));

    load("ab12", "PF");
    QCOMPARE(dialogs_->messageTexts(), loadMessages);
    QVERIFY2(dialogs_->messages.back().details.contains("is in the way: it is not a folder"),
             qPrintable(dialogs_->messages.back().details));
    QCOMPARE(window_->txtPVQ->tableText(), QString::fromLatin1(file));
    QCOMPARE(readAll(backupFile("ab12")), file);
    QCOMPARE(earlierVersionsEntry(), QString());

    if (readOnlyCarFile) QVERIFY(QFile::setPermissions(carFile("ab12"), QFileDevice::ReadOwner));
    dialogs_->messages.clear();
    window_->txtPVQ->replaceTableText(QString::fromLatin1("n" + row("ab12saved")));
    click(window_->cmdSave);
    QCOMPARE(dialogs_->messageTexts(),
             QStringList{readOnlyCarFile ? kSaveFailed : QStringLiteral("Save successful")});
    const QStringList lines = dialogs_->messages[0].details.split('\n');
    // What was written, or why nothing was; then the history's problem.
    QCOMPARE(lines.size(), 2);
    if (readOnlyCarFile)
      QVERIFY2(lines[0].endsWith("the file is read-only"), qPrintable(lines[0]));
    else
      QVERIFY2(lines[0].startsWith("Written to "), qPrintable(lines[0]));
    QVERIFY2(lines.back().startsWith("The car file this save replaced could not be kept in the "
                                     "version history: Cannot keep a version in "),
             qPrintable(lines.back()));
    QCOMPARE(readAll(carFile("ab12")), readOnlyCarFile ? file : QByteArray("n" + row("ab12saved")));
  }

  // ---------------------------------------------------------------------
  // The dialog on its own.

  void dialogWorksWithoutAMouse() {
    QVERIFY(keepVersions("ab12", {"n" + row("first"), "n" + row("second") + row("more")}));
    pvq::EarlierVersionsDialog dialog(*store().carHistory("ab12"), "ab12", "\n", window_.get());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("PVQ Rorir"));
    QVERIFY(dialog.isModal());

    auto* list = dialog.findChild<QTreeWidget*>("versionList");
    auto* preview = dialog.findChild<pvq::TableTextEdit*>("versionPreview");
    QVERIFY(list && preview);
    QCOMPARE(versionRows(list), (QStringList{"loaded | 83 | 2", "loaded | 42 | 1"}));
    QTRY_COMPARE(QApplication::focusWidget(), list);
    QCOMPARE(preview->tableText(), QString::fromLatin1("n" + row("second") + row("more")));
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(preview->tableText(), QString::fromLatin1("n" + row("first")));

    // Every control is named, for screen readers and for tests.
    int controls = 0;
    for (QWidget* control : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (!qobject_cast<QAbstractButton*>(control) && !qobject_cast<QAbstractItemView*>(control) &&
          !qobject_cast<QPlainTextEdit*>(control) && !qobject_cast<QLabel*>(control))
        continue;
      ++controls;
      QVERIFY2(!control->objectName().isEmpty(), control->metaObject()->className());
      QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(control->objectName()));
    }
    QCOMPARE(controls, 8);  // three labels, the list, the preview, three buttons

    // Tab reaches every control in order, and Return on the list puts.
    QStringList order;
    for (int i = 0; i < 5; ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      order << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(order, (QStringList{"versionPreview", "putButton", "showFolderButton", "closeButton",
                                 "versionList"}));
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.chosenText(), QString::fromLatin1("n" + row("first")));
  }

  void dialogShowsTheBytesAsTheTableTextShowsThem() {
    const QByteArray bytes = "n" + row("ab12body") + "zz,\xA0,\x81\r\n";
    QVERIFY(keepVersions("ab12", {bytes}));
    pvq::EarlierVersionsDialog dialog(*store().carHistory("ab12"), "ab12", "\n", window_.get());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCoreApplication::processEvents();  // the colouring runs from the event loop
    auto* preview = dialog.findChild<pvq::TableTextEdit*>("versionPreview");
    const QString expected = pvq::decodeCodePage(std::string_view(bytes.constData(), bytes.size()));
    QCOMPARE(preview->tableText(), expected);
    QVERIFY(preview->document()->toRawText().contains(QChar(pvq::kCarriageReturnSymbol)));
    // The car's row is coloured as in the window, the other row is not.
    const auto formatOf = [&](int block) {
      const QTextBlock line = preview->document()->findBlockByNumber(block);
      const auto formats = line.layout()->formats();
      return formats.isEmpty() ? QTextCharFormat() : formats.first().format;
    };
    QCOMPARE(formatOf(0).fontWeight(), int(QFont::Bold));
    QVERIFY(formatOf(1).fontWeight() != int(QFont::Bold));

    QTest::mouseClick(dialog.findChild<QPushButton*>("putButton"), Qt::LeftButton);
    QCOMPARE(dialog.chosenText(), expected);
  }

  void showFolderOpensTheCarsFolder() {
    QVERIFY(keepVersions("ab12", {"n" + row("first")}));
    QDesktopServices::setUrlHandler("file", this, "openUrl");
    const auto history = store().carHistory("ab12");
    pvq::EarlierVersionsDialog dialog(*history, "ab12", "\n", window_.get());
    QTest::mouseClick(dialog.findChild<QPushButton*>("showFolderButton"), Qt::LeftButton);
    QDesktopServices::unsetUrlHandler("file");
    QCOMPARE(openedUrls_, QList<QUrl>{QUrl::fromLocalFile(history->folder())});
    QVERIFY(!dialog.findChild<QLabel*>("versionProblem")->isVisibleTo(&dialog));
  }

  void aVersionThatCannotBeReadCannotBePut() {
    QVERIFY(keepVersions("ab12", {"n" + row("first"), "n" + row("second")}));
    const auto history = store().carHistory("ab12");
    pvq::EarlierVersionsDialog dialog(*history, "ab12", "\n", window_.get());
    QList<pvq::CarVersion> versions;
    QVERIFY(history->versions(&versions, nullptr));
    QVERIFY(QFile::remove(versions[1].path));

    auto* list = dialog.findChild<QTreeWidget*>("versionList");
    list->setCurrentItem(list->topLevelItem(1));
    auto* problem = dialog.findChild<QLabel*>("versionProblem");
    QVERIFY(problem->isVisibleTo(&dialog));
    QVERIFY2(problem->text().startsWith("Cannot read the version \"" + versions[1].id + "\""),
             qPrintable(problem->text()));
    QVERIFY(!dialog.findChild<QPushButton*>("putButton")->isEnabled());
    QCOMPARE(dialog.findChild<pvq::TableTextEdit*>("versionPreview")->tableText(), QString());
  }
};

QTEST_MAIN(HistoryWindowTest)
#include "history_window_test.moc"
