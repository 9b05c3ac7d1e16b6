// SPDX-License-Identifier: MIT
#include "variants/neighbourhood_code.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "testing/labelled_case.h"

namespace pvq {
namespace {

// The first braced value of each case fills the Labelled base, whose label byLabel uses to name
// the generated test.
struct NeighbourhoodCase : pvq::test::Labelled {
  std::string prefix;
  std::string colour;
  std::string expected;
};

class NeighbourhoodCodeTest : public ::testing::TestWithParam<NeighbourhoodCase> {};

// The prefix is never shortened and the case of both inputs is kept. For example, "ABCDE" with
// "blue" gives "ABCDEb", and "pf" with "Red" gives "pfR".
TEST_P(NeighbourhoodCodeTest, IsPrefixThenFirstCharacterOfColour) {
  const NeighbourhoodCase& c = GetParam();
  EXPECT_EQ(c.expected, neighbourhoodCode(c.prefix, c.colour));
}

// An empty colour adds nothing to the prefix. A high byte counts as one character, and a comma is
// copied as it is rather than rejected here.
INSTANTIATE_TEST_SUITE_P(
    Cases, NeighbourhoodCodeTest,
    ::testing::Values(NeighbourhoodCase{"TwoLetterPrefix", "PF", "red", "PFr"},
                      NeighbourhoodCase{"EmptyColourGivesPrefixAlone", "PF", "", "PF"},
                      NeighbourhoodCase{"EmptyPrefixGivesFirstCharacterAlone", "", "red", "r"},
                      NeighbourhoodCase{"BothEmpty", "", "", ""},
                      NeighbourhoodCase{"OneCharacterColour", "PF", "x", "PFx"},
                      NeighbourhoodCase{"FiveCharacterPrefixKeptWhole", "ABCDE", "blue", "ABCDEb"},
                      NeighbourhoodCase{"CaseKept", "pf", "Red", "pfR"},
                      NeighbourhoodCase{"HighByteTakenAsOneCharacter", "PF", "\xE9t", "PF\xE9"},
                      NeighbourhoodCase{"CommaTakenAsIs", "PF", ",x", "PF,"}),
    pvq::test::byLabel);

}  // namespace
}  // namespace pvq
