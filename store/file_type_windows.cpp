// SPDX-License-Identifier: MIT
// What stands at a path, on Windows, as QFileInfo sees it: a folder, a
// link (symbolic link or junction), or something else that is no regular
// file.
#include <QFileInfo>

#include "store/file_type.h"

namespace pvq {

QString notAFileReason(const QString& path, AtLink atLink) {
  const QFileInfo info(path);
  if (info.isSymbolicLink() && atLink == AtLink::kTakeAsItIs) return {};
  if ((info.isSymbolicLink() || info.isJunction()) && atLink == AtLink::kRefuse)
    return QStringLiteral("it is a link to \"%1\", and no link is followed here")
        .arg(info.symLinkTarget());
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

}  // namespace pvq
