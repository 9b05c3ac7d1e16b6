// SPDX-License-Identifier: MIT
// The table text box on its own: its text stays the car file's characters
// one for one, whatever the lines, through every way the text is changed.
#include "app/table_text_edit.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMenu>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <memory>

#include "app/layout_breaks.h"
#include "codepage/code_page.h"

namespace {

QString text(const QByteArray& bytes) { return pvq::decodeCodePage(bytes.toStdString()); }

// Rows as a car file has them, each ended by `lineEnd`.
QByteArray rows(int count, const QByteArray& lineEnd) {
  QByteArray file = "n";
  for (int r = 0; r < count; ++r) {
    const QByteArray name = "zkroadster012part" + QByteArray::number(r);
    file += name + ",XY0,12.5,0.75,3,1,100," + name + "link,0,1,2," + lineEnd;
  }
  return file;
}

QByteArray everyByteBut(char left, int times) {
  QByteArray bytes;
  for (int b = 0; b < 256; ++b)
    if (b != static_cast<unsigned char>(left)) bytes += static_cast<char>(b);
  return "n" + bytes.repeated(times);
}

// Rows ended by CR alone: one line of the text, many blocks of the box.
const QByteArray kCrRows = rows(60, "\r");

}  // namespace

class TableTextEditTest : public QObject {
  Q_OBJECT

  std::unique_ptr<pvq::TableTextEdit> edit_;

  const QTextDocument* document() const { return edit_->document(); }
  int longestBlock() const {
    int longest = 0;
    for (QTextBlock b = document()->firstBlock(); b.isValid(); b = b.next())
      longest = std::max(longest, b.length() - 1);
    return longest;
  }
  // The first block that continues a line: the box cut before it.
  QTextBlock firstContinuation() const {
    for (QTextBlock b = document()->firstBlock(); b.isValid(); b = b.next())
      if (pvq::TableTextEdit::continuesLine(b)) return b;
    return {};
  }
  void placeCaret(int position) {
    QTextCursor cursor(edit_->document());
    cursor.setPosition(position);
    edit_->setTextCursor(cursor);
  }

 private slots:
  void init() {
    edit_ = std::make_unique<pvq::TableTextEdit>();
    edit_->resize(385, 313);
    edit_->show();
    QVERIFY(QTest::qWaitForWindowExposed(edit_.get()));
  }
  void cleanup() { edit_.reset(); }

  void textComesBackExactly_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("cut");  // whether the box shows it in blocks of its own
    QTest::newRow("ordinary rows") << rows(50, "\n") << false;
    QTest::newRow("rows ended by CR alone") << kCrRows << true;
    QTest::newRow("rows ended by CR LF") << rows(50, "\r\n") << false;
    QTest::newRow("one line of cells") << "n" + QByteArray("x,").repeated(3000) << true;
    QTest::newRow("a long line among ordinary ones")
        << rows(3, "\n") + QByteArray(2500, 'x') + "\n" + rows(3, "\n") << true;
    QTest::newRow("every byte but LF, as one line") << everyByteBut('\n', 8) << true;
    QTest::newRow("every byte but CR, lines of 255") << everyByteBut('\r', 8) << false;
  }
  void textComesBackExactly() {
    QFETCH(QByteArray, file);
    QFETCH(bool, cut);
    edit_->setTableText(text(file));
    QCOMPARE(edit_->tableText(), text(file));
    QVERIFY2(longestBlock() <= pvq::kLongestShownLine, qPrintable(QString::number(longestBlock())));
    QCOMPARE(firstContinuation().isValid(), cut);
    QVERIFY(!document()->isUndoAvailable());
    edit_->selectAll();
    edit_->copy();
    QCOMPARE(QApplication::clipboard()->text(), text(file));

    // The same through the undoable replace, and back through Undo.
    const QString before = text(rows(2, "\n"));
    edit_->setTableText(before);
    edit_->replaceTableText(text(file));
    QCOMPARE(edit_->tableText(), text(file));
    QVERIFY(longestBlock() <= pvq::kLongestShownLine);
    edit_->undo();
    QCOMPARE(edit_->tableText(), before);
    edit_->redo();
    QCOMPARE(edit_->tableText(), text(file));
  }

  void positionsAndOffsetsConvertBothWays() {
    edit_->setTableText(text(kCrRows));
    const QTextBlock continuation = firstContinuation();
    QVERIFY(continuation.isValid());
    // The cut is no character: both of its sides are the same offset.
    QCOMPARE(edit_->textOffset(continuation.position()),
             edit_->textOffset(continuation.position() - 1));
    for (qsizetype offset = 0; offset <= kCrRows.size(); ++offset)
      QCOMPARE(edit_->textOffset(edit_->documentPosition(offset)), offset);

    // A selection across cuts holds the text's characters between its ends.
    const qsizetype start = 40, length = 200;
    edit_->setSelection(start, length);
    edit_->copy();
    QCOMPARE(QApplication::clipboard()->text(), text(kCrRows.mid(start, length)));
  }

  // Whatever makes a line end inside a cut line makes a line end of the
  // text, never a cut that would vanish from it.
  void lineEndsMadeInsideACutLine_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Enter") << "enter";
    QTest::newRow("paste") << "paste";
    QTest::newRow("input method") << "input method";
  }
  void lineEndsMadeInsideACutLine() {
    QFETCH(QString, how);
    edit_->setTableText(text(kCrRows));
    const QTextBlock continuation = firstContinuation();
    const int position = continuation.position() + 5;
    const qsizetype offset = edit_->textOffset(position);
    placeCaret(position);

    QString inserted = "\n";
    if (how == "enter") {
      QTest::keyClick(edit_.get(), Qt::Key_Return);
    } else if (how == "paste") {
      inserted = "a\nb\rc";
      QApplication::clipboard()->setText(inserted);
      edit_->paste();
    } else {
      inserted = "a\nb";
      QInputMethodEvent event;
      event.setCommitString(inserted);
      QApplication::sendEvent(edit_.get(), &event);
    }
    QCOMPARE(edit_->tableText(), text(kCrRows).insert(offset, inserted));
    edit_->undo();
    QCOMPARE(edit_->tableText(), text(kCrRows));
  }

  // Beside a cut, Backspace and Delete remove the character the user sees
  // next to the caret; the cut itself is nothing to remove.
  void deletingBesideACut_data() {
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<int>("fromCut");  // caret position from the cut's far side
    QTest::addColumn<int>("removed");  // offset from the cut of the character removed
    QTest::newRow("Backspace at the start of a cut block") << Qt::Key_Backspace << 0 << -1;
    QTest::newRow("Delete at the end of the block before a cut") << Qt::Key_Delete << -1 << 0;
  }
  void deletingBesideACut() {
    QFETCH(Qt::Key, key);
    QFETCH(int, fromCut);
    QFETCH(int, removed);
    edit_->setTableText(text(kCrRows));
    const int cutEnd = firstContinuation().position();
    const qsizetype cutOffset = edit_->textOffset(cutEnd);
    placeCaret(cutEnd + fromCut);
    QTest::keyClick(edit_.get(), key);
    QCOMPARE(edit_->tableText(), text(kCrRows).remove(cutOffset + removed, 1));
  }

  void cutAndPasteBackAcrossCuts() {
    edit_->setTableText(text(kCrRows));
    edit_->setSelection(100, 1500);
    edit_->cut();
    QCOMPARE(edit_->tableText(), text(kCrRows).remove(100, 1500));
    edit_->paste();
    QCOMPARE(edit_->tableText(), text(kCrRows));
  }

  // A long paste without a line break is cut like a loaded line.
  void longPasteIsCut() {
    const QByteArray file = rows(20, "\n");
    edit_->setTableText(text(file));
    const qsizetype offset = file.indexOf('\n', 500) + 1;
    edit_->setSelection(offset, 0);
    const QString pasted = QStringLiteral("x,").repeated(50'000);
    QApplication::clipboard()->setText(pasted);
    edit_->paste();
    QCOMPARE(edit_->tableText(), text(file).insert(offset, pasted));
    // The pasted line joins the line it went into: at most a block on each side.
    QVERIFY2(longestBlock() <= 3 * pvq::kLongestShownLine,
             qPrintable(QString::number(longestBlock())));
    edit_->undo();
    QCOMPARE(edit_->tableText(), text(file));
  }

  // The context menu's Undo is the box's own: it takes back a replace.
  void contextMenuUndoTakesBackAReplace() {
    edit_->setTableText(text(rows(3, "\n")));
    QTest::keyClicks(edit_.get(), "typed");
    const QString edited = edit_->tableText();
    edit_->replaceTableText(text(kCrRows));
    std::unique_ptr<QMenu> menu(edit_->createStandardContextMenu());
    QAction* undo = nullptr;
    for (QAction* action : menu->actions())
      if (action->text().remove(u'&').startsWith(QStringLiteral("Undo"))) undo = action;
    QVERIFY(undo);
    QVERIFY(undo->isEnabled());
    undo->trigger();
    QCOMPARE(edit_->tableText(), edited);
  }
};

QTEST_MAIN(TableTextEditTest)
#include "table_text_edit_test.moc"
