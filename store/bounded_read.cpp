// SPDX-License-Identifier: MIT
#include "store/bounded_read.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include "store/file_type.h"

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "store/posix_file.h"
#endif

namespace pvq {

namespace {

QString tooLargeReason(qint64 size, qint64 maxBytes) {
  const QLocale c = QLocale::c();
  return QStringLiteral("it is %1 (%2 bytes), more than a car file can hold (%3 bytes)")
      .arg(c.formattedDataSize(size, 1, QLocale::DataSizeTraditionalFormat), c.toString(size),
           c.toString(maxBytes));
}

// A read has bytes to follow to or none: a link taken as it is is refused.
AtLink forReading(AtLink atLink) {
  return atLink == AtLink::kFollow ? AtLink::kFollow : AtLink::kRefuse;
}

}  // namespace

QString unreadableFileReason(const QString& path, qint64 maxBytes, AtLink atLink) {
  if (QString problem = notAFileReason(path, forReading(atLink)); !problem.isEmpty())
    return problem;
  const QFileInfo info(path);
  if (!info.exists()) return QStringLiteral("it does not exist");
  if (info.size() > maxBytes) return tooLargeReason(info.size(), maxBytes);
  return {};
}

#ifdef Q_OS_UNIX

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
  if (::fstat(fd.get(), &status) != 0) {
    *reason = qt_error_string(errno);
    return false;
  }
  if (QString problem = notAFileReasonOfMode(status.st_mode); !problem.isEmpty()) {
    *reason = std::move(problem);
    return false;
  }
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

#else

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

#endif

}  // namespace pvq
