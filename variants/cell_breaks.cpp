// SPDX-License-Identifier: MIT
#include "variants/cell_breaks.h"

namespace pvq {

namespace {

// Names the character at a break that cellBreakIn found. The separator is named only when its
// first character is not a comma, CR or LF, since those get their own names. A character that
// reaches the default case is therefore a CR.
std::string describeBreak(char c, std::string_view rowSeparator) {
  if (!rowSeparator.empty() && c == rowSeparator.front() && c != ',' && c != '\n' && c != '\r')
    return "the row separator";
  switch (c) {
    case ',':
      return "a comma";
    case '\n':
      return "a line feed (LF)";
    default:
      return "a carriage return (CR)";
  }
}

std::optional<std::string> check(std::string_view what, std::string_view text,
                                 std::string_view rowSeparator) {
  const auto at = cellBreakIn(text, rowSeparator);
  if (!at) return std::nullopt;
  // Positions are given counting from 1, so a comma at index 2 is reported as "character 3".
  return std::string(what) + " holds " + describeBreak(text[*at], rowSeparator) + " at character " +
         std::to_string(*at + 1) +
         ", which would break its cell in the car file: a cell cannot hold a comma, the row "
         "separator, a CR or an LF";
}

}  // namespace

std::optional<std::size_t> cellBreakIn(std::string_view text, std::string_view rowSeparator) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // The fixed break characters are tested before the separator at each position, and the scan
    // runs left to right, so the earliest break wins.
    if (c == ',' || c == '\n' || c == '\r') return i;
    if (!rowSeparator.empty() && text.substr(i, rowSeparator.size()) == rowSeparator) return i;
  }
  return std::nullopt;
}

std::optional<std::string> cellBreakInCodes(std::string_view prefix,
                                            const std::vector<std::string>& colours,
                                            const std::vector<std::string>& neighbourhoods,
                                            std::string_view rowSeparator) {
  if (auto problem = check("the prefix", prefix, rowSeparator)) return problem;
  // Starts at the second code. The neighbourhood loop also stops at the colour count, so only
  // neighbourhood codes paired with a colour are checked.
  for (std::size_t k = 1; k < colours.size(); ++k) {
    if (auto problem = check("colour " + std::to_string(k + 1), colours[k], rowSeparator))
      return problem;
  }
  for (std::size_t k = 1; k < neighbourhoods.size() && k < colours.size(); ++k) {
    if (auto problem =
            check("neighbourhood code " + std::to_string(k + 1), neighbourhoods[k], rowSeparator))
      return problem;
  }
  return std::nullopt;
}

}  // namespace pvq
