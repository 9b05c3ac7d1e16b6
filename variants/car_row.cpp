// SPDX-License-Identifier: MIT
#include "variants/car_row.h"

#include "variants/upper_case.h"

namespace pvq {

bool beginsWithCarName(std::string_view cell, std::string_view carName) {
  if (cell.size() < carName.size()) return false;
  for (std::size_t i = 0; i < carName.size(); ++i)
    if (upperCaseByte(cell[i]) != upperCaseByte(carName[i])) return false;
  return true;
}

}  // namespace pvq
