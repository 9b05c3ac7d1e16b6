// SPDX-License-Identifier: MIT
// What the window tells a user whose data folder holds odd or hostile
// files: the fixed load or save message, with the store's reason as the
// box's second line, and nothing written where it should not be. FIFOs
// and links are made with the system's calls, so this runs on Unix only;
// Windows finds files ignoring case by itself.
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include "app/table_text_edit.h"
#include "app/testing/window_test_fixture.h"
#include "store/car_store.h"

namespace {

// The fixed first line of the message box after a failed load; rows compare it exactly, double
// spaces included, and the store's reason is checked separately as the box's second line.
const QString kLoadFailed = QStringLiteral("Error with load.  Check the name");
const QString kSaveFailed = QStringLiteral(
    "Error saving.  I know this is a brief message but i have no idea what could have "
    "gone wrong to get it.");
// One car row, used as the file contents in several layouts and compared after a load with both
// the box's text and the backup file.
const QByteArray kCar = "n,abc,1,2,3,4,5,6,7,8,9,10,11\n";

// What stands in the data folder under the car's name.
enum Layout {
  // A named pipe made with mkfifo (mode 0644) in place of abc.pvq.
  kFifoCar,
  kDirectoryCar,
  // abc.pvq is a symbolic link whose target is the absolute path /dev/zero.
  kLinkToEndlessDevice,
  // The link target is relative, so it resolves inside the data folder; this is why the expected
  // reason names "%D/gone.pvq".
  kDanglingLink,
  // A regular file one byte larger than pvq::kLargestCarFileBytes.
  kOversizedCar,
  // Two files, ABC.pvq and abc.PVQ, that both match the car name "Abc" if case is ignored, and
  // neither matches it exactly.
  kTwoCasings,
  // An empty folder, used for a car name that is too long.
  kNothing,
  // A normal abc.pvq, with a named pipe at abc.BAK.
  kFifoBackup,
};

}  // namespace

// Each test function runs between init and cleanup, so it gets its own window. The Layout value
// passes through the data table as an int and is cast back before arrange uses it.
class HostileFilesTest : public WindowTestFixture {
  Q_OBJECT

 private:
  QString inData(const QString& name) const { return dataDir_->path() + '/' + name; }
  // The listing includes System and Hidden entries, so FIFOs, symbolic links (dangling ones too)
  // and dot files all appear. Comparing this list before and after an action shows whether
  // anything was created or removed.
  QStringList dataEntries() const {
    return QDir(dataDir_->path())
        .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
  }

  // Returns false if any step of the setup fails, so the QVERIFY around it stops the row before
  // the window acts. The final return false is reached only for a value outside the enum.
  [[nodiscard]] bool arrange(Layout layout) {
    const auto fifo = [](const QString& path) {
      return ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0;
    };
    const auto link = [](const char* target, const QString& path) {
      // symlink stores the target text as given, so a relative target is resolved against the
      // link's own folder.
      return ::symlink(target, QFile::encodeName(path).constData()) == 0;
    };
    switch (layout) {
      case kFifoCar:
        return fifo(inData("abc.pvq"));
      case kDirectoryCar:
        return QDir(dataDir_->path()).mkdir("abc.pvq");
      case kLinkToEndlessDevice:
        return link("/dev/zero", inData("abc.pvq"));
      case kDanglingLink:
        return link("gone.pvq", inData("abc.pvq"));
      case kOversizedCar: {
        QFile file(inData("abc.pvq"));
        // Opening for writing creates the file, and resize then grows it to kLargestCarFileBytes +
        // 1 bytes; the row's expected text gives this as 33553409.
        return file.open(QIODevice::WriteOnly) && file.resize(pvq::kLargestCarFileBytes + 1);
      }
      case kTwoCasings:
        return writeAll(inData("ABC.pvq"), kCar) && writeAll(inData("abc.PVQ"), kCar);
      case kNothing:
        return true;
      case kFifoBackup:
        return writeAll(inData("abc.pvq"), kCar) && fifo(inData("abc.BAK"));
    }
    return false;
  }

  // The reason with "%D" standing for the data folder.
  QString expandFolder(QString text) const {
    // Replaces every "%D" with the data folder in native separator form, so the expected text
    // matches the path the store reports.
    return text.replace("%D", QDir::toNativeSeparators(dataDir_->path()));
  }

  // Builds the reason for the row whose car name is 252 'a' characters. QString::arg fills only %1
  // and %2, so "%D" is left for expandFolder.
  static QString tooLongReason(const char* operation) {
    return QStringLiteral(
               "%1 \"%D/%2.pvq\": the car name is 252 bytes long as a file name; it may be at most "
               "251 bytes long")
        .arg(QLatin1String(operation), QString(252, u'a'));
  }
  // The two clashing names appear in the order ABC.pvq, abc.PVQ, and the count 2 is part of the
  // expected text.
  static QString twoCasingsReason(const char* operation) {
    return QStringLiteral(
               "%1 \"%D/Abc.pvq\": 2 files differ from \"Abc.pvq\" only in case (\"ABC.pvq\", "
               "\"abc.PVQ\"), and Windows cannot tell them apart; rename or remove all but one")
        .arg(QLatin1String(operation));
  }
  // `what` describes the link's target after "a symbolic link to"; it is quoted into the expected
  // reason as given.
  static QString linkReason(const char* operation, const char* what) {
    return QStringLiteral("%1 \"%D/abc.pvq\": it is a symbolic link to %2")
        .arg(QLatin1String(operation), QLatin1String(what));
  }
  // Both data functions use this, so every row has the same three columns: the name typed, the
  // Layout as an int, and the expected reason with "%D" still unexpanded.
  static void addColumns() {
    QTest::addColumn<QString>("carName");
    QTest::addColumn<int>("layout");
    QTest::addColumn<QString>("details");
  }

 private slots:
  // QVERIFY fails the test function at once if the window does not start.
  void init() { QVERIFY(startWindow()); }
  void cleanup() { stopWindow(); }

  void loadRefusal_data() {
    addColumns();
    constexpr char kRead[] = "Cannot read car file";
    QTest::newRow("FIFO as the car file")
        << "abc" << int(kFifoCar)
        << "Cannot read car file \"%D/abc.pvq\": it is a FIFO (named pipe), not a file";
    QTest::newRow("directory as the car file")
        << "abc" << int(kDirectoryCar)
        << "Cannot read car file \"%D/abc.pvq\": it is a directory, not a file";
    QTest::newRow("link to an endless device")
        << "abc" << int(kLinkToEndlessDevice)
        << linkReason(kRead, "\"/dev/zero\", which is a character device, not a file");
    QTest::newRow("dangling link") << "abc" << int(kDanglingLink)
                                   << linkReason(kRead, "\"%D/gone.pvq\", which does not exist");
    QTest::newRow("file past the size bound")
        << "abc" << int(kOversizedCar)
        << "Cannot read car file \"%D/abc.pvq\": it is 32.0 MB (33553409 bytes), more than a car "
           "file can hold (33553408 bytes)";
    QTest::newRow("names that differ only in case")
        << "Abc" << int(kTwoCasings) << twoCasingsReason(kRead);
    QTest::newRow("name one byte too long")
        << QString(252, u'a') << int(kNothing) << tooLongReason(kRead);
    // Loading writes a backup (the case-insensitive test below checks for it), so a FIFO at
    // abc.BAK makes the load fail with a backup-write reason, not a read reason.
    QTest::newRow("FIFO at the backup")
        << "abc" << int(kFifoBackup)
        << "Cannot write backup file \"%D/abc.BAK\": it is a FIFO (named pipe), not a file";
  }
  // Arranges the folder, takes a snapshot of its entries, then loads. The test expects exactly one
  // message, with the load text, the expected reason as details, and the folder listing unchanged.
  void loadRefusal() {
    QFETCH(QString, carName);
    QFETCH(int, layout);
    QFETCH(QString, details);
    QVERIFY(arrange(Layout(layout)));
    const QStringList before = dataEntries();

    load(carName, "PF");
    QCOMPARE(dialogs_->messageTexts(), QStringList{kLoadFailed});
    QCOMPARE(dialogs_->messages[0].details, expandFolder(details));
    QCOMPARE(dataEntries(), before);
  }

  // Same layouts as for loading, except that there are no rows for kOversizedCar or kFifoBackup.
  void saveRefusal_data() {
    addColumns();
    constexpr char kSave[] = "Cannot save car file";
    QTest::newRow("FIFO as the car file")
        << "abc" << int(kFifoCar)
        << "Cannot save car file \"%D/abc.pvq\": it is a FIFO (named pipe), not a file";
    QTest::newRow("directory as the car file")
        << "abc" << int(kDirectoryCar)
        << "Cannot save car file \"%D/abc.pvq\": it is a directory, not a file";
    QTest::newRow("link to an endless device")
        << "abc" << int(kLinkToEndlessDevice)
        << linkReason(kSave, "\"/dev/zero\", which is a character device, not a file");
    QTest::newRow("dangling link") << "abc" << int(kDanglingLink)
                                   << linkReason(kSave, "\"%D/gone.pvq\", which does not exist");
    QTest::newRow("names that differ only in case")
        << "Abc" << int(kTwoCasings) << twoCasingsReason(kSave);
    QTest::newRow("name one byte too long")
        << QString(252, u'a') << int(kNothing) << tooLongReason(kSave);
  }
  // Types the name first and then sets carNameChanged to 0, so the save runs with that field at 0
  // no matter what typing left in it. The table text "n,new" gives the save something to write.
  void saveRefusal() {
    QFETCH(QString, carName);
    QFETCH(int, layout);
    QFETCH(QString, details);
    QVERIFY(arrange(Layout(layout)));
    const QStringList before = dataEntries();
    typeInto(window_->txtCar, carName);
    window_->carNameChanged = 0;
    window_->txtPVQ->setTableText(QStringLiteral("n,new\n"));

    click(window_->cmdSave);
    QCOMPARE(dialogs_->messageTexts(), QStringList{kSaveFailed});
    QCOMPARE(dialogs_->messages[0].details, expandFolder(details));
    // The refused save leaves the folder listing exactly as it was before the save.
    QCOMPARE(dataEntries(), before);
  }

  // Windows, and the game under Wine, take "ZKroadster012" and
  // "zkroadster012.pvq" for one file.
  void nameDifferingOnlyInCaseLoadsAndSavesThatFile() {
    // Only the lower-case file exists, and it is loaded under a mixed-case name.
    QVERIFY(writeAll(inData("zkroadster012.pvq"), kCar));
    load("ZKroadster012", "PF");
    QCOMPARE(dialogs_->messageTexts(), QStringList());
    QCOMPARE(window_->txtPVQ->tableText(), QString::fromLatin1(kCar));
    // The backup takes the casing of the file that was found, not of the name typed.
    QCOMPARE(readAll(inData("zkroadster012.BAK")), kCar);

    window_->txtPVQ->setTableText(QStringLiteral("n,new\n"));
    click(window_->cmdSave);
    QCOMPARE(dialogs_->messageTexts(), QStringList{"Save successful"});
    QCOMPARE(readAll(inData("zkroadster012.pvq")), QByteArray("n,new\n"));
    // entryList sorts by name by default. Exactly these two files means the save wrote into the
    // existing file and did not create a ZKroadster012.pvq beside it.
    QCOMPARE(QDir(dataDir_->path()).entryList(QDir::Files),
             (QStringList{"zkroadster012.BAK", "zkroadster012.pvq"}));
  }

  // An archive that put "abc.BAK -> ../../.bashrc" beside the car.
  void backupLinkIsReplacedNotFollowed() {
    // The target file lives outside the data folder; abc.BAK is an absolute symbolic link to it.
    QTemporaryDir elsewhere;
    QVERIFY(elsewhere.isValid());
    const QString precious = elsewhere.path() + "/bashrc";
    QVERIFY(writeAll(precious, "precious\n"));
    QVERIFY(writeAll(inData("abc.pvq"), kCar));
    QVERIFY(::symlink(QFile::encodeName(precious).constData(),
                      QFile::encodeName(inData("abc.BAK")).constData()) == 0);

    load("abc", "PF");
    QCOMPARE(dialogs_->messageTexts(), QStringList());
    // The link's target keeps its contents, and abc.BAK becomes a regular file holding the car.
    QCOMPARE(readAll(precious), QByteArray("precious\n"));
    QVERIFY(!QFileInfo(inData("abc.BAK")).isSymLink());
    QCOMPARE(readAll(inData("abc.BAK")), kCar);
  }
};

// QTEST_MAIN supplies main(); the moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(HostileFilesTest)
#include "hostile_files_test.moc"
