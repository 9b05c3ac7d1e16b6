// SPDX-License-Identifier: MIT
#include "app/find_bar.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>

#include "app/readable_colours.h"
#include "app/table_position.h"
#include "app/table_text_edit.h"

namespace pvq {

namespace {

// Matches highlighted at once; a view holds some hundreds of cells.
constexpr int kMostHighlighted = 5000;
// Edits of the text come in bursts while the user types; the count
// follows once a burst pauses.
constexpr int kRecountAfterEditMs = 60;

// Buttons take focus from Tab only, so clicking one leaves the focus in the find field and typing
// can go on at once.
QToolButton* toolButton(Qt::ArrowType arrow, const QString& tip, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setArrowType(arrow);
  button->setToolTip(tip);
  button->setAutoRaise(true);
  button->setFocusPolicy(Qt::TabFocus);
  return button;
}

}  // namespace

// The bar is a child of the box, so it is drawn over the box's area. `lines_` is the viewport,
// whose resizes the bar follows.
FindBar::FindBar(TableTextEdit* edit)
    : QFrame(edit),
      edit_(edit),
      lines_(edit->viewport()),
      search_(edit),
      field_(new QLineEdit(this)),
      previous_(
          toolButton(Qt::UpArrow, QStringLiteral("Previous match (Shift+F3, Shift+Enter)"), this)),
      next_(toolButton(Qt::DownArrow, QStringLiteral("Next match (F3, Enter)"), this)),
      matchCase_(new QCheckBox(QStringLiteral("Match case"), this)),
      close_(new QToolButton(this)),
      status_(new QLabel(this)),
      place_(new QLabel(this)),
      afterEdit_(new QTimer(this)),
      highlighting_(new QTimer(this)) {
  setObjectName(QStringLiteral("findBar"));
  setFrameShape(QFrame::StyledPanel);
  // The background is filled so the lines under the bar cannot show through it.
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Window);

  field_->setObjectName(QStringLiteral("findField"));
  field_->setAccessibleName(QStringLiteral("Find"));
  field_->setPlaceholderText(QStringLiteral("Find"));
  field_->setToolTip(QStringLiteral(
      "Text to find in the table text, found as you type. Enter: next match; Shift+Enter: "
      "previous; Escape: close"));
  field_->setClearButtonEnabled(true);
  matchCase_->setToolTip(QStringLiteral("Find only text of the same case"));
  close_->setText(QStringLiteral("\u00D7"));
  close_->setAutoRaise(true);
  close_->setToolTip(QStringLiteral("Close the find bar (Escape)"));
  status_->setObjectName(QStringLiteral("findStatus"));
  status_->setToolTip(QStringLiteral("The match selected and the matches in the whole text"));
  place_->setObjectName(QStringLiteral("caretPlace"));
  place_->setToolTip(QStringLiteral("The row and cell the caret is in"));
  place_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // Plain text, so a row or cell description that happens to look like rich text is shown as it
  // is.
  status_->setTextFormat(Qt::PlainText);
  place_->setTextFormat(Qt::PlainText);

  // Row 0 holds the field and its controls. Row 1 puts the status under the field, and the caret
  // place spans the four columns to its right.
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(3, 2, 3, 2);
  grid->setHorizontalSpacing(2);
  grid->setVerticalSpacing(0);
  grid->addWidget(field_, 0, 0);
  grid->addWidget(previous_, 0, 1);
  grid->addWidget(next_, 0, 2);
  grid->addWidget(matchCase_, 0, 3);
  grid->addWidget(close_, 0, 4);
  grid->addWidget(status_, 1, 0);
  grid->addWidget(place_, 1, 1, 1, 4);
  grid->setColumnStretch(0, 1);

  // The bar starts hidden and appears only through open(). The filters catch viewport resizes and
  // Enter or Escape in the field.
  hide();
  lines_->installEventFilter(this);
  field_->installEventFilter(this);

  // Each change of the string searches again from `origin_`, not from the current match, so a
  // longer string stays on the match where it began. For example, "car29" found at car290 becomes
  // "car299" by searching forward from car290's start.
  connect(field_, &QLineEdit::textChanged, this, [this] { search(origin_, true); });
  connect(matchCase_, &QCheckBox::toggled, this, [this] { search(origin_, true); });
  connect(next_, &QToolButton::clicked, this, &FindBar::findNext);
  connect(previous_, &QToolButton::clicked, this, &FindBar::findPrevious);
  connect(close_, &QToolButton::clicked, this, &FindBar::dismiss);
  connect(edit, &QPlainTextEdit::cursorPositionChanged, this, &FindBar::showCaretPlace);

  // Every change of the text restarts this single-shot timer, so the count and highlights are
  // redone once, 60 ms after a burst of edits ends. Edits made while the bar is hidden start
  // nothing.
  afterEdit_->setSingleShot(true);
  afterEdit_->setInterval(kRecountAfterEditMs);
  connect(afterEdit_, &QTimer::timeout, this, [this] {
    recount();
    highlightInView();
  });
  connect(edit->document(), &QTextDocument::contentsChange, this, [this] {
    if (isVisible()) afterEdit_->start();
  });
  // A zero interval merges the value changes of both scroll bars into one highlighting pass, run
  // when control returns to the event loop.
  highlighting_->setSingleShot(true);
  highlighting_->setInterval(0);
  connect(highlighting_, &QTimer::timeout, this, &FindBar::highlightInView);
  connect(edit->verticalScrollBar(), &QScrollBar::valueChanged, this,
          &FindBar::requestHighlighting);
  connect(edit->horizontalScrollBar(), &QScrollBar::valueChanged, this,
          &FindBar::requestHighlighting);
}

// `origin_` is taken from the caret only when the bar first shows. Opening it again keeps where
// find-as-you-type began.
void FindBar::open() {
  const QTextCursor cursor = edit_->textCursor();
  if (!isVisible()) {
    origin_ = cursor.selectionStart();
    show();
    placeOverText();
    showCaretPlace();
  }
  // A selection on one line (no paragraph separator) that is not already a match becomes the
  // string. setText then searches through textChanged. Otherwise nothing searches, so the count
  // and highlights are refreshed here.
  const QString selected = cursor.selectedText();
  if (!selected.isEmpty() && !selected.contains(QChar::ParagraphSeparator) &&
      !search_.isMatch(cursor.selectionStart(), cursor.selectionEnd())) {
    origin_ = cursor.selectionStart();
    field_->setText(selected);
  } else {
    recount();
    highlightInView();
  }
  field_->setFocus(Qt::ShortcutFocusReason);
  // The whole string is selected so that typing replaces it.
  field_->selectAll();
}

void FindBar::dismiss() {
  if (!isVisible()) return;
  hide();
  // A zero bottom margin gives the box's lines back the room the bar took.
  edit_->setBottomMargin(0);
  edit_->setExtraSelections({});
  edit_->setFocus(Qt::OtherFocusReason);
}

// The selection counts as a match only when it spans exactly one match of the current string. Any
// other selection, or a bare caret, gives nothing.
std::optional<TableSearch::Match> FindBar::selectedMatch() {
  const QTextCursor cursor = edit_->textCursor();
  if (!cursor.hasSelection() || !search_.isMatch(cursor.selectionStart(), cursor.selectionEnd()))
    return std::nullopt;
  return TableSearch::Match{cursor.selectionStart(), cursor.selectionEnd()};
}

void FindBar::findNext() {
  if (!isVisible()) open();
  // The string is set first, so selectedMatch() is judged against what the field holds now.
  search_.setNeedle(field_->text(),
                    matchCase_->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive);
  const std::optional<TableSearch::Match> current = selectedMatch();
  // Starting one character after the selected match skips it. For example, a match at 40–44
  // searches from 41. With no match selected, the search starts at the caret.
  search(current ? current->start + 1 : edit_->textCursor().position(), true);
}

void FindBar::findPrevious() {
  if (!isVisible()) open();
  search_.setNeedle(field_->text(),
                    matchCase_->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive);
  // The backward search starts at the selection's start, not at the caret. After a forward find,
  // the caret stands at the match's end.
  search(edit_->textCursor().selectionStart(), false);
}

void FindBar::search(int from, bool forward) {
  // The string and case are read again on each search, since the field or the check box may have
  // changed since the last one.
  search_.setNeedle(field_->text(),
                    matchCase_->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive);
  bool wrapped = false;
  const std::optional<TableSearch::Match> match = search_.find(from, forward, &wrapped);
  select(match, wrapped, forward);
}

void FindBar::select(const std::optional<TableSearch::Match>& match, bool wrapped, bool forward) {
  // The note is cleared first, so it shows only for the step that wrapped. A failed search leaves
  // the selection and `origin_` as they were.
  wrapNote_.clear();
  if (match) {
    origin_ = match->start;
    QTextCursor cursor(edit_->document());
    cursor.setPosition(match->start);
    cursor.setPosition(match->end, QTextCursor::KeepAnchor);
    // Whether the match is in view is judged before the cursor moves. A match off screen is then
    // centred, and one already visible is left where it is.
    const bool inView = edit_->viewport()->rect().contains(edit_->cursorRect(cursor));
    edit_->setTextCursor(cursor);
    if (!inView) edit_->centerCursor();
    if (wrapped)
      wrapNote_ =
          forward ? QStringLiteral("wrapped to the start") : QStringLiteral("wrapped to the end");
  }
  // The count and highlights are refreshed even without a match, so "No match" shows.
  recount();
  highlightInView();
}

void FindBar::recount() {
  // With an empty string the status is blank rather than "No match".
  if (search_.needle().isEmpty()) {
    status_->clear();
    return;
  }
  const int total = search_.count();
  QString text;
  if (total == 0) {
    text = QStringLiteral("No match");
  } else if (const std::optional<TableSearch::Match> current = selectedMatch()) {
    text = QStringLiteral("%1 of %2").arg(search_.ordinal(current->start)).arg(total);
  } else {
    text = total == 1 ? QStringLiteral("1 match") : QStringLiteral("%1 matches").arg(total);
  }
  if (!wrapNote_.isEmpty()) text += QStringLiteral(" (%1)").arg(wrapNote_);
  status_->setText(text);
}

QList<QWidget*> FindBar::focusOrder() const {
  return {field_, previous_, next_, matchCase_, close_};
}

QString FindBar::status() const { return status_->text(); }

QString FindBar::caretPlace() const { return place_->text(); }

void FindBar::showCaretPlace() {
  if (!isVisible()) return;
  // The place is taken from the selection's start, so a selected match reports where it begins.
  place_->setText(briefPlace(tablePlaceAt(*edit_, edit_->textCursor().selectionStart())));
}

void FindBar::requestHighlighting() {
  if (isVisible()) highlighting_->start();
}

// The work is done only while visible. The full set of matches is never highlighted, only those
// near the view.
void FindBar::highlightInView() {
  if (!isVisible()) return;
  QList<QTextEdit::ExtraSelection> selections;
  const QPalette palette = edit_->palette();
  const QColor base = palette.color(QPalette::Base);
  const QColor ink = palette.color(QPalette::Text);
  QTextCharFormat match;
  match.setBackground(
      readableBackground(hueLike(palette.color(QPalette::Highlight), 0.14), base, {ink}, 4.5));
  QTextCharFormat current;
  current.setBackground(palette.color(QPalette::Active, QPalette::Highlight));
  current.setForeground(palette.color(QPalette::Active, QPalette::HighlightedText));

  // The range runs from the first visible block to the end of the block after the last one in
  // view. A line partly below the edge is therefore included, and at most `kMostHighlighted`
  // matches are taken.
  const QRect view = edit_->viewport()->rect();
  const int first = edit_->firstVisibleBlock().position();
  const QTextBlock lastInView = edit_->cursorForPosition(view.bottomRight()).block();
  const QTextBlock after = lastInView.next();
  const int last = after.isValid() ? after.position() + after.length() - 1
                                   : lastInView.position() + lastInView.length() - 1;
  for (const TableSearch::Match& m : search_.within(first, last, kMostHighlighted)) {
    QTextCursor cursor(edit_->document());
    cursor.setPosition(m.start);
    cursor.setPosition(m.end, QTextCursor::KeepAnchor);
    selections.append({cursor, match});
  }
  // The selected match is appended after the others, so its highlight is laid over the plain one.
  if (selectedMatch()) selections.append({edit_->textCursor(), current});
  edit_->setExtraSelections(selections);
}

void FindBar::placeOverText() {
  // The bar's height becomes the box's bottom margin, which shrinks the viewport. The bar is then
  // placed on the first pixel row below it.
  const int height = sizeHint().height();
  edit_->setBottomMargin(height);
  // The margin lies between the lines and the box's lower edge or its
  // horizontal scroll bar.
  const QRect lines = edit_->viewport()->geometry();
  setGeometry(lines.left(), lines.bottom() + 1, lines.width(), height);
  // Raised so it lies above the box's other children.
  raise();
  // The visible lines have changed, so the highlights are redone.
  requestHighlighting();
}

bool FindBar::eventFilter(QObject* watched, QEvent* event) {
  // The lines' area changes with the box's size and with its scroll bars.
  // The type first: events come here while the box is being destroyed.
  if (event->type() == QEvent::Resize && watched == lines_ && isVisible()) {
    placeOverText();
  } else if (event->type() == QEvent::KeyPress && watched == field_) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      if (key->modifiers() & Qt::ShiftModifier)
        findPrevious();
      else
        findNext();
      // Returning true consumes the key, so the line edit does not act on it too.
      return true;
    }
    if (key->key() == Qt::Key_Escape) {
      dismiss();
      return true;
    }
  }
  return QFrame::eventFilter(watched, event);
}

}  // namespace pvq
