// SPDX-License-Identifier: MIT
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <type_traits>

namespace pvq::fuzz {

// A promise the code broke: the fuzzer reports a crash and keeps the input
// that caused it, so a finding is an abort with both values in the log.
inline std::string shown(std::string_view bytes) {
  // Each byte from 0x20 to 0x7E is kept except the quote and backslash, and every other byte
  // becomes \xHH inside the quotes, so a log line shows the exact bytes; for example the two bytes
  // 'a' and LF show as "a\x0A".
  std::string out = "\"";
  for (const char ch : bytes) {
    const auto b = static_cast<unsigned char>(ch);
    if (b >= 0x20 && b < 0x7F && b != '"' && b != '\\') {
      out += ch;
    } else {
      // "\x%02X" writes four characters and a terminator, which fits the eight bytes.
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", b);
      out += escaped;
    }
  }
  return out + "\"";
}

// String-like values take the byte form, and bool is tested before std::to_string, which would
// print it as 1 or 0; any other type must be one std::to_string accepts, or this fails to compile.
template <typename T>
std::string shown(const T& value) {
  if constexpr (std::is_convertible_v<const T&, std::string_view>)
    return shown(std::string_view(value));
  else if constexpr (std::is_same_v<T, bool>)
    return value ? "true" : "false";
  else
    return std::to_string(value);
}

// Prints file, line and the failed expression, then the detail, which is empty for a plain check,
// and aborts.
[[noreturn]] inline void broken(const char* what, const std::string& detail, const char* file,
                                int line) {
  std::fprintf(stderr, "%s:%d: broken promise: %s\n%s", file, line, what, detail.c_str());
  std::abort();
}

}  // namespace pvq::fuzz

// The do/while(0) makes the macro a single statement, so it stays correct after an unbraced if.
#define PVQ_FUZZ_EXPECT(condition)                                             \
  do {                                                                         \
    if (!(condition)) ::pvq::fuzz::broken(#condition, "", __FILE__, __LINE__); \
  } while (0)

// Each argument is evaluated once and bound by const reference, so temporaries live through the
// comparison and the report.
#define PVQ_FUZZ_EXPECT_EQ(expected, actual)                                            \
  do {                                                                                  \
    const auto& pvq_fuzz_e = (expected);                                                \
    const auto& pvq_fuzz_a = (actual);                                                  \
    if (!(pvq_fuzz_e == pvq_fuzz_a))                                                    \
      ::pvq::fuzz::broken(#expected " == " #actual,                                     \
                          "  expected: " + ::pvq::fuzz::shown(pvq_fuzz_e) +             \
                              "\n  actual:   " + ::pvq::fuzz::shown(pvq_fuzz_a) + "\n", \
                          __FILE__, __LINE__);                                          \
  } while (0)
