#include "table_parser.h"

#include <algorithm>
#include <optional>

namespace pvq {

ParseResult parseTableText(std::string_view text, std::string_view rowSeparator,
                           ColumnTable& table) {
  table.clearAll();

  const std::size_t length = text.size();
  // A separator of two or more characters can never equal a single
  // character, so only a one-character separator takes part in the scan.
  const bool singleCharSeparator = rowSeparator.size() == 1;
  const char separatorChar = singleCharSeparator ? rowSeparator[0] : ',';
  // The empty separator equals the empty selection found at the very end.
  const bool separatorAtEnd = rowSeparator.empty();

  const bool separatorAtStart =
      length == 0 ? separatorAtEnd : text[0] == ',' || text[0] == separatorChar;
  if (separatorAtStart) {
    // The cell before it would start at 1 and have length -1.
    ParseResult result;
    result.ok = false;
    result.error = length == 0
                       ? "the text is empty"
                       : "the text begins with a separator; its first "
                         "character must be the leading \"n\"";
    result.selection = {std::min<std::size_t>(1, length), 0};
    return result;
  }

  std::size_t last = 0;
  int column = 0;
  std::optional<ParseResult> failure;
  auto endCell = [&](std::size_t i) {
    const std::size_t start = last + 1;
    if (table.count(column) >= ColumnTable::kMaxEntries) {
      failure = ParseResult{
          false,
          "the text holds more than " + std::to_string(ColumnTable::kMaxEntries) +
              " rows; the cell at position " + std::to_string(start) +
              " would be row " + std::to_string(ColumnTable::kMaxEntries + 1) +
              " of column " + std::to_string(column),
          {start, i - start}};
      return false;
    }
    table.append(column, text.substr(start, i - start));
    last = i;
    column = column == ColumnTable::kColumns - 1 ? 0 : column + 1;
    return true;
  };

  const char* chars = text.data();
  for (std::size_t i = 1; i < length; ++i) {
    const char c = chars[i];
    if ((c == ',' || c == separatorChar) && !endCell(i)) return *failure;
  }
  if (separatorAtEnd && length > 0 && !endCell(length)) return *failure;
  return ParseResult{true, {}, {length, 0}};
}

}  // namespace pvq
