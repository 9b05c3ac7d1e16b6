// SPDX-License-Identifier: MIT
#include "store/car_store.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "store/car_paths.h"
#include "store/file_size_signal.h"
#include "store/testing/store_printers.h"
#include "store/version_history.h"
#include "testing/labelled_case.h"
#include "testing/qt_printers.h"

#ifdef Q_OS_LINUX
#include "store/testing/failing_system_calls.h"
#endif

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#endif

namespace pvq {
namespace {

QByteArray readRaw(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    ADD_FAILURE() << "cannot open " << path.toStdString();
    return {};
  }
  return file.readAll();
}

void writeRaw(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
  ASSERT_EQ(file.write(bytes), bytes.size());
}

QString native(const QString& path) { return QDir::toNativeSeparators(path); }

// A temporary root holding the data folder zod/shop/mtl, so that tests can
// also see what a store would have written next to or above it.
class CarStoreTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(root_.isValid());
    ASSERT_TRUE(QDir(root_.path()).mkpath("zod/shop/mtl"));
    dataDir_ = root_.path() + "/zod/shop/mtl";
  }

  QString inData(const QString& fileName) const { return dataDir_ + '/' + fileName; }

  // Every name in the data folder, hidden ones and leftovers included.
  QStringList dataEntries() const {
    return QDir(dataDir_).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  }

  // Every file and folder under the root with its content.
  std::map<std::string, std::string> tree() const {
    std::map<std::string, std::string> result;
    QDirIterator it(root_.path(),
                    QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    const QDir root(root_.path());
    while (it.hasNext()) {
      const QString path = it.next();
      result[root.relativeFilePath(path).toStdString()] =
          it.fileInfo().isDir() ? "<folder>" : readRaw(path).toStdString();
    }
    return result;
  }

  QTemporaryDir root_;
  QString dataDir_;
};

TEST(CarStorePaths, ConcatenatesFolderNameAndExtension) {
  EXPECT_EQ(CarStore("/d").carFilePath("abc"), "/d/abc.pvq");
  EXPECT_EQ(CarStore("/d/").carFilePath("abc"), "/d/abc.pvq");
  EXPECT_EQ(CarStore("/d").backupFilePath("abc"), "/d/abc.BAK");
  EXPECT_EQ(CarStore("/d").carFilePath(" Abc x "), "/d/ Abc x .pvq");
  EXPECT_EQ(CarStore("/d").carFilePath(""), "/d/.pvq");
  EXPECT_EQ(CarStore("/d").backupFilePath(""), "/d/.BAK");
}

#ifndef Q_OS_WIN
TEST(CarStorePaths, DefaultCarFileLiesInTheUsersDriveC) {
  QProcessEnvironment environment;
  environment.insert("HOME", "/home/u");
  EXPECT_EQ(CarStore(hostDataDirectory(environment)).carFilePath("zkroadster012"),
            "/home/u/.wine/drive_c/zod/shop/mtl/zkroadster012.pvq");
}
#endif

// ---------------------------------------------------------------------------
// Bytes go through load, backup and save unchanged.

struct ContentCase : pvq::test::Labelled {
  QByteArray bytes;
};

QByteArray everyByteWithMixedLineEnds() {
  QByteArray bytes("n");
  for (int value = 0; value < 256; ++value) bytes.append(char(value));
  bytes.append("\r\nrow,1,,x\nrow,2\r\n\n");
  return bytes;
}

class ContentTest : public CarStoreTest, public testing::WithParamInterface<ContentCase> {};

TEST_P(ContentTest, LoadsByteForByte) {
  writeRaw(inData("abc.pvq"), GetParam().bytes);
  QByteArray bytes("stale");
  QString error;
  ASSERT_TRUE(CarStore(dataDir_).readCarFile("abc", &bytes, &error)) << error.toStdString();
  EXPECT_EQ(bytes, GetParam().bytes);
  EXPECT_EQ(error, QString());
}

TEST_P(ContentTest, BacksUpByteForByte) {
  QString error;
  ASSERT_TRUE(CarStore(dataDir_).writeBackup("abc", GetParam().bytes, &error))
      << error.toStdString();
  EXPECT_EQ(readRaw(inData("abc.BAK")), GetParam().bytes);
}

TEST_P(ContentTest, SavesByteForByte) {
  QString error;
  ASSERT_TRUE(CarStore(dataDir_).saveCarFile("abc", GetParam().bytes, &error))
      << error.toStdString();
  EXPECT_EQ(readRaw(inData("abc.pvq")), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(Contents, ContentTest,
                         testing::Values(ContentCase{"every byte value, CR LF and LF",
                                                     everyByteWithMixedLineEnds()},
                                         ContentCase{"empty", QByteArray()},
                                         ContentCase{"no line end at the end", QByteArray("n,a,b")},
                                         ContentCase{"lone CR at the end", QByteArray("n,a\r")},
                                         ContentCase{"only NUL bytes", QByteArray(3, '\0')}));

// ---------------------------------------------------------------------------
// Load

TEST_F(CarStoreTest, LoadOfMissingFileFailsAndCreatesNothing) {
  QByteArray bytes("stale");
  QString error;
  EXPECT_FALSE(CarStore(dataDir_).readCarFile("nope", &bytes, &error));
#ifdef Q_OS_WIN
  // The reason is the system's own words, which differ between Windows
  // versions and languages.
  EXPECT_TRUE(error.startsWith("Cannot read car file \"" + native(inData("nope.pvq")) + "\": "))
      << error.toStdString();
#else
  EXPECT_EQ(error, "Cannot read car file \"" + native(inData("nope.pvq")) +
                       "\": No such file or directory");
#endif
  EXPECT_EQ(bytes, QByteArray());
  EXPECT_EQ(dataEntries(), QStringList());
}

TEST_F(CarStoreTest, LoadOfFolderFails) {
  ASSERT_TRUE(QDir(dataDir_).mkdir("abc.pvq"));
  QByteArray bytes;
  QString error;
  EXPECT_FALSE(CarStore(dataDir_).readCarFile("abc", &bytes, &error));
  EXPECT_EQ(error, "Cannot read car file \"" + native(inData("abc.pvq")) +
                       "\": it is a directory, not a file");
}

TEST_F(CarStoreTest, BackupHoldsTheFileAsAtTheLatestLoad) {
  const CarStore store(dataDir_);
  const auto load = [&] {
    QByteArray bytes;
    QString error;
    ASSERT_TRUE(store.readCarFile("abc", &bytes, &error)) << error.toStdString();
    ASSERT_TRUE(store.writeBackup("abc", bytes, &error)) << error.toStdString();
  };
  writeRaw(inData("abc.pvq"), "n,first,version,that,is,longer\r\n");
  load();
  EXPECT_EQ(readRaw(inData("abc.BAK")), "n,first,version,that,is,longer\r\n");

  // A shorter second version shows a backup overwritten in place.
  writeRaw(inData("abc.pvq"), "n,second\n");
  load();
  EXPECT_EQ(readRaw(inData("abc.BAK")), "n,second\n");
  EXPECT_EQ(dataEntries(), QStringList({"abc.BAK", "abc.pvq"}));
}

// The file names are the car name and the extension, plainly joined. Windows
// drops dots and spaces at the end of a file name, but never here, where
// the extension always follows the name.
struct PlainNameCase : pvq::test::Labelled {
  const char* name;
  QStringList entries;  // what the data folder holds afterwards
};

class PlainNameTest : public CarStoreTest, public testing::WithParamInterface<PlainNameCase> {};

TEST_P(PlainNameTest, SaveLoadAndBackupUseTheNameAsItStands) {
  const CarStore store(dataDir_);
  const QString name = QString::fromUtf8(GetParam().name);
  QByteArray bytes;
  QString error;
  ASSERT_TRUE(store.saveCarFile(name, "n,x\n", &error)) << error.toStdString();
  ASSERT_TRUE(store.readCarFile(name, &bytes, &error)) << error.toStdString();
  ASSERT_TRUE(store.writeBackup(name, bytes, &error)) << error.toStdString();
  EXPECT_EQ(bytes, "n,x\n");
  EXPECT_EQ(dataEntries(), GetParam().entries);
}

INSTANTIATE_TEST_SUITE_P(
    Names, PlainNameTest,
    testing::Values(PlainNameCase{"empty_name", "", {".BAK", ".pvq"}},
                    PlainNameCase{"trailing_dot", "car.", {"car..BAK", "car..pvq"}},
                    PlainNameCase{"trailing_space", "car ", {"car .BAK", "car .pvq"}},
                    PlainNameCase{"dots_and_spaces", "car. .", {"car. ..BAK", "car. ..pvq"}}),
    pvq::test::byLabel);

TEST_F(CarStoreTest, NonAsciiNameWithSpacesIsTheFileNameInUtf8) {
  const CarStore store(dataDir_);
  const QString name = QString::fromUtf8(" Straße 7 ");
  QByteArray bytes;
  QString error;
  ASSERT_TRUE(store.saveCarFile(name, "n,x\n", &error)) << error.toStdString();
  ASSERT_TRUE(store.readCarFile(name, &bytes, &error)) << error.toStdString();
  EXPECT_EQ(bytes, "n,x\n");
  // Spelled independently of Qt: the name on disk is the host's encoding
  // of the car name, UTF-8 on Linux.
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(dataDir_.toStdU16String()) /
                                      std::filesystem::path(u8" Stra\u00DFe 7 .pvq")));
}

// ---------------------------------------------------------------------------
// Names that do not form a file name fail every operation before any file
// is touched, even when the path they spell leads to an existing file.

struct BadNameCase {
  const char16_t* name;
  const char* reason;  // the part of the reason that names the fault
};

void PrintTo(const BadNameCase& c, std::ostream* os) {
  *os << '"' << QString::fromUtf16(c.name).toStdString() << '"';
}

class BadNameTest : public CarStoreTest, public testing::WithParamInterface<BadNameCase> {
 protected:
  void SetUp() override {
    CarStoreTest::SetUp();
    // Targets that the names would reach if they were used as paths.
    writeRaw(root_.path() + "/zod/shop/x.pvq", "outside");
    writeRaw(root_.path() + "/x.pvq", "outside");
    writeRaw(inData("x.pvq"), "inside");
#ifndef Q_OS_WIN
    // On Windows no file can have this name: it opens the console device.
    writeRaw(inData("con.pvq"), "inside");
#endif
  }

  void expectRefused(const char* operation, const char* extension, const QString& error) const {
    const QString name = QString::fromUtf16(GetParam().name);
    const QString prefix =
        QString(operation) + " \"" + native(dataDir_ + '/' + name + extension) + "\": ";
    EXPECT_TRUE(error.startsWith(prefix)) << error.toStdString();
    EXPECT_TRUE(error.contains(QString::fromUtf8(GetParam().reason))) << error.toStdString();
  }
};

TEST_P(BadNameTest, LoadBackupAndSaveAreRefused) {
  const CarStore store(dataDir_);
  const QString name = QString::fromUtf16(GetParam().name);
  const auto before = tree();
  QByteArray bytes;
  QString error;

  EXPECT_FALSE(store.readCarFile(name, &bytes, &error));
  expectRefused("Cannot read car file", ".pvq", error);
  EXPECT_EQ(bytes, QByteArray());

  error.clear();
  EXPECT_FALSE(store.writeBackup(name, "written", &error));
  expectRefused("Cannot write backup file", ".BAK", error);

  error.clear();
  EXPECT_FALSE(store.saveCarFile(name, "written", &error));
  expectRefused("Cannot save car file", ".pvq", error);

  EXPECT_EQ(tree(), before);
}

INSTANTIATE_TEST_SUITE_P(Names, BadNameTest,
                         testing::Values(BadNameCase{u"../x", "contains \"/\""},
                                         BadNameCase{u"../../../x", "contains \"/\""},
                                         BadNameCase{u"sub/x", "contains \"/\""},
                                         BadNameCase{u"..\\x", "contains \"\\\""},
                                         BadNameCase{u"c:x", "contains \":\""},
                                         BadNameCase{u"x*", "contains \"*\""},
                                         BadNameCase{u"x?", "contains \"?\""},
                                         BadNameCase{u"x|y", "contains \"|\""},
                                         BadNameCase{u"x\ny", "control character U+000A"},
                                         BadNameCase{u"con", "Windows device CON"},
                                         BadNameCase{u"NUL .old", "Windows device NUL"},
                                         BadNameCase{u"com3", "Windows device COM3"}));

// ---------------------------------------------------------------------------
// Save and backup share one way of replacing a file; each case below runs
// for both.

struct ReplaceCase : pvq::test::Labelled {
  bool (CarStore::*write)(const QString&, const QByteArray&, QString*) const;
  const char* extension;
  const char* operation;
};

class ReplaceTest : public CarStoreTest, public testing::WithParamInterface<ReplaceCase> {
 protected:
  bool write(const CarStore& store, const QString& name, const QByteArray& bytes,
             QString* error) const {
    return (store.*GetParam().write)(name, bytes, error);
  }
  QString target(const QString& name = "abc") const { return inData(name + GetParam().extension); }
  QString failure(const QString& path, const QString& reason) const {
    return QString(GetParam().operation) + " \"" + native(path) + "\": " + reason;
  }
};

// Whatever stood there before, the new bytes are all the file holds, and
// nothing else is left in the folder.
TEST_P(ReplaceTest, LeavesExactlyTheNewBytes) {
  const std::pair<const char*, std::optional<QByteArray>> befores[] = {
      {"no file before", std::nullopt},
      {"a longer file before", "n,old,content,much,longer,than,the,new\r\n"}};
  for (const auto& [label, before] : befores) {
    SCOPED_TRACE(label);
    QFile::remove(target());
    if (before) writeRaw(target(), *before);
    QString error;
    ASSERT_TRUE(write(CarStore(dataDir_), "abc", "n,new\n", &error)) << error.toStdString();
    EXPECT_EQ(readRaw(target()), "n,new\n");
    EXPECT_EQ(dataEntries(), QStringList({QFileInfo(target()).fileName()}));
  }
}

TEST_P(ReplaceTest, MissingDataFolderFailsAndIsNotCreated) {
  const QString missing = root_.path() + "/zod/shop/missing";
  const auto before = tree();
  QString error;
  EXPECT_FALSE(write(CarStore(missing), "abc", "n,new\n", &error));
  EXPECT_EQ(error, failure(missing + "/abc" + GetParam().extension,
                           "the folder \"" + native(missing) + "\" does not exist"));
  EXPECT_EQ(tree(), before);
}

TEST_P(ReplaceTest, ReadOnlyFileIsRefusedAndUntouched) {
  writeRaw(target(), "n,old\n");
  const auto permissions = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
  ASSERT_TRUE(QFile::setPermissions(target(), permissions));
  QString error;
  EXPECT_FALSE(write(CarStore(dataDir_), "abc", "n,new\n", &error));
  EXPECT_EQ(error, failure(target(), "the file is read-only"));
  EXPECT_EQ(readRaw(target()), "n,old\n");
  // The user bits say what this process may do, which for root is anything.
  const auto userBits = QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser;
  EXPECT_EQ(QFile::permissions(target()) & ~userBits, permissions);
  EXPECT_EQ(dataEntries(), QStringList({QFileInfo(target()).fileName()}));
}

TEST_P(ReplaceTest, FolderInTheWayFailsAndLeavesNoTemporaryFile) {
  ASSERT_TRUE(QDir(dataDir_).mkdir(QFileInfo(target()).fileName()));
  writeRaw(target() + "/inside", "kept");
  const auto before = tree();
  QString error;
  EXPECT_FALSE(write(CarStore(dataDir_), "abc", "n,new\n", &error));
  EXPECT_TRUE(error.startsWith(failure(target(), ""))) << error.toStdString();
  EXPECT_EQ(tree(), before);
}

// ---------------------------------------------------------------------------
// Version history: what a load read and what a save replaced are kept, and
// a history that cannot be written stops neither.

class HistoryStoreTest : public CarStoreTest {
 protected:
  void SetUp() override {
    CarStoreTest::SetUp();
    historyRoot_ = root_.path() + "/history";
  }
  CarStore store() const { return CarStore(dataDir_, VersionHistory(historyRoot_)); }

  // "kind:bytes" of every version of the car, newest first.
  std::vector<std::string> versions(const QString& carName = "abc") const {
    std::vector<std::string> result;
    const std::optional<CarHistory> history = store().carHistory(carName);
    if (!history) {
      ADD_FAILURE() << "no history";
      return result;
    }
    QList<CarVersion> kept;
    QString error;
    EXPECT_TRUE(history->versions(&kept, &error)) << error.toStdString();
    for (const CarVersion& v : kept) {
      QByteArray bytes;
      EXPECT_TRUE(history->read(v.id, &bytes, &error)) << error.toStdString();
      result.push_back(versionKindText(v.kind).toStdString() + ":" + bytes.toStdString());
    }
    return result;
  }

  QString historyRoot_;
};

TEST_F(HistoryStoreTest, KeepsWhatALoadReadAndWhatEachSaveReplaced) {
  const CarStore store = this->store();
  writeRaw(inData("abc.pvq"), "n,disk\n");
  QByteArray bytes;
  QString error, problem;
  ASSERT_TRUE(store.readCarFile("abc", &bytes, &error)) << error.toStdString();
  ASSERT_TRUE(store.keepLoadedVersion("abc", bytes, &problem)) << problem.toStdString();

  // Saved over the file as loaded: the same bytes are not kept twice.
  ASSERT_TRUE(store.saveCarFile("abc", "n,first\n", &error, &problem)) << error.toStdString();
  EXPECT_EQ(problem, QString());
  // Another program changes the file; the next save keeps its change.
  writeRaw(inData("abc.pvq"), "n,changed elsewhere\n");
  ASSERT_TRUE(store.saveCarFile("abc", "n,second\n", &error, &problem)) << error.toStdString();
  ASSERT_TRUE(store.saveCarFile("abc", "n,third\n", &error, &problem)) << error.toStdString();

  EXPECT_EQ(readRaw(inData("abc.pvq")), "n,third\n");
  EXPECT_EQ(versions(), (std::vector<std::string>{"replaced by a save:n,second\n",
                                                  "replaced by a save:n,changed elsewhere\n",
                                                  "loaded:n,disk\n"}));
  // Nothing lands in the data folder, and the backup is not the store's.
  EXPECT_EQ(dataEntries(), QStringList{"abc.pvq"});
  EXPECT_EQ(store.carHistory("abc")->folder(),
            historyRoot_ + '/' + VersionHistory::dataFolderName(dataDir_) + "/abc.pvq");
}

#ifdef Q_OS_LINUX
// The disk fails the sync of the data folder after the rename: the new
// file is in place, and the save fails saying so, never that the old file
// stayed. The file it replaced is kept in the history (whose folder fails
// its sync alike), and what the next save is to expect is the new file.
TEST_F(HistoryStoreTest, ASaveWhoseFolderCannotBeSyncedSaysTheNewFileIsInPlace) {
  writeRaw(inData("abc.pvq"), "n,old\n");
  const CarStore store = this->store();
  const test::ChildOutcome outcome = test::runWithFailingCalls({SYS_fsync}, EIO, [&] {
    CarStore::SaveReport report;
    QString error;
    const bool saved = store.saveCarFile("abc", "n,new\n", {}, &report, &error);
    return QStringList{saved ? "saved" : "failed", QString::number(int(report.replaced)),
                       report.written.path, error, report.historyProblem}
        .join(u'\n')
        .toStdString();
  });
  ASSERT_TRUE(outcome.ran) << outcome.text;
  const QStringList lines = QString::fromStdString(outcome.text).split(u'\n');
  ASSERT_EQ(lines.size(), 5) << outcome.text;
  const QString reason =
      "the new file is in place, but the folder could not be written to disk: Input/output error";
  EXPECT_EQ(lines[0], "failed");
  EXPECT_EQ(ReplaceStatus(lines[1].toInt()), ReplaceStatus::kReplacedNotDurable);
  EXPECT_EQ(lines[2], inData("abc.pvq"));
  EXPECT_EQ(lines[3], "Cannot save car file \"" + native(inData("abc.pvq")) + "\": " + reason);
  EXPECT_EQ(lines[4], "Cannot keep a version in \"" + native(store.carHistory("abc")->folder()) +
                          "\": " + reason);
  EXPECT_EQ(readRaw(inData("abc.pvq")), "n,new\n");
  EXPECT_EQ(versions(), std::vector<std::string>{"replaced by a save:n,old\n"});
  EXPECT_EQ(dataEntries(), QStringList{"abc.pvq"});
}
#endif

TEST_F(HistoryStoreTest, ASaveThatCreatesTheFileKeepsNothing) {
  QString error, problem;
  ASSERT_TRUE(store().saveCarFile("abc", "n,new\n", &error, &problem)) << error.toStdString();
  EXPECT_EQ(problem, QString());
  EXPECT_EQ(versions(), std::vector<std::string>{});
}

TEST_F(HistoryStoreTest, TwoDataFoldersKeepTheirOwnVersions) {
  ASSERT_TRUE(QDir(root_.path()).mkpath("other/zod/shop/mtl"));
  const CarStore other(root_.path() + "/other/zod/shop/mtl", VersionHistory(historyRoot_));
  QString problem;
  ASSERT_TRUE(store().keepLoadedVersion("abc", "n,here\n", &problem)) << problem.toStdString();
  ASSERT_TRUE(other.keepLoadedVersion("abc", "n,there\n", &problem)) << problem.toStdString();
  EXPECT_EQ(versions(), std::vector<std::string>{"loaded:n,here\n"});
  EXPECT_NE(other.carHistory("abc")->folder(), store().carHistory("abc")->folder());
}

TEST_F(HistoryStoreTest, AHistoryThatCannotBeWrittenStopsNeitherLoadNorSave) {
  writeRaw(root_.path() + "/not-a-folder", "x");
  const CarStore store(dataDir_, VersionHistory(root_.path() + "/not-a-folder/history"));
  writeRaw(inData("abc.pvq"), "n,old\n");

  QString problem;
  EXPECT_FALSE(store.keepLoadedVersion("abc", "n,old\n", &problem));
  EXPECT_TRUE(problem.startsWith("Cannot keep a version in ")) << problem.toStdString();

  QString error;
  problem.clear();
  ASSERT_TRUE(store.saveCarFile("abc", "n,new\n", &error, &problem)) << error.toStdString();
  EXPECT_EQ(readRaw(inData("abc.pvq")), "n,new\n");
  EXPECT_TRUE(problem.contains("not-a-folder\" is in the way: it is not a folder"))
      << problem.toStdString();
}

TEST_F(HistoryStoreTest, WithoutAHistoryNothingIsKeptAndNothingFails) {
  const CarStore store(dataDir_);
  writeRaw(inData("abc.pvq"), "n,old\n");
  QString error, problem = "stale";
  EXPECT_TRUE(store.keepLoadedVersion("abc", "n,old\n", &problem));
  ASSERT_TRUE(store.saveCarFile("abc", "n,new\n", &error, &problem)) << error.toStdString();
  EXPECT_EQ(problem, QString());
  EXPECT_FALSE(store.carHistory("abc").has_value());
  EXPECT_FALSE(QFileInfo::exists(historyRoot_));
}

// A text of at most one byte holds no row; it never replaces a car file of
// more bytes, whatever else the save would do.
struct EmptyTextCase : pvq::test::Labelled {
  QByteArray text;
  std::optional<QByteArray> file;  // nothing: no car file
  bool saved;
};

class EmptyTextTest : public HistoryStoreTest, public testing::WithParamInterface<EmptyTextCase> {};

TEST_P(EmptyTextTest, ReplacesOnlyAFileOfAtMostOneByte) {
  const EmptyTextCase& c = GetParam();
  if (c.file) writeRaw(inData("abc.pvq"), *c.file);
  QString error, problem;
  EXPECT_EQ(store().saveCarFile("abc", c.text, &error, &problem), c.saved) << error.toStdString();
  EXPECT_EQ(problem, QString());
  if (c.saved) {
    EXPECT_EQ(error, QString());
    EXPECT_EQ(readRaw(inData("abc.pvq")), c.text);
  } else {
    EXPECT_EQ(error, "Cannot save car file \"" + native(inData("abc.pvq")) +
                         "\": the text holds no row, and it does not replace a car file of " +
                         QString::number(c.file->size()) +
                         " bytes. Load the car, or put an earlier version in the text box, "
                         "and save again.");
    EXPECT_EQ(readRaw(inData("abc.pvq")), *c.file);
    EXPECT_EQ(versions(), std::vector<std::string>{});
  }
  EXPECT_EQ(dataEntries(), QStringList{"abc.pvq"});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EmptyTextTest,
    testing::Values(EmptyTextCase{"empty_over_a_car", "", QByteArray("n,a,b\n"), false},
                    EmptyTextCase{"n_over_a_car", "n", QByteArray("n,a,b\n"), false},
                    EmptyTextCase{"n_over_two_bytes", "n", QByteArray("nx"), false},
                    EmptyTextCase{"two_bytes_over_a_car", "nx", QByteArray("n,a,b\n"), true},
                    EmptyTextCase{"empty_over_one_byte", "", QByteArray("n"), true},
                    EmptyTextCase{"n_over_an_empty_file", "n", QByteArray(""), true},
                    EmptyTextCase{"empty_with_no_file", "", std::nullopt, true},
                    EmptyTextCase{"n_with_no_file", "n", std::nullopt, true}),
    pvq::test::byLabel);

// ---------------------------------------------------------------------------
// A save told what the file was when it was read replaces it only when it
// still is; otherwise it keeps what it found and says what changed.

struct ChangedCase : pvq::test::Labelled {
  // What happens to the car file between the read and the save.
  void (*meanwhile)(const QString& carFile);
  QString saveAs;  // the car name the save is made under
  bool saved;
};

class ChangedOnDiskTest : public HistoryStoreTest,
                          public testing::WithParamInterface<ChangedCase> {};

TEST_P(ChangedOnDiskTest, ReplacesOnlyTheFileAsItWasRead) {
  const ChangedCase& c = GetParam();
  const CarStore store = this->store();
  writeRaw(inData("abc.pvq"), "n,disk\n");
  QByteArray bytes;
  QString error;
  CarFileStamp read;
  ASSERT_TRUE(store.readCarFile("abc", &bytes, &error, &read)) << error.toStdString();
  EXPECT_EQ(read.path, inData("abc.pvq"));
  EXPECT_EQ(read.size, 7);
  c.meanwhile(inData("abc.pvq"));
  const QByteArray onDisk =
      QFileInfo::exists(inData("abc.pvq")) ? readRaw(inData("abc.pvq")) : QByteArray();

  CarStore::SaveReport report;
  const bool saved = store.saveCarFile(c.saveAs, "n,mine\n", {nullptr, &read}, &report, &error);
  EXPECT_EQ(saved, c.saved) << error.toStdString();
  EXPECT_EQ(report.historyProblem, QString());
  if (c.saved) {
    EXPECT_FALSE(report.change.has_value());
    EXPECT_EQ(readRaw(store.carFilePath(c.saveAs)), "n,mine\n");
    EXPECT_EQ(report.written.path, store.carFilePath(c.saveAs));
    EXPECT_FALSE(report.written.differsFrom("n,mine\n"));
    return;
  }
  // Refused: the file another program wrote stays, and is kept as read.
  ASSERT_TRUE(report.change.has_value());
  EXPECT_EQ(error, "Cannot save car file \"" + native(inData("abc.pvq")) +
                       "\": another program changed the file since it was read");
  EXPECT_EQ(readRaw(inData("abc.pvq")), onDisk);
  EXPECT_EQ(versions(), std::vector<std::string>{"loaded:" + onDisk.toStdString()});
  EXPECT_EQ(report.change->found.size, onDisk.size());
  const QString details = report.change->details();
  EXPECT_TRUE(details.startsWith("\"" + native(inData("abc.pvq")) + "\": 7 bytes, last changed "))
      << details.toStdString();
  EXPECT_TRUE(details.contains(
      QStringLiteral(", when it was loaded; now %1 bytes, last changed ").arg(onDisk.size())))
      << details.toStdString();

  // Told of the file as it is now, as a window is once its user says yes,
  // the save replaces it; the version kept is not kept twice.
  const CarFileStamp found = report.change->found;
  ASSERT_TRUE(store.saveCarFile("abc", "n,mine\n", {nullptr, &found}, &report, &error))
      << error.toStdString();
  EXPECT_EQ(readRaw(inData("abc.pvq")), "n,mine\n");
  EXPECT_EQ(versions(), std::vector<std::string>{"loaded:" + onDisk.toStdString()});
  // And what the save wrote is what the next save expects.
  const CarFileStamp written = report.written;
  EXPECT_TRUE(store.saveCarFile("abc", "n,mine again\n", {nullptr, &written}, &report, &error))
      << error.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChangedOnDiskTest,
    testing::Values(
        ChangedCase{"untouched", [](const QString&) {}, "abc", true},
        ChangedCase{"rewritten_to_the_same_size",
                    [](const QString& file) { writeRaw(file, "n,DISK\n"); }, "abc", false},
        ChangedCase{"rewritten_longer",
                    [](const QString& file) { writeRaw(file, "n,disk\nrow,2\n"); }, "abc", false},
        ChangedCase{"emptied", [](const QString& file) { writeRaw(file, ""); }, "abc", false},
        ChangedCase{"touched_with_the_same_bytes",
                    [](const QString& file) {
                      QFile f(file);
                      ASSERT_TRUE(f.open(QIODevice::ReadWrite));
                      ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTimeUtc().addSecs(3600),
                                                QFileDevice::FileModificationTime));
                    },
                    "abc", true},
        ChangedCase{"removed", [](const QString& file) { ASSERT_TRUE(QFile::remove(file)); }, "abc",
                    true},
        ChangedCase{"rewritten_but_another_car_is_saved",
                    [](const QString& file) { writeRaw(file, "n,DISK\n"); }, "other", true}),
    pvq::test::byLabel);

// A caller holding the car's lock does its read, its keep and its save
// under it, and nobody else keeps or saves in between.
TEST_F(HistoryStoreTest, ACarLockHeldKeepsOthersOutAndLetsItsHolderSave) {
  writeRaw(inData("abc.pvq"), "n,disk\n");
  const CarStore holder = store();
  const CarStore other(dataDir_, VersionHistory(historyRoot_, 100));
  CarStore::CarLock lock = holder.lockCar("abc");
  ASSERT_TRUE(lock.isHeld()) << lock.problem().toStdString();

  QString error, problem;
  EXPECT_FALSE(other.keepLoadedVersion("abc", "n,other\n", &problem));
  EXPECT_TRUE(
      problem.endsWith("its lock file \".lock\" cannot be used: another program has held it "
                       "for longer than 0.1 seconds"))
      << problem.toStdString();
  // The other save goes on, without the history, and says so.
  ASSERT_TRUE(other.saveCarFile("abc", "n,other\n", &error, &problem)) << error.toStdString();
  EXPECT_TRUE(problem.endsWith("another program has held it for longer than 0.1 seconds"))
      << problem.toStdString();

  ASSERT_TRUE(holder.keepVersion("abc", "n,disk\n", VersionKind::Loaded, &problem, &lock))
      << problem.toStdString();
  CarStore::SaveReport report;
  ASSERT_TRUE(holder.saveCarFile("abc", "n,mine\n", {&lock, nullptr}, &report, &error))
      << error.toStdString();
  EXPECT_EQ(report.historyProblem, QString());
  EXPECT_EQ(versions(),
            (std::vector<std::string>{"replaced by a save:n,other\n", "loaded:n,disk\n"}));
}

#ifdef Q_OS_UNIX
// A lock file that is no file is refused at once: the load and the save go
// on without the history and say why, and nothing waits.
TEST_F(HistoryStoreTest, AForeignLockFileStopsNeitherLoadNorSave) {
  writeRaw(inData("abc.pvq"), "n,old\n");
  const CarStore store = this->store();
  QString problem;
  ASSERT_TRUE(store.keepLoadedVersion("abc", "n,old\n", &problem)) << problem.toStdString();
  const QString lockFile = store.carHistory("abc")->folder() + "/.lock";
  ASSERT_TRUE(QFile::remove(lockFile));
  ASSERT_EQ(::mkfifo(QFile::encodeName(lockFile).constData(), 0600), 0);

  const QString reason =
      "its lock file \".lock\" cannot be used: it is a FIFO (named pipe), not a file";
  EXPECT_FALSE(store.keepLoadedVersion("abc", "n,other\n", &problem));
  EXPECT_TRUE(problem.endsWith(reason)) << problem.toStdString();
  QString error;
  ASSERT_TRUE(store.saveCarFile("abc", "n,new\n", &error, &problem)) << error.toStdString();
  EXPECT_TRUE(problem.endsWith(reason)) << problem.toStdString();
  EXPECT_EQ(readRaw(inData("abc.pvq")), "n,new\n");
  EXPECT_EQ(versions(), std::vector<std::string>{"loaded:n,old\n"});
}

// A save killed between writing its temporary file and the rename leaves
// the file; the next save in the folder removes it once it is older than
// any save in flight, and nothing else.
struct LeftoverCase : pvq::test::Labelled {
  const char* name;
  int ageMinutes;
  bool (*make)(const QString& path);
  bool removed;
};

class LeftoverTest : public CarStoreTest, public testing::WithParamInterface<LeftoverCase> {};

bool plainFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write("half a save") > 0;
}

TEST_P(LeftoverTest, OnlyOldTemporaryFilesOfTheToolsOwnNamingAreRemoved) {
  const LeftoverCase& c = GetParam();
  writeRaw(root_.path() + "/elsewhere", "not the tool's");
  const QString path = inData(QString::fromLatin1(c.name));
  ASSERT_TRUE(c.make(path));
  const timespec times[2] = {{std::time(nullptr) - c.ageMinutes * 60, 0},
                             {std::time(nullptr) - c.ageMinutes * 60, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW),
            0);

  QString error;
  ASSERT_TRUE(CarStore(dataDir_).saveCarFile("abc", "n,new\n", &error)) << error.toStdString();
  EXPECT_EQ(dataEntries().contains(QString::fromLatin1(c.name)), !c.removed);
  EXPECT_EQ(readRaw(root_.path() + "/elsewhere"), "not the tool's");
  EXPECT_EQ(readRaw(inData("abc.pvq")), "n,new\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LeftoverTest,
    testing::Values(
        LeftoverCase{"eleven_minutes_old", ".pvq-0123abcd.tmp", 11, plainFile, true},
        LeftoverCase{"a_save_in_flight_is_young", ".pvq-0123abcd.tmp", 1, plainFile, false},
        LeftoverCase{"nine_minutes_old", ".pvq-0123abcd.tmp", 9, plainFile, false},
        LeftoverCase{"upper_case_digits_are_not_the_tools", ".pvq-0123ABCD.tmp", 60, plainFile,
                     false},
        LeftoverCase{"too_few_digits", ".pvq-0123abc.tmp", 60, plainFile, false},
        LeftoverCase{"the_users_own_file", "notes.tmp", 60, plainFile, false},
        LeftoverCase{"a_car_file", "old.pvq", 60, plainFile, false},
        LeftoverCase{"link_of_the_tools_naming_is_not_the_tools", ".pvq-0123abcd.tmp", 60,
                     [](const QString& path) {
                       return ::symlink("../../../elsewhere",
                                        QFile::encodeName(path).constData()) == 0;
                     },
                     false},
        LeftoverCase{"folder_of_the_tools_naming_is_not_the_tools", ".pvq-0123abcd.tmp", 60,
                     [](const QString& path) { return QDir().mkdir(path); }, false}),
    pvq::test::byLabel);
#endif

#ifdef Q_OS_UNIX
struct ChildOutcome {
  int exitCode = -1;  // -1 when the child did not exit normally
  std::string error;
};

// Runs `run` in a child process whose files may not grow beyond `limit`
// bytes, the way a full disk or a quota stops a write halfway. The child
// ignores SIGXFSZ as the program does, so the write fails with EFBIG
// instead of killing it, and the child exits normally.
template <typename Run>
ChildOutcome runWithFileSizeLimit(rlim_t limit, Run run) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) {
    ADD_FAILURE() << "pipe failed";
    return {};
  }
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(pipeFds[0]);
    ignoreFileSizeLimitSignal();
    const rlimit rl{limit, limit};
    if (::setrlimit(RLIMIT_FSIZE, &rl) != 0) ::_exit(3);
    QString error;
    const bool ok = run(&error);
    const QByteArray utf8 = error.toUtf8();
    if (::write(pipeFds[1], utf8.constData(), utf8.size()) != utf8.size()) ::_exit(4);
    ::_exit(ok ? 0 : 1);
  }
  ::close(pipeFds[1]);
  ChildOutcome outcome;
  char buffer[4096];
  ssize_t n;
  while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0)
    outcome.error.append(buffer, size_t(n));
  ::close(pipeFds[0]);
  int status = 0;
  if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status))
    outcome.exitCode = WEXITSTATUS(status);
  return outcome;
}

TEST_P(ReplaceTest, WriteStoppedHalfwayKeepsTheOldFileWhole) {
  const QByteArray old = everyByteWithMixedLineEnds();
  writeRaw(target(), old);
  const QByteArray large(1 << 20, 'x');
  const CarStore store(dataDir_);

  const ChildOutcome outcome = runWithFileSizeLimit(
      64 * 1024, [&](QString* error) { return write(store, "abc", large, error); });

  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_EQ(QString::fromStdString(outcome.error),
            failure(target(), "wrote only 65536 of 1048576 bytes (File too large)"));
  EXPECT_EQ(readRaw(target()), old);
  EXPECT_EQ(dataEntries(), QStringList({QFileInfo(target()).fileName()}));
}

TEST_P(ReplaceTest, WriteStoppedHalfwayCreatesNoFile) {
  const CarStore store(dataDir_);
  const ChildOutcome outcome = runWithFileSizeLimit(64 * 1024, [&](QString* error) {
    return write(store, "abc", QByteArray(1 << 20, 'x'), error);
  });
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_EQ(dataEntries(), QStringList());
}
#endif

INSTANTIATE_TEST_SUITE_P(Writes, ReplaceTest,
                         testing::Values(ReplaceCase{"save", &CarStore::saveCarFile, ".pvq",
                                                     "Cannot save car file"},
                                         ReplaceCase{"backup", &CarStore::writeBackup, ".BAK",
                                                     "Cannot write backup file"}));

#ifdef Q_OS_WIN
// ---------------------------------------------------------------------------
// The data folder itself, c:\zod\shop\mtl\, through the Windows file APIs.
// Only where scripts/windows-test says the machine is a throwaway Wine
// prefix: never in the car folder of someone's game.

TEST(WindowsDataFolder, LoadBackupAndSaveThere) {
  if (qEnvironmentVariable("PVQ_TEST_REAL_DATA_FOLDER") != u"1")
    GTEST_SKIP() << "set PVQ_TEST_REAL_DATA_FOLDER=1 in a throwaway Wine prefix to run this";
  const QString dir = hostDataDirectory(QProcessEnvironment::systemEnvironment());
  ASSERT_EQ(dir, QStringLiteral("c:\\zod\\shop\\mtl\\"));
  ASSERT_TRUE(QDir().mkpath(dir));
  const CarStore store(dir);
  const QString car = QStringLiteral("pvqtest");
  const QByteArray original = "nzz,a,b,c,d,e,f,g,h,i,j,k\r\n";
  writeRaw(dir + car + ".pvq", original);

  QByteArray bytes;
  QString error;
  ASSERT_TRUE(store.readCarFile(car, &bytes, &error)) << error.toStdString();
  EXPECT_EQ(bytes, original);
  ASSERT_TRUE(store.writeBackup(car, bytes, &error)) << error.toStdString();
  EXPECT_EQ(readRaw(dir + car + ".BAK"), original);
  ASSERT_TRUE(store.saveCarFile(car, "nsaved\r\n", &error)) << error.toStdString();
  EXPECT_EQ(readRaw(dir + car + ".pvq"), "nsaved\r\n");

  // Windows marks a file read-only with an attribute, not permission bits.
  ASSERT_TRUE(QFile::setPermissions(dir + car + ".pvq", QFile::ReadOwner | QFile::ReadUser));
  EXPECT_FALSE(store.saveCarFile(car, "nagain\r\n", &error));
  EXPECT_TRUE(error.endsWith("the file is read-only")) << error.toStdString();
  EXPECT_EQ(readRaw(dir + car + ".pvq"), "nsaved\r\n");
  ASSERT_TRUE(QFile::setPermissions(dir + car + ".pvq", QFile::ReadOwner | QFile::WriteOwner));

  // Device names open a device whatever the extension: never read or written.
  for (const char* device : {"CON", "com1", "nul"}) {
    EXPECT_FALSE(store.readCarFile(QString::fromLatin1(device), &bytes, &error)) << device;
    EXPECT_TRUE(error.contains("names the Windows device")) << error.toStdString();
  }

  for (const char* extension : {".pvq", ".BAK"}) QFile::remove(dir + car + extension);
}
#endif

}  // namespace
}  // namespace pvq
