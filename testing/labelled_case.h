// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include <concepts>
#include <ostream>
#include <string>

namespace pvq::test {

// A row of a table of test cases, named by its label: GoogleTest prints the
// label for a failing case instead of the case's bytes, and names the
// case's test after it. Derive a case from it and put the label first:
//
//   struct ParseCase : pvq::test::Labelled { std::string text; };
//   INSTANTIATE_TEST_SUITE_P(Cases, ParseTest, ::testing::Values(...),
//                            pvq::test::byLabel);
struct Labelled {
  const char* label;
};

// A template, so that it is as good a match as GoogleTest's own PrintTo
// for every case type, and wins by its constraint.
template <typename Case>
requires std::derived_from<Case, Labelled>
void PrintTo(const Case& c, std::ostream* os) { *os << c.label; }

inline constexpr auto byLabel = [](const auto& info) { return std::string(info.param.label); };

}  // namespace pvq::test
