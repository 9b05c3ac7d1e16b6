// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

namespace pvq {

// Reads the whole regular file at `path` (a symbolic link to one is
// followed) into `bytes`. Anything else that stands there is refused
// without being opened, and opening never waits. A file longer than
// `maxBytes` is refused, with its size, before it is read, and no more
// than `maxBytes` are read even if it grows meanwhile. On failure `bytes`
// is empty and `reason` says why, without naming the file.
bool readRegularFile(const QString& path, qint64 maxBytes, QByteArray* bytes, QString* reason);

}  // namespace pvq
