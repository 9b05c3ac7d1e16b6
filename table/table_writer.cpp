// SPDX-License-Identifier: MIT
#include "table/table_writer.h"

#include <cstring>

namespace pvq {

bool writeTableText(const ColumnTable& table, std::string_view rowSeparator, std::string* out,
                    std::string* error) {
  if (const auto missing = table.firstMissingCell()) {
    if (error) *error = "the table cannot be written: " + describeMissingCell(*missing);
    return false;
  }

  constexpr int kLastColumn = ColumnTable::kColumns - 1;
  const std::size_t rows = table.rowCount();
  const std::size_t size = 1 + rows * (kLastColumn + rowSeparator.size()) + table.cellBytes(rows);

  // Cells of a parsed table lie in the stored text in the order they are
  // written, with their commas and separators between them. Such runs are
  // copied whole: a table written back unchanged is one copy of the text.
  const std::string_view stored = table.storedText();
  std::string text(size, '\0');
  char* to = text.data();
  *to++ = 'n';
  const char* runBegin = nullptr;
  const char* runEnd = nullptr;
  const auto flush = [&] {
    const auto n = static_cast<std::size_t>(runEnd - runBegin);
    if (n) std::memcpy(to, runBegin, n);
    to += n;
    runBegin = runEnd = nullptr;
  };
  const char* storedEnd = stored.data() + stored.size();
  const auto put = [&](std::string_view piece) {
    if (piece.empty()) return;
    if (runEnd != piece.data()) {
      flush();
      runBegin = runEnd = piece.data();
    }
    runEnd += piece.size();
  };
  // A comma or separator continues the run when the stored text holds the
  // same bytes right after it; otherwise it is copied from its own bytes.
  const auto putComma = [&] {
    if (runEnd && runEnd != storedEnd && *runEnd == ',') {
      ++runEnd;
      return;
    }
    flush();
    *to++ = ',';
  };
  const auto putBetween = [&](std::string_view between) {
    if (runEnd && static_cast<std::size_t>(storedEnd - runEnd) >= between.size() &&
        std::memcmp(runEnd, between.data(), between.size()) == 0) {
      runEnd += between.size();
      return;
    }
    flush();
    std::memcpy(to, between.data(), between.size());
    to += between.size();
  };
  for (std::size_t r = 0; r < rows; ++r) {
    for (int c = 0; c < kLastColumn; ++c) {
      put(table.cell(r, c));
      putComma();
    }
    put(table.cell(r, kLastColumn));
    putBetween(rowSeparator);
  }
  flush();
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
