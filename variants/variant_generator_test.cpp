// SPDX-License-Identifier: MIT
#include "variants/variant_generator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "testing/labelled_case.h"

namespace pvq {
namespace {

// The cells the generator gives meaning to; the other nine are filled with
// text that names their row and column, so a copy from the wrong row or
// into the wrong column shows.
struct Row {
  // Cell 0: matched against the car name, and on a car row it supplies the tail of each copy's
  // name.
  std::string name;  // cell 0
  // Cell 1: kept on car rows, set to the prefix on other rows from row 1 on, and set to the
  // colour's neighbourhood code on copies.
  std::string code;  // cell 1
  // Cell 7: the link the run rewrites into a chain of variant names.
  std::string link;  // cell 7
};

// A row after the run, with the input row its other cells must come from.
struct ExpectedRow {
  std::string name;
  std::string code;
  std::string link;
  // The input row whose filler cells this row must carry. A copy names its car row here, which
  // proves that its cells 2-11 were copied from that row.
  std::size_t copiedFrom;
};

// For example, row 3 and column 5 give "r3c5". The text is unique per row and column, so a cell
// copied from the wrong row or into the wrong column compares unequal.
std::string filler(std::size_t row, int column) {
  std::string cell = "r";  // not "r" + ...: GCC 12 warns falsely of an overlap there
  cell += std::to_string(row) + "c" + std::to_string(column);
  return cell;
}

// Cells 0, 1 and 7 come from the arguments. Every other cell is filler for `fillerRow`, which may
// differ from the row's own position when a copy is expected.
std::vector<std::string> rowCells(const std::string& name, const std::string& code,
                                  const std::string& link, std::size_t fillerRow) {
  std::vector<std::string> cells;
  for (int c = 0; c < ColumnTable::kColumns; ++c) {
    if (c == 0)
      cells.push_back(name);
    else if (c == 1)
      cells.push_back(code);
    else if (c == 7)
      cells.push_back(link);
    else
      cells.push_back(filler(fillerRow, c));
  }
  return cells;
}

// Each input row appends one cell to every column, so all columns end up equally long, and each
// row's fillers name its own index.
ColumnTable makeTable(const std::vector<Row>& rows) {
  ColumnTable table;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const auto cells = rowCells(rows[r].name, rows[r].code, rows[r].link, r);
    for (int c = 0; c < ColumnTable::kColumns; ++c) table.append(c, cells[c]);
  }
  return table;
}

// Rows as far as the longest column reaches; a cell a column lacks shows
// as "<missing>" so a ragged result compares unequal instead of throwing.
std::vector<std::vector<std::string>> rowsOf(const ColumnTable& table) {
  std::size_t longest = 0;
  for (int c = 0; c < ColumnTable::kColumns; ++c) longest = std::max(longest, table.count(c));
  // Rows go as far as the longest column, so a run that appended to only some columns still shows
  // its extra cells.
  std::vector<std::vector<std::string>> rows(longest);
  for (std::size_t r = 0; r < longest; ++r)
    for (int c = 0; c < ColumnTable::kColumns; ++c)
      rows[r].emplace_back(r < table.count(c) ? table.cell(r, c) : "<missing>");
  return rows;
}

// Expected copies get the fillers of `copiedFrom`, the row they must have been copied from, rather
// than of their own position.
std::vector<std::vector<std::string>> expectedRows(const std::vector<ExpectedRow>& rows) {
  std::vector<std::vector<std::string>> cells;
  for (const auto& row : rows)
    cells.push_back(rowCells(row.name, row.code, row.link, row.copiedFrom));
  return cells;
}

// "AB12body" tests matching that ignores case against the car name "ab12". "hdr" sits in row 0,
// and "zz" is the one row that belongs to no car.
const std::vector<Row> kWorkedExample = {
    {"hdr", "h", "h7"},
    {"AB12body", "x", "AB12body"},
    {"ab12wheel", "y", "t"},
    {"zz", "z", "z7"},
};

// Colour 0 ("red") is unused, so "blu" and "grn" each copy the two car rows: 2 × 2 = 4 new rows.
// Row 0 is not a car row, but the prefix pass starts at row 1, so only "zz" gets "PF".
TEST(GenerateVariantsTest, WorkedExample) {
  ColumnTable table = makeTable(kWorkedExample);
  GenerateReport report;
  std::string error;
  ASSERT_TRUE(generateVariants(table, "ab12", "PF", {"red", "blu", "grn"}, {"PFr", "PFb", "PFg"},
                               &report, &error))
      << error;

  // Copies are named with the box's "ab12", not the row's "AB12". The blu copy keeps the original
  // cell 7, the grn copy links to the blu copy, and the car row ends up linking to the grn copy.
  EXPECT_EQ(expectedRows({
                {"hdr", "h", "h7", 0},
                {"AB12body", "x", "ab12grnbody", 1},
                {"ab12wheel", "y", "ab12grnwheel", 2},
                {"zz", "PF", "z7", 3},
                {"ab12blubody", "PFb", "AB12body", 1},
                {"ab12bluwheel", "PFb", "t", 2},
                {"ab12grnbody", "PFg", "ab12blubody", 1},
                {"ab12grnwheel", "PFg", "ab12bluwheel", 2},
            }),
            rowsOf(table));
  // Only "zz" counts. "hdr" is in row 0, and the car rows keep their own cell 1.
  EXPECT_EQ(1u, report.prefixedRows);
  EXPECT_EQ(4u, report.appendedRows);
  // One for each car row, whatever the number of colours.
  EXPECT_EQ(2u, report.linkedRows);
}

// Four colours give three copies per car row, and cell 7 reads c3 → c2 → c1 → the original "X" or
// "Y".
TEST(GenerateVariantsTest, Cell7ChainsEachVariantToThePreviousColour) {
  ColumnTable table = makeTable({
      {"hdr", "h", "h7"},
      {"ab12body", "b", "X"},
      {"ab12wheel", "w", "Y"},
  });
  GenerateReport report;
  ASSERT_TRUE(generateVariants(table, "ab12", "PF", {"red", "c1", "c2", "c3"},
                               {"PFr", "N1", "N2", "N3"}, &report, nullptr));

  EXPECT_EQ(expectedRows({
                {"hdr", "h", "h7", 0},
                {"ab12body", "b", "ab12c3body", 1},
                {"ab12wheel", "w", "ab12c3wheel", 2},
                {"ab12c1body", "N1", "X", 1},
                {"ab12c1wheel", "N1", "Y", 2},
                {"ab12c2body", "N2", "ab12c1body", 1},
                {"ab12c2wheel", "N2", "ab12c1wheel", 2},
                {"ab12c3body", "N3", "ab12c2body", 1},
                {"ab12c3wheel", "N3", "ab12c2wheel", 2},
            }),
            rowsOf(table));
  // 2 car rows × 3 colours from index 1 on = 6.
  EXPECT_EQ(6u, report.appendedRows);
}

// The variant rows of the first run begin with the car name, so a second
// run copies them too and their names gain a second colour code.
TEST(GenerateVariantsTest, SecondRunCopiesTheFirstRunsVariants) {
  // After the first run there are 6 rows whose names begin with "ab12": the 2 originals and 4
  // variants. The single colour "wht" therefore appends 6 rows and links 6. Each copy takes its
  // source's cell 7 from before the run; for example, "ab12whtblubody" keeps "AB12body".
  ColumnTable table = makeTable(kWorkedExample);
  ASSERT_TRUE(generateVariants(table, "ab12", "PF", {"red", "blu", "grn"}, {"PFr", "PFb", "PFg"},
                               nullptr, nullptr));
  GenerateReport report;
  ASSERT_TRUE(
      generateVariants(table, "ab12", "PF", {"x", "wht"}, {"PFx", "PFw"}, &report, nullptr));

  EXPECT_EQ(expectedRows({
                {"hdr", "h", "h7", 0},
                {"AB12body", "x", "ab12whtbody", 1},
                {"ab12wheel", "y", "ab12whtwheel", 2},
                {"zz", "PF", "z7", 3},
                {"ab12blubody", "PFb", "ab12whtblubody", 1},
                {"ab12bluwheel", "PFb", "ab12whtbluwheel", 2},
                {"ab12grnbody", "PFg", "ab12whtgrnbody", 1},
                {"ab12grnwheel", "PFg", "ab12whtgrnwheel", 2},
                {"ab12whtbody", "PFw", "ab12grnbody", 1},
                {"ab12whtwheel", "PFw", "ab12grnwheel", 2},
                {"ab12whtblubody", "PFw", "AB12body", 1},
                {"ab12whtbluwheel", "PFw", "t", 2},
                {"ab12whtgrnbody", "PFw", "ab12blubody", 1},
                {"ab12whtgrnwheel", "PFw", "ab12bluwheel", 2},
            }),
            rowsOf(table));
  EXPECT_EQ(6u, report.appendedRows);
  EXPECT_EQ(6u, report.linkedRows);
}

// `linkedRows` and `appendedRows` are checked against the report; `prefixedRows` is left to the
// row comparison.
struct GenerateCase : pvq::test::Labelled {
  std::string carName;
  std::string prefix;
  std::vector<std::string> colours;
  std::vector<std::string> neighbourhoods;
  std::vector<Row> before;
  std::vector<ExpectedRow> after;
  std::size_t linkedRows;
  std::size_t appendedRows;
};

class GenerateVariantsCaseTest : public ::testing::TestWithParam<GenerateCase> {};

TEST_P(GenerateVariantsCaseTest, ProducesTheRows) {
  const GenerateCase& c = GetParam();
  ColumnTable table = makeTable(c.before);
  GenerateReport report;
  std::string error;
  ASSERT_TRUE(
      generateVariants(table, c.carName, c.prefix, c.colours, c.neighbourhoods, &report, &error))
      << error;
  // The comparison covers every cell, so a misplaced copy, prefix or link fails here.
  EXPECT_EQ(expectedRows(c.after), rowsOf(table));
  EXPECT_EQ(c.linkedRows, report.linkedRows);
  EXPECT_EQ(c.appendedRows, report.appendedRows);
}

const std::vector<std::string> kTwoColours = {"red", "blu"};
const std::vector<std::string> kTwoCodes = {"PFr", "PFb"};
// One car row between a header row and a row of another car. With at most one colour it appends
// nothing, which gives kCarAndOthersPrefixed.
const std::vector<Row> kCarAndOthers = {
    {"hdr", "h", "h7"},
    {"ab12body", "b", "L"},
    {"zz", "z", "z7"},
};
// kCarAndOthers after a run that appends nothing.
const std::vector<ExpectedRow> kCarAndOthersPrefixed = {
    {"hdr", "h", "h7", 0},
    {"ab12body", "b", "L", 1},
    {"zz", "PF", "z7", 2},
};

// These cases show that an empty table passes and changes nothing, and that with no colours the
// prefix pass still runs. A car row in row 0 is copied even though row 0 is never prefixed. "ab1"
// is shorter than "ab12", so it is not a car row. An empty car name matches every row, so none is
// prefixed. Neighbourhood codes beyond the colours are not used.
INSTANTIATE_TEST_SUITE_P(
    EdgeCases, GenerateVariantsCaseTest,
    ::testing::Values(
        GenerateCase{"EmptyTable", "ab12", "PF", kTwoColours, kTwoCodes, {}, {}, 0, 0},
        GenerateCase{"NoColourStillRunsPrefixPass",
                     "ab12",
                     "PF",
                     {},
                     {},
                     kCarAndOthers,
                     kCarAndOthersPrefixed,
                     0,
                     0},
        GenerateCase{"OneColourIsNeverUsed",
                     "ab12",
                     "PF",
                     {"red"},
                     {"PFr"},
                     kCarAndOthers,
                     kCarAndOthersPrefixed,
                     0,
                     0},
        GenerateCase{"NoCarRowPrefixesFromRow1On",
                     "qq",
                     "PF",
                     kTwoColours,
                     kTwoCodes,
                     kCarAndOthers,
                     {{"hdr", "h", "h7", 0}, {"ab12body", "PF", "L", 1}, {"zz", "PF", "z7", 2}},
                     0,
                     0},
        GenerateCase{"RowZeroCarRowIsCopied",
                     "ab12",
                     "PF",
                     kTwoColours,
                     kTwoCodes,
                     {{"ab12hdr", "h", "h7"}, {"zz", "z", "z7"}},
                     {{"ab12hdr", "h", "ab12bluhdr", 0},
                      {"zz", "PF", "z7", 1},
                      {"ab12bluhdr", "PFb", "h7", 0}},
                     1,
                     1},
        GenerateCase{"MatchIgnoresCaseNameKeepsBoxCase",
                     "aB12",
                     "PF",
                     kTwoColours,
                     kTwoCodes,
                     {{"AB12body", "x", "L"}, {"ab12WHEEL", "y", "M"}},
                     {{"AB12body", "x", "aB12blubody", 0},
                      {"ab12WHEEL", "y", "aB12bluWHEEL", 1},
                      {"aB12blubody", "PFb", "L", 0},
                      {"aB12bluWHEEL", "PFb", "M", 1}},
                     2,
                     2},
        GenerateCase{"AccentedNameMatchesIgnoringCase",
                     "\xE9t\xE9",
                     "PF",
                     kTwoColours,
                     kTwoCodes,
                     {{"hdr", "h", "h7"}, {"\xC9T\xC9x", "x", "L"}},
                     {{"hdr", "h", "h7", 0},
                      {"\xC9T\xC9x", "x",
                       "\xE9t\xE9"
                       "blux",
                       1},
                      {"\xE9t\xE9"
                       "blux",
                       "PFb", "L", 1}},
                     1,
                     1},
        GenerateCase{
            "CellEqualToCarNameGetsNamePlusColour",
            "ab12",
            "PF",
            kTwoColours,
            kTwoCodes,
            {{"hdr", "h", "h7"}, {"AB12", "x", "L"}},
            {{"hdr", "h", "h7", 0}, {"AB12", "x", "ab12blu", 1}, {"ab12blu", "PFb", "L", 1}},
            1,
            1},
        GenerateCase{"CellShorterThanCarNameIsNotACarRow",
                     "ab12",
                     "PF",
                     kTwoColours,
                     kTwoCodes,
                     {{"hdr", "h", "h7"}, {"ab1", "x", "L"}},
                     {{"hdr", "h", "h7", 0}, {"ab1", "PF", "L", 1}},
                     0,
                     0},
        GenerateCase{"EmptyCarNameCopiesEveryRow",
                     "",
                     "PF",
                     kTwoColours,
                     kTwoCodes,
                     {{"hdr", "h", "h7"}, {"zz", "z", "z7"}},
                     {{"hdr", "h", "bluhdr", 0},
                      {"zz", "z", "bluzz", 1},
                      {"bluhdr", "PFb", "h7", 0},
                      {"bluzz", "PFb", "z7", 1}},
                     2,
                     2},
        GenerateCase{"EmptyPrefixEmptiesOtherRowsCell1",
                     "ab12",
                     "",
                     kTwoColours,
                     {"r", "b"},
                     kCarAndOthers,
                     {{"hdr", "h", "h7", 0},
                      {"ab12body", "b", "ab12blubody", 1},
                      {"zz", "", "z7", 2},
                      {"ab12blubody", "b", "L", 1}},
                     1,
                     1},
        GenerateCase{"CarRowsKeepTheirOrderWithinEachColour",
                     "ab12",
                     "PF",
                     {"red", "blu", "grn"},
                     {"PFr", "PFb", "PFg"},
                     {{"ab12b", "1", "B"}, {"zz", "z", "z7"}, {"AB12a", "2", "A"}},
                     {{"ab12b", "1", "ab12grnb", 0},
                      {"zz", "PF", "z7", 1},
                      {"AB12a", "2", "ab12grna", 2},
                      {"ab12blub", "PFb", "B", 0},
                      {"ab12blua", "PFb", "A", 2},
                      {"ab12grnb", "PFg", "ab12blub", 0},
                      {"ab12grna", "PFg", "ab12blua", 2}},
                     2,
                     4},
        GenerateCase{
            "ExtraNeighbourhoodCodesAreIgnored",
            "ab12",
            "PF",
            kTwoColours,
            {"PFr", "PFb", "PFx"},
            {{"hdr", "h", "h7"}, {"ab12", "x", "L"}},
            {{"hdr", "h", "h7", 0}, {"ab12", "x", "ab12blu", 1}, {"ab12blu", "PFb", "L", 1}},
            1,
            1}),
    pvq::test::byLabel);

// A table of `carRows` car rows behind `otherRows` rows of another car.
ColumnTable bigTable(std::size_t otherRows, std::size_t carRows) {
  ColumnTable table;
  // One reserve up front, so the thousands of appends below do not regrow the columns again and
  // again.
  table.reserve(otherRows + carRows);
  for (std::size_t r = 0; r < otherRows + carRows; ++r) {
    // Other-car rows are named "zz0" onward, and car rows go on counting from there, so with 3
    // other rows the first car row is "ab123".
    const std::string name = (r < otherRows ? "zz" : "ab12") + std::to_string(r);
    for (int c = 0; c < ColumnTable::kColumns; ++c) table.append(c, c == 0 ? name : filler(r, c));
  }
  return table;
}

const std::vector<std::string> kFourColours = {"red", "blu", "grn", "wht"};
const std::vector<std::string> kFourCodes = {"PFr", "PFb", "PFg", "PFw"};

// 3 + 8191 = 8194 rows, and 8191 car rows × 3 colours = 24573 new rows, so 8194 + 24573 = 32767 =
// kMaxEntries exactly. The last row written is the "wht" copy of the last car row, "ab128193",
// whose tail after "ab12" is "8193".
TEST(GenerateVariantsTest, FillsTheTableUpToItsLastRow) {
  ColumnTable table = bigTable(3, 8191);
  GenerateReport report;
  std::string error;
  ASSERT_TRUE(generateVariants(table, "ab12", "PF", kFourColours, kFourCodes, &report, &error))
      << error;
  EXPECT_EQ(24573u, report.appendedRows);
  for (int c = 0; c < ColumnTable::kColumns; ++c)
    EXPECT_EQ(ColumnTable::kMaxEntries, table.count(c)) << "column " << c;
  EXPECT_EQ("ab12wht8193", table.cell(ColumnTable::kMaxEntries - 1, 0));
}

struct RefusalCase : pvq::test::Labelled {
  // A factory rather than a table, so each case builds its own table inside the test.
  std::function<ColumnTable()> makeTable;
  std::vector<std::string> colours;
  std::vector<std::string> neighbourhoods;
  std::string error;
};

class GenerateVariantsRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(GenerateVariantsRefusalTest, ChangesNothing) {
  const RefusalCase& c = GetParam();
  ColumnTable table = c.makeTable();
  const auto before = rowsOf(table);
  const std::size_t rowsBefore = table.rowCount();
  GenerateReport report;
  // A marker value: it must still read 99 afterwards, which shows that a refused run leaves the
  // report alone.
  report.appendedRows = 99;
  std::string error;

  EXPECT_FALSE(generateVariants(table, "ab12", "PF", c.colours, c.neighbourhoods, &report, &error));
  EXPECT_EQ(c.error, error);
  EXPECT_EQ(rowsBefore, table.rowCount());
  // The row comparison includes ragged rows shown as "<missing>", so a partial change to any
  // column would show.
  EXPECT_EQ(before, rowsOf(table));
  EXPECT_EQ(99u, report.appendedRows);
}

// The worked example's table with a short row after it, as the parser
// leaves a text that has `cells` stray cells after its last full row.
ColumnTable withShortLastRow(int cells) {
  ColumnTable table = makeTable(kWorkedExample);
  // Only columns 0 to `cells`-1 get a cell, so the later columns are one short. Column 0 gets a
  // CR, as a stray line end would leave.
  for (int c = 0; c < cells; ++c) table.append(c, c == 0 ? "\r" : "s");
  return table;
}

// The advice given for every short row except one missing only its last cell.
const std::string kMendAdvice =
    ". Remove that row from the car file and load the file again. The usual "
    "cause is a stray cell after the last full row, such as a CR LF at the "
    "end of a file an older tool saved.";

// The four full rows put the short row at row 5. With 11 cells, only cell 11, the last, is
// missing, and the line-end advice is given instead; 10 cells still get the advice to remove the
// row. bigTable(4, 8191) gives 8195 + 24573 = 32768, one past 32767.
INSTANTIATE_TEST_SUITE_P(
    Refusals, GenerateVariantsRefusalTest,
    ::testing::Values(RefusalCase{"StrayCellAfterLastRow",
                                  [] { return withShortLastRow(1); },
                                  {"red", "blu"},
                                  {"PFr", "PFb"},
                                  "row 5 (counting from 1) "
                                  "has 1 of its 12 cells; cell 1 is the first one missing" +
                                      kMendAdvice},
                      RefusalCase{"ShortLastRowEvenWithoutColours",
                                  [] { return withShortLastRow(7); },
                                  {},
                                  {},
                                  "row 5 (counting from 1) "
                                  "has 7 of its 12 cells; cell 7 is the first one missing" +
                                      kMendAdvice},
                      RefusalCase{"LastRowWithoutItsLineEnd",
                                  [] { return withShortLastRow(11); },
                                  {"red", "blu"},
                                  {"PFr", "PFb"},
                                  "row 5 (counting from 1) "
                                  "has 11 of its 12 cells; cell 11 is the first one missing. "
                                  "The last row has no line end after its last cell, so that "
                                  "cell was not read. Add a line end (the row separator) at the "
                                  "end of the car file and load the file again."},
                      RefusalCase{"TenCellsStillAdviseRemovingTheRow",
                                  [] { return withShortLastRow(10); },
                                  {"red", "blu"},
                                  {"PFr", "PFb"},
                                  "row 5 (counting from 1) "
                                  "has 10 of its 12 cells; cell 10 is the first one missing" +
                                      kMendAdvice},
                      RefusalCase{"FewerNeighbourhoodCodesThanColours",
                                  [] { return makeTable(kWorkedExample); },
                                  {"red", "blu", "grn"},
                                  {"PFr", "PFb"},
                                  "there are 3 colour codes "
                                  "but only 2 neighbourhood codes; each colour code needs its "
                                  "own."},
                      RefusalCase{"OneColourWithoutNeighbourhoodCode",
                                  [] { return makeTable(kWorkedExample); },
                                  {"red"},
                                  {},
                                  "there is 1 colour code "
                                  "but only 0 neighbourhood codes; each colour code needs its "
                                  "own."},
                      RefusalCase{"OneRowPastTheLimit", [] { return bigTable(4, 8191); },
                                  kFourColours, kFourCodes,
                                  "this run would make the "
                                  "table 32768 rows long (8195 now and 24573 new), more than "
                                  "the 32767 rows a car file can hold. Use fewer colour "
                                  "codes."}),
    pvq::test::byLabel);

// The first run has 2 car rows and one used colour, so 4 + 2 = 6 rows, and `error` keeps its text
// on success. The second run has no neighbourhood codes and is refused with both pointers null,
// leaving the table at 6 rows.
TEST(GenerateVariantsTest, ReportAndErrorAreOptional) {
  ColumnTable table = makeTable(kWorkedExample);
  std::string error = "untouched";
  ASSERT_TRUE(
      generateVariants(table, "ab12", "PF", {"red", "blu"}, {"PFr", "PFb"}, nullptr, &error));
  EXPECT_EQ("untouched", error);
  EXPECT_EQ(6u, table.rowCount());

  EXPECT_FALSE(generateVariants(table, "ab12", "PF", {"red", "blu"}, {}, nullptr, nullptr));
  EXPECT_EQ(6u, table.rowCount());
}

}  // namespace
}  // namespace pvq
