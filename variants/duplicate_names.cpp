// SPDX-License-Identifier: MIT
#include "variants/duplicate_names.h"

#include <unordered_set>

#include "codepage/upper_case.h"
#include "variants/car_row.h"

namespace pvq {

DuplicatedVariantNames duplicatedVariantNames(const ColumnTable& table, std::string_view carName,
                                              const std::vector<std::string>& colours) {
  DuplicatedVariantNames found;
  if (colours.size() < 2) return found;  // colour 0 is the car's own: nothing is made

  const std::size_t rows = table.rowCount();
  // `taken` starts with the upper-cased name of every existing row. Names that rows already share
  // collapse into one entry here, so they are never counted.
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
    // Colour is the outer loop and car row the inner one, the order in which generateVariants
    // writes its rows, so `first` is the earliest clash the run would write.
    for (const std::size_t r : carRows) {
      name.assign(carName);
      name += colours[k];
      // The tail is cut at the box's car-name length, and the box's own case is written. For
      // example, car name "ab12", row "AB12body" and colour "blu" give "ab12blubody".
      name += table.cell(r, 0).substr(carName.size());
      // A new name joins `taken` once it is made, so two colours that give the same name count the
      // second one as a clash. The clashing name itself adds nothing new to the set.
      if (taken.insert(upperCase(name)).second) continue;
      // Post-increment: `first` is set only while the count is still 0, that is, on the first
      // clash.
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

}  // namespace pvq
