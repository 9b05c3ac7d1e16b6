// SPDX-License-Identifier: MIT
// Finding one's way in the table text, through the real widgets: the find
// bar, go to row, the row and cell under the pointer, wrapping long lines.
#include "app/find_bar.h"

#include <QAbstractTextDocumentLayout>
#include <QCheckBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QToolButton>
#include <QToolTip>

#include "app/app_settings.h"
#include "app/table_text_edit.h"
#include "app/testing/window_test_fixture.h"

namespace {

// Row r (from 1) of the test car: twelve cells, the name "car" and r.
QByteArray row(int r) {
  // For example, row(7) is "car7,c1,…,c11\n": twelve cells and eleven commas.
  QByteArray line = "car" + QByteArray::number(r);
  for (int c = 1; c < 12; ++c) line += ",c" + QByteArray::number(c);
  return line + '\n';
}

QByteArray rows(int count) {
  // The leading "n" shares the first line with row 1. So rows(k).size() is the text offset where
  // row k+1's name starts; rows(0).size() is 1.
  QByteArray text = "n";
  for (int r = 1; r <= count; ++r) text += row(r);
  return text;
}

// The six ways to step through matches. The first three go forward, the others back.
enum class Key { kEnter, kShiftEnter, kF3, kShiftF3, kNextButton, kPreviousButton };

}  // namespace

Q_DECLARE_METATYPE(Key)

class FindBarTest : public WindowTestFixture {
  Q_OBJECT

 private:
  pvq::FindBar* bar() const { return window_->findBar; }
  pvq::TableTextEdit* text() const { return window_->txtPVQ; }

  // Fails if the file cannot be written or if loading reported any message.
  [[nodiscard]] bool loadRows(int count) {
    if (!writeAll(carFile("car"), rows(count))) return false;
    load("car", "PF");
    return dialogs_->messages.empty();
  }
  // Where the selection or caret is, as text offsets.
  qsizetype selectionStart() const {
    return text()->textOffset(text()->textCursor().selectionStart());
  }
  QString selected() const { return text()->textCursor().selectedText(); }
  // Keys are sent one at a time, so the search runs after each character, as it would for a user.
  void openAndType(const QString& needle) {
    QTest::keyClick(window_.get(), Qt::Key_F, Qt::ControlModifier);
    QTest::keyClicks(bar()->field(), needle);
  }
  // F3 goes to whatever has the focus, so the shortcut works whether the field or the text holds
  // it.
  void press(Key key) {
    switch (key) {
      case Key::kEnter:
        return QTest::keyClick(bar()->field(), Qt::Key_Return);
      case Key::kShiftEnter:
        return QTest::keyClick(bar()->field(), Qt::Key_Return, Qt::ShiftModifier);
      case Key::kF3:
        return QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
      case Key::kShiftF3:
        return QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3, Qt::ShiftModifier);
      case Key::kNextButton:
        return QTest::mouseClick(bar()->nextButton(), Qt::LeftButton);
      case Key::kPreviousButton:
        return QTest::mouseClick(bar()->previousButton(), Qt::LeftButton);
    }
  }
  // The centre of the character at text offset `offset`, in the viewport.
  QPoint pointAt(qsizetype offset) const {
    QTextCursor cursor(text()->document());
    cursor.setPosition(text()->documentPosition(offset));
    const QRect caret = text()->cursorRect(cursor);
    return QPoint(caret.left() + text()->fontMetrics().averageCharWidth() / 2, caret.center().y());
  }

 private slots:
  void init() {
    // Each test gets its own settings and a fresh window. wrappingLongLinesIsRemembered restarts
    // within one test to read what was stored.
    useOwnSettings();
    QVERIFY(startWindow());
  }
  void cleanup() {
    stopWindow();
    dropOwnSettings();
  }

  void hiddenBarTakesNoRoom() {
    QVERIFY(loadRows(50));
    // The viewport's geometry while hidden, to compare after the bar closes.
    const QRect lines = text()->viewport()->geometry();
    QVERIFY(bar()->isHidden());

    QTest::keyClick(window_->txtCar, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(bar()->isVisible());
    QCOMPARE(QApplication::focusWidget(), bar()->field());
    // Laid over the bottom of the box, with the lines kept clear of it.
    QVERIFY(text()->geometry().contains(bar()->geometry().translated(text()->pos())));
    // placeOverText leaves the viewport's last pixel row just above the bar's top.
    QCOMPARE(text()->viewport()->geometry().bottom(), bar()->geometry().top() - 1);
    QCOMPARE(window_->txtPVQ->geometry(), QRect(8, 16, 385, 313));

    QTest::keyClick(bar()->field(), Qt::Key_Escape);
    QVERIFY(bar()->isHidden());
    QCOMPARE(QApplication::focusWidget(), text());
    QCOMPARE(text()->viewport()->geometry(), lines);
    QVERIFY(text()->extraSelections().isEmpty());
  }

  void escapeInTheTextClosesTheBar() {
    QVERIFY(loadRows(5));
    openAndType("car");
    text()->setFocus();
    // Here Escape is sent to the text, not the field, and it closes the bar too.
    QTest::keyClick(text(), Qt::Key_Escape);
    QVERIFY(bar()->isHidden());
    QCOMPARE(QApplication::focusWidget(), text());
  }

  // Tab goes through the bar after the text, then on to the car name; the
  // window's own order is kept.
  void tabGoesThroughTheBar() {
    QVERIFY(loadRows(5));
    QTest::keyClick(window_.get(), Qt::Key_F, Qt::ControlModifier);
    text()->setFocus();
    QList<QWidget*> visited;
    // Four Tabs from the text go through the field, Previous, Next and Match case, in that order.
    for (int i = 0; i < 4; ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      visited << QApplication::focusWidget();
    }
    QCOMPARE(visited, (QList<QWidget*>{bar()->field(), bar()->previousButton(), bar()->nextButton(),
                                       bar()->matchCase()}));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);  // the close button
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), window_->txtCar);
    QTest::keyClick(bar()->field(), Qt::Key_Escape);
    text()->setFocus();
    // With the bar closed, Tab from the text goes straight to the car name.
    QTest::keyClick(text(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), window_->txtCar);
  }

  void findsAsYouTypeFromTheCaret() {
    QVERIFY(loadRows(300));
    QTextCursor cursor(text()->document());
    // The caret is set at the start of row 101's name, since rows(100).size() is that offset.
    cursor.setPosition(text()->documentPosition(rows(100).size()));
    text()->setTextCursor(cursor);

    openAndType("car2");
    // car200 is the first after the caret; car2 and car20 to car29 are
    // before it.
    QCOMPARE(selected(), QStringLiteral("car2"));
    QCOMPARE(selectionStart(), rows(199).size());
    // "car2" matches car2, car20–29 and car200–299: 111 in all. Eleven come before the caret, so
    // car200 is match 12.
    QCOMPARE(bar()->status(), QStringLiteral("12 of 111"));
    QTest::keyClicks(bar()->field(), "99");
    // "car29" moves from car200 to car290, the first one after it. Then "car299" moves on to row
    // 299.
    QCOMPARE(selectionStart(), rows(298).size());
    QCOMPARE(bar()->status(), QStringLiteral("1 of 1"));
    QTest::keyClicks(bar()->field(), "x");
    QCOMPARE(bar()->status(), QStringLiteral("No match"));
    // "No match" left `origin_` at car299, so deleting the x finds it again there.
    QTest::keyClick(bar()->field(), Qt::Key_Backspace);
    QCOMPARE(bar()->status(), QStringLiteral("1 of 1"));
    // The match is in view.
    QVERIFY(text()->viewport()->rect().contains(text()->cursorRect()));
  }

  void nextAndPreviousWrapAtTheEnds_data() {
    QTest::addColumn<Key>("key");
    QTest::addColumn<bool>("forward");
    QTest::newRow("Enter") << Key::kEnter << true;
    QTest::newRow("F3") << Key::kF3 << true;
    QTest::newRow("the next button") << Key::kNextButton << true;
    QTest::newRow("Shift+Enter") << Key::kShiftEnter << false;
    QTest::newRow("Shift+F3") << Key::kShiftF3 << false;
    QTest::newRow("the previous button") << Key::kPreviousButton << false;
  }
  void nextAndPreviousWrapAtTheEnds() {
    QFETCH(Key, key);
    QFETCH(bool, forward);
    QVERIFY(loadRows(30));
    text()->moveCursor(QTextCursor::Start);
    // Only row 1 has "car1,". Rows 10–19 have a digit before their comma.
    openAndType("car1,");
    QCOMPARE(bar()->status(), QStringLiteral("1 of 1"));
    // "car1" is in rows 1 and 10 to 19: eleven matches.
    QTest::keyClick(bar()->field(), Qt::Key_Backspace);
    QCOMPARE(bar()->status(), QStringLiteral("1 of 11"));
    QList<int> rowsVisited;
    QStringList statuses;
    // Twelve presses go one past a full lap of the eleven matches, so each direction wraps once.
    for (int i = 0; i < 12; ++i) {
      press(key);
      rowsVisited << int(text()
                             ->document()
                             ->findBlock(text()->textCursor().selectionStart())
                             .blockNumber()) +
                         1;
      statuses << bar()->status();
    }
    const QList<int> order = {1, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
    QList<int> expected;
    if (forward) {
      // Going forward from row 1: rows 10–19 are matches 2–11, the eleventh press wraps to row 1,
      // and the twelfth reaches row 10.
      expected = order.mid(1) + order.mid(0, 2);
      QCOMPARE(statuses.at(9), QStringLiteral("11 of 11"));
      QCOMPARE(statuses.at(10), QStringLiteral("1 of 11 (wrapped to the start)"));
      QCOMPARE(statuses.at(11), QStringLiteral("2 of 11"));
    } else {
      expected = {19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 1, 19};
      QCOMPARE(statuses.at(0), QStringLiteral("11 of 11 (wrapped to the end)"));
      QCOMPARE(statuses.at(1), QStringLiteral("10 of 11"));
    }
    QCOMPARE(rowsVisited, expected);
  }

  void matchCase() {
    // Row 2 becomes "CAR77,c1,…" because mid(5) drops "car2,". Case aside, "Car" then matches
    // car1, CAR77 and car3.
    QVERIFY(writeAll(carFile("car"), "n" + row(1) + "CAR77," + row(2).mid(5) + row(3)));
    load("car", "PF");
    openAndType("Car");
    QCOMPARE(bar()->status(), QStringLiteral("1 of 3"));
    QTest::mouseClick(bar()->matchCase(), Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(bar()->matchCase()->isChecked());
    QCOMPARE(bar()->status(), QStringLiteral("No match"));
    bar()->field()->selectAll();
    QTest::keyClicks(bar()->field(), "CAR");
    QCOMPARE(bar()->status(), QStringLiteral("1 of 1"));
    QCOMPARE(text()->textCursor().selectedText(), QStringLiteral("CAR"));
  }

  // Finding selects and highlights; the text and its undo history stay as
  // they were.
  void findingLeavesTheTextAlone() {
    QVERIFY(loadRows(40));
    text()->setFocus();
    QTest::keyClicks(text(), "typed");
    const QString before = text()->tableText();
    // The steps recorded after typing, so the test can tell whether finding added any.
    const int undoSteps = text()->document()->availableUndoSteps();
    openAndType(",");
    for (int i = 0; i < 5; ++i) QTest::keyClick(bar()->field(), Qt::Key_Return);
    // Forty rows of eleven commas give 440. The first comma is match 1, and five Enters reach
    // match 6.
    QCOMPARE(bar()->status(), QStringLiteral("6 of 440"));
    QCOMPARE(text()->tableText(), before);
    QCOMPARE(text()->document()->availableUndoSteps(), undoSteps);
    QVERIFY(!text()->document()->isRedoAvailable());

    // Every comma in view is highlighted, and the one selected once more.
    const QList<QTextEdit::ExtraSelection> highlighted = text()->extraSelections();
    const int first = text()->firstVisibleBlock().blockNumber();
    const int last =
        text()->cursorForPosition(text()->viewport()->rect().bottomRight()).block().blockNumber();
    QVERIFY(last > first);
    int commasInView = 0;
    // Every extra selection must be a single comma, including the current match, which is listed
    // twice.
    for (const auto& h : highlighted) {
      QCOMPARE(h.cursor.selectedText(), QStringLiteral(","));
      const int block = h.cursor.block().blockNumber();
      if (block >= first && block <= last) ++commasInView;
    }
    // At least the eleven commas of each block in view must be highlighted.
    QVERIFY2(commasInView >= (last - first + 1) * 11, qPrintable(QString::number(commasInView)));

    QTest::keyClick(bar()->field(), Qt::Key_Escape);
    QVERIFY(text()->extraSelections().isEmpty());
    text()->undo();
    QVERIFY(!text()->tableText().contains("typed"));
  }

  // The count follows edits of the text while the bar is open.
  void countFollowsEdits() {
    QVERIFY(loadRows(3));
    openAndType("zz");
    QCOMPARE(bar()->status(), QStringLiteral("No match"));
    text()->setFocus();
    QTest::keyClicks(text(), "zzz");
    // "zzz" holds "zz" at its first and second characters, so the count is 2. QTRY waits out the
    // recount timer.
    QTRY_COMPARE(bar()->status(), QStringLiteral("2 matches"));
  }

  void goToRow_data() {
    // An answer of 0 queues nothing, so the question is cancelled.
    QTest::addColumn<int>("answer");  // 0: cancelled
    QTest::addColumn<int>("row");     // where the caret ends up
    QTest::newRow("the first row, after the leading character") << 1 << 1;
    QTest::newRow("a row far down") << 250 << 250;
    QTest::newRow("the last row") << 300 << 300;
    QTest::newRow("cancelled: the caret stays") << 0 << 120;
  }
  void goToRow() {
    QFETCH(int, answer);
    QFETCH(int, row);
    QVERIFY(loadRows(300));
    QTextCursor cursor(text()->document());
    // Three characters into row 120. That row is what the question offers first.
    cursor.setPosition(text()->documentPosition(rows(119).size() + 3));
    text()->setTextCursor(cursor);
    if (answer > 0) dialogs_->numberAnswers.push_back(answer);
    QTest::keyClick(window_->txtCar, Qt::Key_G, Qt::ControlModifier);
    QCOMPARE(dialogs_->numberQuestions.size(), std::size_t(1));
    const FakeDialogs::NumberQuestion& asked = dialogs_->numberQuestions.front();
    QCOMPARE(asked.prompt, QStringLiteral("Go to row (1 to 300):"));
    QCOMPARE(asked.initial, 120);
    QCOMPARE(asked.minimum, 1);
    QCOMPARE(asked.maximum, 300);
    // A row chosen lands at the start of its name. Cancelling leaves the caret three characters
    // into row 120.
    const qsizetype start = row == 120 ? rows(119).size() + 3 : rows(row - 1).size();
    QCOMPARE(selectionStart(), start);
    QVERIFY(!text()->textCursor().hasSelection());
    if (answer > 0) {
      QCOMPARE(QApplication::focusWidget(), text());
      QVERIFY(text()->viewport()->rect().contains(text()->cursorRect()));
    }
  }

  void goToRowWithoutRows() {
    // Nothing is loaded, so only a message appears and no number is asked for.
    QTest::keyClick(window_->txtCar, Qt::Key_G, Qt::ControlModifier);
    QCOMPARE(dialogs_->numberQuestions.size(), std::size_t(0));
    QCOMPARE(dialogs_->messageTexts(), QStringList{"The text holds no row to go to."});
  }

  // The tooltip over the text, and the same figures in the bar's corner.
  void rowAndCellUnderThePointer_data() {
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("tip");
    // In "car7,c1,c2,c3", offset +1 is inside the name and +12 is the "3" of c3. Two before the
    // row's end is the last "1" of c11.
    const int row7 = int(rows(6).size());
    QTest::newRow("a row's name") << row7 + 1 << "Row 7, cell 0\nName (cell 0): car7";
    QTest::newRow("cell 3") << row7 + 12 << "Row 7, cell 3\nName (cell 0): car7";
    QTest::newRow("cell 11") << row7 + int(row(7).size()) - 2
                             << "Row 7, cell 11\nName (cell 0): car7";
    // One character into the "a,b,c" line, row 11, which has only three cells.
    QTest::newRow("a ragged row") << int(rows(10).size()) + 1
                                  << "Row 11, cell 0\nThis row has 3 of its 12 cells: every later "
                                     "row is read shifted";
  }
  void rowAndCellUnderThePointer() {
    QFETCH(int, offset);
    QFETCH(QString, tip);
    // Rows 1–10, then the three-cell row 11, then row 12.
    QVERIFY(writeAll(carFile("car"), rows(10) + "a,b,c\n" + row(12)));
    load("car", "PF");
    text()->moveCursor(QTextCursor::Start);
    const QPoint at = pointAt(offset);
    QHelpEvent help(QEvent::ToolTip, at, text()->viewport()->mapToGlobal(at));
    QApplication::sendEvent(text()->viewport(), &help);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), tip);
    QToolTip::hideText();

    QTextCursor cursor(text()->document());
    cursor.setPosition(text()->documentPosition(offset));
    text()->setTextCursor(cursor);
    QTest::keyClick(window_.get(), Qt::Key_F, Qt::ControlModifier);
    // The bar's corner shows the tooltip's first line for the same offset.
    QCOMPARE(bar()->caretPlace(), tip.section(u'\n', 0, 0));
    // It follows the caret.
    text()->moveCursor(QTextCursor::NextBlock);
    QVERIFY(bar()->caretPlace() != tip.section(u'\n', 0, 0));
  }

  void wrappingLongLinesIsRemembered() {
    // One line of 3000 characters, far wider than the box.
    QVERIFY(writeAll(carFile("car"), "n" + QByteArray(3000, 'x') + "\n"));
    load("car", "PF");
    const auto wrapAction = [this]() -> QAction* {
      std::unique_ptr<QMenu> menu(window_->tableTextMenu());
      for (QAction* action : menu->actions())
        if (action->objectName() == "wrapLongLinesAction") {
          // The action is reparented, so deleting the menu does not delete it.
          action->setParent(window_.get());  // outlives the menu
          return action;
        }
      return nullptr;
    };
    QAction* wrap = wrapAction();
    QVERIFY(wrap);
    QCOMPARE(wrap->text(), QStringLiteral("Wrap long lines"));
    QVERIFY(wrap->isChecked());
    QCOMPARE(text()->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QVERIFY(!text()->horizontalScrollBar()->isVisible());

    wrap->trigger();
    QCOMPARE(text()->lineWrapMode(), QPlainTextEdit::NoWrap);
    // QTRY, since the scroll bar appears only after the layout is redone without wrapping.
    QTRY_VERIFY(text()->horizontalScrollBar()->isVisible());
    QVERIFY(text()->horizontalScrollBar()->maximum() > 0);

    // A new start keeps the choice.
    stopWindow();
    QVERIFY(startWindow());
    QCOMPARE(text()->lineWrapMode(), QPlainTextEdit::NoWrap);
    QVERIFY(!wrapAction()->isChecked());
  }
};

QTEST_MAIN(FindBarTest)
#include "find_bar_test.moc"
