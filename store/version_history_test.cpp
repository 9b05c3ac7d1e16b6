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

#include "testing/labelled_case.h"

namespace pvq {
namespace {

std::string str(const QString& s) { return s.toStdString(); }

QByteArray everyByte() {
  QByteArray bytes("n");
  for (int value = 0; value < 256; ++value) bytes.append(char(value));
  return bytes + "\r\nrow,1\n";
}

class VersionHistoryTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(temp_.isValid()); }

  QString root() const { return temp_.path() + "/history"; }
  CarHistory car(const QString& dataDirectory = "/games/a/mtl/",
                 const QString& fileName = "abc.pvq") const {
    return VersionHistory(root()).car(dataDirectory, fileName);
  }

  // The kept versions, newest first, as "kind:bytes".
  std::vector<std::string> listed(const CarHistory& history) const {
    QList<CarVersion> versions;
    QString error;
    EXPECT_TRUE(history.versions(&versions, &error)) << str(error);
    std::vector<std::string> result;
    for (const CarVersion& v : versions) {
      QByteArray bytes;
      EXPECT_TRUE(history.read(v.id, &bytes, &error)) << str(error);
      result.push_back(str(versionKindText(v.kind)) + ":" + bytes.toStdString());
    }
    return result;
  }

  static void keep(const CarHistory& history, const QByteArray& bytes,
                   VersionKind kind = VersionKind::Loaded) {
    QString error;
    ASSERT_TRUE(history.keep(bytes, kind, &error)) << str(error);
  }

  QTemporaryDir temp_;
};

TEST_F(VersionHistoryTest, KeepsBytesKindTimeAndSizeNewestFirst) {
  const CarHistory history = car();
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
  EXPECT_EQ(versions[0].size, 8);
  EXPECT_EQ(versions[1].size, everyByte().size());
  EXPECT_LT(versions[1].time, versions[0].time);
  for (const CarVersion& v : versions) {
    EXPECT_EQ(v.time.timeSpec(), Qt::UTC);
    EXPECT_GE(v.time, before);
    EXPECT_LE(v.time, after);
    EXPECT_EQ(v.path, history.folder() + '/' + v.id);
    EXPECT_EQ(QFileInfo(v.path).size(), v.size);
  }
  // The name says when (UTC, to the millisecond) and why.
  EXPECT_EQ(versions[1].id,
            versions[1].time.toString("yyyy-MM-dd'T'HH-mm-ss.zzz'Z'-") + "loaded.pvq");
  EXPECT_TRUE(versions[0].id.endsWith("Z-replaced.pvq")) << str(versions[0].id);

  QByteArray bytes;
  ASSERT_TRUE(history.read(versions[1].id, &bytes, &error)) << str(error);
  EXPECT_EQ(bytes, everyByte());
}

TEST_F(VersionHistoryTest, FoldersAreOneForEachDataFolderAndCarFile) {
  keep(car("/games/a/mtl/", "abc.pvq"), "n,a\n");
  keep(car("/games/b/mtl", "abc.pvq"), "n,b\n");
  keep(car("/games/a/mtl", "ABC.pvq"), "n,upper\n");

  EXPECT_EQ(listed(car("/games/b/mtl/", "abc.pvq")), std::vector<std::string>{"loaded:n,b\n"});
#ifdef Q_OS_WIN
  // Windows names files ignoring case: abc.pvq and ABC.pvq are one car
  // file, with one history.
  const std::vector<std::string> both = {"loaded:n,upper\n", "loaded:n,a\n"};
  EXPECT_EQ(listed(car("/games/a/mtl/", "abc.pvq")), both);
  EXPECT_EQ(listed(car("/games/a/mtl/", "ABC.pvq")), both);
#else
  EXPECT_EQ(listed(car("/games/a/mtl/", "abc.pvq")), std::vector<std::string>{"loaded:n,a\n"});
  EXPECT_EQ(listed(car("/games/a/mtl/", "ABC.pvq")), std::vector<std::string>{"loaded:n,upper\n"});
#endif
  EXPECT_EQ(car("/games/a/mtl/").folder(),
            root() + '/' + VersionHistory::dataFolderName("/games/a/mtl") + "/abc.pvq");
  EXPECT_EQ(QDir(root()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 2);
}

struct FolderNameCase : pvq::test::Labelled {
  const char* dataDirectory;
  const char* readable;  // what the name begins with, before the hash
  bool keepsOnlyTheEnd = false;  // the path is too long to be read whole
};

class DataFolderNameTest : public testing::TestWithParam<FolderNameCase> {};

TEST_P(DataFolderNameTest, ReadsAsThePathAndEndsInAHash) {
  QString directory = QString::fromUtf8(GetParam().dataDirectory);
  QString readable = QString::fromUtf8(GetParam().readable);
#ifdef Q_OS_WIN
  // Every data folder there is on a drive, which the name reads from too
  // ("C:/" as "C-") unless the path is too long to be read whole.
  directory.prepend("C:");
  if (!GetParam().keepsOnlyTheEnd) readable.prepend("C-");
#endif
  const QString name = VersionHistory::dataFolderName(directory);
  EXPECT_TRUE(name.startsWith(readable)) << str(name);
  EXPECT_EQ(name.size(), readable.size() + 8) << str(name);
  EXPECT_TRUE(QRegularExpression("^[A-Za-z0-9_][A-Za-z0-9._-]*$").match(name).hasMatch())
      << str(name);
}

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

TEST(DataFolderName, TellsFoldersApartAndIgnoresTheTrailingSeparator) {
  EXPECT_EQ(VersionHistory::dataFolderName("/games/a/mtl/"),
            VersionHistory::dataFolderName("/games/a/mtl"));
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

struct DedupCase : pvq::test::Labelled {
  std::vector<const char*> kept;  // kept in this order; "R:" marks a replaced version
  std::vector<std::string> listed;
};

class DedupTest : public VersionHistoryTest, public testing::WithParamInterface<DedupCase> {};

TEST_P(DedupTest, AVersionEqualToTheNewestIsNotKeptAgain) {
  const CarHistory history = car();
  for (const std::string text : GetParam().kept) {
    const bool replaced = text.starts_with("R:");
    keep(history, QByteArray::fromStdString(replaced ? text.substr(2) : text),
         replaced ? VersionKind::ReplacedBySave : VersionKind::Loaded);
  }
  EXPECT_EQ(listed(history), GetParam().listed);
}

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

TEST_F(VersionHistoryTest, KeepsTheNewestFiftyAndTheOldest) {
  const CarHistory history = car();
  bool stored = false;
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
  for (int i = 54; i >= 5; --i) expected.push_back("loaded:n,v" + std::to_string(i) + "\n");
  expected.push_back("loaded:n,v0\n");
  EXPECT_EQ(listed(history), expected);
}

TEST_F(VersionHistoryTest, OtherFilesInTheFolderAreNotVersions) {
  const CarHistory history = car();
  keep(history, "n,a\n");
  for (const char* name : {".lock", "notes.txt", "2024-01-01T00-00-00.000Z-edited.pvq",
                           "2024-13-01T00-00-00.000Z-loaded.pvq"}) {
    QFile file(history.folder() + '/' + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  EXPECT_EQ(listed(history), std::vector<std::string>{"loaded:n,a\n"});
}

TEST_F(VersionHistoryTest, ReadTakesOnlyTheIdOfAVersion) {
  const CarHistory history = car();
  keep(history, "n,a\n");
  QFile outside(temp_.path() + "/secret.pvq");
  ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
  for (const char* id :
       {"../../../secret.pvq", "abc.pvq", "", "2000-01-01T00-00-00.000Z-loaded.pvq"}) {
    QByteArray bytes("stale");
    QString error;
    EXPECT_FALSE(history.read(id, &bytes, &error)) << id;
    EXPECT_EQ(bytes, QByteArray()) << id;
    EXPECT_TRUE(error.startsWith("Cannot read the version " + QString(id) + " in " +
                                 QDir::toNativeSeparators(history.folder()) + ": "))
        << str(error);
  }
}

TEST_F(VersionHistoryTest, ACarWithNoFolderHasNoVersions) {
  QList<CarVersion> versions{CarVersion{}};
  QString error;
  EXPECT_TRUE(car().versions(&versions, &error)) << str(error);
  EXPECT_TRUE(versions.isEmpty());
  EXPECT_FALSE(QFileInfo::exists(root()));
}

struct UnusableCase : pvq::test::Labelled {
  const char* root;  // under the temporary folder; empty for none at all
  const char* fileName;
  const char* reason;
};

class UnusableHistoryTest : public VersionHistoryTest,
                            public testing::WithParamInterface<UnusableCase> {};

TEST_P(UnusableHistoryTest, KeepFailsSayingWhyAndWritesNothing) {
  QFile file(temp_.path() + "/file");
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  const QString rootPath =
      *GetParam().root ? temp_.path() + '/' + QString(GetParam().root) : QString();
  const CarHistory history = VersionHistory(rootPath).car("/games/a/mtl", GetParam().fileName);

  QString error;
  bool stored = true;
  EXPECT_FALSE(history.keep("n,a\n", VersionKind::Loaded, &error, &stored));
  EXPECT_FALSE(stored);
  EXPECT_TRUE(error.startsWith("Cannot keep a version in ")) << str(error);
  EXPECT_TRUE(error.contains(QString::fromUtf8(GetParam().reason))) << str(error);
  EXPECT_EQ(QDir(temp_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{"file"});
}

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
TEST_F(VersionHistoryTest, OnlyTheOwnerCanReadTheHistory) {
  const auto ownerOnlyFolder =
      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
  const auto ownerOnlyFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
  const auto userBits = QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser;
  // A root someone made open to all is closed at the next keep.
  ASSERT_TRUE(QDir().mkdir(root()));
  ASSERT_TRUE(QFile::setPermissions(
      root(), ownerOnlyFolder | QFileDevice::ReadOther | QFileDevice::ExeOther));
  const CarHistory history = car();
  keep(history, "n,a\n");

  const QString dataFolder = QFileInfo(history.folder()).path();
  for (const QString& folder : {root(), dataFolder, history.folder()})
    EXPECT_EQ(QFile::permissions(folder) & ~userBits, ownerOnlyFolder) << str(folder);
  QList<CarVersion> versions;
  QString error;
  ASSERT_TRUE(history.versions(&versions, &error)) << str(error);
  ASSERT_EQ(versions.size(), 1);
  EXPECT_EQ(QFile::permissions(versions[0].path) & ~userBits, ownerOnlyFile);
}
#endif

}  // namespace
}  // namespace pvq
