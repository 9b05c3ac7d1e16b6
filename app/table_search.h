// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QString>
#include <optional>
#include <vector>

namespace pvq {

class TableTextEdit;

// Finds a string in the table text. Matches may overlap: every place where
// the string begins is a match, and the matches are counted so. Positions
// are the box's document positions; a match may run over a cut of a long
// line (app/layout_breaks.h), which is no character of the text.
//
// The text is read from the box once after each change, and only when a
// search needs it.
class TableSearch : public QObject {
  Q_OBJECT

 public:
  struct Match {
    int start;  // document positions
    int end;
    bool operator==(const Match&) const = default;
  };

  // Searches `edit`, which must outlive it.
  explicit TableSearch(TableTextEdit* edit);

  // The string to find, as typed: LF and CR stand for the text's own.
  void setNeedle(const QString& needle, Qt::CaseSensitivity sensitivity);
  const QString& needle() const { return needle_; }

  // The first match beginning at `position` or after (forward), or before
  // it (backward); when there is none that side, the first from the other
  // end, with `wrapped` set.
  std::optional<Match> find(int position, bool forward, bool* wrapped);
  // Whether a match spans exactly from `start` to `end`.
  bool isMatch(int start, int end);
  // All matches, and the number of the match at `start` among them (from 1).
  int count();
  int ordinal(int start);
  // The matches that overlap the positions from `from` to `to`, at most
  // `most` of them.
  std::vector<Match> within(int from, int to, int most);

 private:
  void refresh();
  int documentPosition(qsizetype offset) const;
  qsizetype textOffset(int position) const;
  Match matchAt(qsizetype offset) const;

  TableTextEdit* edit_;
  QString needle_;
  Qt::CaseSensitivity sensitivity_ = Qt::CaseInsensitive;
  // The text, with line ends as the document holds them (U+2029) and
  // without cuts; the offsets in it where cuts were; stale after a change.
  QString text_;
  std::vector<qsizetype> cuts_;
  bool stale_ = true;
  std::optional<int> count_;
};

}  // namespace pvq
