#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
// Each column keeps its cells' bytes in one buffer with an offset per cell:
// a full car file is some 400,000 cells, and a heap string for each of them
// made loading several times slower than reading the text.
class ColumnTable {
 public:
  static constexpr int kColumns = 12;
  // Counts are 16-bit signed in the files' tooling; a column never grows
  // past this.
  static constexpr std::size_t kMaxEntries = 32767;

  void clear(int column);
  void clearAll();

  // Throws std::length_error when the column already holds kMaxEntries.
  // `text` may be a cell of this very table.
  void append(int column, std::string_view text);

  std::size_t count(int column) const { return this->column(column).cells.size(); }
  std::size_t rowCount() const { return count(0); }

  // Both throw std::out_of_range for a row at or beyond the column's count
  // or a column outside 0..11. The view stays valid until the column is
  // next changed.
  std::string_view cell(std::size_t row, int column) const;
  void setCell(std::size_t row, int column, std::string_view text);

  // The first row (then the first column in it) below column 0's count
  // that some column lacks; nothing when every column is long enough.
  std::optional<MissingCell> firstMissingCell() const;

  void reserve(std::size_t rowsPerColumn);

  // Bytes held for all cells: at least the sum of their lengths.
  std::size_t storedBytes() const;

 private:
  struct Span {
    std::size_t offset;
    std::size_t length;
  };
  struct Column {
    // Bytes of every cell ever stored. A replaced cell's old bytes stay
    // until the column is cleared at the next load; only cells 1 and 7 are
    // ever replaced, a few dozen bytes per row for each Generate File.
    std::string bytes;
    std::vector<Span> cells;
  };

  // Kept inline: the parser calls these once per cell.
  const Column& column(int c) const {
    if (c < 0 || c >= kColumns) throwBadColumn(c);
    return columns_[static_cast<std::size_t>(c)];
  }
  Column& column(int c) {
    if (c < 0 || c >= kColumns) throwBadColumn(c);
    return columns_[static_cast<std::size_t>(c)];
  }
  [[noreturn]] static void throwBadColumn(int c);
  static Span store(Column& col, std::string_view text);

  std::array<Column, kColumns> columns_;
};

// "row 5 has 3 of its 12 cells" style wording shared by the writer and the
// generator, with rows counted from 1 as a person reading the text does.
std::string describeMissingCell(const MissingCell& missing);

}  // namespace pvq
