// SPDX-License-Identifier: MIT
#pragma once

// GoogleTest prints a QString as a list of UTF-16 units and a QByteArray as
// a list of chars; a failing EXPECT_EQ reads better with the text itself.
#include <QByteArray>
#include <QString>
#include <ostream>

QT_BEGIN_NAMESPACE

inline void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}

// Long contents print as their size and first bytes.
inline void PrintTo(const QByteArray& bytes, std::ostream* os) {
  constexpr qsizetype kShown = 80;
  *os << bytes.size() << " bytes \"" << bytes.left(kShown).toPercentEncoding(" ,").toStdString()
      << (bytes.size() > kShown ? "\"..." : "\"");
}

QT_END_NAMESPACE
