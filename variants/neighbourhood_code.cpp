// SPDX-License-Identifier: MIT
#include "variants/neighbourhood_code.h"

namespace pvq {

std::string neighbourhoodCode(std::string_view prefix, std::string_view colourCode) {
  std::string code;
  // Room for the whole prefix plus at most one colour byte, which is the largest result possible.
  code.reserve(prefix.size() + 1);
  code += prefix;
  if (!colourCode.empty()) code += colourCode.front();
  return code;
}

}  // namespace pvq
