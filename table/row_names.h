// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "table/column_table.h"

namespace pvq {

// The game finds a car's rows by their names (cell 0), so of two rows of
// one name it sees only one. Names are compared ignoring case by the car
// files' code page, as car rows are matched.

// Names that several rows of a table share.
struct DuplicateRowNames {
  std::size_t names = 0;               // distinct names held by more than one row
  std::string first;                   // the first such name, as its first row writes it
  std::vector<std::size_t> firstRows;  // the rows holding it, 0-based, ascending
};

DuplicateRowNames duplicateRowNames(const ColumnTable& table);
// The same on the row names alone, in row order.
DuplicateRowNames duplicateRowNames(const std::vector<std::string_view>& names);

}  // namespace pvq
