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

// `text` with each character the code page has no byte for written as
// `replacement`: for keeping text that can no longer be asked about, where
// a "?" in place of a character beats losing the whole text.
std::string encodeCodePageReplacing(QStringView text, char replacement = '?');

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

// `fileName` upper-cased as the car files' code page upper-cases, character
// for character: the names two files have when Windows takes them for the
// same file. Characters outside the code page stay as they are.
QString codePageUpperCase(QStringView fileName);

}  // namespace pvq
