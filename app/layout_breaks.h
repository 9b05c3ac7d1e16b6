// SPDX-License-Identifier: MIT
#pragma once

#include <QStringView>
#include <vector>

namespace pvq {

// Qt lays out a text block whole on every change to it, and the cost grows
// faster than the block: a line of 2 MB with no line end (a car file whose
// rows end in CR alone, or a file of one long line) took minutes to show and
// seconds per keystroke. The table text box therefore shows a long line as
// several blocks, cut where the text has no line end; these cuts are the
// box's own and never part of the text.
//
// Lines up to this many characters are shown whole, as every row of an
// ordinary car file is.
inline constexpr qsizetype kLongestShownLine = 1000;

// Where a long line of `shown` (the box's text: CR shown as its symbol,
// lines ended by LF or U+2029) is cut: the positions at which a new block
// begins, ascending. A line longer than kLongestShownLine is cut after each
// CR symbol in it (so rows ended by CR alone show one to a block), and any
// piece still longer after the last comma it has within that length (so
// cells stay whole), or else at that length. No cut falls at a line's end.
std::vector<qsizetype> layoutBreaks(QStringView shown);

}  // namespace pvq
