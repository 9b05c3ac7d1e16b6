// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "table/car_file_format.h"

namespace pvq {

// A cell that a row lacks because its column is shorter than column 0.
struct MissingCell {
  std::size_t row = 0;   // 0-based row index
  int column = 0;        // first column without an entry for that row
  int cellsPresent = 0;  // how many of the row's twelve cells exist
};

// The working copy of one car file: twelve independent lists of cells.
// Row r is entry r of every column; column 0's count is the row count.
// The columns are kept apart on purpose: a text whose last row is short
// leaves the later columns one entry shorter, and callers must see that
// rather than have it padded away.
//
// Cells are single-byte strings, one character per byte, never decoded.
// A full car file is some 400,000 cells, and a heap string for each made
// loading several times slower than reading the text. So the table keeps
// one buffer of bytes: the parsed text, copied once, with every cell a span
// into it; a cell appended or written later gets its bytes at the buffer's
// end.
class ColumnTable {
 public:
  static constexpr int kColumns = kCellsPerRow;
  // A column never grows past a car file's rows.
  static constexpr std::size_t kMaxEntries = kMostRows;

  void clear(int column);
  void clearAll();

  // Throws std::length_error when the column already holds kMaxEntries.
  // `text` may be a cell of this very table.
  void append(int column, std::string_view text);

  // For a parser: empties the table and keeps a copy of `text`, whose runs
  // appendFromText then deals to the columns without copying them again.
  void takeText(std::string_view text);
  // Appends the run of the taken text at [offset, offset + length) as a
  // cell. Throws std::length_error as append does, std::out_of_range for a
  // run past the taken text's end.
  void appendFromText(int column, std::size_t offset, std::size_t length) {
    auto& cells = column_(column);
    if (cells.size() >= kMaxEntries) throwFull(column);
    if (offset > textSize_ || length > textSize_ - offset) throwPastText(offset, length);
    cells.push_back(Span{offset, length});
    cellBytes_[static_cast<std::size_t>(column)] += length;
  }

  std::size_t count(int column) const { return column_(column).size(); }
  std::size_t rowCount() const { return count(0); }

  // Both throw std::out_of_range for a row at or beyond the column's count
  // or a column outside 0..11. The view stays valid until the table is
  // next changed. Kept inline: the writer calls it once per cell.
  std::string_view cell(std::size_t row, int column) const {
    const auto& cells = column_(column);
    if (row >= cells.size()) throwPastEnd(row, column, cells.size());
    return std::string_view(bytes_.data() + cells[row].offset, cells[row].length);
  }
  void setCell(std::size_t row, int column, std::string_view text);

  // The first row (then the first column in it) below column 0's count
  // that some column lacks; nothing when every column is long enough.
  std::optional<MissingCell> firstMissingCell() const;

  void reserve(std::size_t rowsPerColumn);

  // The sum of the lengths of the first `rows` cells of every column (all
  // of a column's cells when it holds fewer).
  std::size_t cellBytes(std::size_t rows) const;

  // Bytes held for all cells: at least the sum of their lengths.
  std::size_t storedBytes() const { return bytes_.size(); }
  // The buffer every cell's bytes live in; cell(r, c) is a view into it.
  std::string_view storedText() const { return bytes_; }

 private:
  struct Span {
    std::size_t offset;
    std::size_t length;
  };

  // Kept inline: the parser calls these once per cell.
  const std::vector<Span>& column_(int c) const {
    if (c < 0 || c >= kColumns) throwBadColumn(c);
    return columns_[static_cast<std::size_t>(c)];
  }
  std::vector<Span>& column_(int c) {
    if (c < 0 || c >= kColumns) throwBadColumn(c);
    return columns_[static_cast<std::size_t>(c)];
  }
  [[noreturn]] static void throwBadColumn(int c);
  [[noreturn]] static void throwFull(int c);
  [[noreturn]] static void throwPastEnd(std::size_t row, int c, std::size_t count);
  [[noreturn]] static void throwPastText(std::size_t offset, std::size_t length);
  Span store(std::string_view text);

  // The taken text first, then the bytes of every cell stored since. A
  // replaced cell's old bytes stay until the next takeText or clearAll:
  // only cells 1 and 7 are ever replaced, a few dozen bytes a row for each
  // Generate File.
  std::string bytes_;
  std::size_t textSize_ = 0;
  std::array<std::vector<Span>, kColumns> columns_;
  // The sum of each column's cell lengths, so that a writer sizes a whole
  // table's text without a pass over its cells.
  std::array<std::size_t, kColumns> cellBytes_{};
};

// "row 5 has 3 of its 12 cells" style wording shared by the writer and the
// generator, with rows counted from 1 as a person reading the text does.
std::string describeMissingCell(const MissingCell& missing);

}  // namespace pvq
