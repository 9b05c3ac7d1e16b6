// SPDX-License-Identifier: MIT
#include "app/code_page.h"

#include <QList>

#include "variants/windows_1252.h"

namespace pvq {

QString decodeCodePage(std::string_view bytes) {
  // One byte is always one character, so the string is sized once and each slot filled in order.
  QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
  QChar* out = text.data();
  for (const char b : bytes) *out++ = QChar(windows1252Character(static_cast<unsigned char>(b)));
  return text;
}

bool encodeCodePage(QStringView text, std::string* bytes, qsizetype* badIndex) {
  // Built in a local string, so `bytes` changes only when every character has a byte.
  std::string out(static_cast<std::size_t>(text.size()), '\0');
  for (qsizetype i = 0; i < text.size(); ++i) {
    // A negative result marks a character the code page has no byte for.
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

QString unencodableReason(const QString& boxName, QStringView text, qsizetype badIndex) {
  // toUcs4 joins a surrogate pair, so a character outside the Basic Multilingual Plane is reported
  // as one code point, not as two halves.
  const char32_t codePoint = text.mid(badIndex).toUcs4().value(0);
  const QString shown = QString::fromUcs4(&codePoint, 1);
  // The code point is printed in upper-case hex, padded to four digits: 0x142 becomes "0142". The
  // position counts from 1, so index 2 reads as character 3.
  return QStringLiteral(
             "%1 holds \u201C%2\u201D (U+%3) at character %4, which car files "
             "cannot store: they hold Western European (Windows-1252) text only.")
      .arg(boxName, shown,
           QString::number(static_cast<uint>(codePoint), 16).toUpper().rightJustified(4, u'0'))
      .arg(badIndex + 1);
}

QString showLineEnds(QString text, ShownLineEnds which) {
  // CR always becomes its symbol. LF does only when the caller asks, and otherwise stays a real
  // line break.
  text.replace(QLatin1Char('\r'), QChar(kCarriageReturnSymbol));
  if (which == ShownLineEnds::CarriageReturnAndLineFeed)
    text.replace(QLatin1Char('\n'), QChar(kLineFeedSymbol));
  return text;
}

QString readLineEnds(QString shown) {
  for (QChar& c : shown) {
    switch (c.unicode()) {
      case kCarriageReturnSymbol:
        c = QLatin1Char('\r');
        break;
      case kLineFeedSymbol:
      case QChar::ParagraphSeparator:
      case QChar::LineSeparator:
        c = QLatin1Char('\n');
        break;
      default:
        break;
    }
  }
  return shown;
}

std::optional<std::string> carBytes(const QString& text, const QString& what, QString* reason) {
  std::string bytes;
  qsizetype bad = 0;
  if (encodeCodePage(text, &bytes, &bad)) return bytes;
  *reason = unencodableReason(what, text, bad);
  return std::nullopt;
}

std::optional<std::vector<std::string>> carBytesOfEach(const QStringList& texts,
                                                       const QString& what, QString* reason) {
  std::vector<std::string> all;
  all.reserve(static_cast<std::size_t>(texts.size()));
  for (qsizetype i = 0; i < texts.size(); ++i) {
    // `what` such as "colour %1" gets the entry's number from 1. The first entry that fails stops
    // the loop and leaves its reason in *reason.
    auto bytes = carBytes(texts[i], what.arg(i + 1), reason);
    if (!bytes) return std::nullopt;
    all.push_back(std::move(*bytes));
  }
  return all;
}

}  // namespace pvq
