// SPDX-License-Identifier: MIT
#include "codepage/upper_case.h"

#include <array>

namespace pvq {

namespace {

// Built once at compile time so matching car rows costs one lookup a byte.
constexpr std::array<unsigned char, 256> makeUpperTable() {
  std::array<unsigned char, 256> table{};
  for (unsigned b = 0; b < 256; ++b) table[b] = static_cast<unsigned char>(b);
  for (unsigned b = 'a'; b <= 'z'; ++b) table[b] = static_cast<unsigned char>(b - 0x20);
  // 0xF7 is the division sign, which sits among the accented letters.
  for (unsigned b = 0xE0; b <= 0xFE; ++b)
    if (b != 0xF7) table[b] = static_cast<unsigned char>(b - 0x20);
  // Windows-1252 keeps these pairs in its 0x80-0x9F block, away from the
  // Latin-1 letters; 0xDF, 0xB5, 0xAA and 0xBA have no one-byte partner.
  table[0x9A] = 0x8A;  // s caron
  table[0x9C] = 0x8C;  // oe ligature
  table[0x9E] = 0x8E;  // z caron
  table[0xFF] = 0x9F;  // y diaeresis
  return table;
}

constexpr std::array<unsigned char, 256> kUpper = makeUpperTable();

}  // namespace

char upperCaseByte(char c) { return static_cast<char>(kUpper[static_cast<unsigned char>(c)]); }

std::string upperCase(std::string_view text) {
  std::string upper(text.size(), '\0');
  for (std::size_t i = 0; i < text.size(); ++i) upper[i] = upperCaseByte(text[i]);
  return upper;
}

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (upperCaseByte(text[i]) != upperCaseByte(prefix[i])) return false;
  return true;
}

}  // namespace pvq
