// SPDX-License-Identifier: MIT
#include "table/column_table.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace pvq {

// Defined out of line, so that the string building stays out of the inline accessors that reach
// these only on their failing path.
void ColumnTable::throwPastEnd(std::size_t row, int c, std::size_t count) {
  throw std::out_of_range("row " + std::to_string(row) + " is past the end of column " +
                          std::to_string(c) + " (" + std::to_string(count) + " entries)");
}

void ColumnTable::throwBadColumn(int c) {
  throw std::out_of_range("column " + std::to_string(c) + " is outside 0 to 11");
}

void ColumnTable::throwFull(int c) {
  throw std::length_error("column " + std::to_string(c) + " already holds " +
                          std::to_string(kMaxEntries) + " entries");
}

void ColumnTable::throwPastText(std::size_t offset, std::size_t length) {
  throw std::out_of_range("the run of " + std::to_string(length) + " bytes at " +
                          std::to_string(offset) + " is past the end of the text");
}

// The span's offset is the buffer's size before the append, so it points at the bytes about to be
// added: after taking "nab,cde,f" (9 bytes), storing "wxyz" gives offset 9, length 4.
ColumnTable::Span ColumnTable::store(std::string_view text) {
  const Span span{bytes_.size(), text.size()};
  // Copying a cell of this table: the buffer may move while it grows, so
  // append from the buffer by offset rather than through the view.
  const auto* begin = bytes_.data();
  const auto* end = begin + bytes_.size();
  // The std::less forms order any two pointers, which the built-in comparison does not promise for
  // unrelated ones; an empty view is left out, since it has nothing to copy and its data pointer
  // says nothing.
  if (!text.empty() && std::less_equal<>()(begin, text.data()) && std::less<>()(text.data(), end))
    bytes_.append(bytes_, static_cast<std::size_t>(text.data() - begin), text.size());
  else
    bytes_.append(text);
  return span;
}

// The cleared column's spans go, but their bytes stay while any other column still holds spans
// that index the buffer.
void ColumnTable::clear(int c) {
  column_(c).clear();
  cellBytes_[static_cast<std::size_t>(c)] = 0;
  // With every column empty no cell refers to the buffer any more.
  for (const auto& column : columns_)
    if (!column.empty()) return;
  bytes_.clear();
  // Resetting the taken text's size makes appendFromText refuse every run until the next takeText.
  textSize_ = 0;
}

void ColumnTable::clearAll() {
  for (auto& column : columns_) column.clear();
  cellBytes_.fill(0);
  bytes_.clear();
  textSize_ = 0;
}

// The taken text sits at the front of the buffer, and textSize_ marks its end: runs dealt by
// appendFromText must lie within it, while bytes stored later lie past it.
void ColumnTable::takeText(std::string_view text) {
  clearAll();
  bytes_.assign(text);
  textSize_ = text.size();
}

void ColumnTable::append(int c, std::string_view text) {
  auto& cells = column_(c);
  // The capacity check comes before store, so a refused append adds no bytes and leaves the count
  // and the sum unchanged.
  if (cells.size() >= kMaxEntries) throwFull(c);
  cells.push_back(store(text));
  cellBytes_[static_cast<std::size_t>(c)] += text.size();
}

void ColumnTable::setCell(std::size_t row, int c, std::string_view text) {
  auto& cells = column_(c);
  if (row >= cells.size()) throwPastEnd(row, c, cells.size());
  auto& bytes = cellBytes_[static_cast<std::size_t>(c)];
  // Taking away the old length before adding the new one keeps the column's sum equal to its
  // cells' lengths; the old bytes stay behind in the buffer.
  bytes -= cells[row].length;
  cells[row] = store(text);
  bytes += text.size();
}

// Column 0 defines the rows, so only columns 1 to 11 can lack a cell; the strict "<" keeps the
// leftmost column among equally short ones. With counts 4,4,3,4,4,1 and then 4s, column 2 names
// row 3 and column 5 then names row 1.
std::optional<MissingCell> ColumnTable::firstMissingCell() const {
  const std::size_t rows = rowCount();
  std::optional<MissingCell> first;
  for (int c = 1; c < kColumns; ++c) {
    const std::size_t n = count(c);
    if (n < rows && (!first || n < first->row)) first = MissingCell{n, c, 0};
  }
  if (first) {
    // The second pass counts column 0 as well: in the example above, every column but column 5
    // holds more than one entry, so 11 cells are present.
    for (int c = 0; c < kColumns; ++c)
      if (count(c) > first->row) ++first->cellsPresent;
  }
  return first;
}

std::size_t ColumnTable::cellBytes(std::size_t rows) const {
  std::size_t bytes = 0;
  for (int c = 0; c < kColumns; ++c) {
    const auto& column = columns_[static_cast<std::size_t>(c)];
    // A column with no more entries than asked for is fully covered by its running sum; a longer
    // one is summed span by span. Column 0 holding "ab","wxyz" and column 1 holding "cde" give 2 +
    // 3 = 5 for one row.
    if (column.size() <= rows) {
      bytes += cellBytes_[static_cast<std::size_t>(c)];
      continue;
    }
    for (std::size_t r = 0; r < rows; ++r) bytes += column[r].length;
  }
  return bytes;
}

void ColumnTable::reserve(std::size_t rowsPerColumn) {
  for (auto& column : columns_) column.reserve(rowsPerColumn);
}

std::string describeMissingCell(const MissingCell& missing) {
  return "row " + std::to_string(missing.row + 1) + " (counting from 1) has " +
         std::to_string(missing.cellsPresent) + " of its " + std::to_string(ColumnTable::kColumns) +
         " cells; cell " + std::to_string(missing.column) + " is the first one missing";
}

}  // namespace pvq
