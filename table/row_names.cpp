// SPDX-License-Identifier: MIT
#include "table/row_names.h"

#include <unordered_map>

#include "codepage/upper_case.h"

namespace pvq {

DuplicateRowNames duplicateRowNames(const ColumnTable& table) {
  std::vector<std::string_view> names;
  names.reserve(table.rowCount());
  for (std::size_t r = 0; r < table.rowCount(); ++r) names.push_back(table.cell(r, 0));
  return duplicateRowNames(names);
}

DuplicateRowNames duplicateRowNames(const std::vector<std::string_view>& names) {
  // Each name's first row, and whether a later row had it again.
  struct Seen {
    std::size_t firstRow;
    bool again = false;
  };
  std::unordered_map<std::string, Seen> seen;
  seen.reserve(names.size());
  DuplicateRowNames found;
  std::string firstKey;
  for (std::size_t r = 0; r < names.size(); ++r) {
    auto [it, isNew] = seen.try_emplace(upperCase(names[r]), Seen{r});
    if (isNew || it->second.again) continue;
    it->second.again = true;
    // The name whose second row comes first is the one a reader meets first.
    if (found.names++ == 0) {
      firstKey = it->first;
      found.first = std::string(names[it->second.firstRow]);
    }
  }
  if (found.names == 0) return found;
  for (std::size_t r = 0; r < names.size(); ++r)
    if (upperCase(names[r]) == firstKey) found.firstRows.push_back(r);
  return found;
}

}  // namespace pvq
