// SPDX-License-Identifier: MIT
#include "table/car_file_check.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "testing/labelled_case.h"

namespace pvq {
namespace {

// A row of twelve cells named `name`, without its line end.
std::string row(const std::string& name) { return name + ",b,c,d,e,f,g,h,i,j,k,l"; }

// Each row is named "r" plus its index, so no two names clash and none begins with "ab12". The
// text opens with "n" as the leading character, and every line, the last included, gets lineEnd.
std::string rows(int count, const std::string& lineEnd) {
  std::string text = "n";
  for (int r = 0; r < count; ++r) text += row("r" + std::to_string(r)) + lineEnd;
  return text;
}

// Formats an OddRow the way the cases spell it, and gives "none" for an empty optional. For
// example, {2, 11, true} gives "row 2: 11 cells, no line end". "1 cells" is not made singular, and
// the cases expect it that way.
std::string describe(const std::optional<OddRow>& odd) {
  if (!odd) return "none";
  return "row " + std::to_string(odd->row) + ": " + std::to_string(odd->cells) + " cells" +
         (odd->lineEndMissing ? ", no line end" : "");
}

// The fields are initialised positionally, with the first braced value going to the Labelled base.
// Every case must therefore list its values in this field order. The problems vector holds the
// expected sentences in the order problems emits them.
struct CheckCase : pvq::test::Labelled {
  std::string bytes;
  std::optional<std::string> carName;
  std::size_t rows;
  const char* style;
  const char* shortRow;
  const char* longRow;
  std::size_t strayCrs;
  std::optional<std::size_t> carRows;
  std::vector<std::string> problems;
};

// This fixture adds nothing; each TEST_P instance takes one CheckCase through GetParam.
class CarFileCheckTest : public testing::TestWithParam<CheckCase> {};

TEST_P(CarFileCheckTest, FindsWhatTheWindowWouldMeet) {
  const CheckCase& c = GetParam();
  // The string_view looks into the case's own string, which outlives the call.
  const CarFileFindings found = inspectCarFile(
      c.bytes, c.carName ? std::optional<std::string_view>(*c.carName) : std::nullopt);
  // Every parameterised case is empty or begins with a non-separator. Unreadable text is checked
  // in a separate test below.
  EXPECT_TRUE(found.readable);
  EXPECT_EQ(found.rows, c.rows);
  EXPECT_EQ(lineEndStyle(found), c.style);
  EXPECT_EQ(describe(found.firstShortRow), c.shortRow);
  EXPECT_EQ(describe(found.firstLongRow), c.longRow);
  EXPECT_EQ(found.strayCrs, c.strayCrs);
  EXPECT_EQ(found.carRows, c.carRows);
  // The whole vector is compared, so sentence order matters. In ALongRowAndAShortOneAfterIt, the
  // short row's sentence comes before the long row's.
  EXPECT_EQ(problems(found), c.problems);
}

// These cases yield no problem sentence. In the case-folding case, the first two names are
// expected to begin with the car name ignoring case, while "ab1" is too short, giving 2. A last
// row ended by a comma keeps its 12 cells: that comma ends cell twelve and moves cellStart to the
// end, so nothing is dropped, and with no LF the style is "none". 32767 rows draws no row-limit
// sentence.
INSTANTIATE_TEST_SUITE_P(Sound, CarFileCheckTest,
                         testing::Values(CheckCase{"LFLineEnds",
                                                   "n" + row("ab12body") + "\n" + row("zz") + "\n",
                                                   "ab12",
                                                   2,
                                                   "LF",
                                                   "none",
                                                   "none",
                                                   0,
                                                   1,
                                                   {}},
                                         CheckCase{"CRLFLineEnds",
                                                   rows(3, "\r\n"),
                                                   std::nullopt,
                                                   3,
                                                   "CR LF",
                                                   "none",
                                                   "none",
                                                   0,
                                                   std::nullopt,
                                                   {}},
                                         CheckCase{"CarRowsMatchedIgnoringCaseAccentedLettersToo",
                                                   "n" + row("AB12\xC9tail") + "\n" +
                                                       row("ab12\xE9") + "\n" + row("ab1") + "\n",
                                                   "ab12\xE9",
                                                   3,
                                                   "LF",
                                                   "none",
                                                   "none",
                                                   0,
                                                   2,
                                                   {}},
                                         CheckCase{"LastRowEndedByACommaInsteadOfALineEnd",
                                                   "n" + row("a") + ",",
                                                   std::nullopt,
                                                   1,
                                                   "none",
                                                   "none",
                                                   "none",
                                                   0,
                                                   std::nullopt,
                                                   {}},
                                         CheckCase{"AtTheRowLimit",
                                                   rows(32767, "\n"),
                                                   std::nullopt,
                                                   32767,
                                                   "LF",
                                                   "none",
                                                   "none",
                                                   0,
                                                   std::nullopt,
                                                   {}}),
                         pvq::test::byLabel);

// In CRAloneAsLineEnd no LF ends a line, so the 22 commas make one 22-cell line with no line end.
// The trailing "l\r" is 2 dropped bytes, and 22 cells round up to 2 rows. In
// NoClashOfNamesReadShifted, 37 cells make 4 rows. The names read are "a" and the thirteenth cell
// "x", and then collection stops before the two "l" cells that would clash. In
// TextAfterTheLastLineEndWithoutASeparator, the 3 dropped bytes are folded into the no-cell
// sentence.
INSTANTIATE_TEST_SUITE_P(
    Problems, CarFileCheckTest,
    testing::Values(
        CheckCase{"OnlyTheFinalLineEndMissing",
                  "n" + row("a") + "\n" + row("b"),
                  std::nullopt,
                  2,
                  "LF",
                  "row 2: 11 cells, no line end",
                  "none",
                  0,
                  std::nullopt,
                  {"only the final line end is missing: without it row 2 has 11 of its 12 "
                   "cells"}},
        CheckCase{"AStrayCRLFAfterTheLastRow",
                  "n" + row("a") + "\n\r\n",
                  std::nullopt,
                  2,
                  "mixed",
                  "row 2: 1 cells",
                  "none",
                  0,
                  std::nullopt,
                  {"row 2 has 1 of its 12 cells", "its line ends are mixed: 1 LF and 1 CR LF"}},
        CheckCase{"AShortRowBeforeAFullOne",
                  "n" + row("a").substr(2) + "\n" + row("b") + "\n",
                  std::nullopt,
                  2,
                  "LF",
                  "row 1: 11 cells",
                  "none",
                  0,
                  std::nullopt,
                  {"row 1 has 11 of its 12 cells; every later row is read shifted"}},
        CheckCase{"ALongRowAndAShortOneAfterIt",
                  "n" + row("a") + ",m\n" + row("b").substr(2) + "\n",
                  std::nullopt,
                  2,
                  "LF",
                  "row 2: 11 cells",
                  "row 1: 13 cells",
                  0,
                  std::nullopt,
                  {"row 2 has 11 of its 12 cells",
                   "row 1 has 13 cells, more than 12; every later row is read shifted"}},
        CheckCase{"AStrayCRInsideACell",
                  "n" + row("a\rb") + "\n" + row("c") + "\r\n",
                  std::nullopt,
                  2,
                  "mixed",
                  "none",
                  "none",
                  1,
                  std::nullopt,
                  {"its line ends are mixed: 1 LF and 1 CR LF",
                   "1 stray CR, the first in row 1: a CR not right before an LF is part of a "
                   "cell"}},
        CheckCase{"CRAloneAsLineEnd",
                  rows(2, "\r"),
                  std::nullopt,
                  2,
                  "CR",
                  "none",
                  "row 1: 22 cells, no line end",
                  2,
                  std::nullopt,
                  {"row 1 has 22 cells, more than 12",
                   "the last 2 bytes follow the last separator, so no cell takes them",
                   "its lines end in CR alone, which ends no row",
                   "2 stray CRs, the first in row 1: a CR not right before an LF is part of a "
                   "cell"}},
        CheckCase{"TextAfterTheLastLineEndWithoutASeparator",
                  "n" + row("a") + "\nabc",
                  std::nullopt,
                  1,
                  "LF",
                  "row 2: 0 cells, no line end",
                  "none",
                  0,
                  std::nullopt,
                  {"row 2 has no cell: no separator follows its text"}},
        CheckCase{"NamesSharedByRowsIgnoringCase",
                  "n" + row("wheel") + "\n" + row("body") + "\n" + row("WHEEL") + "\n" +
                      row("\xE9t") + "\n" + row("wheel") + "\n" + row("\xC9T") + "\n",
                  std::nullopt,
                  6,
                  "LF",
                  "none",
                  "none",
                  0,
                  std::nullopt,
                  {"2 row names are shared by several rows, ignoring case; the game finds a row "
                   "by its name. The first: \"wheel\", in rows 1, 3 and 5"}},
        // After a row of the wrong length, the cells read as names are other
        // cells of the lines: equal ones there are no clash.
        CheckCase{"NoClashOfNamesReadShifted",
                  "n" + row("a") + ",x\n" + row("b") + "\n" + row("b") + "\n",
                  std::nullopt,
                  4,
                  "LF",
                  "none",
                  "row 1: 13 cells",
                  0,
                  std::nullopt,
                  {"row 1 has 13 cells, more than 12; every later row is read shifted"}},
        CheckCase{"AShortLastRowWithoutItsLineEnd",
                  "n" + row("a") + "\nz,b,c",
                  std::nullopt,
                  2,
                  "LF",
                  "row 2: 2 cells, no line end",
                  "none",
                  0,
                  std::nullopt,
                  {"row 2 has 2 of its 12 cells, and no line end"}},
        CheckCase{"AnEmptyFile",
                  "",
                  std::nullopt,
                  0,
                  "none",
                  "none",
                  "none",
                  0,
                  std::nullopt,
                  {"it holds no row"}},
        CheckCase{"TheLeadingCharacterAlone",
                  "n",
                  "ab12",
                  0,
                  "none",
                  "none",
                  "none",
                  0,
                  0,
                  {"it holds no row", "no row's cell 0 begins with the car name"}},
        CheckCase{"NoRowOfTheCar",
                  rows(2, "\n"),
                  "ab12",
                  2,
                  "LF",
                  "none",
                  "none",
                  0,
                  0,
                  {"no row's cell 0 begins with the car name"}},
        CheckCase{"PastTheRowLimit",
                  rows(32768, "\n"),
                  std::nullopt,
                  32768,
                  "LF",
                  "none",
                  "none",
                  0,
                  std::nullopt,
                  {"it holds 32768 rows, more than the 32767 a car file can hold"}}),
    pvq::test::byLabel);

// The window's reading fails at once on these, so nothing else is counted.
TEST(CarFileCheck, TextBeginningWithASeparatorCannotBeRead) {
  // Both inputs put a separator where the leading character belongs.
  for (const std::string& bytes : {"," + row("a") + "\n", "\n" + row("a") + "\n"}) {
    // The name "a" is passed, yet carRows stays empty because inspectCarFile returns before
    // setting it. So no car-name sentence joins the single one expected.
    const CarFileFindings found = inspectCarFile(bytes, "a");
    EXPECT_FALSE(found.readable);
    EXPECT_EQ(found.rows, 0u);
    EXPECT_EQ(problems(found),
              std::vector<std::string>{"it begins with a separator (\",\" or LF) where the "
                                       "leading character belongs, so it cannot be read"});
  }
}

// The leading character is no cell content: a CR there neither ends a
// line nor strays.
TEST(CarFileCheck, LeadingCarriageReturnIsNoLineEnd) {
  // A leading CR is skipped because the stray-CR search starts at byte 1 and the CR LF check needs
  // i >= 2. It is neither stray nor a CR LF, and the one LF makes the style "LF".
  const CarFileFindings found = inspectCarFile("\r" + row("a") + "\n");
  EXPECT_EQ(found.rows, 1u);
  EXPECT_EQ(found.strayCrs, 0u);
  EXPECT_EQ(lineEndStyle(found), "LF");
  EXPECT_EQ(problems(found), std::vector<std::string>{});
}

}  // namespace
}  // namespace pvq
