#include "table/column_table.h"

#include <functional>
#include <stdexcept>

namespace pvq {

namespace {

[[noreturn]] void throwPastEnd(std::size_t row, int c, std::size_t count) {
  throw std::out_of_range("row " + std::to_string(row) + " is past the end of column " +
                          std::to_string(c) + " (" + std::to_string(count) + " entries)");
}

}  // namespace

void ColumnTable::throwBadColumn(int c) {
  throw std::out_of_range("column " + std::to_string(c) + " is outside 0 to 11");
}

ColumnTable::Span ColumnTable::store(Column& col, std::string_view text) {
  const Span span{col.bytes.size(), text.size()};
  // Copying a cell of the same column: the buffer may move while it grows,
  // so append from the buffer by offset rather than through the view.
  const auto* begin = col.bytes.data();
  const auto* end = begin + col.bytes.size();
  if (!text.empty() && std::less_equal<>()(begin, text.data()) && std::less<>()(text.data(), end))
    col.bytes.append(col.bytes, static_cast<std::size_t>(text.data() - begin), text.size());
  else
    col.bytes.append(text);
  return span;
}

void ColumnTable::clear(int c) {
  Column& col = column(c);
  col.bytes.clear();
  col.cells.clear();
}

void ColumnTable::clearAll() {
  for (int c = 0; c < kColumns; ++c) clear(c);
}

void ColumnTable::append(int c, std::string_view text) {
  Column& col = column(c);
  if (col.cells.size() >= kMaxEntries)
    throw std::length_error("column " + std::to_string(c) + " already holds " +
                            std::to_string(kMaxEntries) + " entries");
  col.cells.push_back(store(col, text));
}

std::string_view ColumnTable::cell(std::size_t row, int c) const {
  const Column& col = column(c);
  if (row >= col.cells.size()) throwPastEnd(row, c, col.cells.size());
  const Span span = col.cells[row];
  return std::string_view(col.bytes).substr(span.offset, span.length);
}

void ColumnTable::setCell(std::size_t row, int c, std::string_view text) {
  Column& col = column(c);
  if (row >= col.cells.size()) throwPastEnd(row, c, col.cells.size());
  col.cells[row] = store(col, text);
}

std::optional<MissingCell> ColumnTable::firstMissingCell() const {
  const std::size_t rows = rowCount();
  std::optional<MissingCell> first;
  for (int c = 1; c < kColumns; ++c) {
    const std::size_t n = count(c);
    if (n < rows && (!first || n < first->row)) first = MissingCell{n, c, 0};
  }
  if (first) {
    for (int c = 0; c < kColumns; ++c)
      if (count(c) > first->row) ++first->cellsPresent;
  }
  return first;
}

void ColumnTable::reserve(std::size_t rowsPerColumn) {
  for (auto& col : columns_) col.cells.reserve(rowsPerColumn);
}

std::size_t ColumnTable::storedBytes() const {
  std::size_t bytes = 0;
  for (const auto& col : columns_) bytes += col.bytes.size();
  return bytes;
}

std::string describeMissingCell(const MissingCell& missing) {
  return "row " + std::to_string(missing.row + 1) + " (counting from 1) has " +
         std::to_string(missing.cellsPresent) + " of its " + std::to_string(ColumnTable::kColumns) +
         " cells; cell " + std::to_string(missing.column) + " is the first one missing";
}

}  // namespace pvq
