#include "variants/duplicate_names.h"

#include <unordered_map>
#include <unordered_set>

#include "variants/car_row.h"
#include "variants/upper_case.h"

namespace pvq {

DuplicatedVariantNames duplicatedVariantNames(const ColumnTable& table, std::string_view carName,
                                              const std::vector<std::string>& colours) {
  DuplicatedVariantNames found;
  if (colours.size() < 2) return found;  // colour 0 is the car's own: nothing is made

  const std::size_t rows = table.rowCount();
  std::unordered_set<std::string> taken;
  taken.reserve(rows * colours.size());
  std::vector<std::size_t> carRows;
  for (std::size_t r = 0; r < rows; ++r) {
    const std::string_view name = table.cell(r, 0);
    taken.insert(upperCase(name));
    if (beginsWithCarName(name, carName)) carRows.push_back(r);
  }

  std::string name;
  for (std::size_t k = 1; k < colours.size(); ++k) {
    for (const std::size_t r : carRows) {
      name.assign(carName);
      name += colours[k];
      name += table.cell(r, 0).substr(carName.size());
      if (taken.insert(upperCase(name)).second) continue;
      if (found.count++ == 0) found.first = name;
    }
  }
  return found;
}

std::string describeDuplicatedVariantNames(const DuplicatedVariantNames& found) {
  if (found.count == 1)
    return "1 new row would get a name that another row has too: \"" + found.first + "\"";
  return std::to_string(found.count) + " new rows would get a name that another row has too, " +
         "the first \"" + found.first + "\"";
}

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
