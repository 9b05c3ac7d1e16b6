// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>

namespace pvq {

namespace windows_1252_detail {

// Characters of bytes 0x80 to 0x9F. Undefined bytes keep their own number.
inline constexpr std::array<char16_t, 32> kCharactersOf0x80To0x9F = {
    u'\u20AC', u'\u0081', u'\u201A', u'\u0192', u'\u201E', u'\u2026', u'\u2020', u'\u2021',
    u'\u02C6', u'\u2030', u'\u0160', u'\u2039', u'\u0152', u'\u008D', u'\u017D', u'\u008F',
    u'\u0090', u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014',
    u'\u02DC', u'\u2122', u'\u0161', u'\u203A', u'\u0153', u'\u009D', u'\u017E', u'\u0178'};

}  // namespace windows_1252_detail

// The car files' code page (Windows-1252), one character to each byte. The
// five bytes the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D)
// stand for the control characters of the same number, so every byte has
// exactly one character and back. Inline: loading a file decodes every
// byte through it.
constexpr char16_t windows1252Character(unsigned char byte) {
  return byte >= 0x80 && byte <= 0x9F ? windows_1252_detail::kCharactersOf0x80To0x9F[byte - 0x80]
                                      : char16_t(byte);
}

// The byte of `character`, or -1 when the code page has none for it.
constexpr int windows1252Byte(char16_t character) {
  if (character < 0x80 || (character >= 0xA0 && character <= 0xFF)) return character;
  const auto& table = windows_1252_detail::kCharactersOf0x80To0x9F;
  for (std::size_t i = 0; i < table.size(); ++i)
    if (table[i] == character) return static_cast<int>(0x80 + i);
  return -1;
}

}  // namespace pvq
