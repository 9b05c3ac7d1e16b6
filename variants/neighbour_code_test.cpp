/*
 * Checks neighbourCode against a table of prefix and colour pairs. The expected code is the whole
 * prefix followed by the colour's first byte, or the prefix alone when the colour is empty. Each
 * case is named by its label, both in the generated test name and, through PrintTo, in failure
 * output.
 */
#include "neighbour_code.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace pvq {
namespace {

// `label` becomes the gtest case name through the lambda below, so it must stay a valid test-name
// identifier.
struct NeighbourCase {
  const char* label;
  std::string prefix;
  std::string colour;
  std::string expected;
};

// Names the case in failure output instead of dumping its bytes.
void PrintTo(const NeighbourCase& c, std::ostream* os) { *os << c.label; }

class NeighbourCodeTest : public ::testing::TestWithParam<NeighbourCase> {};

TEST_P(NeighbourCodeTest, IsPrefixThenFirstCharacterOfColour) {
  const NeighbourCase& c = GetParam();
  EXPECT_EQ(c.expected, neighbourCode(c.prefix, c.colour));
}

// "\xE9t" gives "PF\xE9": a byte above 0x7F counts as one character, with no multi-byte handling.
// A leading comma is copied as it is, not rejected.
INSTANTIATE_TEST_SUITE_P(
    Cases, NeighbourCodeTest,
    ::testing::Values(
        NeighbourCase{"TwoLetterPrefix", "PF", "red", "PFr"},
        NeighbourCase{"EmptyColourGivesPrefixAlone", "PF", "", "PF"},
        NeighbourCase{"EmptyPrefixGivesFirstCharacterAlone", "", "red", "r"},
        NeighbourCase{"BothEmpty", "", "", ""},
        NeighbourCase{"OneCharacterColour", "PF", "x", "PFx"},
        NeighbourCase{"FiveCharacterPrefixKeptWhole", "ABCDE", "blue",
                      "ABCDEb"},
        NeighbourCase{"CaseKept", "pf", "Red", "pfR"},
        NeighbourCase{"HighByteTakenAsOneCharacter", "PF", "\xE9t",
                      "PF\xE9"},
        NeighbourCase{"CommaTakenAsIs", "PF", ",x", "PF,"}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace pvq
