#include "table/table_writer.h"

namespace pvq {

bool writeTableText(const ColumnTable& table, std::string_view rowSeparator, std::string* out,
                    std::string* error) {
  if (const auto missing = table.firstMissingCell()) {
    if (error) *error = "the table cannot be written: " + describeMissingCell(*missing);
    return false;
  }

  const std::size_t rows = table.rowCount();
  std::string text;
  // Stored bytes bound the cells' length from above (replaced cells leave
  // theirs behind), so one allocation holds the whole text.
  text.reserve(1 + rows * (ColumnTable::kColumns - 1 + rowSeparator.size()) + table.storedBytes());
  text += 'n';
  for (std::size_t r = 0; r < rows; ++r) {
    for (int c = 0; c < ColumnTable::kColumns; ++c) {
      text += table.cell(r, c);
      if (c < ColumnTable::kColumns - 1) text += ',';
    }
    text += rowSeparator;
  }
  *out = std::move(text);
  return true;
}

std::size_t rowTextOffset(const ColumnTable& table, std::size_t row,
                          std::string_view rowSeparator) {
  constexpr std::size_t kCommas = ColumnTable::kColumns - 1;
  std::size_t offset = 1 + row * (kCommas + rowSeparator.size());
  for (std::size_t r = 0; r < row; ++r)
    for (int c = 0; c < ColumnTable::kColumns; ++c) offset += table.cell(r, c).size();
  return offset;
}

}  // namespace pvq
