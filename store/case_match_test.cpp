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

struct UpperCase : pvq::test::Labelled {
  const char16_t* name;
  const char16_t* upper;
};

class CodePageUpperCaseTest : public testing::TestWithParam<UpperCase> {};

TEST_P(CodePageUpperCaseTest, UpperCasesAsTheCodePageDoes) {
  EXPECT_EQ(codePageUpperCase(QString::fromUtf16(GetParam().name)),
            QString::fromUtf16(GetParam().upper));
}

INSTANTIATE_TEST_SUITE_P(
    Names, CodePageUpperCaseTest,
    testing::Values(UpperCase{"ascii", u"zkRoadster012.pvq", u"ZKROADSTER012.PVQ"},
                    UpperCase{"accented_latin_letters", u"\u00e9t\u00e9 \u00fe",
                              u"\u00c9T\u00c9 \u00de"},
                    UpperCase{"letters_of_the_0x80_block", u"\u0161\u0153\u017e\u00ff",
                              u"\u0160\u0152\u017d\u0178"},
                    // The code page has no one-byte capital for these.
                    UpperCase{"sharp_s_and_micro_kept", u"\u00df\u00b5", u"\u00df\u00b5"},
                    UpperCase{"division_sign_kept", u"\u00f7", u"\u00f7"},
                    // Outside the code page nothing is upper-cased, as the
                    // generator could not hold such a name anyway.
                    UpperCase{"greek_kept", u"\u03c9", u"\u03c9"},
                    UpperCase{"dotless_i_kept", u"\u0131", u"\u0131"},
                    UpperCase{"surrogate_pair_kept", u"a\U0001F697", u"A\U0001F697"}),
    pvq::test::byLabel);

#ifdef Q_OS_UNIX
TEST(NamesEqualIgnoringCase, FindsEveryCasingAndNothingElse) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  for (const char* name : {"Abc.pvq", "abc.PVQ", "abc.pvqx", "abd.pvq", "\xc3\x89t\xc3\xa9.pvq"}) {
    QFile file(folder.path() + '/' + QString::fromUtf8(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name;
  }
  ASSERT_TRUE(QDir(folder.path()).mkdir("ABC.PVQ"));
  // Not valid UTF-8: Qt would show it with a replacement character.
  const QByteArray odd = QFile::encodeName(folder.path()) + "/\xff\xfe.pvq";
  const int fd = ::open(odd.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
  ASSERT_GE(fd, 0);
  ::close(fd);

  EXPECT_EQ(namesEqualIgnoringCase(folder.path(), "abc.pvq"),
            QStringList({"ABC.PVQ", "Abc.pvq", "abc.PVQ"}));
  EXPECT_EQ(namesEqualIgnoringCase(folder.path(), QString::fromUtf8("\xc3\x89T\xc3\x89.PVQ")),
            QStringList({QString::fromUtf8("\xc3\x89t\xc3\xa9.pvq")}));
  EXPECT_EQ(
      namesEqualIgnoringCase(folder.path(), QString::fromUtf8("\xef\xbf\xbd\xef\xbf\xbd.pvq")),
      QStringList());
  EXPECT_EQ(namesEqualIgnoringCase(folder.path() + "/missing", "abc.pvq"), QStringList());
}
#endif

}  // namespace
}  // namespace pvq
