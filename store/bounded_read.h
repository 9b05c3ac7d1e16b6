// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

#include "store/file_type.h"

namespace pvq {

// Reads the whole regular file at `path` into `bytes`. A symbolic link to
// one is followed, or with AtLink::kRefuse refused (kTakeAsItIs refuses it
// too: a link itself holds no bytes). Anything else that stands there is
// refused without being opened, and opening never waits. A file longer
// than `maxBytes` is refused, with its size, before it is read, and no
// more than `maxBytes` are read even if it grows meanwhile. On failure
// `bytes` is empty and `reason` says why, without naming the file.
bool readRegularFile(const QString& path, qint64 maxBytes, QByteArray* bytes, QString* reason,
                     AtLink atLink = AtLink::kFollow);

// Why readRegularFile would refuse the file at `path`, from a look that
// opens nothing: what stands there when it is no file, or its size when
// it is larger than `maxBytes`. Empty when it would be read.
QString unreadableFileReason(const QString& path, qint64 maxBytes, AtLink atLink);

}  // namespace pvq
