#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <vector>

namespace pvq::cli {

// `text`, given on the command line, as car-file bytes; nothing when it
// holds a character the car files' code page cannot store, with the reason
// naming `what` ("the car name") and the character's position.
std::optional<std::string> carBytes(const QString& text, const QString& what, QString* reason);

// Every entry of `texts` as car-file bytes; `what` takes the entry's
// number, counted from 1 ("colour %1").
std::optional<std::vector<std::string>> carBytesOfEach(const QStringList& texts,
                                                       const QString& what, QString* reason);

}  // namespace pvq::cli
