// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

#include "table/column_table.h"

namespace pvq {

// Builds table text: "n", then each row's twelve cells joined by "," and
// followed by `rowSeparator`, the last row included. Cells are written as
// they are, with no quoting.
//
// Returns false and leaves `out` untouched when a column is shorter than
// column 0; `error` then names the first missing row and cell.
bool writeTableText(const ColumnTable& table, std::string_view rowSeparator, std::string* out,
                    std::string* error);

// Where row `row` begins in the text writeTableText makes of `table` with
// `rowSeparator`; the row count gives the text's length. The table must be
// one writeTableText accepts.
std::size_t rowTextOffset(const ColumnTable& table, std::size_t row, std::string_view rowSeparator);

}  // namespace pvq
