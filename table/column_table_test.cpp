// SPDX-License-Identifier: MIT
#include "table/column_table.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "testing/labelled_case.h"

namespace pvq {
namespace {

// A fresh table has no rows, so no column can be short of column 0.
TEST(ColumnTable, StartsEmpty) {
  ColumnTable table;
  for (int c = 0; c < ColumnTable::kColumns; ++c) EXPECT_EQ(table.count(c), 0u);
  EXPECT_FALSE(table.firstMissingCell());
}

// Dealing cell k to column k mod 12, as the parser does: cells 0, 12 and 24 land in column 0, and
// every other column gets two, so cell(2, 0) is "24" and cell(1, 11) is "23".
TEST(ColumnTable, TwentyFiveCellsInColumnOrderMakeColumnZeroLonger) {
  ColumnTable table;
  for (int k = 0; k < 25; ++k) table.append(k % 12, std::to_string(k));
  EXPECT_EQ(table.count(0), 3u);
  for (int c = 1; c < ColumnTable::kColumns; ++c) EXPECT_EQ(table.count(c), 2u);
  EXPECT_EQ(table.cell(2, 0), "24");
  EXPECT_EQ(table.cell(1, 11), "23");
}

TEST(ColumnTable, AppendTouchesOneColumnOnly) {
  ColumnTable table;
  table.append(5, "x");
  for (int c = 0; c < ColumnTable::kColumns; ++c)
    EXPECT_EQ(table.count(c), c == 5 ? 1u : 0u) << "column " << c;
}

TEST(ColumnTable, SetCellReplacesWithoutChangingCount) {
  ColumnTable table;
  table.append(7, "old");
  table.append(7, "keep");
  table.setCell(0, 7, "new");
  EXPECT_EQ(table.count(7), 2u);
  EXPECT_EQ(table.cell(0, 7), "new");
  EXPECT_EQ(table.cell(1, 7), "keep");
}

TEST(ColumnTable, ClearEmptiesOneColumn) {
  ColumnTable table;
  table.append(0, "a");
  table.append(1, "b");
  table.clear(0);
  EXPECT_EQ(table.count(0), 0u);
  EXPECT_EQ(table.count(1), 1u);
}

// The sum a writer sizes its text by follows every change, and counts only
// the rows asked for.
TEST(ColumnTable, CellBytesFollowEveryChange) {
  ColumnTable table;
  table.takeText("nab,cde,f");
  table.appendFromText(0, 1, 2);  // "ab"
  table.appendFromText(1, 4, 3);  // "cde"
  // "ab" plus "cde": each column holds only one row.
  EXPECT_EQ(table.cellBytes(1), 5u);
  table.append(0, "wxyz");
  // "wxyz" is row 1 of column 0, so asking for one row leaves it out; two rows give 2 + 4 + 3 = 9.
  EXPECT_EQ(table.cellBytes(1), 5u);
  EXPECT_EQ(table.cellBytes(2), 9u);
  table.setCell(0, 1, "q");  // "cde" gives way to "q"
  // 2 + 4 + 1 once "q" replaces "cde".
  EXPECT_EQ(table.cellBytes(2), 7u);
  // The new text is a view into the table's own buffer, which sends store down its copy-by-offset
  // path; 2 + 2 + 1 = 5.
  table.setCell(1, 0, table.cell(0, 0));  // "wxyz" gives way to "ab"
  EXPECT_EQ(table.cellBytes(2), 5u);
  table.clear(0);
  // Only column 1's "q" is left.
  EXPECT_EQ(table.cellBytes(2), 1u);
  table.clearAll();
  EXPECT_EQ(table.cellBytes(2), 0u);
}

TEST(ColumnTable, CellsPastTheEndAreErrors) {
  ColumnTable table;
  table.append(3, "only");
  EXPECT_THROW(table.cell(1, 3), std::out_of_range);
  EXPECT_THROW(table.setCell(1, 3, "x"), std::out_of_range);
  // Column 4 is a valid column but holds nothing, so row 0 is already past its end; column 12 and
  // column -1 fail the column check instead.
  EXPECT_THROW(table.cell(0, 4), std::out_of_range);
  EXPECT_THROW(table.cell(0, 12), std::out_of_range);
  EXPECT_THROW(table.append(-1, "x"), std::out_of_range);
  EXPECT_EQ(table.cell(0, 3), "only");
}

TEST(ColumnTable, AppendPastCapacityIsRefusedAndKeepsTheColumn) {
  ColumnTable table;
  // Empty cells reach the capacity without adding bytes; the refused append leaves column 2 at
  // kMaxEntries, and other columns keep their own room.
  for (std::size_t i = 0; i < ColumnTable::kMaxEntries; ++i) table.append(2, "");
  EXPECT_THROW(table.append(2, "one too many"), std::length_error);
  EXPECT_EQ(table.count(2), ColumnTable::kMaxEntries);
  table.append(3, "other columns still take entries");
  EXPECT_EQ(table.count(3), 1u);
}

struct MissingCase : pvq::test::Labelled {
  // The number of "x" cells to append to each column, followed by whether a missing cell is
  // expected and where.
  std::array<std::size_t, ColumnTable::kColumns> counts;
  bool missing;
  std::size_t row;
  int column;
  int cellsPresent;
};

class FirstMissingCell : public ::testing::TestWithParam<MissingCase> {};

TEST_P(FirstMissingCell, FindsTheFirstRowThenTheFirstColumn) {
  const MissingCase& c = GetParam();
  ColumnTable table;
  for (int col = 0; col < ColumnTable::kColumns; ++col)
    for (std::size_t i = 0; i < c.counts[static_cast<std::size_t>(col)]; ++i)
      table.append(col, "x");
  const auto found = table.firstMissingCell();
  ASSERT_EQ(found.has_value(), c.missing);
  if (!c.missing) return;
  EXPECT_EQ(found->row, c.row);
  EXPECT_EQ(found->column, c.column);
  EXPECT_EQ(found->cellsPresent, c.cellsPresent);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FirstMissingCell,
    ::testing::Values(
        MissingCase{"Rectangular", {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}, false, 0, 0, 0},
        MissingCase{
            "LongerLaterColumnsAreFine", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 3}, false, 0, 0, 0},
        MissingCase{"StrayCellAfterLastRow", {3, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}, true, 2, 1, 1},
        MissingCase{"ShortLastRow", {3, 3, 3, 3, 2, 2, 2, 2, 2, 2, 2, 2}, true, 2, 4, 4},
        MissingCase{
            "ShortestColumnDecidesTheRow", {4, 4, 3, 4, 4, 1, 4, 4, 4, 4, 4, 4}, true, 1, 5, 11}),
    pvq::test::byLabel);

TEST(DescribeMissingCell, CountsRowsFromOneForPeople) {
  // Row 2 is reported as row 3, and the total comes from kColumns.
  EXPECT_EQ(describeMissingCell(MissingCell{2, 1, 1}),
            "row 3 (counting from 1) has 1 of its 12 cells; cell 1 is the first "
            "one missing");
}

}  // namespace
}  // namespace pvq
