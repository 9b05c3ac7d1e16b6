// SPDX-License-Identifier: MIT
#include "store/case_match.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "testing/labelled_case.h"
#include "testing/qt_printers.h"

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace pvq {
namespace {

#ifdef Q_OS_UNIX
// On Unix, names that differ only in case are different entries, so three casings of one name can
// exist side by side. "abc.pvqx" differs in length and "abd.pvq" in a letter, so neither may
// match.
TEST(NamesEqualIgnoringCase, FindsEveryCasingAndNothingElse) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  for (const char* name : {"Abc.pvq", "abc.PVQ", "abc.pvqx", "abd.pvq", "\xc3\x89t\xc3\xa9.pvq"}) {
    QFile file(folder.path() + '/' + QString::fromUtf8(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name;
  }
  // The folder is expected among the matches: the function compares the names of every directory
  // entry, not only files.
  ASSERT_TRUE(QDir(folder.path()).mkdir("ABC.PVQ"));
  // Not valid UTF-8: Qt would show it with a replacement character.
  const QByteArray odd = QFile::encodeName(folder.path()) + "/\xff\xfe.pvq";
  // The raw `::open` hands the bytes to the system as they are. O_EXCL fails if the entry already
  // exists.
  const int fd = ::open(odd.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
  ASSERT_GE(fd, 0);
  ::close(fd);

  // The expected order is that of QStringList::sort, which compares code units case-sensitively,
  // so upper-case letters sort first. "." and ".." have other lengths and are skipped before
  // upper-casing.
  EXPECT_EQ(namesEqualIgnoringCase(folder.path(), "abc.pvq"),
            QStringList({"ABC.PVQ", "Abc.pvq", "abc.PVQ"}));
  EXPECT_EQ(namesEqualIgnoringCase(folder.path(), QString::fromUtf8("\xc3\x89T\xc3\x89.PVQ")),
            QStringList({QString::fromUtf8("\xc3\x89t\xc3\xa9.pvq")}));
  // This must come back empty: the invalid entry fails the round trip through decodeName and
  // encodeName, and is skipped before any comparison.
  EXPECT_EQ(
      namesEqualIgnoringCase(folder.path(), QString::fromUtf8("\xef\xbf\xbd\xef\xbf\xbd.pvq")),
      QStringList());
  // A missing folder fails opendir, which gives an empty list.
  EXPECT_EQ(namesEqualIgnoringCase(folder.path() + "/missing", "abc.pvq"), QStringList());
}
#endif

}  // namespace
}  // namespace pvq
