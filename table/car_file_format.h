// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>

namespace pvq {

// What every car file is: rows of twelve cells, and no more rows than the
// game's tooling counts (16-bit signed counts).
inline constexpr int kCellsPerRow = 12;
inline constexpr std::size_t kMostRows = 32767;

}  // namespace pvq
