// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pvq {

// Car files are single-byte text in Windows-1252. The five bytes that code
// page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the
// control characters of the same number, so every byte has exactly one
// character and back: a file shown in the window and saved again keeps
// every byte.
QString decodeCodePage(std::string_view bytes);

// Returns false when `text` holds a character with no byte in the code
// page; `badIndex` then receives its index and `bytes` is left unchanged.
bool encodeCodePage(QStringView text, std::string* bytes, qsizetype* badIndex = nullptr);

// A person-readable reason for a character encodeCodePage refused, naming
// the box it came from ("the car name").
QString unencodableReason(const QString& boxName, QStringView text, qsizetype badIndex);

// `text` as car-file bytes; nothing when it holds a character the code
// page cannot store, with the reason naming `what` ("the car name") and
// the character's position.
std::optional<std::string> carBytes(const QString& text, const QString& what, QString* reason);

// Every entry of `texts` as car-file bytes, or nothing with the reason of
// the first that has none; `what` takes the entry's number, counted from 1
// ("colour %1").
std::optional<std::vector<std::string>> carBytesOfEach(const QStringList& texts,
                                                       const QString& what, QString* reason);

// Text boxes turn CR into a line break and single-line boxes cannot show
// LF at all, so those characters are shown as their visible symbols
// (U+240D, U+240A) and mapped back when the box is read.
enum class ShownLineEnds { CarriageReturn, CarriageReturnAndLineFeed };
QString showLineEnds(QString text, ShownLineEnds which);

// The inverse for text read from a box: the symbols become CR and LF, and
// the paragraph and line separators a text document uses for its line
// breaks become LF.
QString readLineEnds(QString shown);

inline constexpr char16_t kCarriageReturnSymbol = u'\u240D';
inline constexpr char16_t kLineFeedSymbol = u'\u240A';

}  // namespace pvq
