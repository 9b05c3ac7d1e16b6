// SPDX-License-Identifier: MIT
// Finding strings in the table text: overlapping matches, case, wrapping
// at the ends, and lines the box shows in pieces.
#include "app/table_search.h"

#include <QTest>

#include "app/layout_breaks.h"
#include "app/table_text_edit.h"

namespace {

// Results are text offsets, so expectations do not depend on where cuts fall; the defaults mean
// nothing was found.
struct Found {
  int start = -1;  // text offsets; -1 when nothing was found
  int end = -1;
  bool wrapped = false;
  bool operator==(const Found&) const = default;
};

}  // namespace

// Registered so that Found can be a data column.
Q_DECLARE_METATYPE(Found)

namespace QTest {
template <>
char* toString(const Found& f) {
  // Failed comparisons print as "[start, end)" with " wrapped" added; QTest frees the copy qstrdup
  // makes.
  return qstrdup(QStringLiteral("[%1, %2)%3")
                     .arg(f.start)
                     .arg(f.end)
                     .arg(f.wrapped ? " wrapped" : "")
                     .toUtf8()
                     .constData());
}
}  // namespace QTest

class TableSearchTest : public QObject {
  Q_OBJECT

 private:
  // A line longer than the box shows whole, so that it is cut, with the
  // needle across a cut: the cuts fall after commas.
  static QString longLine() {
    // 400 cells of eight characters each, "cell000," to "cell399,", make a 3200-character line.
    QString line;
    for (int c = 0; c < 400; ++c) line += QStringLiteral("cell%1,").arg(c, 3, 10, QChar('0'));
    return line;
  }

 private slots:
  void find_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("needle");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<int>("from");  // text offset
    QTest::addColumn<bool>("forward");
    QTest::addColumn<Found>("found");
    // Ignoring case, "ab" matches at offsets 1, 4, 7 and 11; from 12 forward nothing follows, so
    // the search wraps to 1, and backward from 1 nothing precedes, so it wraps to 11.
    const QString text = "nAb,ab,AB\nxab\n";
    QTest::newRow("ignoring case, from the start")
        << text << "ab" << false << 0 << true << Found{1, 3};
    QTest::newRow("a match at the place itself")
        << text << "ab" << false << 4 << true << Found{4, 6};
    QTest::newRow("case matched") << text << "AB" << true << 0 << true << Found{7, 9};
    QTest::newRow("past the last match: on from the start")
        << text << "ab" << false << 12 << true << Found{1, 3, true};
    QTest::newRow("backward: the match before the place")
        << text << "ab" << false << 7 << false << Found{4, 6};
    QTest::newRow("backward before the first: on from the end")
        << text << "ab" << false << 1 << false << Found{11, 13, true};
    QTest::newRow("no match") << text << "zz" << false << 0 << true << Found{};
    QTest::newRow("case matched, no match") << text << "aB" << true << 0 << true << Found{};
    // AB at 7, the line end at 9 and x at 10 give the match [7, 11).
    QTest::newRow("over a line end") << text << "AB\nx" << false << 0 << true << Found{7, 11};
    QTest::newRow("CR as typed finds the CR of the text")
        << "na\r\nb"
        << "a\r" << true << 0 << true << Found{1, 3};
    // From 2 the match at 2 is found, though the one at 1 also covers offset 2.
    QTest::newRow("overlapping: the next begins inside this one")
        << "naaaa"
        << "aa" << true << 2 << true << Found{2, 4};
    const QString cut = "n" + longLine();
    const std::vector<qsizetype> cuts = pvq::layoutBreaks(cut);
    // Without a cut the last row would not test crossing one.
    QVERIFY(!cuts.empty());
    // Five characters before the first cut, a ten-character needle runs five characters past it.
    const int across = int(cuts.front()) - 5;
    QTest::newRow("across a cut of a long line")
        << cut << cut.mid(across, 10) << true << 0 << true << Found{across, across + 10};
  }
  void find() {
    QFETCH(QString, text);
    QFETCH(QString, needle);
    QFETCH(bool, matchCase);
    QFETCH(int, from);
    QFETCH(bool, forward);
    QFETCH(Found, found);
    pvq::TableTextEdit edit;
    edit.setTableText(text);
    pvq::TableSearch search(&edit);
    search.setNeedle(needle, matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive);
    bool wrapped = false;
    // The offset is turned into a document position, as the box's caret would give it.
    const auto match = search.find(edit.documentPosition(from), forward, &wrapped);
    Found got;
    if (match) {
      got = {int(edit.textOffset(match->start)), int(edit.textOffset(match->end)), wrapped};
      QVERIFY(search.isMatch(match->start, match->end));
      // A match over a cut spans one document position more than the text.
      const QTextBlock endBlock = edit.document()->findBlock(match->end);
      // The end lies in a later block that begins at a cut only when the match crosses one.
      const bool overCut = edit.document()->findBlock(match->start) != endBlock &&
                           pvq::TableTextEdit::continuesLine(endBlock);
      QCOMPARE(match->end - match->start, int(needle.size()) + (overCut ? 1 : 0));
    }
    QCOMPARE(got, found);
  }

  void countAndOrdinal_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("needle");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<QList<int>>("starts");  // text offsets of every match, in order
    // Commas at offsets 2, 4 and 8: n, a, ',' at 2, b, ',' at 4, c, the line end at 6, d, ',' at
    // 8.
    QTest::newRow("commas") << "na,b,c\nd,e\n"
                            << "," << true << QList<int>{2, 4, 8};
    // "aa" in "naaaa" begins at 1, 2 and 3, and overlapping matches all count.
    QTest::newRow("overlapping") << "naaaa"
                                 << "aa" << true << QList<int>{1, 2, 3};
    QTest::newRow("ignoring case") << "nAbaB"
                                   << "ab" << false << QList<int>{1, 3};
    QTest::newRow("with case") << "nAbaB"
                               << "ab" << true << QList<int>{};
    QTest::newRow("none") << "nabc"
                          << "x" << true << QList<int>{};
    const QString cut = "n" + longLine() + "\n" + longLine();
    QList<int> cells142;
    // Found by scanning the text, once per line, so the expected offsets follow the cells wherever
    // cuts fall.
    for (qsizetype at = cut.indexOf("l142,"); at >= 0; at = cut.indexOf("l142,", at + 1))
      cells142 << int(at);
    QTest::newRow("in lines shown in pieces") << cut << "l142," << true << cells142;
  }
  void countAndOrdinal() {
    QFETCH(QString, text);
    QFETCH(QString, needle);
    QFETCH(bool, matchCase);
    QFETCH(QList<int>, starts);
    pvq::TableTextEdit edit;
    edit.setTableText(text);
    pvq::TableSearch search(&edit);
    search.setNeedle(needle, matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive);
    QCOMPARE(search.count(), starts.size());
    // Each match's ordinal is its place in `starts`, counted from 1.
    for (int i = 0; i < starts.size(); ++i)
      QCOMPARE(search.ordinal(edit.documentPosition(starts[i])), i + 1);
    // Every match of the whole text, as the highlighting asks for them.
    QList<int> within;
    // characterCount() - 1 is the last position, and 1000 is above any row's count, so within()
    // should return every match.
    for (const auto& m : search.within(0, edit.document()->characterCount() - 1, 1000))
      within << int(edit.textOffset(m.start));
    QCOMPARE(within, starts);
  }

  // Next, Next, ... visits every match once and comes back round.
  void nextVisitsEveryMatch() {
    pvq::TableTextEdit edit;
    // "ab" is at offsets 1, 4, 7 and 11; starting each find one past the last match steps through
    // them, and the fifth find wraps back to the first.
    edit.setTableText("nab,ab\nab,xab\n");
    pvq::TableSearch search(&edit);
    search.setNeedle("ab", Qt::CaseSensitive);
    QList<int> visited;
    bool wrapped = false;
    int from = 0;
    for (int i = 0; i < 5; ++i) {
      const auto match = search.find(from, true, &wrapped);
      QVERIFY(match);
      visited << search.ordinal(match->start);
      from = match->start + 1;
    }
    QCOMPARE(visited, (QList<int>{1, 2, 3, 4, 1}));
    QVERIFY(wrapped);
  }

  // The text read for searching follows every edit.
  void editsAreFound() {
    pvq::TableTextEdit edit;
    edit.setTableText("nabc");
    pvq::TableSearch search(&edit);
    search.setNeedle("x", Qt::CaseSensitive);
    QCOMPARE(search.count(), 0);
    edit.setFocus();
    QTextCursor cursor(edit.document());
    cursor.movePosition(QTextCursor::End);
    edit.setTextCursor(cursor);
    // Typed keys change the document, which marks the search's text stale, so the count follows.
    QTest::keyClicks(&edit, "xx");
    QCOMPARE(search.count(), 2);
    // One Ctrl+Z is expected to take back both typed characters.
    QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(search.count(), 0);
  }
};

// QTEST_MAIN creates the application object the widgets need and runs every private slot.
QTEST_MAIN(TableSearchTest)
#include "table_search_test.moc"
