#pragma once

#include <QByteArray>
#include <QString>

namespace pvq {

// Replaces (or creates) the file at `path` with exactly `bytes`: a complete
// new file takes the old one's place, or the old file stays byte for byte
// and no temporary file is left. An existing file without write permission
// is refused, and the folder is never created. On failure `reason` says why,
// without naming the file.
bool replaceFileSafely(const QString& path, const QByteArray& bytes, QString* reason);

}  // namespace pvq
