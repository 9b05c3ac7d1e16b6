// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "table/column_table.h"

namespace pvq {

// The game finds a car's rows by name (cell 0), so two rows of one name
// leave one of them unreachable. Names are compared ignoring case by the
// car files' code page, as car rows are matched (see table/row_names.h for
// names a table's rows already share).

// The new rows of a run of generateVariants whose names clash.
struct DuplicatedVariantNames {
  std::size_t count = 0;  // new rows whose name another row has or would have
  std::string first;      // the first such name, as the run would write it
};

// The names generateVariants would give its new rows (the car name, colour
// k from 1 on, then the car row's name tail) that equal the name of a row
// in `table` or of a new row made before them in the same run. Names that
// rows of `table` already share among themselves are not counted: the run
// does not add to them.
DuplicatedVariantNames duplicatedVariantNames(const ColumnTable& table, std::string_view carName,
                                              const std::vector<std::string>& colours);

// "3 new rows would get a name that another row has too, the first \"x\"",
// for a found count of at least 1.
std::string describeDuplicatedVariantNames(const DuplicatedVariantNames& found);

}  // namespace pvq
