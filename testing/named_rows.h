// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "table/column_table.h"

namespace pvq::test {

// A table whose rows carry only names (cell 0); their other cells are empty.
inline ColumnTable namedRows(const std::vector<std::string>& names) {
  ColumnTable table;
  for (const std::string& name : names) {
    table.append(0, name);
    for (int c = 1; c < ColumnTable::kColumns; ++c) table.append(c, "");
  }
  return table;
}

}  // namespace pvq::test
