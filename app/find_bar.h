// SPDX-License-Identifier: MIT
#pragma once

#include <QFrame>
#include <optional>

#include "app/table_search.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QTimer;
class QToolButton;

namespace pvq {

class TableTextEdit;

// A find bar laid over the bottom of the table text box. Hidden, it takes
// no room; shown, the box keeps its lines clear of it. Typing finds the
// first match from where the search began; Enter and Shift+Enter find the
// next and previous match, going on from the other end with a note; Escape
// closes the bar and gives the focus back to the text. The bar counts the
// matches ("N of M") and highlights those in view, without touching the
// text, its selection apart, or its undo history. Its corner shows where
// the caret stands among the rows.
class FindBar : public QFrame {
  Q_OBJECT

 public:
  explicit FindBar(TableTextEdit* edit);

  // Shows the bar with the focus in its field; a selection of the text on
  // one line becomes the string to find.
  void open();
  // Hides the bar and gives the focus to the text.
  void dismiss();
  // Open the bar first when it is hidden.
  void findNext();
  void findPrevious();

  QLineEdit* field() const { return field_; }
  QCheckBox* matchCase() const { return matchCase_; }
  QToolButton* nextButton() const { return next_; }
  QToolButton* previousButton() const { return previous_; }
  // The bar's controls that Tab goes through, in order.
  QList<QWidget*> focusOrder() const;
  // "N of M", "No match" and the like, with a note on wrapping.
  QString status() const;
  // Where the caret stands: "Row 5, cell 3".
  QString caretPlace() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void search(int from, bool forward);
  void select(const std::optional<TableSearch::Match>& match, bool wrapped, bool forward);
  void recount();
  void placeOverText();
  void showCaretPlace();
  void highlightInView();
  void requestHighlighting();
  // Where Next and Previous start: the match selected, or the caret.
  std::optional<TableSearch::Match> selectedMatch();

  TableTextEdit* edit_;
  // The box's viewport, where its lines are drawn.
  QWidget* lines_;
  TableSearch search_;
  QLineEdit* field_;
  QToolButton* previous_;
  QToolButton* next_;
  QCheckBox* matchCase_;
  QToolButton* close_;
  QLabel* status_;
  QLabel* place_;
  // Find as you type starts here each time the string changes.
  int origin_ = 0;
  QString wrapNote_;
  QTimer* afterEdit_;
  QTimer* highlighting_;
};

}  // namespace pvq
