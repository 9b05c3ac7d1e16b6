// SPDX-License-Identifier: MIT
#include "table/table_writer.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "table/table_parser.h"
#include "testing/labelled_case.h"

namespace pvq {
namespace {

// Appends row by row, cell c of each row to column c; each row needs at least kColumns cells.
ColumnTable tableOfRows(const std::vector<std::vector<std::string>>& rows) {
  ColumnTable table;
  for (const auto& row : rows)
    for (int c = 0; c < ColumnTable::kColumns; ++c)
      table.append(c, row[static_cast<std::size_t>(c)]);
  return table;
}

const std::vector<std::string> kAtoL = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"};

struct WriteCase : pvq::test::Labelled {
  std::vector<std::vector<std::string>> rows;
  std::string separator;
  std::string text;
};

class WriteText : public ::testing::TestWithParam<WriteCase> {};

TEST_P(WriteText, JoinsCellsAndEndsEveryRow) {
  const WriteCase& c = GetParam();
  // Preset, so the check below proves the output is replaced whole rather than appended to.
  std::string text = "untouched", error;
  ASSERT_TRUE(writeTableText(tableOfRows(c.rows), c.separator, &text, &error)) << error;
  EXPECT_EQ(text, c.text);
}

// Consecutive offsets cut the text into exactly the rows, each as written.
TEST_P(WriteText, RowOffsetsCutTheTextIntoItsRows) {
  const WriteCase& c = GetParam();
  const ColumnTable table = tableOfRows(c.rows);
  // Row 0 starts after the leading "n". For OneRow with LF, row 1 starts at 1 + 11 commas + 1
  // separator + 12 cell bytes = 25, which is the length of the text.
  EXPECT_EQ(rowTextOffset(table, 0, c.separator), 1u);
  for (std::size_t r = 0; r < c.rows.size(); ++r) {
    std::string row;
    for (const std::string& cell : c.rows[r]) row += cell + ',';
    row.pop_back();  // the comma after cell 11
    row += c.separator;
    const std::size_t start = rowTextOffset(table, r, c.separator);
    const std::size_t end = rowTextOffset(table, r + 1, c.separator);
    ASSERT_LE(start, end) << "row " << r;
    EXPECT_EQ(c.text.substr(start, end - start), row) << "row " << r;
  }
  // The offset one past the last row equals the length of the whole text.
  EXPECT_EQ(rowTextOffset(table, c.rows.size(), c.separator), c.text.size());
}

// A comma, an LF and a CR inside cells come out as they are, so this text would not parse back
// into these cells.
const std::vector<std::string> kSpecial = {"", "x,y", "p\nq", "", "", "",
                                           "", "",    "",     "", "", "end\r"};

INSTANTIATE_TEST_SUITE_P(
    Cases, WriteText,
    ::testing::Values(WriteCase{"EmptyTable", {}, "\n", "n"},
                      WriteCase{"OneRow", {kAtoL}, "\n", "na,b,c,d,e,f,g,h,i,j,k,l\n"},
                      WriteCase{"EveryRowEndsWithTheSeparator",
                                {kAtoL, kAtoL},
                                "\r\n",
                                "na,b,c,d,e,f,g,h,i,j,k,l\r\na,b,c,d,e,f,g,h,i,j,k,l\r\n"},
                      WriteCase{"EmptySeparatorRunsRowsTogether",
                                {kAtoL, kAtoL},
                                "",
                                "na,b,c,d,e,f,g,h,i,j,k,la,b,c,d,e,f,g,h,i,j,k,l"},
                      WriteCase{
                          "CellsWrittenAsTheyAre", {kSpecial}, "\n", "n,x,y,p\nq,,,,,,,,,end\r\n"}),
    pvq::test::byLabel);

TEST(WriteText, ShortColumnIsRefusedAndNothingWritten) {
  ColumnTable table = tableOfRows({kAtoL});
  table.append(0, "\r");  // a stray cell after the last full row
  std::string text = "kept", error;
  // Column 0 now has two cells and the others one, so row 2 is short; the output string keeps its
  // old value.
  EXPECT_FALSE(writeTableText(table, "\n", &text, &error));
  EXPECT_EQ(text, "kept");
  EXPECT_EQ(error,
            "the table cannot be written: row 2 (counting from 1) has 1 of its "
            "12 cells; cell 1 is the first one missing");
}

// Parsed with LF and written with LF, each text comes back byte for byte. In the last text the CRs
// stay at the end of cell 11 of each row, as the parser keeps them.
TEST(RoundTrip, WriterShapedTextComesBackIdentical) {
  for (const std::string text :
       {"n", "na,b,c,d,e,f,g,h,i,j,k,l\n", "n,,,,,,,,,,,\n,,,,,,,,,,,\n",
        "nhdr,h,2,3,4,5,6,h7,8,9,10,11\r\nab12body,x,2,3,4,5,6,t,8,9,10,11\r\n"}) {
    ColumnTable table;
    ASSERT_TRUE(parseTableText(text, "\n", table, nullptr, nullptr));
    std::string written, error;
    ASSERT_TRUE(writeTableText(table, "\n", &written, &error)) << error;
    EXPECT_EQ(written, text);
  }
}

// A parsed table keeps the text it came from and writes unchanged runs of
// it as they stand; every change must still come out where it belongs.
struct EditCase : pvq::test::Labelled {
  std::string parsed;  // the text parsed with separator "\n"
  std::function<void(ColumnTable&)> edit;
  std::string separator;  // written with
  std::string written;
};

class WriteParsedTable : public ::testing::TestWithParam<EditCase> {};

TEST_P(WriteParsedTable, WritesEachChangeInItsPlace) {
  const EditCase& c = GetParam();
  ColumnTable table;
  // The parse gives the table the stored text whose unchanged runs writeTableText copies whole.
  ASSERT_TRUE(parseTableText(c.parsed, "\n", table, nullptr, nullptr));
  c.edit(table);
  std::string text, error;
  ASSERT_TRUE(writeTableText(table, c.separator, &text, &error)) << error;
  EXPECT_EQ(text, c.written);
}

const std::string kTwoRows = "na,b,c,d,e,f,g,h,i,j,k,l\nA,B,C,D,E,F,G,H,I,J,K,L\n";

// Each edit breaks a run of stored text at a different point: a replaced cell, an emptied cell, a
// cell holding another cell's bytes, an appended row, a separator other than the stored one, and
// LFs stored where commas are written. In that last case putComma finds no comma after the run and
// writes its own. The written text always begins with "n", whatever letter was parsed.
INSTANTIATE_TEST_SUITE_P(
    Cases, WriteParsedTable,
    ::testing::Values(EditCase{"Unchanged", kTwoRows, [](ColumnTable&) {}, "\n", kTwoRows},
                      EditCase{"LeadingCharacterBecomesN", "xa,b,c,d,e,f,g,h,i,j,k,l\n",
                               [](ColumnTable&) {}, "\n", "na,b,c,d,e,f,g,h,i,j,k,l\n"},
                      EditCase{"CellInTheMiddleReplaced", kTwoRows,
                               [](ColumnTable& t) { t.setCell(0, 5, "five"); }, "\n",
                               "na,b,c,d,e,five,g,h,i,j,k,l\nA,B,C,D,E,F,G,H,I,J,K,L\n"},
                      EditCase{"CellEmptied", kTwoRows, [](ColumnTable& t) { t.setCell(1, 0, ""); },
                               "\n", "na,b,c,d,e,f,g,h,i,j,k,l\n,B,C,D,E,F,G,H,I,J,K,L\n"},
                      EditCase{"CellGivenTheBytesOfTheNextOne", kTwoRows,
                               [](ColumnTable& t) { t.setCell(0, 0, t.cell(0, 1)); }, "\n",
                               "nb,b,c,d,e,f,g,h,i,j,k,l\nA,B,C,D,E,F,G,H,I,J,K,L\n"},
                      EditCase{"RowAppended", kTwoRows,
                               [](ColumnTable& t) {
                                 // The appended cells are row 0's, whose bytes lie at the start of
                                 // the stored text, so the writer must start a new run for them
                                 // instead of continuing the last one.
                                 for (int c = 0; c < ColumnTable::kColumns; ++c)
                                   t.append(c, t.cell(0, c));
                               },
                               "\n", kTwoRows + "a,b,c,d,e,f,g,h,i,j,k,l\n"},
                      EditCase{"OtherSeparator", kTwoRows, [](ColumnTable&) {}, "\r\n",
                               "na,b,c,d,e,f,g,h,i,j,k,l\r\nA,B,C,D,E,F,G,H,I,J,K,L\r\n"},
                      EditCase{"EmptySeparator", kTwoRows, [](ColumnTable&) {}, "",
                               "na,b,c,d,e,f,g,h,i,j,k,lA,B,C,D,E,F,G,H,I,J,K,L"},
                      EditCase{"SeparatorsWhereCommasStood", "na\nb\nc\nd\ne\nf\ng\nh\ni\nj\nk\nl,",
                               [](ColumnTable&) {}, "\n", "na,b,c,d,e,f,g,h,i,j,k,l\n"},
                      EditCase{"TextAfterTheLastSeparatorIsDropped", kTwoRows + "tail",
                               [](ColumnTable&) {}, "\n", kTwoRows}),
    pvq::test::byLabel);

// Random tables whose cells hold any byte but the two separators: writing,
// parsing and writing again must give the same columns and the same text.
TEST(RoundTrip, RandomTablesSurviveWriteParseWrite) {
  // A fixed seed makes every run of the test build the same tables.
  std::mt19937 random(20261212);
  std::uniform_int_distribution<int> rowCount(0, 40), cellLength(0, 9), byte(0, 255);
  // Only one-character separators are used, since a longer separator ends no cell when the text is
  // parsed.
  for (const std::string separator : {"\n", ";", "\r"}) {
    for (int trial = 0; trial < 50; ++trial) {
      ColumnTable table;
      const int rows = rowCount(random);
      for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < ColumnTable::kColumns; ++c) {
          std::string cell;
          for (int n = cellLength(random); n > 0; --n) {
            char ch = static_cast<char>(byte(random));
            // A byte equal to a comma or to the separator's character would split the cell when
            // read back. It becomes CR instead, or LF when the separator is CR: a byte that is
            // never the separator and that the parser keeps inside a cell.
            if (ch == ',' || ch == separator[0]) ch = '\r' == separator[0] ? '\n' : '\r';
            cell += ch;
          }
          table.append(c, cell);
        }
      }
      std::string first, second, error;
      ASSERT_TRUE(writeTableText(table, separator, &first, &error)) << error;
      ColumnTable reread;
      ASSERT_TRUE(parseTableText(first, separator, reread, nullptr, &error)) << error;
      // The reread table must have the same rows and cells, and writing it again must give the
      // first text.
      ASSERT_EQ(reread.rowCount(), table.rowCount());
      for (int c = 0; c < ColumnTable::kColumns; ++c)
        for (std::size_t r = 0; r < table.rowCount(); ++r)
          ASSERT_EQ(reread.cell(r, c), table.cell(r, c)) << "row " << r << " column " << c;
      ASSERT_TRUE(writeTableText(reread, separator, &second, &error)) << error;
      ASSERT_EQ(second, first);
    }
  }
}

}  // namespace
}  // namespace pvq
