// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "table/column_table.h"

namespace pvq {

// A run of the text: `length` characters from `offset`.
struct TextSpan {
  std::size_t offset = 0;
  std::size_t length = 0;
};

// A row separator that matches nothing: only commas end cells.
inline constexpr std::nullopt_t kNoRowSeparator = std::nullopt;

// Cuts table text into cells and deals cell k to column k mod 12.
//
// Position 0 is the leading character and never part of a cell. From
// position 1 on, a cell ends at "," or where `rowSeparator` matches: a
// one-character separator matches that character, an empty one matches
// only the empty end of the text (so whatever follows the last comma
// becomes a final cell), and a longer one never matches; nor does
// kNoRowSeparator, for a separator no byte can be (one the code page cannot
// hold). Characters after the last separator belong to no cell. CR is
// ordinary content.
//
// The table is cleared first. Returns false when the text begins with a
// separator (every column is then empty) or when a column would pass its
// capacity (the cells dealt so far are kept); `error` then says why.
// `stop` receives where the parse stopped: the empty end of the text after
// a complete parse, else the cell it could not deal (empty at position 1
// for a separator at position 0). Either pointer may be null.
bool parseTableText(std::string_view text, std::optional<std::string_view> rowSeparator,
                    ColumnTable& table, TextSpan* stop, std::string* error);

// The row count parseTableText would leave, found without dealing a cell:
// nothing where the parse would fail. Far quicker, for texts that are only
// listed.
std::optional<std::size_t> countTableRows(std::string_view text,
                                          std::optional<std::string_view> rowSeparator);

}  // namespace pvq
