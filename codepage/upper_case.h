// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace pvq {

// Upper-cases one byte of the car files' code page (Windows-1252) to one
// byte: a-z, the accented lower-case letters 0xE0-0xFE except 0xF7, and
// 0x9A, 0x9C, 0x9E, 0xFF to 0x8A, 0x8C, 0x8E, 0x9F. Other bytes map to
// themselves.
char upperCaseByte(char c);
std::string upperCase(std::string_view text);

// True when `text` begins with `prefix`, ignoring case by upperCaseByte. A
// text shorter than the prefix never does; an empty prefix begins any text.
bool startsWithIgnoringCase(std::string_view text, std::string_view prefix);

}  // namespace pvq
