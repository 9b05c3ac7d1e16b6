// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pvq {

// Cells have no quoting: a cell that holds a comma or the row separator is
// read back as two cells and shifts every later cell of the table to
// another column, and a CR or LF breaks the row as the game and text
// editors see it. So text a run writes into cells must hold none of them.

// The first character of `text` that would break its cell: a comma, a CR,
// an LF, or the start of `rowSeparator` (when it is not empty). Nothing
// when there is none.
std::optional<std::size_t> cellBreakIn(std::string_view text, std::string_view rowSeparator);

// Why generateVariants must not run on these codes, as the rest of a
// sentence ("colour 2 holds a comma at character 3, ..."): the first code
// that a run writes into a cell and that holds a cell break. The prefix is
// checked, and the colour and neighbourhood codes from the second on (the
// first colour is the car's own and is never written). Nothing when every
// one can be written.
std::optional<std::string> cellBreakInCodes(std::string_view prefix,
                                            const std::vector<std::string>& colours,
                                            const std::vector<std::string>& neighbourhoods,
                                            std::string_view rowSeparator);

}  // namespace pvq
