// SPDX-License-Identifier: MIT
// The history's folders on Unix: looked at with lstat(), so a link is seen
// as a link; a folder of another user's is not used, and a folder is made
// with mode 0700.
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <cerrno>

#include "store/history_folder.h"

namespace pvq {

QString ownFolderProblem(const QString& path, bool* missing) {
  *missing = false;
  const QString shown = QDir::toNativeSeparators(path);
  struct stat status;
  if (::lstat(QFile::encodeName(path).constData(), &status) != 0) {
    if (errno == ENOENT) {
      *missing = true;
      return {};
    }
    return QStringLiteral("cannot look at the folder \"%1\": %2").arg(shown, qt_error_string());
  }
  if (S_ISLNK(status.st_mode))
    return QStringLiteral("\"%1\" is a symbolic link, and the version history follows no links")
        .arg(shown);
  if (!S_ISDIR(status.st_mode))
    return QStringLiteral("\"%1\" is in the way: it is not a folder").arg(shown);
  if (status.st_uid != ::geteuid())
    return QStringLiteral("the folder \"%1\" belongs to another user").arg(shown);
  return {};
}

bool makeFolderForOwner(const QString& path) {
  return ::mkdir(QFile::encodeName(path).constData(), 0700) == 0;
}

}  // namespace pvq
