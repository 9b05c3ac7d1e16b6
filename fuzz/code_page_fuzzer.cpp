// SPDX-License-Identifier: MIT
// The car files' code page on any bytes and any UTF-16 text.
//
// Input: the bytes of a car file; the same bytes read as little-endian
// UTF-16 code units are also the text of a box to encode.
//
// Promises checked:
//  - decoding gives one character per byte, and encoding that text gives
//    the same bytes;
//  - encoding refuses a text exactly when it holds a character that no
//    byte decodes to, names the first such character, and leaves the
//    output as it was; text it accepts decodes back to itself.
#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "codepage/code_page.h"
#include "fuzz/fuzz_check.h"

namespace {

// The code page's characters, as the 256 bytes decode.
const std::array<bool, 0x10000>& codePage() {
  static const std::array<bool, 0x10000> characters = [] {
    std::array<bool, 0x10000> in{};
    std::string every;
    for (int b = 0; b < 256; ++b) every += static_cast<char>(b);
    const QString text = pvq::decodeCodePage(every);
    PVQ_FUZZ_EXPECT_EQ(qsizetype(256), text.size());
    for (const QChar ch : text) {
      PVQ_FUZZ_EXPECT(!in[ch.unicode()]);  // no two bytes share a character
      in[ch.unicode()] = true;
    }
    return in;
  }();
  return characters;
}

void checkBytes(std::string_view bytes) {
  const QString text = pvq::decodeCodePage(bytes);
  PVQ_FUZZ_EXPECT_EQ(bytes.size(), std::size_t(text.size()));
  std::string back;
  qsizetype bad = -1;
  PVQ_FUZZ_EXPECT(pvq::encodeCodePage(text, &back, &bad));
  PVQ_FUZZ_EXPECT_EQ(bytes, back);
  PVQ_FUZZ_EXPECT_EQ(qsizetype(-1), bad);
}

void checkText(const QString& text) {
  qsizetype firstOutside = -1;
  for (qsizetype i = 0; i < text.size() && firstOutside < 0; ++i)
    if (!codePage()[text[i].unicode()]) firstOutside = i;

  std::string bytes = "as it was";
  qsizetype bad = -1;
  const bool encoded = pvq::encodeCodePage(text, &bytes, &bad);
  PVQ_FUZZ_EXPECT_EQ(firstOutside < 0, encoded);
  if (encoded) {
    PVQ_FUZZ_EXPECT_EQ(qsizetype(-1), bad);
    PVQ_FUZZ_EXPECT(pvq::decodeCodePage(bytes) == text);
    return;
  }
  PVQ_FUZZ_EXPECT_EQ(firstOutside, bad);
  PVQ_FUZZ_EXPECT_EQ(std::string_view("as it was"), bytes);
  // The reason shown for it must cope with any character there, a lone
  // half of a surrogate pair included.
  PVQ_FUZZ_EXPECT(!pvq::unencodableReason(QStringLiteral("The car name"), text, bad).isEmpty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  checkBytes(std::string_view(reinterpret_cast<const char*>(data), size));

  QString text(qsizetype(size / 2), Qt::Uninitialized);
  for (std::size_t i = 0; i + 1 < size; i += 2)
    text[qsizetype(i / 2)] = QChar(char16_t(data[i] | data[i + 1] << 8));
  checkText(text);
  return 0;
}
