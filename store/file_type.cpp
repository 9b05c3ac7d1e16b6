// SPDX-License-Identifier: MIT
#include "store/file_type.h"

#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <sys/stat.h>

#include <QFile>
#include <cerrno>

#include "store/posix_file.h"
#endif

namespace pvq {

#ifdef Q_OS_UNIX

// On Unix, lstat() looks at the path itself. stat() runs only when a link is to be followed, so
// the target's type is learnt without opening either one.
QString notAFileReason(const QString& path, AtLink atLink) {
  const QByteArray name = QFile::encodeName(path);
  struct stat status;
  // Whatever else goes wrong here is the opening's to report, with the
  // system's own reason.
  if (::lstat(name.constData(), &status) != 0) return {};
  // Anything that is not a link is judged by its mode bits alone, whichever AtLink was asked for.
  if (!S_ISLNK(status.st_mode)) return notAFileReasonOfMode(status.st_mode);
  if (atLink == AtLink::kTakeAsItIs) return {};

  const QString target = QFile::symLinkTarget(path);
  // QFile::symLinkTarget gives the target as an absolute path; for example, a link "../../../pipe"
  // is shown as the full path of pipe. If it comes back empty, the message says "a path" rather
  // than empty quotes.
  const QString shownTarget = target.isEmpty() ? QStringLiteral("a path") : u'"' + target + u'"';
  if (atLink == AtLink::kRefuse)
    return QStringLiteral("it is a symbolic link to %1, and no link is followed here")
        .arg(shownTarget);
  // stat() follows every link in the chain. ENOENT means the chain ends at nothing. Any other
  // failure, such as a loop of links or a folder that may not be searched, is quoted with the
  // system's reason.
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

#else

QString notAFileReason(const QString& path, AtLink atLink) {
  const QFileInfo info(path);
  // A link taken as it is passes before existence is asked, so even a dangling symbolic link is
  // accepted here.
  if (info.isSymbolicLink() && atLink == AtLink::kTakeAsItIs) return {};
  if ((info.isSymbolicLink() || info.isJunction()) && atLink == AtLink::kRefuse)
    return QStringLiteral("it is a link to \"%1\", and no link is followed here")
        .arg(info.symLinkTarget());
  // exists() follows the link, so a dangling link reaches this branch and is named. A path with
  // nothing at it gives an empty string, as on Unix.
  if (!info.exists()) {
    if (info.isSymbolicLink())
      return QStringLiteral("it is a link to \"%1\", which does not exist")
          .arg(info.symLinkTarget());
    return {};
  }
  if (info.isDir()) return QStringLiteral("it is a directory, not a file");
  if (!info.isFile()) return QStringLiteral("it is not a regular file");
  return {};
}

#endif

}  // namespace pvq
