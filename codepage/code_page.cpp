// SPDX-License-Identifier: MIT
#include "codepage/code_page.h"

#include <QList>

#include "codepage/upper_case.h"
#include "codepage/windows_1252.h"

namespace pvq {

// Each byte gives exactly one UTF-16 unit, so the string is sized once and filled in place; for
// example, byte 0x80 becomes U+20AC.
QString decodeCodePage(std::string_view bytes) {
  QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
  QChar* out = text.data();
  for (const char b : bytes) *out++ = QChar(windows1252Character(static_cast<unsigned char>(b)));
  return text;
}

// The result is built in a local buffer and moved into bytes only after every character has a
// byte, which is what leaves bytes untouched on refusal.
bool encodeCodePage(QStringView text, std::string* bytes, qsizetype* badIndex) {
  std::string out(static_cast<std::size_t>(text.size()), '\0');
  for (qsizetype i = 0; i < text.size(); ++i) {
    const int b = windows1252Byte(text[i].unicode());
    if (b < 0) {
      if (badIndex) *badIndex = i;
      return false;
    }
    out[static_cast<std::size_t>(i)] = static_cast<char>(b);
  }
  *bytes = std::move(out);
  return true;
}

// Works on UTF-16 units, so a character beyond U+FFFF becomes two replacement bytes, one for each
// surrogate half.
std::string encodeCodePageReplacing(QStringView text, char replacement) {
  std::string out(static_cast<std::size_t>(text.size()), replacement);
  for (qsizetype i = 0; i < text.size(); ++i) {
    const int b = windows1252Byte(text[i].unicode());
    if (b >= 0) out[static_cast<std::size_t>(i)] = static_cast<char>(b);
  }
  return out;
}

QString unencodableReason(const QString& boxName, QStringView text, qsizetype badIndex) {
  // Converting the rest of the text from badIndex joins a surrogate pair into one code point, so
  // the message shows the whole character; the hex is upper case padded to four digits (0x142
  // gives 0142), and the position counts from 1, so index 2 reads as character 3.
  const char32_t codePoint = text.mid(badIndex).toUcs4().value(0);
  const QString shown = QString::fromUcs4(&codePoint, 1);
  return QStringLiteral(
             "%1 holds \u201C%2\u201D (U+%3) at character %4, which car files "
             "cannot store: they hold Western European (Windows-1252) text only.")
      .arg(boxName, shown,
           QString::number(static_cast<uint>(codePoint), 16).toUpper().rightJustified(4, u'0'))
      .arg(badIndex + 1);
}

QString codePageUpperCase(QStringView fileName) {
  QString upper(fileName.size(), Qt::Uninitialized);
  for (qsizetype i = 0; i < fileName.size(); ++i) {
    const char16_t c = fileName[i].unicode();
    const int byte = windows1252Byte(c);
    // Goes through the byte so the upper-case table decides, then back to a character; for
    // example, U+0161 is byte 0x9A, upper-cased to 0x8A, and shown as U+0160.
    upper[i] = byte < 0 ? QChar(c)
                        : QChar(windows1252Character(
                              static_cast<unsigned char>(upperCaseByte(static_cast<char>(byte)))));
  }
  return upper;
}

std::optional<std::string> carBytes(const QString& text, const QString& what, QString* reason) {
  std::string bytes;
  qsizetype bad = 0;
  // The bad index is read only when encoding failed, so its starting 0 never reaches a message.
  if (encodeCodePage(text, &bytes, &bad)) return bytes;
  *reason = unencodableReason(what, text, bad);
  return std::nullopt;
}

std::optional<std::vector<std::string>> carBytesOfEach(const QStringList& texts,
                                                       const QString& what, QString* reason) {
  std::vector<std::string> all;
  all.reserve(static_cast<std::size_t>(texts.size()));
  for (qsizetype i = 0; i < texts.size(); ++i) {
    // what.arg(i + 1) numbers the entry from 1, so "colour %1" names the third entry "colour 3";
    // the first refusal stops the loop and leaves its reason in reason.
    auto bytes = carBytes(texts[i], what.arg(i + 1), reason);
    if (!bytes) return std::nullopt;
    all.push_back(std::move(*bytes));
  }
  return all;
}

}  // namespace pvq
