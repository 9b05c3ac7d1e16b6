// SPDX-License-Identifier: MIT
// The bounded read on Unix: one open that never waits and follows no link
// it was told not to, then fstat() of what was opened, and reads up to the
// bound.
#include <fcntl.h>
#include <sys/stat.h>

#include <QFile>
#include <cerrno>

#include "store/bounded_read.h"
#include "store/bounded_read_common.h"
#include "store/file_type.h"
#include "store/posix_file.h"

namespace pvq {

bool readRegularFile(const QString& path, qint64 maxBytes, QByteArray* bytes, QString* reason,
                     AtLink atLink) {
  bytes->clear();
  atLink = forReading(atLink);
  if (QString problem = notAFileReason(path, atLink); !problem.isEmpty()) {
    *reason = std::move(problem);
    return false;
  }
  // Without O_NONBLOCK a FIFO put in the file's place since the look above
  // would hold the open until a writer came; the look below refuses it.
  // O_NOFOLLOW does the same for a link put there.
  const int noFollow = atLink == AtLink::kRefuse ? O_NOFOLLOW : 0;
  FileDescriptor fd(openRetrying(QFile::encodeName(path),
                                 O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | noFollow));
  if (!fd.isOpen()) {
    const int error = errno;
    *reason = error == ELOOP && noFollow ? notAFileReason(path, atLink) : QString();
    if (reason->isEmpty()) *reason = qt_error_string(error);
    return false;
  }
  struct stat status;
  if (!statRegularFile(fd.get(), &status, reason)) return false;
  if (status.st_size > maxBytes) {
    *reason = tooLargeReason(status.st_size, maxBytes);
    return false;
  }

  // Room for the size seen, or for all that may be read when the file
  // claims no size (as some system files do).
  QByteArray content(status.st_size > 0 ? status.st_size : qMin<qint64>(maxBytes, 1 << 16),
                     Qt::Uninitialized);
  qint64 length = 0;
  for (;;) {
    const qint64 n = readUpTo(fd.get(), content.data() + length, content.size() - length);
    if (n < 0) {
      *reason = qt_error_string(errno);
      return false;
    }
    length += n;
    if (length < content.size()) break;  // the end of the file
    if (length == maxBytes) {
      // Full to the bound: the file is too large if anything is left.
      char extra;
      const qint64 more = readUpTo(fd.get(), &extra, 1);
      if (more < 0) {
        *reason = qt_error_string(errno);
        return false;
      }
      if (more == 0) break;
      struct stat now;
      const qint64 size = ::fstat(fd.get(), &now) == 0 ? now.st_size : maxBytes + 1;
      *reason = tooLargeReason(qMax(size, maxBytes + 1), maxBytes);
      return false;
    }
    // The file grew while it was read: make room, within the bound.
    content.resize(qMin(maxBytes, content.size() * 2));
  }
  content.resize(length);
  *bytes = std::move(content);
  return true;
}

}  // namespace pvq
