// SPDX-License-Identifier: MIT
#include "testing/labelled_case.h"

#include <gtest/gtest.h>

namespace pvq {
namespace {

struct SomeCase : pvq::test::Labelled {
  int bytes;
};

// A failing case prints as its label, not as a dump of its bytes.
TEST(LabelledCase, PrintsAsItsLabel) {
  EXPECT_EQ(::testing::PrintToString(SomeCase{"the label", 3}), "the label");
}

}  // namespace
}  // namespace pvq
