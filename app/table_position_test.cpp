// SPDX-License-Identifier: MIT
// Where a place in the table text stands among rows and cells, counted as
// pvq-rorir-cli check counts rows.
#include "app/table_position.h"

#include <QTest>

#include "app/table_text_edit.h"

namespace {

using Kind = pvq::TablePlace::Kind;

// A row of twelve cells named `name`, the others c1 to c11.
QString row(const QString& name, const QString& end = QStringLiteral("\n")) {
  // Starts with the name and adds eleven cells, so the row has exactly twelve; an empty `end`
  // makes a last row without its line end, and "\r\n" or "\r" test other endings.
  QString line = name;
  for (int c = 1; c < 12; ++c) line += QStringLiteral(",c%1").arg(c);
  return line + end;
}

// A line of `cells` cells a0, a1, ... ended by LF.
QString cells(int count) {
  QStringList cells;
  // cells(3) gives "a0,a1,a2\n": `count` cells joined by count - 1 commas, so the name is a0
  // whenever count is positive.
  for (int c = 0; c < count; ++c) cells << QStringLiteral("a%1").arg(c);
  return cells.join(u',') + u'\n';
}

}  // namespace

// Registers Kind with the meta-type system so it can serve as a QTest data column.
Q_DECLARE_METATYPE(pvq::TablePlace::Kind)

class TablePositionTest : public QObject {
  Q_OBJECT

 private slots:
  // Each case gives a whole text and the text before the place. The test turns the length of
  // `before` into a document position with documentPosition, so texts whose long lines are shown
  // in pieces are still checked by text offset.
  void placeOfACharacter_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("before");  // the text before the place: its length is the offset
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("cell");
    QTest::addColumn<int>("cellCount");
    QTest::addColumn<bool>("lineEndMissing");
    QTest::addColumn<bool>("lastRow");
    QTest::addColumn<QString>("name");

    // Two full rows after the leading character "n"; row 2 is last because only the empty final
    // line follows its line end.
    const QString two = "n" + row("first") + row("second");
    QTest::newRow("the leading character")
        << two << "" << Kind::kLeadingCharacter << 0 << 0 << 0 << false << false << "";
    QTest::newRow("row 1 begins after it")
        << two << "n" << Kind::kRow << 1 << 0 << 12 << false << false << "first";
    QTest::newRow("inside cell 3")
        << two << "nfirst,c1,c2,c" << Kind::kRow << 1 << 3 << 12 << false << false << "first";
    QTest::newRow("the comma after cell 3 ends it")
        << two << "nfirst,c1,c2,c3" << Kind::kRow << 1 << 3 << 12 << false << false << "first";
    QTest::newRow("the line end belongs to cell 11") << two << "n" + row("first", "") << Kind::kRow
                                                     << 1 << 11 << 12 << false << false << "first";
    QTest::newRow("row 2") << two << "n" + row("first") + "sec" << Kind::kRow << 2 << 0 << 12
                           << false << true << "second";
    QTest::newRow("after the last line end")
        << two << two << Kind::kAfterLastRow << 0 << 0 << 0 << false << false << "";
    QTest::newRow("no text") << ""
                             << "" << Kind::kAfterLastRow << 0 << 0 << 0 << false << false << "";
    QTest::newRow("the leading character alone")
        << "n"
        << "n" << Kind::kAfterLastRow << 0 << 0 << 0 << false << false << "";

    // Rows of 12, 3, 13 and 12 cells, so the short row and the long row each sit between other
    // rows.
    const QString ragged = "n" + row("first") + cells(3) + cells(13) + row("last");
    QTest::newRow("a short row") << ragged << "n" + row("first") + "a0,a1,a" << Kind::kRow << 2 << 2
                                 << 3 << false << false << "a0";
    // cells(12) without its LF ends at a11, and ",a" then puts the place in a12, after twelve
    // commas: cell 12 of 13.
    QTest::newRow("a long row: its thirteenth cell")
        << ragged << "n" + row("first") + cells(3) + cells(12).chopped(1) + ",a" << Kind::kRow << 3
        << 12 << 13 << false << false << "a0";

    const QString noLineEnd = "n" + row("first") + row("last", "");
    // chopped(1) drops the final "1" of "c11", so the place is that last character: past the
    // eleventh comma, cell 11 of 11 counted cells.
    QTest::newRow("the last row without its line end: the text after its last comma")
        << noLineEnd << "n" + row("first") + row("last", "").chopped(1) << Kind::kRow << 2 << 11
        << 11 << true << true << "last";
    // No comma and no line end give zero cells, and the name is cleared rather than left as
    // "tail".
    QTest::newRow("a last line without any comma: no cell")
        << "n" + row("first") + "tail"
        << "n" + row("first") + "ta" << Kind::kRow << 2 << 0 << 0 << true << true << "";
    QTest::newRow("an empty line is a row of one cell")
        << "n" + row("first") + "\n" + row("third") << "n" + row("first") << Kind::kRow << 2 << 0
        << 1 << false << false << "";

    // CR stays in cell 11; CR alone ends no row.
    const QString crLf = "n" + row("first", "\r\n") + row("second", "\r\n");
    QTest::newRow("CR LF line ends") << crLf << "n" + row("first", "\r\n") << Kind::kRow << 2 << 0
                                     << 12 << false << true << "second";
    const QString crOnly = "n" + row("first", "\r") + row("second", "\r");
    // With only CR as ending, the text is one line of 22 commas with no LF, hence 22 cells and a
    // missing line end; "sec" comes after 11 commas, so the place is cell 11.
    QTest::newRow("rows ended by CR alone are one line")
        << crOnly << "n" + row("first", "\r") + "sec" << Kind::kRow << 1 << 11 << 22 << true << true
        << "first";

    // A line of 3000 characters is shown in pieces; the place counts the
    // characters of the line, not the pieces.
    QString longLine;
    // Each piece "cellNNN," is 8 characters with a zero-padded three-digit number, so 600 pieces
    // plus "end\n" make 4804 characters, 600 commas and 601 cells.
    for (int c = 0; c < 600; ++c) longLine += QStringLiteral("cell%1,").arg(c, 3, 10, QChar('0'));
    longLine += "end\n";
    const QString cut = "n" + longLine + row("after");
    // The place is the start of cell577, after 577 commas.
    QTest::newRow("deep in a line shown in pieces")
        << cut << "n" + longLine.left(longLine.indexOf("cell577")) << Kind::kRow << 1 << 577 << 601
        << false << false << "cell000";
    QTest::newRow("the row after a line shown in pieces")
        << cut << "n" + longLine + "af" << Kind::kRow << 2 << 0 << 12 << false << true << "after";
  }
  void placeOfACharacter() {
    QFETCH(QString, text);
    QFETCH(QString, before);
    QFETCH(Kind, kind);
    QFETCH(int, row);
    QFETCH(int, cell);
    QFETCH(int, cellCount);
    QFETCH(bool, lineEndMissing);
    QFETCH(bool, lastRow);
    QFETCH(QString, name);
    QVERIFY(text.startsWith(before));
    pvq::TableTextEdit edit;
    edit.setTableText(text);
    const pvq::TablePlace place = pvq::tablePlaceAt(edit, edit.documentPosition(before.size()));
    QCOMPARE(place.kind, kind);
    QCOMPARE(place.row, row);
    QCOMPARE(place.cell, cell);
    QCOMPARE(place.cells, cellCount);
    QCOMPARE(place.lineEndMissing, lineEndMissing);
    QCOMPARE(place.lastRow, lastRow);
    QCOMPARE(place.name, name);
  }

  // The rows Ctrl+G offers and where each begins.
  void rowsAndTheirStarts_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("starts");  // text offset of each row's start
    QTest::newRow("no text") << "" << QList<int>{};
    QTest::newRow("the leading character alone") << "n" << QList<int>{};
    QTest::newRow("one empty row") << "n\n" << QList<int>{1};
    const QString r = row("a");
    QTest::newRow("rows ended by LF")
        << "n" + r + r + r << QList<int>{1, 1 + int(r.size()), 1 + 2 * int(r.size())};
    // "tail" counts as row 2 because it holds text, though no line end follows it.
    QTest::newRow("the last line without its line end")
        << "n" + r + "tail" << QList<int>{1, 1 + int(r.size())};
    // Three empty lines are rows 1 to 3; the empty line after the last LF is not counted.
    QTest::newRow("empty lines count") << "n\n\n\n" << QList<int>{1, 2, 3};
    QString longLine(2500, u'x');
    // Row 2 starts after the leading character, the 2500 characters and the LF, at offset 2502.
    QTest::newRow("a line shown in pieces")
        << "n" + longLine + "\n" + r << QList<int>{1, 2 + int(longLine.size())};
  }
  // Beyond the count and the starts, tablePlaceAt at each start must give the same row and cell 0,
  // so tableRowStart and tablePlaceAt agree on the numbering.
  void rowsAndTheirStarts() {
    QFETCH(QString, text);
    QFETCH(QList<int>, starts);
    pvq::TableTextEdit edit;
    edit.setTableText(text);
    QCOMPARE(pvq::tableRowCount(edit), starts.size());
    for (int r = 0; r < starts.size(); ++r) {
      const int position = pvq::tableRowStart(edit, r + 1);
      QCOMPARE(edit.textOffset(position), qsizetype(starts[r]));
      const pvq::TablePlace place = pvq::tablePlaceAt(edit, position);
      QCOMPARE(place.row, r + 1);
      QCOMPARE(place.cell, 0);
    }
  }

  void describedPlace_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("offset");
    QTest::addColumn<bool>("rowsAreLines");
    QTest::addColumn<QString>("description");
    const QString twelve = row("zkroadster012");
    QTest::newRow("a row of twelve cells: its name")
        << "n" + twelve << 16 << true << "Row 1, cell 1\nName (cell 0): zkroadster012";
    QTest::newRow("a separator other than LF")
        << "n" + twelve << 16 << false
        << "Row 1, cell 1\nName (cell 0): zkroadster012\nThe row separator is not LF: the window "
           "does not read lines as rows";
    QTest::newRow("a short row shifts the rows after it")
        << "n" + cells(11) + twelve << 1 << true
        << "Row 1, cell 0\nThis row has 11 of its 12 cells: every later row is read shifted";
    // The short row is last because only the empty final block follows its LF, so no shift is
    // reported.
    QTest::newRow("a short last row shifts nothing")
        << "n" + twelve + cells(11) << int(twelve.size()) + 1 << true
        << "Row 2, cell 0\nThis row has 11 of its 12 cells";
    QTest::newRow("a long row")
        << "n" + cells(13) + twelve << 1 << true
        << "Row 1, cell 0\nThis row has 13 cells, more than 12: every later row is read shifted";
    QTest::newRow("only the final line end missing")
        << "n" + row("car", "") << 1 << true
        << "Row 1, cell 0\nOnly the final line end is missing: without it this row has 11 of "
           "its 12 cells";
    // This offset is the text's last character, past the eleventh comma, so the brief says no cell
    // and the extra line follows.
    QTest::newRow("in the text after the last comma, without a line end")
        << "n" + row("car", "") << int(row("car", "").size()) << true
        << "Row 1, no cell\nOnly the final line end is missing: without it this row has 11 of "
           "its 12 cells\nThe text after the last comma is no cell";
    QTest::newRow("a short last row without its line end")
        << "na,b,c" << 2 << true
        << "Row 1, cell 0\nThis row has 2 of its 12 cells, and no line end";
    QTest::newRow("text and no separator at all")
        << "ntail" << 2 << true << "Row 1, no cell\nNo cell: no separator follows this text";
    // The 200-character name is cut to 79 characters plus an ellipsis.
    QTest::newRow("a name too long for a tooltip")
        << "n" + row(QString(200, u'x')) << 1 << true
        << "Row 1, cell 0\nName (cell 0): " + QString(79, u'x') + u'\u2026';
    QTest::newRow("a name too long for a tooltip")
        << "n" + row(QString(200, u'x')) << 1 << true
        << "Row 1, cell 0\nName (cell 0): " + QString(79, u'x') + u'\u2026';
    QTest::newRow("the leading character")
        << "n" + twelve << 0 << true
        << "Leading character\nThe text's first character, part of no cell";
    // The offset just past the only row's LF lands on the empty final line, which gets the brief
    // line alone.
    QTest::newRow("after the last row")
        << "n" + twelve << int(twelve.size()) + 1 << true << "After the last row";
  }
  void describedPlace() {
    QFETCH(QString, text);
    QFETCH(int, offset);
    QFETCH(bool, rowsAreLines);
    QFETCH(QString, description);
    pvq::TableTextEdit edit;
    edit.setTableText(text);
    QCOMPARE(pvq::describePlace(pvq::tablePlaceAt(edit, offset), rowsAreLines), description);
  }
};

// Builds a main that creates the application object QTest needs and runs every private slot, with
// each _data slot feeding the test of the same name.
QTEST_MAIN(TablePositionTest)
#include "table_position_test.moc"
