// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace pvq {

// Text boxes turn CR into a line break and single-line boxes cannot show
// LF at all, so those characters are shown as their visible symbols
// (U+240D, U+240A) and mapped back when the box is read.
enum class ShownLineEnds { CarriageReturn, CarriageReturnAndLineFeed };
QString showLineEnds(QString text, ShownLineEnds which);

// The inverse for text read from a box: the symbols become CR and LF, and
// the paragraph and line separators a text document uses for its line
// breaks become LF.
QString readLineEnds(QString shown);

inline constexpr char16_t kCarriageReturnSymbol = u'\u240D';
inline constexpr char16_t kLineFeedSymbol = u'\u240A';

}  // namespace pvq
