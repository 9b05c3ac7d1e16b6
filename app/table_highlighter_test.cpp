// SPDX-License-Identifier: MIT
// The colouring of the table text, read as the formats the text layout of
// each line carries, with the window driven as a user drives it.
#include "app/table_highlighter.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include "app/readable_colours.h"
#include "app/shown_line_ends.h"
#include "app/table_text_edit.h"
#include "app/testing/window_test_fixture.h"
#include "codepage/code_page.h"
#include "variants/car_row.h"

namespace {

// A row of twelve cells: `name`, then `cell2` in cell 2, the rest filler.
QByteArray row(const QByteArray& name, const QByteArray& cell2 = "c2",
               const QByteArray& end = "\n") {
  // Twelve cells joined by commas; row("zk") gives "zk,c1,c2,...,c11\n", and `end` lets a case end
  // rows with ";" instead.
  return name + ",c1," + cell2 + ",c3,c4,c5,c6,c7,c8,c9,c10,c11" + end;
}

// The format the highlighter gave character `index` of line `block`.
QTextCharFormat formatAt(const QTextDocument* document, int block, int index) {
  // Blocks are counted as the box holds them, so a long line the box splits takes several numbers.
  const QTextBlock line = document->findBlockByNumber(block);
  if (!line.isValid() || !line.layout()) return {};
  // A character outside every range the highlighter wrote gets a default format: no background, no
  // foreground, not bold.
  for (const QTextLayout::FormatRange& range : line.layout()->formats())
    if (index >= range.start && index < range.start + range.length) return range.format;
  return {};
}

// Checks that the property is set at all, because plain cells carry no background, not even the
// base colour.
bool hasBackground(const QTextCharFormat& format) {
  return format.hasProperty(QTextFormat::BackgroundBrush);
}
QColor background(const QTextCharFormat& format) { return format.background().color(); }
bool isBold(const QTextCharFormat& format) { return format.fontWeight() == QFont::Bold; }

// Dark base with light text, the reverse of the usual light palette, so that the derived colours
// must hold their contrast in both directions.
QPalette darkPalette() {
  QPalette palette;
  palette.setColor(QPalette::Window, QColor(53, 53, 53));
  palette.setColor(QPalette::WindowText, Qt::white);
  palette.setColor(QPalette::Base, QColor(35, 35, 35));
  palette.setColor(QPalette::Text, QColor(230, 230, 230));
  palette.setColor(QPalette::Highlight, QColor(42, 130, 218));
  palette.setColor(QPalette::HighlightedText, Qt::white);
  return palette;
}

// Things a user can do after Generate File, each checked for whether the appended rows keep their
// background.
enum class Action {
  TypeInTheText,
  PasteIntoTheText,
  Load,
  ChangeTheCarName,
  ChangeTheSeparator,
  Undo,
  UndoThenRedo
};

}  // namespace

// Lets the Action enum be stored in a QTest data column.
Q_DECLARE_METATYPE(Action)

class TableHighlighterTest : public WindowTestFixture {
  Q_OBJECT

 private:
  const QTextDocument* document() const { return window_->txtPVQ->document(); }
  QTextCharFormat formatAt(int block, int index) const {
    return ::formatAt(document(), block, index);
  }
  // The text is coloured once control is back in the event loop.
  static void settle() { QCoreApplication::processEvents(); }

  // Both return whether the window showed no box (load) or only "Done"
  // (generate): call them as QVERIFY(load(...)).
  [[nodiscard]] bool load(const QString& carName, const QByteArray& file) {
    // Writes the car file, loads it through the window answering the prefix prompt with "PF", then
    // lets the queued colouring run before any format is read.
    if (!writeAll(carFile(carName), file)) return false;
    WindowTestFixture::load(carName, "PF");
    settle();
    return dialogs_->messageTexts().isEmpty();
  }
  [[nodiscard]] bool generate(const QStringList& colours) {
    for (const QString& colour : colours) addColour(colour);
    click(window_->cmdWrite);
    settle();
    // Anything but a single "Done" message means Generate File failed or complained.
    return dialogs_->messageTexts() == QStringList{"Done"};
  }
  // Lines whose first character has the appended rows' background.
  QList<int> appendedLines() const {
    QList<int> lines;
    // Looks only at each block's first character, which in an appended row is its cell 0.
    for (int b = 0; b < document()->blockCount(); ++b)
      if (hasBackground(formatAt(b, 0))) lines << b;
    return lines;
  }

 private slots:
  // Each test gets a fresh window, so formats and appended marks never carry over from the last
  // one.
  void init() { QVERIFY(startWindow()); }
  void cleanup() { stopWindow(); }

  void carRowsStandOut_data() {
    QTest::addColumn<QString>("carName");
    QTest::addColumn<QList<int>>("carLines");
    QTest::newRow("either case, row 0 after the leading character") << "zkroad" << QList<int>{0, 1};
    QTest::newRow("name typed in mixed case") << "ZKRoad" << QList<int>{0, 1};
    QTest::newRow("a cell as short as the name") << "zk" << QList<int>{0, 1, 3};
    QTest::newRow("cell shorter than the name, name running on into cell 1")
        << "zkroa" << QList<int>{0, 1};
    QTest::newRow("accented letters of the Latin-1 range") << "\u00C9T\u00C9" << QList<int>{5};
    // The name's first letter and the cell's first byte are an upper and lower case pair, which
    // the generator folds together.
    QTest::newRow("letters paired in the 0x80 block") << "\u0160KODA" << QList<int>{6};
    // The name cannot be encoded in the code page, so setCarName clears it and no line is bold.
    QTest::newRow("character the code page cannot hold") << "zk\u0142" << QList<int>{};
    QTest::newRow("comma, which no cell can hold") << "zk,road" << QList<int>{};
    // An empty name encodes to no bytes, so isCarRow's length check passes for every line, and
    // every row is a car row.
    QTest::newRow("empty name: every row, as for Generate File")
        << "" << QList<int>{0, 1, 2, 3, 4, 5, 6};
  }
  void carRowsStandOut() {
    QFETCH(QString, carName);
    QFETCH(QList<int>, carLines);
    const QByteArray file = "n" + row("zkRoad0") + row("ZKROAD1") + row("other") +
                            "zk,road,c2,c3,c4,c5,c6,c7,c8,c9,c10,c11\n" + row("xzkroad") +
                            row("\xE9t\xE9") + row("\x9Akoda");
    QVERIFY(load("car", file));
    typeInto(window_->txtCar, carName);
    settle();

    for (int line = 0; line < 7; ++line) {
      // Row 0's cell 0 begins after the file's leading character, so it is read at index 1.
      const int cellStart = line == 0 ? 1 : 0;
      const QTextCharFormat cell = formatAt(line, cellStart);
      const bool car = carLines.contains(line);
      QVERIFY2(isBold(cell) == car, qPrintable(QString("line %1").arg(line)));
      // Only car rows set a text colour on their cells; plain cells leave it unset.
      QCOMPARE(cell.hasProperty(QTextFormat::ForegroundBrush), car);
      // Cells read apart: commas are dimmed in every kind of row.
      const int comma = document()->findBlockByNumber(line).text().indexOf(',');
      QVERIFY(formatAt(line, comma).hasProperty(QTextFormat::ForegroundBrush));
      // The comma's colour differs from its cell's in every kind of row: from the car colour in
      // car rows and from the unset default in the rest.
      QVERIFY(formatAt(line, comma).foreground() != cell.foreground());
    }
    QCOMPARE(isBold(formatAt(0, 0)), false);  // the leading character is no cell
    // Colouring only sets layout formats: the text is byte for byte what was loaded, and nothing
    // was added to the undo history.
    QCOMPARE(window_->txtPVQ->tableText(), pvq::decodeCodePage(file.toStdString()));
    QVERIFY(!document()->isUndoAvailable());
  }

  // Lines are compared with cell 0 of the rows the generator would take:
  // for every one-byte name and every one-byte cell, the same verdict.
  void carRowsMatchTheGeneratorsUpperCasing() {
    // A bare box with no window, so only setCarName changes the formats; the highlighter is the
    // box's child object and goes with it.
    pvq::TableTextEdit edit;
    auto* highlighter = new pvq::TableHighlighter(&edit);
    // Each byte stands alone on its own line after the leading "n", so the byte in cells[i] is
    // character 0 of block i + 1.
    std::string text = "n";
    std::vector<char> cells;
    for (int b = 0; b < 256; ++b) {
      // Comma and LF would end the cell, which leaves 254 one-byte cells and 255 blocks.
      if (b == ',' || b == '\n') continue;  // separators end cells
      cells.push_back(static_cast<char>(b));
      text += std::string("\n") + static_cast<char>(b);
    }
    edit.setTableText(pvq::decodeCodePage(text));
    QCOMPARE(edit.document()->blockCount(), static_cast<int>(cells.size()) + 1);
    // 256 names against 254 cells: 65,024 verdicts, each compared with beginsWithCarName.
    for (int a = 0; a < 256; ++a) {
      const char name = static_cast<char>(a);
      highlighter->setCarName(pvq::decodeCodePage(std::string_view(&name, 1)));
      settle();
      for (std::size_t i = 0; i < cells.size(); ++i) {
        const bool expected =
            pvq::beginsWithCarName(std::string_view(&cells[i], 1), std::string_view(&name, 1));
        if (isBold(::formatAt(edit.document(), static_cast<int>(i) + 1, 0)) != expected)
          QFAIL(qPrintable(QString("name byte %1, cell byte %2").arg(a).arg(int(uchar(cells[i])))));
      }
    }
  }

  void appendedRowsHaveTheirOwnBackground_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("separatorAtLoad");
    QTest::addColumn<QList<int>>("appended");
    const QByteArray lf = "n" + row("hdr") + row("zkroad-a") + row("other") + row("zkroad-b");
    QByteArray crlf = lf;
    // CR LF ends keep the same line numbering, with each CR shown as its symbol at the end of its
    // line.
    crlf.replace("\n", "\r\n");
    // Read with ";" between rows, a cell can hold LF; it then takes two
    // lines once LF separates rows again.
    const QByteArray lfInACell = "n" + row("hdr", "c2", ";") + row("zkroad-a", "c2", ";") +
                                 row("other", "two\nlines", ";") + row("zkroad-b", "c2", ";");
    QTest::newRow("LF line ends") << lf << "" << QList<int>{4, 5, 6, 7};
    QTest::newRow("CR LF line ends") << crlf << "" << QList<int>{4, 5, 6, 7};
    QTest::newRow("a cell holding LF") << lfInACell << ";" << QList<int>{5, 6, 7, 8};
  }
  void appendedRowsHaveTheirOwnBackground() {
    QFETCH(QByteArray, file);
    QFETCH(QString, separatorAtLoad);
    QFETCH(QList<int>, appended);
    // Text3 is the row separator box; it is set before the load so that the file is read with ";"
    // rows.
    if (!separatorAtLoad.isEmpty()) typeInto(window_->Text3, separatorAtLoad);
    QVERIFY(load("zkroad", file));
    // Back to LF before generating, so that lines are rows and the appended ones get marked.
    typeInto(window_->Text3, "\n");
    QVERIFY(generate({"c0", "c1", "c2"}));

    QCOMPARE(appendedLines(), appended);
    // The whole row, but a CR, whose own mark shows among them too.
    const QColor first = background(formatAt(appended.first(), 0));
    for (const int line : appended) {
      const QString text = document()->findBlockByNumber(line).text();
      for (int i = 0; i < text.size(); ++i) {
        // A CR symbol inside an appended row gets the invisible-character background instead of
        // the appended one.
        QCOMPARE(background(formatAt(line, i)) == first,
                 text[i] != QChar(pvq::kCarriageReturnSymbol));
      }
    }
    // The appended background must stand out from the palette's base.
    QVERIFY(first != window_->txtPVQ->palette().color(QPalette::Base));
  }

  void appendedMarkingLastsUntilAnEditOrLoad_data() {
    QTest::addColumn<Action>("action");
    QTest::addColumn<bool>("stillMarked");
    QTest::newRow("typing in the text ends it") << Action::TypeInTheText << false;
    QTest::newRow("pasting into the text ends it") << Action::PasteIntoTheText << false;
    QTest::newRow("the next load ends it") << Action::Load << false;
    QTest::newRow("changing the car name keeps it") << Action::ChangeTheCarName << true;
    QTest::newRow("changing the separator and back keeps it") << Action::ChangeTheSeparator << true;
    QTest::newRow("undo of the Generate File ends it") << Action::Undo << false;
    QTest::newRow("redo of the Generate File brings it back") << Action::UndoThenRedo << true;
  }
  void appendedMarkingLastsUntilAnEditOrLoad() {
    QFETCH(Action, action);
    QFETCH(bool, stillMarked);
    const QByteArray file = "n" + row("hdr") + row("zkroad-a") + row("other");
    QVERIFY(load("zkroad", file));
    QVERIFY(generate({"c0", "c1"}));
    QCOMPARE(appendedLines(), QList<int>{3});

    switch (action) {
      case Action::TypeInTheText:
        window_->txtPVQ->setFocus();
        // Ctrl+Home then X types at the very start of the text, an edit far from the appended
        // rows.
        QTest::keyClick(window_->txtPVQ, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(window_->txtPVQ, Qt::Key_X);
        break;
      case Action::PasteIntoTheText:
        window_->txtPVQ->setFocus();
        QApplication::clipboard()->setText("x");
        window_->txtPVQ->paste();
        break;
      case Action::Load:
        // Longer than before, so that lines stand where the appended ones did.
        QVERIFY(writeAll(carFile("zkroad"), file + row("more1") + row("more2")));
        // Answers the prefix prompt that a load brings up.
        dialogs_->textAnswers.push_back("PF");
        QTest::mouseClick(window_->cmdLoad, Qt::LeftButton);
        break;
      case Action::ChangeTheCarName:
        typeInto(window_->txtCar, "other");
        break;
      case Action::ChangeTheSeparator:
        // Going to ";" and back changes only whether lines are rows; the appended position stays
        // stored, so the mark returns with LF.
        typeInto(window_->Text3, ";");
        settle();
        typeInto(window_->Text3, "\n");
        break;
      case Action::Undo:
      case Action::UndoThenRedo:
        window_->txtPVQ->setFocus();
        QTest::keyClick(window_->txtPVQ, Qt::Key_Z, Qt::ControlModifier);
        settle();
        if (action == Action::Undo) break;
        QCOMPARE(appendedLines(), QList<int>{});
        // Ctrl+Shift+Z redoes it, and the appended rows must be marked again.
        QTest::keyClick(window_->txtPVQ, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        break;
    }
    settle();
    QCOMPARE(appendedLines(), stillMarked ? QList<int>{3} : QList<int>{});
  }

  void invisibleCharactersAreMarked_data() {
    QTest::addColumn<QByteArray>("character");
    QTest::addColumn<bool>("marked");
    QTest::addColumn<bool>("nextMarked");  // it has no width of its own
    QTest::newRow("CR, shown as its symbol") << QByteArray("\r") << true << false;
    QTest::newRow("no-break space") << QByteArray("\xA0") << true << false;
    QTest::newRow("tab") << QByteArray("\t") << true << false;
    QTest::newRow("control character 0x01") << QByteArray("\x01") << true << false;
    QTest::newRow("DEL") << QByteArray("\x7F") << true << false;
    QTest::newRow("undefined byte 0x81") << QByteArray("\x81") << true << false;
    QTest::newRow("undefined byte 0x9D") << QByteArray("\x9D") << true << false;
    // The soft hyphen has no width, so the character after it carries the mark too.
    QTest::newRow("soft hyphen") << QByteArray("\xAD") << true << true;
    QTest::newRow("space") << QByteArray(" ") << false << false;
    // Byte 0x80 is a visible character in the code page and gets no mark.
    QTest::newRow("euro sign, byte 0x80") << QByteArray("\x80") << false << false;
    QTest::newRow("e acute") << QByteArray("\xE9") << false << false;
  }
  void invisibleCharactersAreMarked() {
    QFETCH(QByteArray, character);
    QFETCH(bool, marked);
    QFETCH(bool, nextMarked);
    QVERIFY(load("car", "n" + row("hdr") + row("other", "a" + character + "b")));
    const int at = static_cast<int>(qstrlen("other,c1,a"));
    // The character before it stays unmarked, so the mark covers only the character itself.
    QCOMPARE(hasBackground(formatAt(1, at - 1)), false);
    QCOMPARE(hasBackground(formatAt(1, at)), marked);
    QCOMPARE(hasBackground(formatAt(1, at + 1)), nextMarked);
  }

  // With another row separator lines are not rows: only the invisible
  // characters keep their mark, until LF separates rows again.
  void otherSeparatorMarksOnlyInvisibleCharacters() {
    QVERIFY(load("zkroad", "n" + row("hdr") + row("zkroad-a", "a\xA0") + row("other")));
    QVERIFY(generate({"c0", "c1"}));
    const int nbsp = static_cast<int>(qstrlen("zkroad-a,c1,a"));
    const auto looks = [&] {
      // Car row bold, appended rows present, "other"'s comma at index 5 coloured apart from its
      // 'o' at 0, and the no-break space marked.
      return QList<bool>{isBold(formatAt(1, 0)), !appendedLines().isEmpty(),
                         formatAt(2, 5).foreground() != formatAt(2, 0).foreground(),
                         hasBackground(formatAt(1, nbsp))};
    };
    // car row bold, appended rows marked, commas dimmed, no-break space marked
    QCOMPARE(looks(), (QList<bool>{true, true, true, true}));

    // With ";" lines stop being rows: bold, appended background and dimmed commas go away, and
    // only the no-break space keeps its mark.
    typeInto(window_->Text3, ";");
    settle();
    QCOMPARE(looks(), (QList<bool>{false, false, false, true}));

    typeInto(window_->Text3, "\n");
    settle();
    QCOMPARE(looks(), (QList<bool>{true, true, true, true}));
  }

  // A line the user changes is judged again as it now reads.
  void editedLinesAreColouredAgain() {
    QVERIFY(load("zkroad", "n" + row("hdr") + row("other") + row("zkroad-a")));
    QVERIFY(!isBold(formatAt(1, 0)));
    window_->txtPVQ->setTextCursor(QTextCursor(document()->findBlockByNumber(1)));
    // Typing "ZKROAD " at the start of "other" gives a cell 0 that now begins with the car name.
    QTest::keyClicks(window_->txtPVQ, "ZKROAD ");
    settle();
    QVERIFY(isBold(formatAt(1, 0)));
    QVERIFY(isBold(formatAt(2, 0)));

    QTextCursor cursor(document()->findBlockByNumber(2));
    // After "zk" in "zkroad-a": the comma typed there makes cell 0 just "zk", shorter than the
    // name.
    cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 2);
    window_->txtPVQ->setTextCursor(cursor);
    QTest::keyClick(window_->txtPVQ, Qt::Key_Comma);  // "zk,road-a": cell 0 is "zk"
    settle();
    QVERIFY(!isBold(formatAt(2, 0)));
    // The new comma at index 2 is dimmed like any other.
    QVERIFY(formatAt(2, 2).foreground() != formatAt(2, 0).foreground());
  }

  // A line the box shows as several blocks is coloured as one row: the row
  // its first block begins, judged again when that beginning changes.
  void longLinesAreColouredAsOneRow() {
    // 1500 "x," cells make a line of some 3000 characters that the box shows as several blocks;
    // the check below requires at least three.
    const QByteArray cells = QByteArray("x,").repeated(1500);
    QVERIFY(load("zkroad", "n" + row("hdr") + row("zkroad-a", cells) + row("other")));
    QList<int> lineBlocks = {1};
    for (QTextBlock b = document()->findBlockByNumber(2);
         b.isValid() && pvq::TableTextEdit::continuesLine(b); b = b.next())
      lineBlocks << b.blockNumber();
    QVERIFY2(lineBlocks.size() >= 3, qPrintable(QString::number(lineBlocks.size())));
    const auto boldBlocks = [&] {
      QList<int> bold;
      // Looks one block past the long line, so the "other" row must stay plain.
      for (int b = 0; b <= lineBlocks.last() + 1; ++b)
        if (isBold(formatAt(b, 2))) bold << b;
      return bold;
    };
    QCOMPARE(boldBlocks(), lineBlocks);
    for (const int b : lineBlocks) {
      const int comma = document()->findBlockByNumber(b).text().indexOf(',');
      // Commas in the continuation blocks are dimmed too, not only those in the line's first
      // block.
      QVERIFY(formatAt(b, comma).foreground() != formatAt(b, comma - 1).foreground());
    }

    window_->txtPVQ->setTextCursor(QTextCursor(document()->findBlockByNumber(1)));
    // The line's first block changes, and its continuation blocks are reset and coloured again to
    // match.
    QTest::keyClick(window_->txtPVQ, Qt::Key_Q);  // "Qzkroad-a" is no car row
    settle();
    QCOMPARE(boldBlocks(), QList<int>{});
    // Deleting the Q restores the car row across all of its blocks.
    QTest::keyClick(window_->txtPVQ, Qt::Key_Backspace);
    settle();
    QCOMPARE(boldBlocks(), lineBlocks);
  }

  // Lines far from the view are coloured when they come near it, in the
  // colours that hold by then.
  void linesAreColouredAsTheyScrollIntoView() {
    QByteArray file = "n";
    for (int r = 0; r < 3000; ++r) file += row("zkroad" + QByteArray::number(r));
    QVERIFY(load("zkroad", file));
    const auto showLine = [&](int line) {
      window_->txtPVQ->setTextCursor(QTextCursor(document()->findBlockByNumber(line)));
      settle();
      QVERIFY(window_->txtPVQ->firstVisibleBlock().blockNumber() <= line);
    };
    // Character 1 is in cell 0 on every line, row 0's after the leading "n".
    QVERIFY(isBold(formatAt(2999, 1)));  // the load leaves the caret at the end
    for (const int line : {0, 1500, 2999}) {
      showLine(line);
      QVERIFY2(isBold(formatAt(line, 1)), qPrintable(QString("line %1").arg(line)));
    }
    // Renaming the car marks every line stale; lines far from the view keep their old bold until
    // they are scrolled near.
    typeInto(window_->txtCar, "other");
    settle();
    QCOMPARE(isBold(formatAt(2999, 1)), false);
    // Each line is shown in turn and must be coloured in the new, plain, look by then.
    for (const int line : {1500, 0}) {
      showLine(line);
      QVERIFY2(!isBold(formatAt(line, 1)), qPrintable(QString("line %1").arg(line)));
    }
  }

  void coloursReadOnLightAndDarkPalettes_data() {
    QTest::addColumn<QPalette>("palette");
    // The style's standard palette serves as the light case.
    QTest::newRow("light (the style's own)") << QApplication::style()->standardPalette();
    QTest::newRow("dark") << darkPalette();
  }
  void coloursReadOnLightAndDarkPalettes() {
    QFETCH(QPalette, palette);
    // Set before the load; the palette change makes the highlighter rebuild its colours from it.
    window_->txtPVQ->setPalette(palette);
    QVERIFY(load("zkroad", "n" + row("hdr") + row("zkroad-a", "a\xA0") + row("other")));
    QVERIFY(generate({"c0", "c1"}));
    settle();
    const QColor base = palette.color(QPalette::Base);
    const QColor text = palette.color(QPalette::Text);
    const int nbsp = static_cast<int>(qstrlen("zkroad-a,c1,a"));
    const QColor carText = formatAt(1, 0).foreground().color();
    const QColor comma = formatAt(2, 5).foreground().color();
    const QColor appended = background(formatAt(3, 0));
    const QColor appendedCarText = formatAt(3, 0).foreground().color();
    const QColor invisible = background(formatAt(1, nbsp));

    QVERIFY2(pvq::contrastRatio(carText, base) >= 4.5, qPrintable(carText.name()));
    QVERIFY(carText != text);
    // Commas must stay visible at 2.0 or more, yet read dimmer than plain text.
    QVERIFY2(pvq::contrastRatio(comma, base) >= 2.0, qPrintable(comma.name()));
    QVERIFY(pvq::contrastRatio(comma, base) < pvq::contrastRatio(text, base));
    // The appended background keeps both plain and car text at 4.5 or more.
    QVERIFY2(pvq::contrastRatio(text, appended) >= 4.5, qPrintable(appended.name()));
    QVERIFY2(pvq::contrastRatio(appendedCarText, appended) >= 4.5, qPrintable(appended.name()));
    QVERIFY2(pvq::contrastRatio(text, invisible) >= 4.5, qPrintable(invisible.name()));
    QVERIFY(appended != base);
    // The invisible mark must differ from both the appended background and the base, or it would
    // not show in an appended row.
    QVERIFY(invisible != appended && invisible != base);
  }
};

QTEST_MAIN(TableHighlighterTest)
#include "table_highlighter_test.moc"
