// SPDX-License-Identifier: MIT
#include "variants/car_row.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/labelled_case.h"

namespace pvq {
namespace {

// One cell and one car name, with the result beginsWithCarName is expected to give.
struct MatchCase : pvq::test::Labelled {
  std::string cell;
  std::string carName;
  bool matches;
};

class BeginsWithCarNameTest : public ::testing::TestWithParam<MatchCase> {};

TEST_P(BeginsWithCarNameTest, Matches) {
  const MatchCase& c = GetParam();
  EXPECT_EQ(c.matches, beginsWithCarName(c.cell, c.carName));
}

// The escaped cases compare single bytes of the car files' code page: accented pairs that match
// either way, a letter with no partner of the other case, and two bytes that are not letters. A CR
// after the name still matches, because only the start of the cell is compared. An empty name
// matches any cell, the empty one too.
INSTANTIATE_TEST_SUITE_P(
    Cases, BeginsWithCarNameTest,
    ::testing::Values(MatchCase{"SameCase", "ab12body", "ab12", true},
                      MatchCase{"CellUpperNameLower", "AB12body", "ab12", true},
                      MatchCase{"MixedCaseBothSides", "aB12x", "Ab12", true},
                      MatchCase{"EqualToName", "ab12", "AB12", true},
                      MatchCase{"ShorterThanName", "ab1", "ab12", false},
                      MatchCase{"EmptyCellNonEmptyName", "", "ab12", false},
                      MatchCase{"DiffersInsideName", "ab13body", "ab12", false},
                      MatchCase{"NameNotAtStart", "xab12", "ab12", false},
                      MatchCase{"EmptyNameMatchesAnyCell", "zz", "", true},
                      MatchCase{"EmptyNameMatchesEmptyCell", "", "", true},
                      MatchCase{"AccentedLetters", "\xC9t\xE9x", "\xE9T\xC9", true},
                      MatchCase{"YDiaeresisPair",
                                "\x9F"
                                "a",
                                "\xFF", true},
                      MatchCase{"SharpSHasNoPartner", "SS", "\xDF", false},
                      MatchCase{"DivisionSignIsNotALetter", "\xD7", "\xF7", false},
                      MatchCase{"TrailingCrAfterName", "ab12\r", "ab12", true}),
    pvq::test::byLabel);

}  // namespace
}  // namespace pvq
