// SPDX-License-Identifier: MIT
#include "app/row_separator_name.h"

#include <QStringList>

namespace pvq {

namespace {

// The four usual separators get names in words; any other character is written as its code point,
// upper-cased and padded to four hex digits, so ';' gives "“;” (U+003B)".
QString characterName(char32_t c) {
  switch (c) {
    case U'\n':
      return QStringLiteral("line feed (LF)");
    case U'\r':
      return QStringLiteral("carriage return (CR)");
    case U'\t':
      return QStringLiteral("tab");
    case U' ':
      return QStringLiteral("space (U+0020)");
    default:
      break;
  }
  const QString code =
      QStringLiteral("U+%1").arg(static_cast<uint>(c), 4, 16, QLatin1Char('0')).toUpper();
  // A character that shows no ink is named by its code point alone.
  if (!QChar::isPrint(c) || QChar::isSpace(c)) return code;
  return QStringLiteral("\u201C%1\u201D (%2)").arg(QString::fromUcs4(&c, 1), code);
}

}  // namespace

QString rowSeparatorName(const QString& separator) {
  if (separator.isEmpty()) return QStringLiteral("none (the box is empty)");
  // Checked before the split below, which would otherwise give "carriage return (CR), then line
  // feed (LF)".
  if (separator == QLatin1String("\r\n"))
    return QStringLiteral("carriage return and line feed (CR LF)");
  QStringList names;
  // toUcs4 joins surrogate pairs, so a character beyond U+FFFF is named once rather than as two
  // halves.
  for (const char32_t c : separator.toUcs4()) names << characterName(c);
  return names.join(QStringLiteral(", then "));
}

}  // namespace pvq
