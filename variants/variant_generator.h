#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "column_table.h"

namespace pvq {

struct GenerateReport {
  // The colour index selected last (colour count - 1 when two or more
  // colours ran); nothing when fewer than two colours were given.
  std::optional<std::size_t> lastSelectedColour;
  std::size_t appendedRows = 0;
};

// Generates the colour variants of the car in `table`:
//  1. every row from row 1 on that is not a car row gets `prefix` as cell 1;
//  2. for each colour from index 1 on, every car row present before the
//     run is copied to a new last row named car name + colour + name tail,
//     with the colour's neighbourhood code as cell 1 and cells 2-11 copied;
//  3. each car row's cell 7 then names that newest copy, so cell 7 forms a
//     chain from the newest variant back to the row's original cell 7.
// A car row is one whose cell 0 begins with `carName`, ignoring case.
//
// Fails, changing nothing, when a column is shorter than column 0, when
// there are fewer neighbourhood codes than colours, or when the result
// would pass the table's row capacity. `error` then says why, in words
// fit to show the user; `report` is left as it was. On success `report`
// is filled and `error` is left as it was. Either pointer may be null.
bool generateVariants(ColumnTable& table, std::string_view carName,
                      std::string_view prefix,
                      const std::vector<std::string>& colours,
                      const std::vector<std::string>& neighbourhoods,
                      GenerateReport* report, std::string* error);

}  // namespace pvq
