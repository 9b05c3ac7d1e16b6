#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "column_table.h"

namespace pvq {

// Where the parse leaves the caret of the box the text came from.
struct TextSelection {
  std::size_t start = 0;
  std::size_t length = 0;
};

struct ParseResult {
  bool ok = true;
  std::string error;        // why the parse stopped, when !ok
  TextSelection selection;  // the box's selection after the parse
};

// Cuts table text into cells and deals cell k to column k mod 12.
//
// Position 0 is the leading character and never part of a cell. From
// position 1 on, a cell ends at "," or where `rowSeparator` matches: a
// one-character separator matches that character, an empty one matches
// only the empty end of the text (so whatever follows the last comma
// becomes a final cell), and a longer one never matches. Characters after
// the last separator belong to no cell. CR is ordinary content.
//
// The table is cleared first. A separator at position 0 fails with every
// column empty; a column that would pass its capacity fails with the cells
// dealt so far kept.
ParseResult parseTableText(std::string_view text, std::string_view rowSeparator,
                           ColumnTable& table);

}  // namespace pvq
