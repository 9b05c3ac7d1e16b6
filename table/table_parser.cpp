// SPDX-License-Identifier: MIT
#include "table/table_parser.h"

#include <algorithm>

#include "table/cell_scan.h"

namespace pvq {

namespace {

bool fail(std::string* error, std::string why, TextSpan* stop, TextSpan at) {
  if (error) *error = std::move(why);
  if (stop) *stop = at;
  return false;
}

// The byte that ends cells besides ",": a separator of two or more
// characters can never equal a single character, so only a one-character
// separator takes part in the scan; otherwise "," stands in for it.
char separatorByte(std::optional<std::string_view> rowSeparator) {
  return rowSeparator && rowSeparator->size() == 1 ? rowSeparator->front() : ',';
}

// The empty separator equals the empty end of the text.
bool matchesTheEnd(std::optional<std::string_view> rowSeparator) {
  return rowSeparator && rowSeparator->empty();
}

}  // namespace

bool parseTableText(std::string_view text, std::optional<std::string_view> rowSeparator,
                    ColumnTable& table, TextSpan* stop, std::string* error) {
  table.clearAll();

  const std::size_t length = text.size();
  const char separatorChar = separatorByte(rowSeparator);
  const bool separatorAtEnd = matchesTheEnd(rowSeparator);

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

  table.takeText(text);
  // A column holds at most kMaxEntries cells, and a cell takes at least its
  // separator's byte.
  table.reserve(std::min(ColumnTable::kMaxEntries, length / ColumnTable::kColumns + 1));

  // Cells go to the columns in turn, so the first cell with no room is
  // the one after twelve full columns, and it would go to column 0.
  constexpr std::size_t kMostCells = ColumnTable::kColumns * ColumnTable::kMaxEntries;
  std::size_t cells = 0;
  std::size_t last = 0;
  int column = 0;
  // Runs once a cell: kept small, so that it is inlined into the scan.
  auto dealCell = [&](std::size_t end) {
    if (cells == kMostCells) return false;
    table.appendFromText(column, last + 1, end - last - 1);
    ++cells;
    last = end;
    column = column == ColumnTable::kColumns - 1 ? 0 : column + 1;
    return true;
  };

  const bool dealt = forEachSeparator(text.data(), 1, length, ',', separatorChar, dealCell) &&
                     (!separatorAtEnd || length == 0 || dealCell(length));
  if (!dealt) {
    // The scan stops at the cell after the last one that fits.
    std::size_t end = last + 1;
    while (end < length && text[end] != ',' && text[end] != separatorChar) ++end;
    const std::size_t start = last + 1;
    return fail(error,
                "the text holds more than " + std::to_string(ColumnTable::kMaxEntries) +
                    " rows; the cell at position " + std::to_string(start) + " would be row " +
                    std::to_string(ColumnTable::kMaxEntries + 1) + " of column " +
                    std::to_string(column),
                stop, {start, end - start});
  }
  if (stop) *stop = {length, 0};
  return true;
}

std::optional<std::size_t> countTableRows(std::string_view text,
                                          std::optional<std::string_view> rowSeparator) {
  const std::size_t length = text.size();
  const char separatorChar = separatorByte(rowSeparator);
  const bool separatorAtEnd = matchesTheEnd(rowSeparator);
  if (length == 0 ? separatorAtEnd : text[0] == ',' || text[0] == separatorChar)
    return std::nullopt;

  std::size_t cells = 0;
  forEachSeparator(text.data(), 1, length, ',', separatorChar, [&cells](std::size_t) {
    ++cells;
    return true;
  });
  if (separatorAtEnd && length > 0) ++cells;
  // Column 0 takes every twelfth cell, from the first on, and is the first
  // to pass its capacity.
  const std::size_t rows = (cells + ColumnTable::kColumns - 1) / ColumnTable::kColumns;
  if (rows > ColumnTable::kMaxEntries) return std::nullopt;
  return rows;
}

}  // namespace pvq
