// SPDX-License-Identifier: MIT
#include "app/shown_line_ends.h"

namespace pvq {

// CR is always replaced; LF is replaced only when asked, since a multi-line box shows LF as a line
// break. For example, "a\r\nb" with CarriageReturn gives "a␍\nb".
QString showLineEnds(QString text, ShownLineEnds which) {
  text.replace(QLatin1Char('\r'), QChar(kCarriageReturnSymbol));
  if (which == ShownLineEnds::CarriageReturnAndLineFeed)
    text.replace(QLatin1Char('\n'), QChar(kLineFeedSymbol));
  return text;
}

// Each character is replaced in place, so the length and every position stay the same as in the
// shown text.
QString readLineEnds(QString shown) {
  for (QChar& c : shown) {
    switch (c.unicode()) {
      case kCarriageReturnSymbol:
        c = QLatin1Char('\r');
        break;
      case kLineFeedSymbol:
      case QChar::ParagraphSeparator:
      case QChar::LineSeparator:
        c = QLatin1Char('\n');
        break;
      default:
        break;
    }
  }
  return shown;
}

}  // namespace pvq
