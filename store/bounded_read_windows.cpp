// SPDX-License-Identifier: MIT
// The bounded read on Windows, through QFile. A folder there holds no
// FIFO to wait on; a folder or anything else that is no file is refused
// before the open.
#include <QFile>

#include "store/bounded_read.h"
#include "store/bounded_read_common.h"
#include "store/file_type.h"

namespace pvq {

bool readRegularFile(const QString& path, qint64 maxBytes, QByteArray* bytes, QString* reason,
                     AtLink atLink) {
  bytes->clear();
  if (QString problem = notAFileReason(path, forReading(atLink)); !problem.isEmpty()) {
    *reason = std::move(problem);
    return false;
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    *reason = file.errorString();
    return false;
  }
  if (file.size() > maxBytes) {
    *reason = tooLargeReason(file.size(), maxBytes);
    return false;
  }
  // In pieces, so that a file that grows meanwhile is caught at one byte
  // past the bound rather than read whole.
  QByteArray content;
  while (content.size() <= maxBytes) {
    const QByteArray piece = file.read(qMin<qint64>(1 << 20, maxBytes + 1 - content.size()));
    if (file.error() != QFileDevice::NoError) {
      *reason = file.errorString();
      return false;
    }
    if (piece.isEmpty()) break;
    content += piece;
  }
  if (content.size() > maxBytes) {
    *reason = tooLargeReason(qMax(file.size(), maxBytes + 1), maxBytes);
    return false;
  }
  *bytes = std::move(content);
  return true;
}

}  // namespace pvq
