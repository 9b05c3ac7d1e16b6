// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "table/column_table.h"

namespace pvq {

// What a run changed, row by row.
struct GenerateReport {
  std::size_t prefixedRows = 0;  // rows whose cell 1 became the prefix
  std::size_t appendedRows = 0;  // variant rows added at the end
  std::size_t linkedRows = 0;    // car rows whose cell 7 now names a variant
};

// Whether generateVariants would run on these inputs: false, with the
// reason in words fit to show the user (the rest of a sentence that says
// the variants were not generated), when a column is shorter than column 0,
// when there are fewer neighbourhood codes than colours, or when the result
// would pass the table's row capacity. `error` may be null.
bool canGenerateVariants(const ColumnTable& table, std::string_view carName,
                         const std::vector<std::string>& colours,
                         const std::vector<std::string>& neighbourhoods, std::string* error);

// Generates the colour variants of the car in `table`:
//  1. every row from row 1 on that is not a car row gets `prefix` as cell 1;
//  2. for each colour from index 1 on, every car row present before the
//     run is copied to a new last row named car name + colour + name tail,
//     with the colour's neighbourhood code as cell 1 and cells 2-11 copied;
//  3. each car row's cell 7 then names that newest copy, so cell 7 forms a
//     chain from the newest variant back to the row's original cell 7.
// A car row is one whose cell 0 begins with `carName`, ignoring case.
//
// Fails, changing nothing, when canGenerateVariants does. `report` is then
// left as it was; on success it is filled and `error` is left as it was.
// Either pointer may be null.
bool generateVariants(ColumnTable& table, std::string_view carName, std::string_view prefix,
                      const std::vector<std::string>& colours,
                      const std::vector<std::string>& neighbourhoods, GenerateReport* report,
                      std::string* error);

}  // namespace pvq
