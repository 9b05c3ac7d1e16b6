// SPDX-License-Identifier: MIT
#include "codepage/code_page.h"

#include <QTest>

using namespace pvq;

// Qt Test checks of the code page: the round trip, single bytes, refusals with their reason,
// upper-casing of file names, and replacement.
class CodePageTest : public QObject {
  Q_OBJECT

 private slots:
  // Decodes all 256 bytes and encodes them back; this passes only because every byte, including
  // the five undefined ones, has its own character.
  void everyByteSurvivesTheRoundTrip() {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    const QString text = decodeCodePage(all);
    QCOMPARE(text.size(), qsizetype(256));
    std::string back;
    QVERIFY(encodeCodePage(text, &back));
    QCOMPARE(back, all);
  }

  // The rows sit at the borders: 0x80 and 0x9F open and close the remapped block, 0x81 and 0x9D
  // are undefined within it, and 0xA0 is the first byte past it.
  void bytesBecomeTheirCharacters_data() {
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("character");
    QTest::newRow("ascii letter") << 0x41 << 0x41;
    QTest::newRow("carriage return stays itself") << 0x0D << 0x0D;
    QTest::newRow("euro sign") << 0x80 << 0x20AC;
    QTest::newRow("undefined 0x81 is its control character") << 0x81 << 0x81;
    QTest::newRow("undefined 0x9D is its control character") << 0x9D << 0x9D;
    QTest::newRow("S caron") << 0x8A << 0x0160;
    QTest::newRow("y diaeresis upper") << 0x9F << 0x0178;
    QTest::newRow("no-break space") << 0xA0 << 0xA0;
    QTest::newRow("y diaeresis") << 0xFF << 0xFF;
  }
  void bytesBecomeTheirCharacters() {
    QFETCH(int, byte);
    QFETCH(int, character);
    const std::string one(1, static_cast<char>(byte));
    QCOMPARE(decodeCodePage(one), QString(QChar(character)));
  }

  // U+0142 has no byte, so encoding stops at index 2 and the sentinel text in bytes survives; the
  // reason counts from 1 and names character 3.
  void charactersWithoutAByteAreRefused() {
    const QString text = QStringLiteral("ab\u0142c");
    std::string bytes = "unchanged";
    qsizetype bad = -1;
    QVERIFY(!encodeCodePage(text, &bytes, &bad));
    QCOMPARE(bad, qsizetype(2));
    QCOMPARE(bytes, std::string("unchanged"));
    QCOMPARE(unencodableReason(QStringLiteral("The prefix"), text, bad),
             QStringLiteral("The prefix holds \u201C\u0142\u201D (U+0142) at character 3, "
                            "which car files cannot store: they hold Western European "
                            "(Windows-1252) text only."));
  }

  // The rows cover ASCII, Latin-1 letters moved down by 0x20, the pairs kept in the 0x80 block,
  // letters with no one-byte capital, and characters outside the code page.
  void fileNamesUpperCaseAsTheCodePageDoes_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("upper");
    QTest::newRow("ascii") << QStringLiteral("zkRoadster012.pvq")
                           << QStringLiteral("ZKROADSTER012.PVQ");
    QTest::newRow("accented latin letters")
        << QStringLiteral("\u00e9t\u00e9 \u00fe") << QStringLiteral("\u00c9T\u00c9 \u00de");
    QTest::newRow("letters of the 0x80 block")
        << QStringLiteral("\u0161\u0153\u017e\u00ff") << QStringLiteral("\u0160\u0152\u017d\u0178");
    // The code page has no one-byte capital for these.
    QTest::newRow("sharp s and micro kept")
        << QStringLiteral("\u00df\u00b5") << QStringLiteral("\u00df\u00b5");
    QTest::newRow("division sign kept") << QStringLiteral("\u00f7") << QStringLiteral("\u00f7");
    // Outside the code page nothing is upper-cased, as the generator could
    // not hold such a name anyway.
    QTest::newRow("greek kept") << QStringLiteral("\u03c9") << QStringLiteral("\u03c9");
    QTest::newRow("dotless i kept") << QStringLiteral("\u0131") << QStringLiteral("\u0131");
    // Only the "a" changes, because neither surrogate half has a byte, so both pass through as
    // they are.
    QTest::newRow("surrogate pair kept")
        << QStringLiteral("a\U0001F697") << QStringLiteral("A\U0001F697");
  }
  void fileNamesUpperCaseAsTheCodePageDoes() {
    QFETCH(QString, name);
    QFETCH(QString, upper);
    QCOMPARE(codePageUpperCase(name), upper);
  }

  // Every character the code page holds keeps its byte; each other one,
  // both halves of a surrogate pair included, stands as one "?".
  void replacingKeepsWhatFits() {
    QCOMPARE(encodeCodePageReplacing(QStringLiteral("a\u20AC\u00FF\u7EA2b\U0001F600,")),
             std::string("a\x80\xFF?b??,"));
    // A replacement given by the caller takes the same places as the default "?".
    QCOMPARE(encodeCodePageReplacing(QStringLiteral("x\u7EA2"), '_'), std::string("x_"));
  }
};

// No application object is built, as these checks need no event loop or widgets.
QTEST_APPLESS_MAIN(CodePageTest)
#include "code_page_test.moc"
