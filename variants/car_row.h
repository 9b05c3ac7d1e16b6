// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

namespace pvq {

// True when `cell` begins with `carName`, ignoring case by the car files'
// code page (upperCaseByte): the test that makes a row one of the car's.
// A cell shorter than the name never does; an empty name matches any cell.
bool beginsWithCarName(std::string_view cell, std::string_view carName);

}  // namespace pvq
