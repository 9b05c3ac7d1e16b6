// SPDX-License-Identifier: MIT
#include "app/layout_breaks.h"

#include "app/shown_line_ends.h"
#include "codepage/code_page.h"

namespace pvq {

namespace {

// Only LF and U+2029 end a line; CR arrives as its shown symbol and is handled in cutLine.
bool endsLine(QChar c) { return c == u'\n' || c == QChar::ParagraphSeparator; }

// Walks [start, end) one piece at a time. It cuts after the first CR symbol within
// kLongestShownLine; otherwise, if the rest still does not fit, it cuts after the last comma above
// the piece's first character, or else at the limit. A cut that would land at `end` is dropped.
void cutLine(QStringView shown, qsizetype start, qsizetype end, std::vector<qsizetype>* breaks) {
  qsizetype piece = start;
  while (piece < end) {
    const qsizetype limit = std::min(end, piece + kLongestShownLine);
    qsizetype cut = -1;
    for (qsizetype i = piece; i < limit; ++i) {
      if (shown[i] == QChar(kCarriageReturnSymbol)) {
        cut = i + 1;
        break;
      }
    }
    if (cut < 0) {
      if (end - piece <= kLongestShownLine) return;
      cut = limit;
      for (qsizetype i = limit - 1; i > piece; --i) {
        if (shown[i] == u',') {
          cut = i + 1;
          break;
        }
      }
    }
    if (cut >= end) return;
    breaks->push_back(cut);
    piece = cut;
  }
}

}  // namespace

std::vector<qsizetype> layoutBreaks(QStringView shown) {
  std::vector<qsizetype> breaks;
  qsizetype start = 0;
  const qsizetype length = shown.size();
  // Letting i reach `length` treats the end of the text as one more line end, so the last line is
  // checked too.
  for (qsizetype i = 0; i <= length; ++i) {
    if (i < length && !endsLine(shown[i])) continue;
    if (i - start > kLongestShownLine) cutLine(shown, start, i, &breaks);
    start = i + 1;
  }
  return breaks;
}

}  // namespace pvq
