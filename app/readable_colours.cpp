// SPDX-License-Identifier: MIT
#include "app/readable_colours.h"

#include <algorithm>
#include <cmath>

namespace pvq {

// The weights 0.2126, 0.7152 and 0.0722 add up to 1, so white gives 1, black gives 0, and every
// colour falls between them; green weighs most, so pure green on black reaches 15.3 where pure
// blue on white reaches 8.59.
qreal relativeLuminance(const QColor& colour) {
  // sRGB channels to linear light; 0.04045 is the sRGB standard's knee
  // (WCAG 2.0 printed 0.03928, which differs for no 8-bit value).
  const auto linear = [](qreal v) {
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
         0.0722 * linear(colour.blueF());
}

// Symmetric because it always divides the larger luminance by the smaller; the result runs from 1
// (equal colours) to 21, which is (1 + 0.05) / (0 + 0.05) for white on black.
qreal contrastRatio(const QColor& a, const QColor& b) {
  const qreal la = relativeLuminance(a), lb = relativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Interpolates the gamma-encoded channels directly, not linear light, and builds the colour with
// full opacity, so any alpha of `from` is dropped.
QColor mix(const QColor& from, const QColor& to, qreal amount) {
  return QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * amount,
                          from.greenF() + (to.greenF() - from.greenF()) * amount,
                          from.blueF() + (to.blueF() - from.blueF()) * amount);
}

// Each step closes a quarter of the remaining distance, so after the limit of twelve steps
// 0.75^12, about 3%, of the gap is left; if even `toward` cannot reach `ratio`, the colour comes
// back close to `toward` but short of the ratio.
QColor withContrast(QColor colour, const QColor& against, const QColor& toward, qreal ratio) {
  for (int step = 0; step < 12 && contrastRatio(colour, against) < ratio; ++step)
    colour = mix(colour, toward, 0.25);
  return colour;
}

QColor readableBackground(QColor tint, const QColor& base, std::initializer_list<QColor> inks,
                          qreal ratio) {
  const auto readable = [&] {
    return std::all_of(inks.begin(), inks.end(),
                       [&](const QColor& ink) { return contrastRatio(ink, tint) >= ratio; });
  };
  // Same quarter-steps toward `base`, at most twelve, until every ink passes; an empty `inks` list
  // is readable at once and leaves `tint` as given.
  for (int step = 0; step < 12 && !readable(); ++step) tint = mix(tint, base, 0.25);
  return tint;
}

// Only the hue comes from the argument: saturation is at least 0.6 and lightness is held to 0.4 to
// 0.55, so a grey highlight with saturation 0 still gives a saturated colour.
QColor hueLike(const QColor& highlight, qreal hue) {
  const QColor hsl = highlight.toHsl();
  return QColor::fromHslF(hue, std::max<qreal>(hsl.hslSaturationF(), 0.6),
                          std::clamp<qreal>(hsl.lightnessF(), 0.4, 0.55));
}

}  // namespace pvq
