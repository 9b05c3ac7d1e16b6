// SPDX-License-Identifier: MIT
#include "store/car_paths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <optional>

#include "testing/labelled_case.h"
#include "testing/qt_printers.h"

namespace pvq {
namespace {

// One car name and the exact message carNameProblem should give for it, both as UTF-16 literals so
// non-ASCII names need no conversion.
struct NameCase {
  const char16_t* name;
  const char16_t* problem;  // empty when the name is fine
};

// Lets the test runner label each case by its quoted name rather than by raw pointers.
void PrintTo(const NameCase& c, std::ostream* os) {
  *os << '"' << QString::fromUtf16(c.name).toStdString() << '"';
}

class CarNameProblemTest : public testing::TestWithParam<NameCase> {};

// Compares whole messages, so a change in wording or in the order of checks shows up here.
TEST_P(CarNameProblemTest, ReportsWhyTheNameCannotNameAFile) {
  EXPECT_EQ(carNameProblem(QString::fromUtf16(GetParam().name)),
            QString::fromUtf16(GetParam().problem));
}

// Names that pass every check. "" and ".." have an empty stem; "a.con" is judged only by "a",
// before its first dot; "COM0", "COM10" and "LPT" miss the one-digit 1 to 9 rule; U+0080 is
// neither a control character below 0x20 nor ASCII, so it skips the forbidden-character lookup.
INSTANTIATE_TEST_SUITE_P(Accepted, CarNameProblemTest,
                         testing::Values(NameCase{u"zkroadster012", u""}, NameCase{u"", u""},
                                         NameCase{u" spaced name ", u""},
                                         NameCase{u"Straße-Ü", u""}, NameCase{u"..", u""},
                                         NameCase{u"console", u""}, NameCase{u"CON_1", u""},
                                         NameCase{u"COM0", u""}, NameCase{u"COM10", u""},
                                         NameCase{u"LPT", u""}, NameCase{u"xnul", u""},
                                         NameCase{u"a.con", u""}, NameCase{u"\u0080x", u""}));

// Each of the nine characters of kForbiddenCharacters once; the first offending character in the
// name is the one named, so "../../x" reports "/" because dots are allowed.
INSTANTIATE_TEST_SUITE_P(
    ForbiddenCharacters, CarNameProblemTest,
    testing::Values(NameCase{u"../../x",
                             u"the car name contains \"/\", which cannot be "
                             u"part of a file name"},
                    NameCase{u"..\\..\\x",
                             u"the car name contains \"\\\", which cannot "
                             u"be part of a file name"},
                    NameCase{u"c:x",
                             u"the car name contains \":\", which cannot be "
                             u"part of a file name"},
                    NameCase{u"a*",
                             u"the car name contains \"*\", which cannot be part "
                             u"of a file name"},
                    NameCase{u"a?",
                             u"the car name contains \"?\", which cannot be part "
                             u"of a file name"},
                    NameCase{u"a\"b",
                             u"the car name contains \"\"\", which cannot be "
                             u"part of a file name"},
                    NameCase{u"<a",
                             u"the car name contains \"<\", which cannot be part "
                             u"of a file name"},
                    NameCase{u"a>",
                             u"the car name contains \">\", which cannot be part "
                             u"of a file name"},
                    NameCase{u"a|b",
                             u"the car name contains \"|\", which cannot be "
                             u"part of a file name"}));

// The code point is printed as four upper-case hex digits: a tab, 9, becomes "0009", and DEL at
// 0x7F counts as a control character too.
INSTANTIATE_TEST_SUITE_P(ControlCharacters, CarNameProblemTest,
                         testing::Values(NameCase{u"a\tb",
                                                  u"the car name contains the control character "
                                                  u"U+0009, which cannot be part of a file name"},
                                         NameCase{u"car\n",
                                                  u"the car name contains the control character "
                                                  u"U+000A, which cannot be part of a file name"},
                                         NameCase{u"\u001f",
                                                  u"the car name contains the control character "
                                                  u"U+001F, which cannot be part of a file name"},
                                         NameCase{u"a\u007f",
                                                  u"the car name contains the control character "
                                                  u"U+007F, which cannot be part of a file name"}));

// The device check is case-blind and looks only at the stem before the first dot with trailing
// spaces dropped: "LPT1  .a.b" gives the stem "LPT1  ", chopped to "LPT1". The message quotes the
// name as typed and the device upper-cased.
INSTANTIATE_TEST_SUITE_P(DeviceNames, CarNameProblemTest,
                         testing::Values(NameCase{u"CON",
                                                  u"the car name \"CON\" names the Windows device "
                                                  u"CON, not a file"},
                                         NameCase{u"con",
                                                  u"the car name \"con\" names the Windows device "
                                                  u"CON, not a file"},
                                         NameCase{u"Prn",
                                                  u"the car name \"Prn\" names the Windows device "
                                                  u"PRN, not a file"},
                                         NameCase{u"aux.tar",
                                                  u"the car name \"aux.tar\" names the Windows "
                                                  u"device AUX, not a file"},
                                         NameCase{u"nul ",
                                                  u"the car name \"nul \" names the Windows device "
                                                  u"NUL, not a file"},
                                         NameCase{u"Com1.x",
                                                  u"the car name \"Com1.x\" names the Windows "
                                                  u"device COM1, not a file"},
                                         NameCase{u"com9",
                                                  u"the car name \"com9\" names the Windows device "
                                                  u"COM9, not a file"},
                                         NameCase{u"LPT1  .a.b",
                                                  u"the car name \"LPT1  .a.b\" names the "
                                                  u"Windows device LPT1, not a file"},
                                         NameCase{u"lpt9.",
                                                  u"the car name \"lpt9.\" names the Windows "
                                                  u"device LPT9, not a file"}));

#ifndef Q_OS_WIN
// The file system allows 255 bytes in a name; ".pvq" takes four of them.
// Characters outside ASCII take two bytes or more in the name.
TEST(CarNameProblem, RefusesANameTooLongForAFileName) {
  // The limit is 251: 251 characters plus ".pvq" fill the 255 bytes allowed.
  const QString tooLong = QStringLiteral(
      "the car name is 252 bytes long as a file name; it may be at most 251 "
      "bytes long");
  // 251 + 4 = 255 bytes fits; 252 + 4 = 256 does not.
  EXPECT_EQ(carNameProblem(QString(251, u'a')), QString());
  EXPECT_EQ(carNameProblem(QString(252, u'a')), tooLong);
  // Each é takes two bytes: 125 × 2 + 1 = 251 fits, while 126 × 2 = 252 is one too many.
  EXPECT_EQ(carNameProblem(QString(125, u'\u00e9') + u'a'), QString());
  EXPECT_EQ(carNameProblem(QString(126, u'\u00e9')), tooLong);
  // The euro sign takes three bytes, so 200 + 26 × 3 = 278 is reported as the length.
  EXPECT_EQ(carNameProblem(QString(200, u'a') + QString(26, u'\u20ac')),
            QStringLiteral("the car name is 278 bytes long as a file name; it may be at most 251 "
                           "bytes long"));
}
#endif

// A NUL in the middle would cut the file name short at the system call.
TEST(CarNameProblem, RefusesAnEmbeddedNul) {
  // The NUL comes before the slash, and characters are checked in order, so the control character
  // is the one reported.
  const QString name = QStringLiteral("abc") + QChar(u'\0') + QStringLiteral("/../x");
  EXPECT_EQ(carNameProblem(name), QStringLiteral("the car name contains the control character "
                                                 "U+0000, which cannot be part of a file name"));
}

#ifndef Q_OS_WIN
// The optionals tell an unset variable from one set to empty; the first value of each case
// initializes the Labelled base.
struct EnvironmentCase : pvq::test::Labelled {
  std::optional<const char*> winePrefix;
  std::optional<const char*> home;
  const char* expected;
};

class HostDataDirectoryTest : public testing::TestWithParam<EnvironmentCase> {};

// A default QProcessEnvironment is empty, so only the variables a case inserts are seen.
TEST_P(HostDataDirectoryTest, MapsDriveCIntoThePrefix) {
  const EnvironmentCase& c = GetParam();
  QProcessEnvironment environment;
  if (c.winePrefix) environment.insert("WINEPREFIX", *c.winePrefix);
  if (c.home) environment.insert("HOME", *c.home);
  EXPECT_EQ(hostDataDirectory(environment), QString::fromUtf8(c.expected));
}

// An empty WINEPREFIX counts as unset because the code tests isEmpty; a trailing slash on the
// prefix is removed by cleanPath. Each expectation ends in "/" because kDataDirectory ends in a
// backslash.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostDataDirectoryTest,
    testing::Values(
        EnvironmentCase{"prefix", "/opt/cars", "/home/u", "/opt/cars/drive_c/zod/shop/mtl/"},
        EnvironmentCase{"prefix with trailing slash", "/opt/cars/", "/home/u",
                        "/opt/cars/drive_c/zod/shop/mtl/"},
        EnvironmentCase{"no prefix", std::nullopt, "/home/u",
                        "/home/u/.wine/drive_c/zod/shop/mtl/"},
        EnvironmentCase{"empty prefix", "", "/home/u", "/home/u/.wine/drive_c/zod/shop/mtl/"},
        EnvironmentCase{"non-ASCII home", std::nullopt, "/home/jürgen",
                        "/home/jürgen/.wine/drive_c/zod/shop/mtl/"}));

// With neither WINEPREFIX nor HOME set, the home comes from QDir::homePath of this process.
TEST(HostDataDirectory, FallsBackToTheHomeOfThisProcess) {
  EXPECT_EQ(hostDataDirectory(QProcessEnvironment()),
            QDir::homePath() + "/.wine/drive_c/zod/shop/mtl/");
}
#else
// WINEPREFIX is set here only to show that Windows ignores it and returns kDataDirectory
// unchanged.
TEST(HostDataDirectory, IsTheFixedPathOnWindows) {
  QProcessEnvironment environment;
  environment.insert("WINEPREFIX", "C:\\elsewhere");
  EXPECT_EQ(hostDataDirectory(environment), QString(kDataDirectory));
}
#endif

}  // namespace
}  // namespace pvq
