// SPDX-License-Identifier: MIT
#include "codepage/upper_case.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>

#include "testing/labelled_case.h"

namespace pvq {
namespace {

// One table case: a label for the test's name, the input byte, and the expected upper-case byte,
// held unsigned so values above 0x7F read plainly.
struct ByteCase : pvq::test::Labelled {
  unsigned in;
  unsigned out;
};

class UpperCaseByteTest : public ::testing::TestWithParam<ByteCase> {};

// Both sides are cast to char, so the comparison holds whether char is signed or not.
TEST_P(UpperCaseByteTest, MapsToPartner) {
  const ByteCase& c = GetParam();
  EXPECT_EQ(static_cast<char>(c.out), upperCaseByte(static_cast<char>(c.in)));
}

// The cases sit at the edges of each range: backtick and brace beside a-z, 0xE0 and 0xFE at the
// ends of the accented block, 0xF7 inside it, bytes with no partner, and capitals that must map to
// themselves.
INSTANTIATE_TEST_SUITE_P(
    Cases, UpperCaseByteTest,
    ::testing::Values(ByteCase{"SmallA", 'a', 'A'}, ByteCase{"SmallZ", 'z', 'Z'},
                      ByteCase{"CapitalKept", 'Q', 'Q'}, ByteCase{"BacktickBeforeA", '`', '`'},
                      ByteCase{"BraceAfterZ", '{', '{'}, ByteCase{"Digit", '7', '7'},
                      ByteCase{"Nul", 0x00, 0x00}, ByteCase{"AGrave", 0xE0, 0xC0},
                      ByteCase{"Thorn", 0xFE, 0xDE}, ByteCase{"DivisionSign", 0xF7, 0xF7},
                      ByteCase{"SharpS", 0xDF, 0xDF}, ByteCase{"Micro", 0xB5, 0xB5},
                      ByteCase{"FeminineOrdinal", 0xAA, 0xAA},
                      ByteCase{"MasculineOrdinal", 0xBA, 0xBA},
                      ByteCase{"CapitalAGraveKept", 0xC0, 0xC0}, ByteCase{"SCaron", 0x9A, 0x8A},
                      ByteCase{"CapitalSCaronKept", 0x8A, 0x8A}, ByteCase{"OeLigature", 0x9C, 0x8C},
                      ByteCase{"ZCaron", 0x9E, 0x8E}, ByteCase{"YDiaeresis", 0xFF, 0x9F},
                      ByteCase{"CapitalYDiaeresisKept", 0x9F, 0x9F}),
    pvq::test::byLabel);

// Every byte, against the mapped pairs written out one by one rather than
// with the ranges the code uses.
TEST(UpperCaseTest, EveryByteFollowsTheListOfPairs) {
  // Sixty pairs: 26 ASCII letters, 4 in the 0x80 block, and the 30 bytes of 0xE0-0xFE without
  // 0xF7.
  const std::map<unsigned, unsigned> pairs = {
      {0x61, 0x41}, {0x62, 0x42}, {0x63, 0x43}, {0x64, 0x44}, {0x65, 0x45}, {0x66, 0x46},
      {0x67, 0x47}, {0x68, 0x48}, {0x69, 0x49}, {0x6A, 0x4A}, {0x6B, 0x4B}, {0x6C, 0x4C},
      {0x6D, 0x4D}, {0x6E, 0x4E}, {0x6F, 0x4F}, {0x70, 0x50}, {0x71, 0x51}, {0x72, 0x52},
      {0x73, 0x53}, {0x74, 0x54}, {0x75, 0x55}, {0x76, 0x56}, {0x77, 0x57}, {0x78, 0x58},
      {0x79, 0x59}, {0x7A, 0x5A}, {0x9A, 0x8A}, {0x9C, 0x8C}, {0x9E, 0x8E}, {0xFF, 0x9F},
      {0xE0, 0xC0}, {0xE1, 0xC1}, {0xE2, 0xC2}, {0xE3, 0xC3}, {0xE4, 0xC4}, {0xE5, 0xC5},
      {0xE6, 0xC6}, {0xE7, 0xC7}, {0xE8, 0xC8}, {0xE9, 0xC9}, {0xEA, 0xCA}, {0xEB, 0xCB},
      {0xEC, 0xCC}, {0xED, 0xCD}, {0xEE, 0xCE}, {0xEF, 0xCF}, {0xF0, 0xD0}, {0xF1, 0xD1},
      {0xF2, 0xD2}, {0xF3, 0xD3}, {0xF4, 0xD4}, {0xF5, 0xD5}, {0xF6, 0xD6}, {0xF8, 0xD8},
      {0xF9, 0xD9}, {0xFA, 0xDA}, {0xFB, 0xDB}, {0xFC, 0xDC}, {0xFD, 0xDD}, {0xFE, 0xDE},
  };
  // The count guards the hand-written list, because a dropped pair, or a key written twice that
  // the map keeps once, would change it.
  ASSERT_EQ(60u, pairs.size());
  for (unsigned b = 0; b < 256; ++b) {
    const auto it = pairs.find(b);
    // A byte missing from the list must map to itself.
    const unsigned expected = it == pairs.end() ? b : it->second;
    EXPECT_EQ(static_cast<char>(expected), upperCaseByte(static_cast<char>(b)))
        << "byte 0x" << std::hex << b;
  }
}

// Checks that the length is kept and each byte maps on its own: 0xDF and the CR stay as they are,
// and an embedded NUL neither vanishes nor cuts the text short.
TEST(UpperCaseTest, TextKeepsItsLengthAndUpperCasesEachByte) {
  EXPECT_EQ("", upperCase(""));
  EXPECT_EQ("AB12BODY,\xC9T\xDF\r", upperCase("aB12body,\xE9t\xDF\r"));
  EXPECT_EQ(std::string("A\0B", 3), upperCase(std::string("a\0b", 3)));
}

}  // namespace
}  // namespace pvq
