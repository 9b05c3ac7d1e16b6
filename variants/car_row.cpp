// SPDX-License-Identifier: MIT
#include "variants/car_row.h"

#include "codepage/upper_case.h"

namespace pvq {

// Delegates wholly to startsWithIgnoringCase, with the cell as the text and the name as its
// prefix.
bool beginsWithCarName(std::string_view cell, std::string_view carName) {
  return startsWithIgnoringCase(cell, carName);
}

}  // namespace pvq
