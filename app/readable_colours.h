// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <initializer_list>

namespace pvq {

// Colour arithmetic for text that stays readable on any palette. Luminance
// and contrast ratio follow the web accessibility guidelines (WCAG 2),
// where 4.5 is the least contrast for body text and 21 the most there is.
qreal relativeLuminance(const QColor& colour);
qreal contrastRatio(const QColor& a, const QColor& b);

// The colour `amount` of the way from `from` to `to` (0 gives `from`).
QColor mix(const QColor& from, const QColor& to, qreal amount);

// `colour`, moved toward `toward` until it reaches `ratio` against `against`.
QColor withContrast(QColor colour, const QColor& against, const QColor& toward, qreal ratio);

// `tint`, moved toward `base` until every one of `inks` reaches `ratio` on it.
QColor readableBackground(QColor tint, const QColor& base, std::initializer_list<QColor> inks,
                          qreal ratio);

// A colour of the given hue (0 to 1) as strong as the palette's selection
// colour, so that a tint of it sits on the palette's base as the
// selection does.
QColor hueLike(const QColor& highlight, qreal hue);

}  // namespace pvq
