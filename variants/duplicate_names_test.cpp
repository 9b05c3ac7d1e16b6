// SPDX-License-Identifier: MIT
#include "variants/duplicate_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/labelled_case.h"
#include "testing/named_rows.h"
#include "variants/variant_generator.h"

namespace pvq {
namespace {

using test::namedRows;

const std::vector<std::string> kCar = {"hdr", "ab12body", "ab12wheel", "zz"};

ColumnTable afterOneRun(const std::vector<std::string>& colours) {
  ColumnTable table = namedRows(kCar);
  const std::vector<std::string> codes(colours.size(), "PF");
  EXPECT_TRUE(generateVariants(table, "ab12", "PF", colours, codes, nullptr, nullptr));
  return table;
}

struct VariantCase : test::Labelled {
  ColumnTable table;
  std::string carName;
  std::vector<std::string> colours;
  std::size_t count;
  std::string first;
};

class DuplicatedVariantNamesTest : public ::testing::TestWithParam<VariantCase> {};

TEST_P(DuplicatedVariantNamesTest, CountsTheNewRowsWhoseNameIsTaken) {
  const VariantCase& c = GetParam();
  const DuplicatedVariantNames found = duplicatedVariantNames(c.table, c.carName, c.colours);
  EXPECT_EQ(c.count, found.count);
  EXPECT_EQ(c.first, found.first);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DuplicatedVariantNamesTest,
    ::testing::Values(
        VariantCase{{"NewNamesOnly"}, namedRows(kCar), "ab12", {"red", "blu", "grn"}, 0, ""},
        VariantCase{{"OneColourMakesNoRow"}, namedRows(kCar), "ab12", {""}, 0, ""},
        // The second run copies the first run's rows too; with the same
        // colours every name of the original rows' copies exists already.
        VariantCase{{"SecondRunWithTheSameColours"},
                    afterOneRun({"red", "blu"}),
                    "ab12",
                    {"red", "blu"},
                    2,
                    "ab12blubody"},
        VariantCase{{"SecondRunWithOtherColoursAddsNone"},
                    afterOneRun({"red", "blu"}),
                    "ab12",
                    {"red", "grn"},
                    0,
                    ""},
        // An empty code gives each car row its own name back.
        VariantCase{{"EmptyColour"}, namedRows(kCar), "ab12", {"red", ""}, 2, "ab12body"},
        VariantCase{
            {"RepeatedColour"}, namedRows(kCar), "ab12", {"red", "blu", "blu"}, 2, "ab12blubody"},
        // Matched ignoring case, as car rows are; written in the box's case.
        VariantCase{{"CaseOnlyDifferenceWithARow"},
                    namedRows({"AB12body", "AB12BLUbody"}),
                    "ab12",
                    {"red", "blu"},
                    1,
                    "ab12blubody"},
        VariantCase{{"CaseOnlyDifferenceBetweenColours"},
                    namedRows(kCar),
                    "ab12",
                    {"", "x", "X"},
                    2,
                    "ab12Xbody"},
        // Rows the file already shares a name between are not the run's doing.
        VariantCase{{"DuplicateAlreadyInTheFile"},
                    namedRows({"ab12body", "zz", "ZZ"}),
                    "ab12",
                    {"red", "blu"},
                    0,
                    ""},
        // Both rows of the shared name are car rows too, so their copies
        // share a name as well.
        VariantCase{{"RunAddsToADuplicateAlreadyInTheFile"},
                    namedRows({"ab12body", "ab12blubody", "ab12blubody"}),
                    "ab12",
                    {"red", "blu"},
                    2,
                    "ab12blubody"}),
    test::byLabel);

TEST(DescribeDuplicatedVariantNamesTest, SaysHowManyAndTheFirst) {
  EXPECT_EQ("1 new row would get a name that another row has too: \"ab12body\"",
            describeDuplicatedVariantNames({1, "ab12body"}));
  EXPECT_EQ("4 new rows would get a name that another row has too, the first \"ab12body\"",
            describeDuplicatedVariantNames({4, "ab12body"}));
}

}  // namespace
}  // namespace pvq
