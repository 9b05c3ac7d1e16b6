// SPDX-License-Identifier: MIT
#include "variants/cell_breaks.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "testing/labelled_case.h"

namespace pvq {
namespace {

// One case of the table below. The first braced value fills the Labelled base, whose label byLabel
// turns into the test's name; `at` is the index of the first character that would end a cell, or
// nullopt when none would.
struct BreakCase : test::Labelled {
  std::string text;
  std::string rowSeparator;
  std::optional<std::size_t> at;
};

class CellBreakTest : public ::testing::TestWithParam<BreakCase> {};

TEST_P(CellBreakTest, FindsWhatWouldEndACell) {
  const BreakCase& c = GetParam();
  // Both sides are optionals, so a case that expects nullopt fails when any break is found, and a
  // case that expects a position fails on a different position as well as on none.
  EXPECT_EQ(c.at, cellBreakIn(c.text, c.rowSeparator));
}

// Worked cases: "0,1" breaks at the comma, index 1, and "\r01" at index 0. With separator "<>",
// "a<>b" breaks at 1, but "a<b>" holds no break because only the whole two-character separator
// counts. An empty separator matches nothing, so "ab" gives nullopt. "a;b,c" gives 1, the earliest
// of its two breaks.
INSTANTIATE_TEST_SUITE_P(
    Cases, CellBreakTest,
    ::testing::Values(BreakCase{{"Plain"}, "PF x;1", "\n", std::nullopt},
                      BreakCase{{"Empty"}, "", "\n", std::nullopt},
                      BreakCase{{"Comma"}, "0,1", "\n", 1},
                      BreakCase{{"LineFeed"}, "01\n", "\n", 2},
                      BreakCase{{"CarriageReturn"}, "\r01", "\n", 0},
                      // LF and CR break rows wherever the row separator is.
                      BreakCase{{"LineFeedWithAnotherSeparator"}, "a\nb", ";", 1},
                      BreakCase{{"OneCharacterSeparator"}, "a;b", ";", 1},
                      BreakCase{{"LongerSeparatorWhole"}, "a<>b", "<>", 1},
                      BreakCase{{"LongerSeparatorInPartIsFine"}, "a<b>", "<>", std::nullopt},
                      BreakCase{{"EmptySeparatorMatchesNothing"}, "ab", "", std::nullopt},
                      BreakCase{{"TheFirstOfSeveral"}, "a;b,c", ";", 1}),
    test::byLabel);

// Colours and codes are named by index plus one, and characters by position plus one. Colour index
// 1 is "0,2", with its comma at index 1, so the message reads "colour 2" and "character 2". With
// both a bad colour and a bad code present, the colour is the one reported.
TEST(CellBreakInCodesTest, NamesTheCodeAndThePosition) {
  const std::vector<std::string> colours = {"01", "0,2", "03"};
  const std::vector<std::string> codes = {"PF0", "PF0", "P\n0"};
  EXPECT_EQ(std::optional<std::string>(
                "colour 2 holds a comma at character 2, which would break its cell in the car "
                "file: a cell cannot hold a comma, the row separator, a CR or an LF"),
            cellBreakInCodes("PF", colours, codes, "\n"));
  EXPECT_EQ(std::optional<std::string>(
                "neighbourhood code 3 holds a line feed (LF) at character 2, which would break "
                "its cell in the car file: a cell cannot hold a comma, the row separator, a CR "
                "or an LF"),
            cellBreakInCodes("PF", {"01", "02", "03"}, codes, "\n"));
  // The prefix ";F" under separator ";" holds the separator at its first character, and the
  // message reports it even though no colours or codes are given.
  EXPECT_EQ(std::optional<std::string>(
                "the prefix holds the row separator at character 1, which would break its cell "
                "in the car file: a cell cannot hold a comma, the row separator, a CR or an LF"),
            cellBreakInCodes(";F", {}, {}, ";"));
}

// Entry 0 of both lists holds commas ("0,1" and "P,F"), yet nothing is reported, because entry 0
// stands for the car's own colour and is never written.
TEST(CellBreakInCodesTest, TheFirstColourIsNeverWrittenSoNeverChecked) {
  EXPECT_EQ(std::nullopt, cellBreakInCodes("PF", {"0,1", "02"}, {"P,F", "PF0"}, "\n"));
}

}  // namespace
}  // namespace pvq
