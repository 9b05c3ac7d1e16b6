// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace pvq {

// The neighbourhood code Add gives a colour: the whole prefix followed by
// the colour code's first character, or the prefix alone for an empty code.
std::string neighbourhoodCode(std::string_view prefix, std::string_view colourCode);

}  // namespace pvq
