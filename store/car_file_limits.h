// SPDX-License-Identifier: MIT
#pragma once

#include <QtGlobal>

#include "table/car_file_format.h"

namespace pvq {

// The largest car file the store reads. A table holds at most 32767 rows,
// and 1024 bytes is several times the longest row of twelve cells a car
// file needs, so the bound is 32767 * 1024 = 33,553,408 bytes (1 KiB short
// of 32 MiB). Anything larger is not a car file, and reading it would only
// tie up the window and its memory. Kept versions of car files are bound
// alike: what the history gives back becomes a car file.
inline constexpr qint64 kLongestCarRowBytes = 1024;
inline constexpr qint64 kLargestCarFileBytes = qint64(kMostRows) * kLongestCarRowBytes;

}  // namespace pvq
