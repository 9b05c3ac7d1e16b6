// SPDX-License-Identifier: MIT
#include "app/shown_line_ends.h"

#include <QTest>
#include <string>

#include "codepage/code_page.h"

using namespace pvq;

class ShownLineEndsTest : public QObject {
  Q_OBJECT

 private slots:
  void lineEndsAreShownAndReadBack() {
    const QString raw = QStringLiteral("a\r\nb\rc\n");
    QCOMPARE(showLineEnds(raw, ShownLineEnds::CarriageReturn),
             QStringLiteral("a\u240D\nb\u240Dc\n"));
    QCOMPARE(showLineEnds(raw, ShownLineEnds::CarriageReturnAndLineFeed),
             QStringLiteral("a\u240D\u240Ab\u240Dc\u240A"));
    QCOMPARE(readLineEnds(showLineEnds(raw, ShownLineEnds::CarriageReturnAndLineFeed)), raw);
    // A text document's own line breaks are LF.
    QCOMPARE(readLineEnds(QStringLiteral("a\u2029b\u2028c")), QStringLiteral("a\nb\nc"));
  }

  // Both work a character at a time, so every byte's character coming back
  // means every car file's text comes back.
  void everyByteOfACarFileComesBack_data() {
    QTest::addColumn<ShownLineEnds>("shown");
    QTest::newRow("CR shown") << ShownLineEnds::CarriageReturn;
    QTest::newRow("CR and LF shown") << ShownLineEnds::CarriageReturnAndLineFeed;
  }
  void everyByteOfACarFileComesBack() {
    QFETCH(ShownLineEnds, shown);
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    const QString text = decodeCodePage(all);
    std::string back;
    QVERIFY(encodeCodePage(readLineEnds(showLineEnds(text, shown)), &back));
    QCOMPARE(back, all);
  }
};

QTEST_APPLESS_MAIN(ShownLineEndsTest)
#include "shown_line_ends_test.moc"
