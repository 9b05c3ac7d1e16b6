// SPDX-License-Identifier: MIT
#include "table/table_parser.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "testing/labelled_case.h"

namespace pvq {
namespace {

using Columns = std::vector<std::vector<std::string>>;

// Copies each column's cells in row order, reading count(c) per column, so columns of unequal
// length compare as they stand against what dealt() builds.
Columns columnsOf(const ColumnTable& table) {
  Columns columns(ColumnTable::kColumns);
  for (int c = 0; c < ColumnTable::kColumns; ++c)
    for (std::size_t r = 0; r < table.count(c); ++r)
      columns[static_cast<std::size_t>(c)].emplace_back(table.cell(r, c));
  return columns;
}

// Columns holding `cells` dealt out in text order, cell k to column k mod 12.
Columns dealt(const std::vector<std::string>& cells) {
  // Cell k lands in row k / 12. With 25 cells, column 0 holds cells 0, 12 and 24, and every other
  // column holds two.
  Columns columns(ColumnTable::kColumns);
  for (std::size_t k = 0; k < cells.size(); ++k) columns[k % 12].push_back(cells[k]);
  return columns;
}

// The same twelve cells, once as a list and once as one comma-joined row, without the leading
// letter or a row separator.
const std::vector<std::string> kAtoL = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"};
const std::string kRowAtoL = "a,b,c,d,e,f,g,h,i,j,k,l";

struct ParseCase : pvq::test::Labelled {
  std::string text;
  std::optional<std::string> separator;  // nothing: kNoRowSeparator
  std::vector<std::string> cells;        // in text order
  // The expected stop.offset after a successful parse; in every case below it equals the length of
  // the text.
  std::size_t stop;                      // where the parse stops
};

class ParseText : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseText, DealsCellsToColumnsInTurn) {
  const ParseCase& c = GetParam();
  ColumnTable table;
  // A leftover cell in column 4: the column comparison below fails unless the parse empties the
  // table before dealing.
  table.append(4, "left over from an earlier parse");
  TextSpan stop;
  std::string error;
  ASSERT_TRUE(parseTableText(c.text, c.separator, table, &stop, &error)) << error;
  EXPECT_EQ(columnsOf(table), dealt(c.cells));
  EXPECT_EQ(stop.offset, c.stop);
  EXPECT_EQ(stop.length, 0u);
  // The row count worked out from the text alone must match the parsed table's row count in every
  // case.
  EXPECT_EQ(countTableRows(c.text, c.separator), table.rowCount());
}

std::vector<std::string> thirteenThenTwelve() {
  std::vector<std::string> cells;
  for (int i = 0; i < 25; ++i) cells.push_back(std::to_string(i));
  return cells;
}

// Writes "n", then the cells joined by commas, with an LF after cell number firstRow (counting
// from 1) and after the last cell. With 25 cells and firstRow 13, the first line holds cells 0 to
// 12 and the second holds cells 13 to 24.
std::string joinedRows(const std::vector<std::string>& cells, std::size_t firstRow) {
  std::string text = "n";
  for (std::size_t k = 0; k < cells.size(); ++k) {
    text += cells[k];
    text += (k + 1 == firstRow || k + 1 == cells.size()) ? "\n" : ",";
  }
  return text;
}

// As these cases expect, the first character is skipped whatever it is, and a comma or a
// one-character separator ends a cell, while a longer separator ends none. Text after the last
// break is dropped, except that with an empty separator the end of the text closes a final cell. A
// CR before an LF stays in its cell.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseText,
    ::testing::Values(
        ParseCase{"EmptyText", "", "\n", {}, 0}, ParseCase{"LeadingLetterOnly", "n", "\n", {}, 1},
        ParseCase{"OneLineFeedIsOneEmptyCell", "n\n", "\n", {""}, 2},
        ParseCase{"TwoCommasAreTwoEmptyCells", "n,,", "\n", {"", ""}, 3},
        ParseCase{"WritersOneRow", "n" + kRowAtoL + "\n", "\n", kAtoL, 25},
        ParseCase{"AnyLeadingCharacter", "x" + kRowAtoL + "\n", "\n", kAtoL, 25},
        ParseCase{"TextAfterLastSeparatorIsDropped", "nA,B,C", "\n", {"A", "B"}, 6},
        ParseCase{"CarriageReturnAsLeadingCharacter", "\r\n", "\n", {""}, 2},
        ParseCase{"CrLfKeepsCrInCellEleven",
                  "n" + kRowAtoL + "\r\n",
                  "\n",
                  {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l\r"},
                  26},
        ParseCase{"StrayCrLfAfterLastRowIsACell",
                  "n" + kRowAtoL + "\n\r\n",
                  "\n",
                  {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "\r"},
                  27},
        ParseCase{"ThirteenCellRowShiftsTheNextRow", joinedRows(thirteenThenTwelve(), 13), "\n",
                  thirteenThenTwelve(), joinedRows(thirteenThenTwelve(), 13).size()},
        ParseCase{"OtherSingleCharacterSeparator", "na;b,c\nd;e", ";", {"a", "b", "c\nd"}, 10},
        ParseCase{"LongSeparatorNeverMatches", "na,b\r\nc,d\r\n", "\r\n", {"a", "b\r\nc"}, 11},
        ParseCase{"EmptySeparatorEndsAFinalCell", "na,b", "", {"a", "b"}, 4},
        ParseCase{"EmptySeparatorAfterTrailingComma", "na,", "", {"a", ""}, 3},
        ParseCase{"EmptySeparatorWithoutComma", "nabc\n", "", {"abc\n"}, 5},
        ParseCase{"NoRowSeparatorOnlyCommas", "na,b\nc,d\n", std::nullopt, {"a", "b\nc"}, 9},
        ParseCase{"NoRowSeparatorEmptyTextHasNoCell", "", std::nullopt, {}, 0}),
    pvq::test::byLabel);

// Cells are dealt in text order, so the thirteenth cell "12" opens row 1, and the last cell "24"
// stands alone in row 2.
TEST(ParseText, ThirteenthCellGoesToColumnZeroRowOne) {
  ColumnTable table;
  ASSERT_TRUE(parseTableText(joinedRows(thirteenThenTwelve(), 13), "\n", table, nullptr, nullptr));
  EXPECT_EQ(table.cell(1, 0), "12");
  EXPECT_EQ(table.cell(1, 1), "13");
  EXPECT_EQ(table.cell(1, 11), "23");
  EXPECT_EQ(table.cell(2, 0), "24");
}

struct FailureCase : pvq::test::Labelled {
  std::string text;
  std::string separator;
  std::size_t stop;
};

class ParseFailsAtPositionZero : public ::testing::TestWithParam<FailureCase> {};

TEST_P(ParseFailsAtPositionZero, LeavesEveryColumnEmpty) {
  const FailureCase& c = GetParam();
  ColumnTable table;
  // A full row from a first parse, so the emptiness checked below proves that a failed parse
  // clears what was there.
  ASSERT_TRUE(parseTableText("n" + kRowAtoL + "\n", "\n", table, nullptr, nullptr));
  // Both fields start at 99, so only values that the failing parse writes can pass.
  TextSpan stop{99, 99};
  EXPECT_FALSE(parseTableText(c.text, c.separator, table, &stop, nullptr));
  EXPECT_EQ(columnsOf(table), Columns(ColumnTable::kColumns));
  EXPECT_EQ(stop.offset, c.stop);
  EXPECT_EQ(stop.length, 0u);
  EXPECT_EQ(countTableRows(c.text, c.separator), std::nullopt);
}

// A comma or the separator in the leading letter's place fails with stop 1. Empty text fails with
// stop 0, but only with an empty separator: EmptyText above parses with LF.
INSTANTIATE_TEST_SUITE_P(Cases, ParseFailsAtPositionZero,
                         ::testing::Values(FailureCase{"LeadingComma", ",a,b\n", "\n", 1},
                                           FailureCase{"LeadingRowSeparator", "\na,b\n", "\n", 1},
                                           FailureCase{"LeadingOtherSeparator", ";a;", ";", 1},
                                           FailureCase{"EmptyTextWithEmptySeparator", "", "", 0}),
                         pvq::test::byLabel);

TEST(ParseText, FailureAtPositionZeroSaysWhy) {
  ColumnTable table;
  std::string error;
  EXPECT_FALSE(parseTableText(",x", "\n", table, nullptr, &error));
  EXPECT_EQ(error,
            "the text begins with a separator; its first character must be the "
            "leading \"n\"");
  EXPECT_FALSE(parseTableText("", "", table, nullptr, &error));
  EXPECT_EQ(error, "the text is empty");
}

TEST(ParseText, ColumnPastCapacityFailsAndKeepsTheCellsDealt) {
  // Only commas: every twelfth empty cell lands in column 0.
  const std::size_t cells = 12 * ColumnTable::kMaxEntries + 1;
  // With kMaxEntries at 32767, as the message shows, 393205 commas end 393205 cells. Cell 393204
  // (counting from 0) falls in column 393204 mod 12 = 0, row 32767, and starts at offset 393205,
  // after the "n" and 393204 commas.
  const std::string text = "n" + std::string(cells, ',');
  ColumnTable table;
  TextSpan stop;
  std::string error;
  EXPECT_FALSE(parseTableText(text, "\n", table, &stop, &error));
  EXPECT_EQ(error,
            "the text holds more than 32767 rows; the cell at position 393205 "
            "would be row 32768 of column 0");
  EXPECT_EQ(stop.offset, 393205u);
  EXPECT_EQ(stop.length, 0u);
  // The cells dealt before the overflowing one stay, so every column is full.
  for (int c = 0; c < ColumnTable::kColumns; ++c)
    EXPECT_EQ(table.count(c), ColumnTable::kMaxEntries) << "column " << c;
  EXPECT_EQ(countTableRows(text, "\n"), std::nullopt);
}

TEST(ParseText, FullCapacityParses) {
  // Exactly 12 * kMaxEntries cells fill every column to capacity without failing.
  const std::string text = "n" + std::string(12 * ColumnTable::kMaxEntries, ',');
  ColumnTable table;
  std::string error;
  EXPECT_TRUE(parseTableText(text, "\n", table, nullptr, &error)) << error;
  EXPECT_EQ(table.rowCount(), ColumnTable::kMaxEntries);
  // No column is shorter than column 0, so writeTableText would accept this table.
  EXPECT_FALSE(table.firstMissingCell());
  EXPECT_EQ(countTableRows(text, "\n"), ColumnTable::kMaxEntries);
}

}  // namespace
}  // namespace pvq
