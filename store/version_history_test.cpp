// SPDX-License-Identifier: MIT
#include "store/version_history.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "store/file_lock.h"
#include "testing/labelled_case.h"
#include "testing/qt_printers.h"

#ifdef Q_OS_LINUX
#include "store/testing/failing_system_calls.h"
#endif

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#endif

namespace pvq {
namespace {

// Converts to std::string so gtest can print a QString after a failed check.
std::string str(const QString& s) { return s.toStdString(); }

// Holds each byte value 0 to 255 once, between an "n" and a CRLF line ending plus a further row. A
// keep or read that dropped a NUL, changed a line ending or re-encoded a high byte would no longer
// compare equal. Size: 1 + 256 + 8 = 265 bytes.
QByteArray everyByte() {
  QByteArray bytes("n");
  for (int value = 0; value < 256; ++value) bytes.append(char(value));
  return bytes + "\r\nrow,1\n";
}

// Each test gets its own temporary folder. The history root is a "history" folder inside it, and
// it does not exist until a keep makes it, so tests can check what was made and what was not.
class VersionHistoryTest : public testing::Test {
 protected:
  // If no temporary folder could be made, the test stops here, before any history path is built
  // from an invalid path.
  void SetUp() override { ASSERT_TRUE(temp_.isValid()); }

  QString root() const { return temp_.path() + "/history"; }
  // The default data folder ends in a separator. Other calls reach the same car without it, so
  // these tests also rely on dataFolderName ignoring it.
  CarHistory car(const QString& dataDirectory = "/games/a/mtl/",
                 const QString& fileName = "abc.pvq") const {
    // A new VersionHistory is made on each call. A CarHistory holds only its root, folder, problem
    // and wait, so two made at different times for one car see the same files.
    return VersionHistory(root()).car(dataDirectory, fileName);
  }

  // The kept versions, newest first, as "kind:bytes".
  std::vector<std::string> listed(const CarHistory& history) const {
    // Reads back every listed version through read(), so a listing is checked for its bytes as
    // well as its order and kinds.
    QList<CarVersion> versions;
    QString error;
    // EXPECT rather than ASSERT, since gtest's ASSERT cannot be used in a function that returns a
    // value. On failure, what was listed is still returned and compared.
    EXPECT_TRUE(history.versions(&versions, &error)) << str(error);
    std::vector<std::string> result;
    for (const CarVersion& v : versions) {
      QByteArray bytes;
      EXPECT_TRUE(history.read(v.id, &bytes, &error)) << str(error);
      // An entry reads as its kind's text, a colon and its bytes. For example, a Loaded version of
      // "n,a\n" gives "loaded:n,a\n".
      result.push_back(str(versionKindText(v.kind)) + ":" + bytes.toStdString());
    }
    return result;
  }

  // The ASSERT inside this void helper returns only from the helper. The test is marked failed but
  // runs on, so later checks may report follow-on failures.
  static void keep(const CarHistory& history, const QByteArray& bytes,
                   VersionKind kind = VersionKind::Loaded) {
    QString error;
    ASSERT_TRUE(history.keep(bytes, kind, &error)) << str(error);
  }

  QTemporaryDir temp_;
};

// Two keeps made in quick succession must come back newest first, with their kinds, sizes and
// times.
TEST_F(VersionHistoryTest, KeepsBytesKindTimeAndSizeNewestFirst) {
  const CarHistory history = car();
  // The bounds are widened by a millisecond each way, so a version timed in the same millisecond
  // as either reading still falls within them.
  const QDateTime before = QDateTime::currentDateTimeUtc().addMSecs(-1);
  keep(history, everyByte(), VersionKind::Loaded);
  keep(history, "n,saved\n", VersionKind::ReplacedBySave);
  const QDateTime after = QDateTime::currentDateTimeUtc().addMSecs(1);

  QList<CarVersion> versions;
  QString error;
  ASSERT_TRUE(history.versions(&versions, &error)) << str(error);
  ASSERT_EQ(versions.size(), 2);
  EXPECT_EQ(versions[0].kind, VersionKind::ReplacedBySave);
  EXPECT_EQ(versions[1].kind, VersionKind::Loaded);
  // "n,saved\n" is 8 bytes.
  EXPECT_EQ(versions[0].size, 8);
  EXPECT_EQ(versions[1].size, everyByte().size());
  // Strictly earlier: two keeps a moment apart must get distinct times whose names sort in the
  // order they were kept.
  EXPECT_LT(versions[1].time, versions[0].time);
  for (const CarVersion& v : versions) {
    EXPECT_EQ(v.time.timeSpec(), Qt::UTC);
    EXPECT_GE(v.time, before);
    EXPECT_LE(v.time, after);
    // The id is a bare file name, so the path is the car's folder plus the id.
    EXPECT_EQ(v.path, history.folder() + '/' + v.id);
    EXPECT_EQ(QFileInfo(v.path).size(), v.size);
  }
  // The name says when (UTC, to the millisecond) and why.
  EXPECT_EQ(versions[1].id,
            versions[1].time.toString("yyyy-MM-dd'T'HH-mm-ss.zzz'Z'-") + "loaded.pvq");
  // The name's kind word is "replaced", not the "replaced by a save" that versionKindText shows.
  EXPECT_TRUE(versions[0].id.endsWith("Z-replaced.pvq")) << str(versions[0].id);

  QByteArray bytes;
  ASSERT_TRUE(history.read(versions[1].id, &bytes, &error)) << str(error);
  EXPECT_EQ(bytes, everyByte());
}

// The same file name in two data folders, and two names that differ only in case in one data
// folder.
TEST_F(VersionHistoryTest, FoldersAreOneForEachDataFolderAndCarFile) {
  keep(car("/games/a/mtl/", "abc.pvq"), "n,a\n");
  keep(car("/games/b/mtl", "abc.pvq"), "n,b\n");
  keep(car("/games/a/mtl", "ABC.pvq"), "n,upper\n");

  // The trailing separator here reaches the car kept through "/games/b/mtl" without one.
  EXPECT_EQ(listed(car("/games/b/mtl/", "abc.pvq")), std::vector<std::string>{"loaded:n,b\n"});
#ifdef Q_OS_WIN
  // Windows names files ignoring case: abc.pvq and ABC.pvq are one car
  // file, with one history.
  const std::vector<std::string> both = {"loaded:n,upper\n", "loaded:n,a\n"};
  // Either spelling reaches one folder. ABC.pvq was kept last, so its version leads.
  EXPECT_EQ(listed(car("/games/a/mtl/", "abc.pvq")), both);
  EXPECT_EQ(listed(car("/games/a/mtl/", "ABC.pvq")), both);
#else
  // Where names are case-sensitive, each spelling has its own folder with one version.
  EXPECT_EQ(listed(car("/games/a/mtl/", "abc.pvq")), std::vector<std::string>{"loaded:n,a\n"});
  EXPECT_EQ(listed(car("/games/a/mtl/", "ABC.pvq")), std::vector<std::string>{"loaded:n,upper\n"});
#endif
  // A car's folder is the root, then dataFolderName of the data folder, then the car's file name
  // as given.
  EXPECT_EQ(car("/games/a/mtl/").folder(),
            root() + '/' + VersionHistory::dataFolderName("/games/a/mtl") + "/abc.pvq");
  // Two data-folder folders, for a and b. Both cars in /games/a/mtl share one, whatever the
  // platform does with case.
  EXPECT_EQ(QDir(root()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 2);
}

// One expected folder name for a data folder. The label names the case.
struct FolderNameCase : pvq::test::Labelled {
  const char* dataDirectory;
  const char* readable;          // what the name begins with, before the hash
  bool keepsOnlyTheEnd = false;  // the path is too long to be read whole
};

class DataFolderNameTest : public testing::TestWithParam<FolderNameCase> {};

// A name is its readable part followed by exactly 8 more characters. It uses only letters, digits,
// dot, dash and underscore, and never begins with a dot or a dash.
TEST_P(DataFolderNameTest, ReadsAsThePathAndEndsInAHash) {
  QString directory = QString::fromUtf8(GetParam().dataDirectory);
  QString readable = QString::fromUtf8(GetParam().readable);
#ifdef Q_OS_WIN
  // Every data folder there is on a drive, which the name reads from too
  // ("C:/" as "C-") unless the path is too long to be read whole.
  directory.prepend("C:");
  // For the long path, the readable part is the path's end, so the drive never reaches it and
  // nothing is prepended.
  if (!GetParam().keepsOnlyTheEnd) readable.prepend("C-");
#endif
  const QString name = VersionHistory::dataFolderName(directory);
  EXPECT_TRUE(name.startsWith(readable)) << str(name);
  // For example, the wine prefix reads "home-u-.wine-drive_c-zod-shop-mtl-", which is 34
  // characters, so the whole name is 42. The path's trailing separator adds no second dash.
  EXPECT_EQ(name.size(), readable.size() + 8) << str(name);
  EXPECT_TRUE(QRegularExpression("^[A-Za-z0-9_][A-Za-z0-9._-]*$").match(name).hasMatch())
      << str(name);
}

// A space and the non-ASCII character each become a single dash. The long path keeps only its last
// 45 characters, starting partway through a folder's name. "/" reads as nothing, so its name is
// the 8-character hash alone.
INSTANTIATE_TEST_SUITE_P(
    Names, DataFolderNameTest,
    testing::Values(FolderNameCase{"wine_prefix", "/home/u/.wine/drive_c/zod/shop/mtl/",
                                   "home-u-.wine-drive_c-zod-shop-mtl-"},
                    FolderNameCase{"spaces_and_non_ASCII",
                                   "/home/u/My Games/Stra\xC3\x9F"
                                   "e/mtl",
                                   "home-u-My-Games-Stra-e-mtl-"},
                    FolderNameCase{
                        "long_path_keeps_its_end",
                        "/home/u/a-very-long-folder-name-that-goes-on/and-on-and-on/zod/shop/mtl",
                        "name-that-goes-on-and-on-and-on-zod-shop-mtl-", true},
                    FolderNameCase{"root", "/", ""}),
    pvq::test::byLabel);

// "/x/My Games/mtl" and "/x/My-Games/mtl" read alike as "x-My-Games-mtl-". Only the hash of the
// whole path keeps them apart.
TEST(DataFolderName, TellsFoldersApartAndIgnoresTheTrailingSeparator) {
  EXPECT_EQ(VersionHistory::dataFolderName("/games/a/mtl/"),
            VersionHistory::dataFolderName("/games/a/mtl"));
  // The "." component is cleaned away, so both spellings name one folder.
  EXPECT_EQ(VersionHistory::dataFolderName("/games/a/./mtl"),
            VersionHistory::dataFolderName("/games/a/mtl"));
  // Same readable end, different folders.
  EXPECT_NE(VersionHistory::dataFolderName("/x/My Games/mtl"),
            VersionHistory::dataFolderName("/x/My-Games/mtl"));
#ifdef Q_OS_WIN
  // Windows names folders ignoring case, and so does the history.
  EXPECT_EQ(VersionHistory::dataFolderName("c:\\zod\\shop\\mtl\\").right(8),
            VersionHistory::dataFolderName("C:/ZOD/shop/MTL").right(8));
#endif
}

// A sequence of keeps and the listing it must leave, newest first.
struct DedupCase : pvq::test::Labelled {
  std::vector<const char*> kept;  // kept in this order; "R:" marks a replaced version
  std::vector<std::string> listed;
};

class DedupTest : public VersionHistoryTest, public testing::WithParamInterface<DedupCase> {};

// Each text is copied into a std::string so "R:" can be tested and stripped. The two characters
// removed leave the bytes kept as ReplacedBySave.
TEST_P(DedupTest, AVersionEqualToTheNewestIsNotKeptAgain) {
  const CarHistory history = car();
  for (const std::string text : GetParam().kept) {
    const bool replaced = text.starts_with("R:");
    keep(history, QByteArray::fromStdString(replaced ? text.substr(2) : text),
         replaced ? VersionKind::ReplacedBySave : VersionKind::Loaded);
  }
  EXPECT_EQ(listed(history), GetParam().listed);
}

// Bytes are compared only with the newest version, whatever its kind. Equal bytes of another kind
// are not kept again, while returning to an older version's bytes is kept. Equal size alone is not
// equality. An empty file is kept once and lists as "loaded:".
INSTANTIATE_TEST_SUITE_P(
    Cases, DedupTest,
    testing::Values(
        DedupCase{"same_bytes_twice", {"n,a\n", "n,a\n"}, {"loaded:n,a\n"}},
        DedupCase{"same_bytes_of_another_kind", {"n,a\n", "R:n,a\n"}, {"loaded:n,a\n"}},
        DedupCase{"back_to_an_older_version",
                  {"n,a\n", "n,b\n", "n,a\n"},
                  {"loaded:n,a\n", "loaded:n,b\n", "loaded:n,a\n"}},
        DedupCase{"same_size_other_bytes", {"n,a\n", "n,b\n"}, {"loaded:n,b\n", "loaded:n,a\n"}},
        DedupCase{"empty_file", {"", ""}, {"loaded:"}}),
    pvq::test::byLabel);

// Fifty-five distinct versions, each reported as stored. Pruning must then leave the 50 newest
// (v54 down to v5) and the oldest (v0), dropping v1 to v4: 51 in all.
TEST_F(VersionHistoryTest, KeepsTheNewestFiftyAndTheOldest) {
  const CarHistory history = car();
  bool stored = false;
  // Each keep differs from the one before, so every one is stored and none is skipped as a
  // duplicate.
  for (int i = 0; i < 55; ++i) {
    QString error;
    ASSERT_TRUE(
        history.keep("n,v" + QByteArray::number(i) + "\n", VersionKind::Loaded, &error, &stored))
        << str(error);
    ASSERT_TRUE(stored) << i;
  }
  // All kept within a few milliseconds: the names still differ and sort in
  // the order the versions were kept.
  std::vector<std::string> expected;
  // Newest first: v54 down to v5 are the fifty newest, followed by the oldest ever kept.
  for (int i = 54; i >= 5; --i) expected.push_back("loaded:n,v" + std::to_string(i) + "\n");
  expected.push_back("loaded:n,v0\n");
  EXPECT_EQ(listed(history), expected);
}

#ifdef Q_OS_LINUX
// A version whose folder could not be synced after its rename is in place
// all the same: the keep says why it may not last, counts it as stored,
// and removes the versions beyond the limit as any keep does, or says why
// it could not.
struct NotOnDiskCase : pvq::test::Labelled {
  // System call numbers that test::runWithFailingCalls makes fail with EIO while the keep runs.
  std::vector<long> calls;  // fail with EIO
  bool removes;             // the version beyond the limit can be removed
};

class NotOnDiskTest : public VersionHistoryTest,
                      public testing::WithParamInterface<NotOnDiskCase> {};

// v0 to v50 fill the limit: fifty newest plus the oldest. The next keep must therefore remove
// exactly one version, v1.
TEST_P(NotOnDiskTest, TheVersionIsKeptAndTheLimitStillHolds) {
  const CarHistory history = car();
  for (int i = 0; i <= CarHistory::kKeptVersions; ++i)
    keep(history, "n,v" + QByteArray::number(i) + "\n");
  QList<CarVersion> before;
  QString error;
  ASSERT_TRUE(history.versions(&before, &error)) << str(error);
  // The list is newest first, so its last entry is v0, which is always kept. The one before it,
  // v1, is what the new keep pushes beyond the limit.
  const QString beyondTheLimit = before[before.size() - 2].id;  // the second oldest

  // The keep's result, whether it stored, and its error come back as one text, so they can be
  // compared after the failing calls.
  const test::ChildOutcome outcome = test::runWithFailingCalls(GetParam().calls, EIO, [&] {
    bool stored = false;
    const bool kept = history.keep("n,v51\n", VersionKind::Loaded, &error, &stored);
    return std::string(kept ? "kept" : "failed") + (stored ? " stored\n" : " not stored\n") +
           error.toStdString();
  });
  ASSERT_TRUE(outcome.ran) << outcome.text;
  // A failed folder sync is reported after the file is in place. If the removal fails too, its
  // reason is appended after "; ", naming the version by its id.
  QString reason = "Cannot keep a version in \"" + QDir::toNativeSeparators(history.folder()) +
                   "\": the new file is in place, but the folder could not be written to disk: "
                   "Input/output error";
  if (!GetParam().removes)
    reason += "; the version was kept, but the old version \"" + beyondTheLimit +
              "\" cannot be removed: Input/output error";
  // The keep returns false, yet stored is true: the version exists even though the call failed.
  EXPECT_EQ(outcome.text, "failed stored\n" + str(reason));

  // With the removal, v51 down to v2 plus v0 remain: 51 versions. Without it, v1 also stays: 52.
  std::vector<std::string> expected;
  for (int i = 51; i >= 1; --i) {
    if (i > 1 || !GetParam().removes) expected.push_back("loaded:n,v" + std::to_string(i) + "\n");
  }
  expected.push_back("loaded:n,v0\n");
  const std::vector<std::string> after = listed(history);
  EXPECT_EQ(after.size(), expected.size());
  EXPECT_EQ(after, expected);
}

// SYS_unlink is guarded because some Linux architectures have only unlinkat. Both are failed so
// the removal fails either way.
INSTANTIATE_TEST_SUITE_P(
    Cases, NotOnDiskTest,
    testing::Values(NotOnDiskCase{"the_folder_cannot_be_synced", {SYS_fsync}, true},
                    NotOnDiskCase{"nor_the_old_version_removed",
                                  {SYS_fsync,
#ifdef SYS_unlink
                                   SYS_unlink,
#endif
                                   SYS_unlinkat},
                                  false}),
    pvq::test::byLabel);
#endif

// The newest version is dated later than now (the clock was set back, or
// a version was copied in from a machine whose clock was ahead): the next
// one is dated a millisecond after it, so that names still sort as the
// versions were kept, until no later time fits in a name.
struct FutureCase : pvq::test::Labelled {
  // The names the case plants and expects, and the reason it expects.
  const char* newestId;  // planted, holding "n,planted\n"
  const char* kept;      // the bytes kept next
  const char* nextId;    // the name they get; empty: not kept
  const char* reason;    // why not; empty when kept or equal to the newest
};

class FutureVersionTest : public VersionHistoryTest,
                          public testing::WithParamInterface<FutureCase> {};

// A real version is kept first, dated now. Then a file with a version's name, dated later, is
// planted, so by name the planted file is the newest.
TEST_P(FutureVersionTest, TheNextVersionSortsAfterIt) {
  const FutureCase& c = GetParam();
  const CarHistory history = car();
  keep(history, "n,earlier\n");
  QFile planted(history.folder() + '/' + c.newestId);
  // The 10 bytes "n,planted\n", so keeping those bytes again counts as equal to the newest.
  ASSERT_TRUE(planted.open(QIODevice::WriteOnly) && planted.write("n,planted\n") == 10);
  planted.close();

  QString error;
  // stored starts true, so a keep that never clears it on the no-write paths would be caught.
  bool stored = true;
  const bool kept = history.keep(c.kept, VersionKind::ReplacedBySave, &error, &stored);
  const QString reason = QString::fromUtf8(c.reason);
  EXPECT_EQ(kept, reason.isEmpty()) << str(error);
  // stored must be true exactly when the case names a next id.
  EXPECT_EQ(stored, *c.nextId != '\0');
  if (!reason.isEmpty())
    EXPECT_EQ(error, "Cannot keep a version in \"" + QDir::toNativeSeparators(history.folder()) +
                         "\": " + reason);

  QList<CarVersion> versions;
  ASSERT_TRUE(history.versions(&versions, &error)) << str(error);
  QStringList ids;
  for (const CarVersion& v : versions) ids << v.id;
  // The expected list is the next id if any, then the planted one, then the real version kept
  // first, whose time-based name is taken from the listing.
  QStringList expected{QString::fromLatin1(c.newestId), versions.last().id};
  if (*c.nextId) expected.prepend(QString::fromLatin1(c.nextId));
  EXPECT_EQ(ids, expected);
  if (*c.nextId) {
    QByteArray bytes;
    ASSERT_TRUE(history.read(QString::fromLatin1(c.nextId), &bytes, &error)) << str(error);
    EXPECT_EQ(bytes, c.kept);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FutureVersionTest,
    testing::Values(
        FutureCase{"a_century_ahead", "2126-01-01T00-00-00.000Z-loaded.pvq", "n,new\n",
                   "2126-01-01T00-00-00.001Z-replaced.pvq", ""},
        FutureCase{"a_millisecond_before_the_last_that_fits", "9999-12-31T23-59-59.998Z-loaded.pvq",
                   "n,new\n", "9999-12-31T23-59-59.999Z-replaced.pvq", ""},
        FutureCase{"at_the_last_time_that_fits", "9999-12-31T23-59-59.999Z-loaded.pvq", "n,new\n",
                   "",
                   "the newest version, \"9999-12-31T23-59-59.999Z-loaded.pvq\", is dated later "
                   "than any version can be"},
        FutureCase{"at_the_last_time_that_fits_and_equal_to_it",
                   "9999-12-31T23-59-59.999Z-loaded.pvq", "n,planted\n", "", ""}),
    pvq::test::byLabel);

// Names that are not versions: the lock file, an unrelated file, an unknown kind, and a month 13.
// None may be listed.
TEST_F(VersionHistoryTest, OtherFilesInTheFolderAreNotVersions) {
  const CarHistory history = car();
  keep(history, "n,a\n");
  QStringList names = {".lock", "notes.txt", "2024-01-01T00-00-00.000Z-edited.pvq",
                       "2024-13-01T00-00-00.000Z-loaded.pvq"};
#ifndef Q_OS_WIN
  // A name that ends in a line feed after a version's name would break
  // every list of names by lines. Windows allows no control character in
  // a name.
  names << "2024-01-01T00-00-00.000Z-loaded.pvq\n"
        << "\n2024-01-01T00-00-00.000Z-loaded.pvq";
#endif
  for (const QString& name : names) {
    QFile file(history.folder() + '/' + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << str(name);
  }
  EXPECT_EQ(listed(history), std::vector<std::string>{"loaded:n,a\n"});
  QByteArray bytes;
  QString error;
  // The file with a trailing line feed exists, yet read() refuses it as no version's name.
  EXPECT_FALSE(history.read("2024-01-01T00-00-00.000Z-loaded.pvq\n", &bytes, &error));
  EXPECT_TRUE(error.endsWith(": there is no version of that name")) << str(error);
}

// Each id is refused: one leading out of the folder, the car's own file name, an empty id, and a
// well-formed name that was never kept.
TEST_F(VersionHistoryTest, ReadTakesOnlyTheIdOfAVersion) {
  const CarHistory history = car();
  keep(history, "n,a\n");
  QFile outside(temp_.path() + "/secret.pvq");
  ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
  for (const char* id :
       {"../../../secret.pvq", "abc.pvq", "", "2000-01-01T00-00-00.000Z-loaded.pvq"}) {
    // Preset so the check shows a failed read clears the bytes rather than leaving what they held.
    QByteArray bytes("stale");
    QString error;
    EXPECT_FALSE(history.read(id, &bytes, &error)) << id;
    EXPECT_EQ(bytes, QByteArray()) << id;
    // Each error names the id exactly as given, even the empty one, and the car's folder in native
    // separators.
    EXPECT_TRUE(error.startsWith("Cannot read the version \"" + QString(id) + "\" in \"" +
                                 QDir::toNativeSeparators(history.folder()) + "\": "))
        << str(error);
  }
}

TEST_F(VersionHistoryTest, ACarWithNoFolderHasNoVersions) {
  // The list holds one entry beforehand, to show that versions() clears it.
  QList<CarVersion> versions{CarVersion{}};
  QString error;
  EXPECT_TRUE(car().versions(&versions, &error)) << str(error);
  EXPECT_TRUE(versions.isEmpty());
  // Listing a car with no history makes no folder, not even the root.
  EXPECT_FALSE(QFileInfo::exists(root()));
}

struct UnusableCase : pvq::test::Labelled {
  // The root and car file name to try, and the text the error must contain.
  const char* root;  // under the temporary folder; empty for none at all
  const char* fileName;
  const char* reason;
};

class UnusableHistoryTest : public VersionHistoryTest,
                            public testing::WithParamInterface<UnusableCase> {};

TEST_P(UnusableHistoryTest, KeepFailsSayingWhyAndWritesNothing) {
  // A plain file put where a folder could be needed.
  QFile file(temp_.path() + "/file");
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  // An empty root string stands for no root at all.
  const QString rootPath =
      *GetParam().root ? temp_.path() + '/' + QString(GetParam().root) : QString();
  const CarHistory history = VersionHistory(rootPath).car("/games/a/mtl", GetParam().fileName);

  QString error;
  bool stored = true;
  EXPECT_FALSE(history.keep("n,a\n", VersionKind::Loaded, &error, &stored));
  EXPECT_FALSE(stored);
  EXPECT_TRUE(error.startsWith("Cannot keep a version in ")) << str(error);
  EXPECT_TRUE(error.contains(QString::fromUtf8(GetParam().reason))) << str(error);
  // Afterwards the temporary folder holds only "file": the failed keep made nothing, hidden
  // entries included.
  EXPECT_EQ(QDir(temp_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{"file"});
}

// Two roots blocked by a plain file, no root, and two file names that lead out of the data
// folder's folder.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnusableHistoryTest,
    testing::Values(
        UnusableCase{"root_under_a_file", "file/history", "abc.pvq",
                     "is in the way: it is not a folder"},
        UnusableCase{"root_is_a_file", "file", "abc.pvq", "is in the way: it is not a folder"},
        UnusableCase{"no_root", "", "abc.pvq", "no folder for the version history"},
        UnusableCase{"file_name_with_a_folder", "history", "../abc.pvq",
                     "is not the name of a file"},
        UnusableCase{"file_name_dot_dot", "history", "..", "is not the name of a file"}),
    pvq::test::byLabel);

#ifdef Q_OS_UNIX
// Folders the history makes are its owner's alone, and so are the files; a
// folder it did not make keeps the permissions it had.
TEST_F(VersionHistoryTest, OnlyTheOwnerCanReadWhatTheHistoryMakes) {
  // Owner-only bits for folders (rwx) and files (rw).
  const auto ownerOnlyFolder =
      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
  const auto ownerOnlyFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
  // The "User" bits are masked out of every comparison. In Qt they report the running user's
  // access rather than bits of the file's mode.
  const auto userBits = QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser;
  ASSERT_TRUE(QDir().mkdir(root()));
  // A root made by hand that others may read and enter. The history must leave these permissions
  // as they are.
  const auto byHand = ownerOnlyFolder | QFileDevice::ReadOther | QFileDevice::ExeOther;
  ASSERT_TRUE(QFile::setPermissions(root(), byHand));
  const CarHistory history = car();
  keep(history, "n,a\n");

  EXPECT_EQ(QFile::permissions(root()) & ~userBits, byHand);
  // The data folder's folder is the parent of the car's folder. Both are made by the keep, so both
  // must be owner-only.
  const QString dataFolder = QFileInfo(history.folder()).path();
  for (const QString& folder : {dataFolder, history.folder()})
    EXPECT_EQ(QFile::permissions(folder) & ~userBits, ownerOnlyFolder) << str(folder);
  QList<CarVersion> versions;
  QString error;
  ASSERT_TRUE(history.versions(&versions, &error)) << str(error);
  ASSERT_EQ(versions.size(), 1);
  EXPECT_EQ(QFile::permissions(versions[0].path) & ~userBits, ownerOnlyFile);
  // The lock file the keep left is owner-only as well.
  EXPECT_EQ(QFile::permissions(history.folder() + "/.lock") & ~userBits, ownerOnlyFile);
}

// Arguments follow symlink(2): the target first, then where the link is made.
bool symlinkAt(const QString& target, const QString& path) {
  return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()) == 0;
}

// lstat gives a link's own mode rather than its target's. A missing path gives 0.
mode_t modeOf(const QString& path) {
  struct stat status;
  return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode : 0;
}

// What may be planted in a car's folder under a version's name, newer than
// the versions the history kept: it is listed with why it cannot be read,
// read() refuses it without opening what it leads to or waiting on it,
// and keeping goes on around it.
struct PlantedCase : pvq::test::Labelled {
  // Makes the entry at the version's path, possibly leading to the private file outside the
  // history.
  bool (*plant)(const QString& path, const QString& outside);
  const char* problem;  // the start of the reason
  qint64 size;          // as listed
};

class PlantedVersionTest : public VersionHistoryTest,
                           public testing::WithParamInterface<PlantedCase> {};

// A well-formed version name dated ahead of any version kept while the test runs, so it lists
// first.
constexpr char kPlantedId[] = "2030-01-01T00-00-00.000Z-loaded.pvq";

TEST_P(PlantedVersionTest, IsListedWithItsReasonAndNeverRead) {
  const CarHistory history = car();
  keep(history, "n,kept\n");
  // A private file outside the history, with known bytes and owner-only permissions. The planted
  // links may lead to it.
  const QString outside = temp_.path() + "/private";
  QFile secret(outside);
  ASSERT_TRUE(secret.open(QIODevice::WriteOnly) && secret.write("secret\n") == 7);
  secret.close();
  ASSERT_TRUE(QFile::setPermissions(outside, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
  const QString planted = history.folder() + '/' + kPlantedId;
  ASSERT_TRUE(GetParam().plant(planted, outside)) << std::strerror(errno);
  // Recorded so later checks can show the keep changed nothing about the planted entry.
  const mode_t plantedMode = modeOf(planted);

  QList<CarVersion> versions;
  QString error;
  ASSERT_TRUE(history.versions(&versions, &error)) << str(error);
  // The planted entry is listed with its problem, and the real version after it has none.
  ASSERT_EQ(versions.size(), 2);
  EXPECT_EQ(versions[0].id, kPlantedId);
  EXPECT_TRUE(versions[0].problem.startsWith(QString::fromUtf8(GetParam().problem)))
      << str(versions[0].problem);
  EXPECT_EQ(versions[0].size, GetParam().size);
  EXPECT_EQ(versions[1].problem, QString());

  QByteArray bytes("stale");
  EXPECT_FALSE(history.read(kPlantedId, &bytes, &error));
  EXPECT_EQ(bytes, QByteArray());
  // The read error ends with exactly the problem the listing gave.
  EXPECT_EQ(error, "Cannot read the version \"" + QString(kPlantedId) + "\" in \"" +
                       QDir::toNativeSeparators(history.folder()) + "\": " + versions[0].problem);

  // A keep neither takes it for the newest version nor dates after it, and
  // leaves it and what it leads to alone.
  bool stored = false;
  // Bytes equal to the real version are not stored: the unreadable planted entry is not treated as
  // the newest.
  ASSERT_TRUE(history.keep("n,kept\n", VersionKind::Loaded, &error, &stored)) << str(error);
  EXPECT_FALSE(stored);
  ASSERT_TRUE(history.keep("n,new\n", VersionKind::ReplacedBySave, &error, &stored)) << str(error);
  EXPECT_TRUE(stored);
  ASSERT_TRUE(history.versions(&versions, &error)) << str(error);
  ASSERT_EQ(versions.size(), 3);
  EXPECT_EQ(versions[0].id, kPlantedId);
  // The new version is dated near now, not a millisecond after the planted name.
  EXPECT_LT(versions[1].time, QDateTime::currentDateTimeUtc().addSecs(60));
  ASSERT_TRUE(history.read(versions[1].id, &bytes, &error)) << str(error);
  EXPECT_EQ(bytes, "n,new\n");
  EXPECT_EQ(modeOf(planted), plantedMode);
  QFile check(outside);
  ASSERT_TRUE(check.open(QIODevice::ReadOnly));
  EXPECT_EQ(check.readAll(), "secret\n");
  // Unchanged owner-only permissions. ReadUser and WriteUser show because the test runs as the
  // file's owner.
  EXPECT_EQ(QFile::permissions(outside), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                             QFileDevice::ReadUser | QFileDevice::WriteUser);
}

// A link to the private file and a dangling link are refused by being links. Opening /dev/zero or
// a FIFO could read or wait without end. A directory is no file. The file of 1 GiB (1073741824
// bytes) is listed at its size, the others at 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlantedVersionTest,
    testing::Values(
        PlantedCase{
            "link_to_a_private_file",
            [](const QString& path, const QString& outside) { return symlinkAt(outside, path); },
            "it is a symbolic link to \"", 0},
        PlantedCase{
            "link_to_an_endless_device",
            [](const QString& path, const QString&) { return symlinkAt("/dev/zero", path); },
            "it is a symbolic link to \"/dev/zero\", and no link is followed here", 0},
        PlantedCase{"fifo",
                    [](const QString& path, const QString&) {
                      return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
                    },
                    "it is a FIFO (named pipe), not a file", 0},
        PlantedCase{"folder",
                    [](const QString& path, const QString&) { return QDir().mkdir(path); },
                    "it is a directory, not a file", 0},
        PlantedCase{"dangling_link",
                    [](const QString& path, const QString& outside) {
                      return symlinkAt(outside + "-gone", path);
                    },
                    "it is a symbolic link to \"", 0},
        PlantedCase{"file_larger_than_any_car_file",
                    [](const QString& path, const QString&) {
                      QFile file(path);
                      return file.open(QIODevice::WriteOnly) && file.resize(qint64(1) << 30);
                    },
                    "it is 1.0 GB (1073741824 bytes), more than a car file can hold",
                    qint64(1) << 30}),
    pvq::test::byLabel);

// What may stand at the car's lock file: what a killed holder or an older
// version of the tool left is taken over; anything else is refused with
// its reason, at once, and the keep writes nothing.
struct LockFileCase : pvq::test::Labelled {
  // Puts something at the lock file's path. An empty reason means the keep must succeed.
  bool (*arrange)(const QString& lockFile);
  const char* reason;  // empty: the version is kept
};

class LockFileTest : public VersionHistoryTest, public testing::WithParamInterface<LockFileCase> {};

TEST_P(LockFileTest, IsTakenOverOrRefusedAtOnce) {
  const CarHistory history = car();
  keep(history, "n,a\n");
  const QString lockFile = history.folder() + "/.lock";
  // The first keep left a lock file. It is removed so arrange() can put its own entry there.
  QFile::remove(lockFile);
  ASSERT_TRUE(GetParam().arrange(lockFile)) << std::strerror(errno);

  QString error;
  bool stored = false;
  const bool kept = history.keep("n,b\n", VersionKind::Loaded, &error, &stored);
  const QString reason = QString::fromUtf8(GetParam().reason);
  EXPECT_EQ(kept, reason.isEmpty());
  EXPECT_EQ(stored, reason.isEmpty());
  if (!reason.isEmpty()) {
    EXPECT_EQ(error, "Cannot keep a version in \"" + QDir::toNativeSeparators(history.folder()) +
                         "\": its lock file \".lock\" cannot be used: " + reason);
  }
  // One version, or two when the second keep succeeded.
  EXPECT_EQ(listed(history).size(), reason.isEmpty() ? 2u : 1u);
}

// An empty file and one with leftover text are taken over. A FIFO, a directory and a dangling link
// are refused at once, without the lock wait.
INSTANTIATE_TEST_SUITE_P(
    Cases, LockFileTest,
    testing::Values(LockFileCase{"empty_as_a_kill_leaves_it",
                                 [](const QString& path) {
                                   QFile file(path);
                                   return file.open(QIODevice::WriteOnly);
                                 },
                                 ""},
                    LockFileCase{"naming_a_process_long_gone",
                                 [](const QString& path) {
                                   QFile file(path);
                                   return file.open(QIODevice::WriteOnly) &&
                                          file.write("4242\nx\nhost\n") > 0;
                                 },
                                 ""},
                    LockFileCase{"fifo",
                                 [](const QString& path) {
                                   return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
                                 },
                                 "it is a FIFO (named pipe), not a file"},
                    LockFileCase{"folder", [](const QString& path) { return QDir().mkdir(path); },
                                 "it is a directory, not a file"},
                    LockFileCase{
                        "dangling_link",
                        [](const QString& path) { return symlinkAt(path + "-gone", path); },
                        "it is a symbolic link, not a file"}),
    pvq::test::byLabel);

// One of the history's own folders replaced by a link to a folder all may
// write in: nothing is written there, its permissions stay as they were,
// and the history says why it cannot be used.
struct LinkedFolderCase : pvq::test::Labelled {
  // Which of the history's three folders is replaced by a link.
  int level;  // 0: the root, 1: the data folder's folder, 2: the car's folder
};

class LinkedFolderTest : public VersionHistoryTest,
                         public testing::WithParamInterface<LinkedFolderCase> {};

TEST_P(LinkedFolderTest, IsNotFollowed) {
  const CarHistory history = car();
  // The root, the data folder's folder (the car folder's parent), and the car's folder.
  const QString folders[] = {root(), QFileInfo(history.folder()).path(), history.folder()};
  const QString linked = folders[GetParam().level];
  // The parent is made so the link can stand where the folder would be. For level 0 it is the
  // temporary folder itself.
  ASSERT_TRUE(QDir().mkpath(QFileInfo(linked).path()));
  const QString shared = temp_.path() + "/shared";
  ASSERT_TRUE(QDir().mkdir(shared));
  // World-writable with the sticky bit, a folder anyone may write in.
  ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
  ASSERT_TRUE(symlinkAt(shared, linked));

  // keep(), versions() and lock() must all end with this same reason.
  const QString expected = "\"" + QDir::toNativeSeparators(linked) +
                           "\" is a symbolic link, and the version history follows no links";
  QString error;
  EXPECT_FALSE(history.keep("n,a\n", VersionKind::Loaded, &error));
  EXPECT_TRUE(error.endsWith(expected)) << str(error);
  QList<CarVersion> versions;
  EXPECT_FALSE(history.versions(&versions, &error));
  EXPECT_TRUE(error.endsWith(expected)) << str(error);
  FileLock lock;
  EXPECT_FALSE(history.lock(&lock, &error));
  EXPECT_TRUE(error.endsWith(expected)) << str(error);

  // The shared folder keeps its mode and stays empty: nothing was written through the link.
  EXPECT_EQ(modeOf(shared), mode_t(S_IFDIR | 01777));
  EXPECT_EQ(QDir(shared).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList());
}

INSTANTIATE_TEST_SUITE_P(Levels, LinkedFolderTest,
                         testing::Values(LinkedFolderCase{"history_root", 0},
                                         LinkedFolderCase{"data_folders_folder", 1},
                                         LinkedFolderCase{"cars_folder", 2}),
                         pvq::test::byLabel);

TEST_F(VersionHistoryTest, AFolderOfAnotherUserIsNotUsed) {
  // chown to another owner needs root, so the case is skipped for anyone else.
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a folder to another user";
  ASSERT_TRUE(QDir().mkdir(root()));
  ASSERT_EQ(::chown(QFile::encodeName(root()).constData(), 12345, 12345), 0);
  QString error;
  EXPECT_FALSE(car().keep("n,a\n", VersionKind::Loaded, &error));
  EXPECT_TRUE(error.endsWith("the folder \"" + QDir::toNativeSeparators(root()) +
                             "\" belongs to another user"))
      << str(error);
  // Nothing was made inside the other owner's root.
  EXPECT_EQ(QDir(root()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList());
}

// A keep killed on its way leaves its temporary file in the car's folder;
// the next keep removes it once it is old, also when that keep writes
// nothing since its bytes are the newest version's.
TEST_F(VersionHistoryTest, AKeepThatWritesNothingStillClearsOldLeftovers) {
  const CarHistory history = car();
  keep(history, "n,a\n");
  // Two leftover temporary files with the history's temporary-file pattern. One is backdated, the
  // other is left new.
  const QString old = history.folder() + "/.pvq-0badf00d.tmp";
  const QString young = history.folder() + "/.pvq-00c0ffee.tmp";
  for (const QString& path : {old, young}) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("half") == 4);
  }
  // Access and modification times both set 660 seconds (11 minutes) back, enough to count as old.
  // The young file is seconds old and must survive.
  const timespec times[2] = {{std::time(nullptr) - 11 * 60, 0}, {std::time(nullptr) - 11 * 60, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(old).constData(), times, 0), 0);
  bool stored = true;
  QString error;
  // The bytes equal the newest version, so nothing is stored, yet the old leftover is still
  // removed.
  ASSERT_TRUE(history.keep("n,a\n", VersionKind::Loaded, &error, &stored)) << str(error);
  EXPECT_FALSE(stored);
  EXPECT_FALSE(QFileInfo::exists(old));
  EXPECT_TRUE(QFileInfo::exists(young));
}

// One data folder reached through a link has one history.
TEST_F(VersionHistoryTest, ADataFolderThroughALinkHasOneHistory) {
  // "prefix" links to "games", so prefix/mtl and games/mtl are one folder.
  const QString real = temp_.path() + "/games/mtl";
  ASSERT_TRUE(QDir().mkpath(real));
  ASSERT_TRUE(symlinkAt(temp_.path() + "/games", temp_.path() + "/prefix"));
  const QString throughLink = temp_.path() + "/prefix/mtl";
  // Both spellings resolve to one canonical path and so to one name.
  EXPECT_EQ(VersionHistory::dataFolderName(throughLink), VersionHistory::dataFolderName(real));
  keep(car(throughLink), "n,through the link\n");
  // A version kept through the link is listed through the real path, even with a trailing
  // separator.
  EXPECT_EQ(listed(car(real + '/')), std::vector<std::string>{"loaded:n,through the link\n"});
}

// The XDG rules say a relative XDG_DATA_HOME is to be ignored: the history
// would land in whatever folder the program was started from.
TEST(DefaultRoot, IgnoresARelativeDataHome) {
  // HOME points at a temporary folder, so the default ~/.local/share falls inside it.
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  // qgetenv returns a null array when the variable is unset, which tells unset apart from set but
  // empty for the restore below.
  const QByteArray oldHome = qgetenv("HOME"), oldData = qgetenv("XDG_DATA_HOME");
  qputenv("HOME", QFile::encodeName(home.path()));
  const QString fromRelative =
      (qputenv("XDG_DATA_HOME", "relative/share"), VersionHistory::defaultRoot());
  const QString fromUnset = (qunsetenv("XDG_DATA_HOME"), VersionHistory::defaultRoot());
  const QString fromAbsolute = (qputenv("XDG_DATA_HOME", QFile::encodeName(home.path() + "/d")),
                                VersionHistory::defaultRoot());
  // The environment is restored before the checks, so a failed check leaves no other test with
  // these values.
  qputenv("HOME", oldHome);
  if (oldData.isNull())
    qunsetenv("XDG_DATA_HOME");
  else
    qputenv("XDG_DATA_HOME", oldData);

  // Unset gives a path under ~/.local/share ending in "/history", and a relative value gives
  // exactly the same.
  EXPECT_TRUE(fromUnset.startsWith(home.path() + "/.local/share/")) << str(fromUnset);
  EXPECT_TRUE(fromUnset.endsWith("/history")) << str(fromUnset);
  EXPECT_EQ(fromRelative, fromUnset);
  // An absolute XDG_DATA_HOME is used as given.
  EXPECT_TRUE(fromAbsolute.startsWith(home.path() + "/d/")) << str(fromAbsolute);
}
#endif

}  // namespace
}  // namespace pvq
