// SPDX-License-Identifier: MIT
#include "app/code_page.h"

#include <QTest>

using namespace pvq;

// Checks the Windows-1252 mapping both ways, the wording of the refusal reason, and how CR and LF
// are shown in a box and read back from it.
class CodePageTest : public QObject {
  Q_OBJECT

 private slots:
  void everyByteSurvivesTheRoundTrip() {
    std::string all;
    // All 256 byte values must decode to 256 characters and encode back unchanged. That proves
    // every byte has exactly one character.
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    const QString text = decodeCodePage(all);
    QCOMPARE(text.size(), qsizetype(256));
    std::string back;
    QVERIFY(encodeCodePage(text, &back));
    QCOMPARE(back, all);
  }

  // The rows pick bytes where Windows-1252 differs from Latin-1 (0x80, 0x8A, 0x9F), two undefined
  // bytes kept as their controls, and bytes that are their own code point.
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

  void charactersWithoutAByteAreRefused() {
    // U+0142 has no byte in the code page; it sits at index 2, so the reason names character 3.
    const QString text = QStringLiteral("ab\u0142c");
    // The preset text shows that a refused encoding leaves the output untouched.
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

  void lineEndsAreShownAndReadBack() {
    const QString raw = QStringLiteral("a\r\nb\rc\n");
    // With CR only, the LF stays a real line break. With both, every CR and LF becomes a symbol,
    // and reading them back restores the raw text.
    QCOMPARE(showLineEnds(raw, ShownLineEnds::CarriageReturn),
             QStringLiteral("a\u240D\nb\u240Dc\n"));
    QCOMPARE(showLineEnds(raw, ShownLineEnds::CarriageReturnAndLineFeed),
             QStringLiteral("a\u240D\u240Ab\u240Dc\u240A"));
    QCOMPARE(readLineEnds(showLineEnds(raw, ShownLineEnds::CarriageReturnAndLineFeed)), raw);
    // A text document's own line breaks are LF.
    QCOMPARE(readLineEnds(QStringLiteral("a\u2029b\u2028c")), QStringLiteral("a\nb\nc"));
  }
};

// No application object is made: the code under test works on strings alone.
QTEST_APPLESS_MAIN(CodePageTest)
#include "code_page_test.moc"
