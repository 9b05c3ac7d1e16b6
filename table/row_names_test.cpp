// SPDX-License-Identifier: MIT
#include "table/row_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/labelled_case.h"
#include "testing/named_rows.h"

namespace pvq {
namespace {

using test::namedRows;

struct RowCase : test::Labelled {
  std::vector<std::string> names;
  // The expected number of shared names; rows holds the expected rows of the first one.
  std::size_t names_;
  std::string first;
  std::vector<std::size_t> rows;
};

class DuplicateRowNamesTest : public ::testing::TestWithParam<RowCase> {};

TEST_P(DuplicateRowNamesTest, FindsNamesSharedByRows) {
  const RowCase& c = GetParam();
  const DuplicateRowNames found = duplicateRowNames(namedRows(c.names));
  EXPECT_EQ(c.names_, found.names);
  EXPECT_EQ(c.first, found.first);
  EXPECT_EQ(c.rows, found.firstRows);
}

// "BODY" at row 3 is the first repeat met, ahead of "x" at row 4, so "Body" is the first name,
// spelled as its row 1 writes it; "x" still counts toward two names. Empty names are compared like
// any others.
INSTANTIATE_TEST_SUITE_P(
    Cases, DuplicateRowNamesTest,
    ::testing::Values(
        RowCase{{"None"}, {"a", "b", "c"}, 0, "", {}}, RowCase{{"Empty"}, {}, 0, "", {}},
        RowCase{{"ThreeRowsOfOneName"}, {"a", "b", "a", "c", "a"}, 1, "a", {0, 2, 4}},
        // The name met twice first is the one shown, as its
        // first row writes it.
        RowCase{
            {"TwoNamesFirstByItsSecondRow"}, {"x", "Body", "y", "BODY", "x"}, 2, "Body", {1, 3}},
        RowCase{{"EmptyNamesCountToo"}, {"", "a", ""}, 1, "", {0, 2}}),
    test::byLabel);

}  // namespace
}  // namespace pvq
