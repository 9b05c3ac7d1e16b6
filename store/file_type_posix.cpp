// SPDX-License-Identifier: MIT
// What stands at a path, on Unix: lstat() and, for a link, stat() of what
// it leads to; nothing is opened.
#include <sys/stat.h>

#include <QFile>
#include <cerrno>

#include "store/file_type.h"
#include "store/posix_file.h"

namespace pvq {

QString notAFileReason(const QString& path, AtLink atLink) {
  const QByteArray name = QFile::encodeName(path);
  struct stat status;
  // Whatever else goes wrong here is the opening's to report, with the
  // system's own reason.
  if (::lstat(name.constData(), &status) != 0) return {};
  if (!S_ISLNK(status.st_mode)) return notAFileReasonOfMode(status.st_mode);
  if (atLink == AtLink::kTakeAsItIs) return {};

  const QString target = QFile::symLinkTarget(path);
  const QString shownTarget = target.isEmpty() ? QStringLiteral("a path") : u'"' + target + u'"';
  if (atLink == AtLink::kRefuse)
    return QStringLiteral("it is a symbolic link to %1, and no link is followed here")
        .arg(shownTarget);
  if (::stat(name.constData(), &status) != 0) {
    if (errno == ENOENT)
      return QStringLiteral("it is a symbolic link to %1, which does not exist").arg(shownTarget);
    return QStringLiteral("it is a symbolic link that cannot be followed: ") +
           qt_error_string(errno);
  }
  if (S_ISREG(status.st_mode)) return {};
  return QStringLiteral("it is a symbolic link to %1, which is %2, not a file")
      .arg(shownTarget, fileTypeName(status.st_mode));
}

}  // namespace pvq
