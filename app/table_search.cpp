// SPDX-License-Identifier: MIT
#include "app/table_search.h"

#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>

#include "app/shown_line_ends.h"
#include "app/table_text_edit.h"
#include "codepage/code_page.h"

namespace pvq {

// Any change to the document, undo included, marks the read text stale and drops the cached count;
// nothing is reread until a search calls refresh().
TableSearch::TableSearch(TableTextEdit* edit) : edit_(edit) {
  connect(edit->document(), &QTextDocument::contentsChange, this, [this] {
    stale_ = true;
    count_.reset();
  });
}

void TableSearch::setNeedle(const QString& needle, Qt::CaseSensitivity sensitivity) {
  // The typed needle is put in the document's form: CRs as shown symbols, then LFs as U+2029,
  // which is how block breaks appear in the raw text.
  QString shown = showLineEnds(needle, ShownLineEnds::CarriageReturn);
  shown.replace(u'\n', QChar::ParagraphSeparator);
  if (shown == needle_ && sensitivity == sensitivity_) return;
  needle_ = shown;
  sensitivity_ = sensitivity;
  count_.reset();
}

void TableSearch::refresh() {
  if (!stale_) return;
  stale_ = false;
  const QTextDocument* document = edit_->document();
  text_ = document->toRawText();
  cuts_.clear();
  if (!edit_->mayHoldCuts()) return;
  std::vector<int> cutPositions;
  // The first block is skipped, as there is no line before it to continue.
  for (QTextBlock block = document->firstBlock().next(); block.isValid(); block = block.next())
    if (TableTextEdit::continuesLine(block)) cutPositions.push_back(block.position() - 1);
  if (cutPositions.empty()) return;
  QString text;
  text.reserve(text_.size());
  qsizetype copied = 0;
  // For each cut taken out, cuts_ keeps the length copied so far: raw "abc", U+2029, "def" with a
  // cut at 3 gives text_ "abcdef" and cuts_ {3}.
  for (const int cut : cutPositions) {
    text.append(QStringView(text_).mid(copied, cut - copied));
    copied = cut + 1;
    cuts_.push_back(text.size());
  }
  text.append(QStringView(text_).mid(copied));
  text_ = std::move(text);
}

int TableSearch::documentPosition(qsizetype offset) const {
  // Each cut at or before the offset stands before its character.
  const auto before = std::upper_bound(cuts_.begin(), cuts_.end(), offset) - cuts_.begin();
  // With cuts_ {3}, offset 2 stays 2 and offset 3 becomes 4, just past the cut.
  return static_cast<int>(offset + before);
}

qsizetype TableSearch::textOffset(int position) const {
  // The cut at offset c is document position c + (cuts before it).
  qsizetype low = 0, high = static_cast<qsizetype>(cuts_.size());
  while (low < high) {
    const qsizetype mid = (low + high) / 2;
    if (cuts_[mid] + mid < position)
      low = mid + 1;
    else
      high = mid;
  }
  // With cuts_ {3}, position 3 (the cut) and position 4 both give offset 3.
  return position - low;
}

TableSearch::Match TableSearch::matchAt(qsizetype offset) const {
  // The end comes from the last character, not start plus length, so a cut inside the match widens
  // it by one: with cuts_ {3}, two characters at offset 2 give {2, 5}.
  return {documentPosition(offset), documentPosition(offset + needle_.size() - 1) + 1};
}

std::optional<TableSearch::Match> TableSearch::find(int position, bool forward, bool* wrapped) {
  *wrapped = false;
  if (needle_.isEmpty()) return std::nullopt;
  refresh();
  const qsizetype from = textOffset(position);
  qsizetype found = -1;
  if (forward) {
    found = text_.indexOf(needle_, from, sensitivity_);
    if (found < 0 && from > 0) {
      found = text_.indexOf(needle_, 0, sensitivity_);
      *wrapped = found >= 0;
    }
  } else {
    if (from > 0) found = text_.lastIndexOf(needle_, from - 1, sensitivity_);
    if (found < 0) {
      // None before: the last one is at or after the position.
      found = text_.lastIndexOf(needle_, -1, sensitivity_);
      *wrapped = found >= 0;
    }
  }
  if (found < 0) return std::nullopt;
  return matchAt(found);
}

bool TableSearch::isMatch(int start, int end) {
  if (needle_.isEmpty()) return false;
  refresh();
  const qsizetype from = textOffset(start);
  // The end is compared in document positions, so a span that leaves out a cut inside the match is
  // not accepted.
  return QStringView(text_).mid(from).startsWith(needle_, sensitivity_) && matchAt(from).end == end;
}

int TableSearch::count() {
  if (needle_.isEmpty()) return 0;
  refresh();
  // QStringView::count counts overlapping occurrences, as the header promises.
  if (!count_) count_ = static_cast<int>(QStringView(text_).count(needle_, sensitivity_));
  return *count_;
}

int TableSearch::ordinal(int start) {
  if (needle_.isEmpty()) return 0;
  refresh();
  // The matches that end before the one at `start` ends begin before it.
  const qsizetype end = textOffset(start) + needle_.size() - 1;
  // For "naaaa" and "aa" with the match at offset 2, left(3) is "naa", which holds one match, so
  // the ordinal is 2.
  return static_cast<int>(QStringView(text_).left(end).count(needle_, sensitivity_)) + 1;
}

std::vector<TableSearch::Match> TableSearch::within(int from, int to, int most) {
  std::vector<Match> matches;
  if (needle_.isEmpty()) return matches;
  refresh();
  const qsizetype end = textOffset(to);
  // Starting needle length minus one earlier keeps matches that begin before `from` but reach into
  // it; stepping one past each start lets overlapping matches through.
  qsizetype at = std::max<qsizetype>(0, textOffset(from) - needle_.size() + 1);
  while (static_cast<int>(matches.size()) < most) {
    at = text_.indexOf(needle_, at, sensitivity_);
    if (at < 0 || at >= end) break;
    matches.push_back(matchAt(at));
    ++at;
  }
  return matches;
}

}  // namespace pvq
