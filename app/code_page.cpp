#include "app/code_page.h"

#include <QList>
#include <array>

namespace pvq {

namespace {

// Characters of bytes 0x80 to 0x9F. Undefined bytes keep their own number.
constexpr std::array<char16_t, 32> kCharactersOf0x80To0x9F = {
    u'\u20AC', u'\u0081', u'\u201A', u'\u0192', u'\u201E', u'\u2026', u'\u2020', u'\u2021',
    u'\u02C6', u'\u2030', u'\u0160', u'\u2039', u'\u0152', u'\u008D', u'\u017D', u'\u008F',
    u'\u0090', u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014',
    u'\u02DC', u'\u2122', u'\u0161', u'\u203A', u'\u0153', u'\u009D', u'\u017E', u'\u0178'};

constexpr char16_t charOfByte(unsigned char b) {
  return b >= 0x80 && b <= 0x9F ? kCharactersOf0x80To0x9F[b - 0x80] : char16_t(b);
}

// Returns -1 for a character with no byte.
int byteOfChar(char16_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return c;
  for (std::size_t i = 0; i < kCharactersOf0x80To0x9F.size(); ++i)
    if (kCharactersOf0x80To0x9F[i] == c) return static_cast<int>(0x80 + i);
  return -1;
}

}  // namespace

QString decodeCodePage(std::string_view bytes) {
  QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
  QChar* out = text.data();
  for (const char b : bytes) *out++ = QChar(charOfByte(static_cast<unsigned char>(b)));
  return text;
}

bool encodeCodePage(QStringView text, std::string* bytes, qsizetype* badIndex) {
  std::string out(static_cast<std::size_t>(text.size()), '\0');
  for (qsizetype i = 0; i < text.size(); ++i) {
    const int b = byteOfChar(text[i].unicode());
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
  const char32_t codePoint = text.mid(badIndex).toUcs4().value(0);
  const QString shown = QString::fromUcs4(&codePoint, 1);
  return QStringLiteral(
             "%1 holds \u201C%2\u201D (U+%3) at character %4, which car files "
             "cannot store: they hold Western European (Windows-1252) text only.")
      .arg(boxName, shown,
           QString::number(static_cast<uint>(codePoint), 16).toUpper().rightJustified(4, u'0'))
      .arg(badIndex + 1);
}

QString showLineEnds(QString text, ShownLineEnds which) {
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

}  // namespace pvq
