#include "table/table_parser.h"

#include <algorithm>

namespace pvq {

namespace {

bool fail(std::string* error, std::string why, TextSpan* stop, TextSpan at) {
  if (error) *error = std::move(why);
  if (stop) *stop = at;
  return false;
}

}  // namespace

bool parseTableText(std::string_view text, std::string_view rowSeparator, ColumnTable& table,
                    TextSpan* stop, std::string* error) {
  table.clearAll();

  const std::size_t length = text.size();
  // A separator of two or more characters can never equal a single
  // character, so only a one-character separator takes part in the scan.
  const bool singleCharSeparator = rowSeparator.size() == 1;
  const char separatorChar = singleCharSeparator ? rowSeparator[0] : ',';
  // The empty separator equals the empty end of the text.
  const bool separatorAtEnd = rowSeparator.empty();

  const bool separatorAtStart =
      length == 0 ? separatorAtEnd : text[0] == ',' || text[0] == separatorChar;
  if (separatorAtStart) {
    // The cell before it would start at 1 and have length -1.
    return fail(error,
                length == 0 ? "the text is empty"
                            : "the text begins with a separator; its first character must be "
                              "the leading \"n\"",
                stop, {std::min<std::size_t>(1, length), 0});
  }

  std::size_t last = 0;
  int column = 0;
  auto dealCell = [&](std::size_t end) {
    const std::size_t start = last + 1;
    if (table.count(column) >= ColumnTable::kMaxEntries) {
      return fail(error,
                  "the text holds more than " + std::to_string(ColumnTable::kMaxEntries) +
                      " rows; the cell at position " + std::to_string(start) + " would be row " +
                      std::to_string(ColumnTable::kMaxEntries + 1) + " of column " +
                      std::to_string(column),
                  stop, {start, end - start});
    }
    table.append(column, text.substr(start, end - start));
    last = end;
    column = column == ColumnTable::kColumns - 1 ? 0 : column + 1;
    return true;
  };

  const char* chars = text.data();
  for (std::size_t i = 1; i < length; ++i) {
    const char c = chars[i];
    if ((c == ',' || c == separatorChar) && !dealCell(i)) return false;
  }
  if (separatorAtEnd && length > 0 && !dealCell(length)) return false;
  if (stop) *stop = {length, 0};
  return true;
}

std::optional<std::size_t> countTableRows(std::string_view text, std::string_view rowSeparator) {
  // The same separators as the parse above.
  const std::size_t length = text.size();
  const char separatorChar = rowSeparator.size() == 1 ? rowSeparator[0] : ',';
  const bool separatorAtEnd = rowSeparator.empty();
  if (length == 0 ? separatorAtEnd : text[0] == ',' || text[0] == separatorChar)
    return std::nullopt;

  const std::string_view cellText = text.substr(std::min<std::size_t>(1, length));
  std::size_t cells = static_cast<std::size_t>(std::count(cellText.begin(), cellText.end(), ','));
  if (separatorChar != ',')
    cells += static_cast<std::size_t>(std::count(cellText.begin(), cellText.end(), separatorChar));
  if (separatorAtEnd && length > 0) ++cells;
  // Column 0 takes every twelfth cell, from the first on, and is the first
  // to pass its capacity.
  const std::size_t rows = (cells + ColumnTable::kColumns - 1) / ColumnTable::kColumns;
  if (rows > ColumnTable::kMaxEntries) return std::nullopt;
  return rows;
}

}  // namespace pvq
