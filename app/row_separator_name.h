// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace pvq {

// The row separator `separator` (real CR and LF, as the parser reads it)
// named in words, for people who cannot see it in its box: "line feed
// (LF)", "carriage return and line feed (CR LF)", "tab"; any other
// character by its code point.
QString rowSeparatorName(const QString& separator);

}  // namespace pvq
