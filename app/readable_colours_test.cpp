// SPDX-License-Identifier: MIT
// The contrast arithmetic against values the accessibility guidelines and
// their checkers publish.
#include "app/readable_colours.h"

#include <QTest>
#include <cmath>

class ReadableColoursTest : public QObject {
  Q_OBJECT

 private slots:
  // The expected ratios come rounded to two decimals, so each case is checked as the test below
  // rounds it.
  void contrastRatioMatchesPublishedValues_data() {
    QTest::addColumn<QColor>("a");
    QTest::addColumn<QColor>("b");
    QTest::addColumn<double>("ratio");  // as published, to two decimals
    QTest::newRow("black on white is the most there is")
        << QColor(Qt::black) << QColor(Qt::white) << 21.0;
    QTest::newRow("order does not matter") << QColor(Qt::white) << QColor(Qt::black) << 21.0;
    QTest::newRow("equal colours") << QColor("#336699") << QColor("#336699") << 1.0;
    // #767676 and #777777 sit on either side of 4.5 against white, so the luminance weights and
    // the sRGB knee are both tested where a pass turns into a fail.
    QTest::newRow("#767676 on white just passes 4.5")
        << QColor("#767676") << QColor(Qt::white) << 4.54;
    QTest::newRow("#777777 on white just fails 4.5")
        << QColor("#777777") << QColor(Qt::white) << 4.48;
    QTest::newRow("pure red on white") << QColor("#ff0000") << QColor(Qt::white) << 4.0;
    QTest::newRow("pure blue on white") << QColor("#0000ff") << QColor(Qt::white) << 8.59;
    QTest::newRow("pure green on black") << QColor("#00ff00") << QColor(Qt::black) << 15.3;
  }
  void contrastRatioMatchesPublishedValues() {
    QFETCH(QColor, a);
    QFETCH(QColor, b);
    QFETCH(double, ratio);
    const double got = pvq::contrastRatio(a, b);
    // Published figures are rounded; compare at their precision.
    QCOMPARE(std::round(got * 100) / 100, ratio);
  }

  // The two ends are exact, because the weights sum to one and linear() maps 0 to 0 and 1 to 1.
  void luminanceEnds() {
    QCOMPARE(pvq::relativeLuminance(Qt::black), 0.0);
    QCOMPARE(pvq::relativeLuminance(Qt::white), 1.0);
  }

  // #dddddd on white starts far below 4.5 and has to be moved toward black over several steps;
  // #333333 already passes, so the loop condition fails before the first step and the colour comes
  // back unchanged.
  void withContrastReachesTheRatioOrStopsAtTheTarget() {
    const QColor base(Qt::white), text(Qt::black);
    const QColor pale("#dddddd");
    const QColor moved = pvq::withContrast(pale, base, text, 4.5);
    QVERIFY2(pvq::contrastRatio(moved, base) >= 4.5, qPrintable(moved.name()));
    // Already readable: left as it is.
    QCOMPARE(pvq::withContrast(QColor("#333333"), base, text, 4.5), QColor("#333333"));
  }

  // A strong blue behind black and dark red inks: only paling it toward white lets both inks reach
  // 4.5 at once, and each is checked on the result.
  void readableBackgroundKeepsEveryInkReadable() {
    const QColor base(Qt::white);
    const QColor strongTint("#2060c0");
    const QColor tint =
        pvq::readableBackground(strongTint, base, {QColor(Qt::black), QColor("#802020")}, 4.5);
    QVERIFY2(pvq::contrastRatio(Qt::black, tint) >= 4.5, qPrintable(tint.name()));
    QVERIFY2(pvq::contrastRatio(QColor("#802020"), tint) >= 4.5, qPrintable(tint.name()));
  }
};

QTEST_MAIN(ReadableColoursTest)
#include "readable_colours_test.moc"
