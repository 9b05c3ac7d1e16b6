// SPDX-License-Identifier: MIT
#include "app/layout_breaks.h"

#include <QTest>

#include "app/shown_line_ends.h"
#include "codepage/code_page.h"

using namespace pvq;

namespace {

// A single CR symbol, as it appears in the shown text.
const QString kCr = QString(QChar(kCarriageReturnSymbol));
constexpr qsizetype kLimit = kLongestShownLine;

QList<qsizetype> cutsOf(const QString& shown) {
  const std::vector<qsizetype> cuts = layoutBreaks(shown);
  return QList<qsizetype>(cuts.begin(), cuts.end());
}

// 1-based multiples of `step` below `end`, from `first`.
QList<qsizetype> every(qsizetype first, qsizetype step, qsizetype end) {
  QList<qsizetype> positions;
  for (qsizetype p = first; p < end; p += step) positions << p;
  return positions;
}

}  // namespace

class LayoutBreaksTest : public QObject {
  Q_OBJECT

 private slots:
  void cuts_data() {
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QList<qsizetype>>("cuts");

    QTest::newRow("empty text") << QString() << QList<qsizetype>{};
    // 500 pairs make exactly 1000 characters, which is not over the limit, so there are no cuts.
    QTest::newRow("line as long as the limit, CRs in it")
        << ("a" + kCr).repeated(kLimit / 2) << QList<qsizetype>{};
    // 250 copies of "abc⏍" plus "x" make 1001 characters. The cuts fall after each CR at 4 … 1000,
    // and the one-character rest fits.
    QTest::newRow("line one longer than the limit: cut after each CR but the last")
        << ("abc" + kCr).repeated(kLimit / 4) + "x" << every(4, 4, kLimit + 1);
    // The line is 1200 characters, and its cut after the last CR would fall at 1200, the line's
    // end, so that cut is dropped.
    QTest::newRow("no cut where a CR ends the line")
        << ("abc" + kCr).repeated(300) + "\nz" << every(4, 4, 1200);
    // 1200 characters. The last comma before 1000 is at 998, so the cut is at 999, and the 201
    // characters left fit.
    QTest::newRow("line of cells: after the last comma within the limit")
        << QStringLiteral("ab,").repeated(400) << QList<qsizetype>{999};
    QTest::newRow("no comma and no CR: at the limit")
        << QString(2500, u'x') << QList<qsizetype>{kLimit, 2 * kLimit};
    // A cut after the first CR at 2; the next CR, at 1502, is beyond 1002, so the piece is cut at
    // 1002. The next cut comes after that CR at 1503, and the single "b" left fits.
    QTest::newRow("piece between two CRs longer than the limit")
        << "a" + kCr + QString(1500, u'x') + kCr + "b" << QList<qsizetype>{2, 2 + kLimit, 1503};
    // "short" and the separator take 6 characters. The 1001-character line after them is cut at
    // 1006; the short line is never cut.
    QTest::newRow("only the long line, after a paragraph separator")
        << "short" + QString(QChar::ParagraphSeparator) + QString(kLimit + 1, u'x')
        << QList<qsizetype>{6 + kLimit};
    QTest::newRow("lines as long as the limit on both sides of a line end")
        << QString(kLimit, u'x') + "\n" + QString(kLimit, u'y') << QList<qsizetype>{};
  }
  void cuts() {
    QFETCH(QString, shown);
    QFETCH(QList<qsizetype>, cuts);
    QCOMPARE(cutsOf(shown), cuts);
  }

  // Whatever the text, no piece between line ends and cuts is longer than
  // the limit, and no cut falls on a line end.
  void piecesStayWithinTheLimit_data() {
    QTest::addColumn<QString>("shown");
    // Every character code from 0 to 255 except LF, repeated 20 times and passed through
    // showLineEnds as the box would show it.
    QString bytes;
    for (int b = 0; b < 256; ++b)
      if (b != '\n') bytes += QChar(b);
    QTest::newRow("every byte but LF, over and over")
        << showLineEnds(bytes.repeated(20), ShownLineEnds::CarriageReturn);
    QTest::newRow("rows ended by CR alone")
        << QStringLiteral("zkroadster012part0,XY0,12.5,0.75,3,1,100,link,0,1,2,\u240D")
               .repeated(500);
    QTest::newRow("cells with an occasional line end")
        << QStringLiteral("x,").repeated(3000) + "\n" + QStringLiteral("y,").repeated(700);
  }
  // Walks the text, ending a piece at each cut, at each LF and at the text's end. It checks that
  // no cut makes an empty piece or falls just after an LF, and that every piece fits within the
  // limit. Meeting every cut in turn proves they ascend and lie within the text.
  void piecesStayWithinTheLimit() {
    QFETCH(QString, shown);
    const QList<qsizetype> cuts = cutsOf(shown);
    // Each row is long enough that at least one cut is required.
    QVERIFY(!cuts.isEmpty());
    qsizetype pieceStart = 0;
    qsizetype nextCut = 0;
    for (qsizetype i = 0; i <= shown.size(); ++i) {
      const bool lineEnd = i < shown.size() && shown[i] == u'\n';
      const bool cut = nextCut < cuts.size() && cuts[nextCut] == i;
      if (cut) {
        QVERIFY2(i > pieceStart, qPrintable(QString("cut %1").arg(i)));
        QVERIFY2(shown[i - 1] != u'\n', qPrintable(QString("cut %1").arg(i)));
        ++nextCut;
      }
      if (cut || lineEnd || i == shown.size()) {
        QVERIFY2(i - pieceStart <= kLimit, qPrintable(QString("piece at %1").arg(pieceStart)));
        // After an LF the next piece starts past it; after a cut it starts at the cut itself.
        pieceStart = lineEnd ? i + 1 : i;
      }
    }
    QCOMPARE(nextCut, cuts.size());
  }
};

QTEST_MAIN(LayoutBreaksTest)
#include "layout_breaks_test.moc"
